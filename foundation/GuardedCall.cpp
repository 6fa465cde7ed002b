/*
 * Keeps one process-wide error display and runs each piece of work under a catch of every
 * exception. Each exception kind becomes a log line, a message shown to the user, or nothing at
 * all. Show uses the display set by SetErrorDisplay, or the log when none is set.
 */
#include "GuardedCall.h"

#include "Errors.h"

#include <QtGlobal>
#include <new>

namespace {

TErrorDisplay& Display() {
    static TErrorDisplay display;
    return display;
}

void Show(const QString& Message) {
    if (Display())
        Display()(Message);
    else
        qWarning("%s", qUtf8Printable(Message));
}

} // namespace

void SetErrorDisplay(TErrorDisplay ADisplay) {
    Display() = std::move(ADisplay);
}

bool GuardedCall(const char* Where, const std::function<void()>& Work) {
    try {
        Work();
        return true;
    } catch (const SilentAbort&) {
    } catch (const EntivaError& e) {
        Show(e.message());
    } catch (const std::bad_alloc&) {
        // This handler must precede the std::exception one, because bad_alloc and EntivaError both
        // derive from std::exception and would otherwise be reported as internal errors.
        Show(QStringLiteral("There is not enough memory to complete the operation."));
    } catch (const std::exception& e) {
        qCritical("Internal error in %s: %s", Where, e.what());
        Show(QStringLiteral("Internal error: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        qCritical("Internal error in %s: unknown exception", Where);
        Show(QStringLiteral("Internal error."));
    }
    return false;
}
