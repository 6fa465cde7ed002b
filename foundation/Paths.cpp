/*
 * Resolves the folders behind the path placeholders. Environment variables are checked first, then
 * the local-data switch, then the installed data folder and finally the source data folder. The
 * switch is read from its file once per process and cached; any failure to read it counts as off.
 */
#include "Paths.h"

#include "NTMIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString EnvPath(const char* name) {
    return QDir::cleanPath(qEnvironmentVariable(name));
}

// The local-data switch: "RTM_config.ini" beside the program, section CONFIG, key localdatafolder.
bool LocalDataFolder() {
    static const bool on = [] {
        const QString file = FindFileIgnoringCase(ProgramDir() + QStringLiteral("/RTM_config.ini"));
        if (!QFileInfo::exists(file)) return false;
        try {
            return TNTMIni(file).ReadBool(u"CONFIG", u"localdatafolder", false);
        } catch (...) {
            return false;
        }
    }();
    return on;
}

} // namespace

QString ProgramDir() {
    // Without an application object, applicationDirPath cannot be asked, so the current folder is
    // used instead.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString CommonDataDir() {
    if (qEnvironmentVariableIsSet("ENTIVA_DATA_DIR")) return EnvPath("ENTIVA_DATA_DIR");
    if (LocalDataFolder()) return ProgramDir() + QStringLiteral("/Data");
    // The installed data folder lies one level above the program's folder and is used only if it
    // exists.
    const QString installed = QDir::cleanPath(ProgramDir() + QStringLiteral("/../" ENTIVA_INSTALL_DATA_DIR));
    if (QFileInfo(installed).isDir()) return installed;
    return QStringLiteral(ENTIVA_SOURCE_DATA_DIR);
}

QString UserDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Entiva 6");
}

QString UserConfigDir() {
    if (qEnvironmentVariableIsSet("ENTIVA_CONFIG_DIR")) return EnvPath("ENTIVA_CONFIG_DIR");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/entiva");
}

QString ExpandPathPlaceholders(const QString& path) {
    QString s = path;
    s.replace(QLatin1String("{USER_DATA}"), UserDataDir(), Qt::CaseInsensitive);
    s.replace(QLatin1String("{USER_CONFIG}"), UserConfigDir(), Qt::CaseInsensitive);
    s.replace(QLatin1String("{COMMON_DATA}"), CommonDataDir(), Qt::CaseInsensitive);
    s.replace(QLatin1String("{PROGRAM_DATA}"), ProgramDir(), Qt::CaseInsensitive);
    // Backslashes are turned into '/' after the placeholders are replaced, so backslashes inside
    // expanded folders change too; empty text stays empty.
    s.replace(u'\\', u'/');
    return s.isEmpty() ? s : QDir::cleanPath(s);
}

QString FindFileIgnoringCase(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.exists()) return fileName;
    const QDir dir = info.absoluteDir();
    // When several files differ only in case, the first one the listing gives is returned.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return fileName;
}
