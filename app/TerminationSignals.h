// SIGTERM and SIGINT (the session ending, kill, Ctrl+C in the terminal that started the program) close
// the main window as File > Exit does: the questions about unsaved models come first, and the settings
// are written at the end. A second signal while the first is pending ends the program at once.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class TTerminationSignals : public QObject {
public:
    // Call first in main, before any thread starts: the signals wait until the window can take them
    // (the threads inherit the mask; the constructor lets them through on the main thread).
    static void Hold();

    // Only one may exist; OnSignal runs on the thread that owns this object, in its event loop.
    explicit TTerminationSignals(std::function<void()> OnSignal);
    ~TTerminationSignals() override;

private:
    std::function<void()> FOnSignal;
    QSocketNotifier* FNotifier = nullptr;
};
