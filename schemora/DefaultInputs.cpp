/*
 * Keeps a list of default input field definitions, one trimmed line per definition, in a user file
 * that takes precedence over an installed file.
 */
#include "DefaultInputs.h"

#include "foundation/Paths.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kFileName = QStringLiteral("schemora.inputs");
}

TDefaultInputs::TDefaultInputs(QString InstalledFile, QString UserFile)
    : FInstalledFile(std::move(InstalledFile)), FUserFile(std::move(UserFile)) {}

TDefaultInputs TDefaultInputs::Standard() {
    return TDefaultInputs(QDir(CommonDataDir()).filePath(kFileName), QDir(UserDataDir()).filePath(kFileName));
}

QStringList TDefaultInputs::Read() const {
    // The user file wins whenever it exists, even if it is empty.
    const QString file = QFileInfo::exists(FUserFile) ? FUserFile : FInstalledFile;
    if (!QFileInfo::exists(file)) return {};
    QStringList lines;
    for (const QString& line : ReadTextLines(file))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

void TDefaultInputs::Append(const QString& Definition) const {
    // The new line is added to whatever copy Read chose, so the first Append copies the installed
    // lines into the user file, minus blank lines.
    const QStringList lines = Read() << Definition;
    QDir().mkpath(QFileInfo(FUserFile).absolutePath());
    WriteTextFile(FUserFile, lines.join(u'\n') + u'\n');
}
