#include "Icons.h"

#include <QDir>
#include <QFileInfo>

// The pictures are linked from a static library: their registration must be asked for by name.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons_ui);
}

namespace {

QString BundledPath(const QString& Name) {
    static const bool registered = (InitIconResources(), true);
    (void)registered;
    return QStringLiteral(":/ui/icons/%1.svg").arg(Name);
}

} // namespace

QIcon BundledIcon(const QString& Name) {
    const QString path = BundledPath(Name);
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

QIcon ThemeIcon(const QString& Name) {
    return QIcon::fromTheme(Name, BundledIcon(Name));
}

QStringList BundledIconNames() {
    (void)BundledPath(QString());
    QStringList names;
    for (const QFileInfo& f : QDir(QStringLiteral(":/ui/icons")).entryInfoList({QStringLiteral("*.svg")}))
        names << f.completeBaseName();
    return names;
}
