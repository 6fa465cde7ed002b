/*
 * Holds a name=value settings file as its raw lines, so that lines it does not use (other names,
 * comments) are saved back unchanged. Each lookup scans the lines for the first whose name before
 * "=" matches, ignoring case and surrounding blanks.
 */
#include "ReportSettings.h"

#include "foundation/TextFile.h"

#include <QDir>
#include <QFileInfo>

void TReportSettings::Load(const QString& Path) {
    FLines.clear();
    // A missing file gives no lines and is not an error.
    if (!QFileInfo::exists(Path)) return;
    FLines = ReadTextLines(Path);
    // Trailing blank lines are dropped so that Save, which ends the text with one line break, does
    // not add blank lines on each load and save.
    while (!FLines.isEmpty() && FLines.back().isEmpty())
        FLines.removeLast();
}

void TReportSettings::Save(const QString& Path) const {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    WriteTextFile(Path, FLines.join(u'\n') + u'\n');
}

int TReportSettings::IndexOf(const QString& Name) const {
    for (int i = 0; i < FLines.size(); ++i) {
        const qsizetype eq = FLines[i].indexOf(u'=');
        // eq > 0 skips lines that start with "=" or hold none: they have no name and never match.
        if (eq > 0 && QStringView(FLines[i]).left(eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TReportSettings::Value(const QString& Name) const {
    const int i = IndexOf(Name);
    // The text after the first "=" is trimmed: "OPEN = 0" gives "0".
    return i < 0 ? QString() : FLines[i].mid(FLines[i].indexOf(u'=') + 1).trimmed();
}

void TReportSettings::SetValue(const QString& Name, const QString& Value) {
    QString value = Value;
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString line = Name + u'=' + value;
    const int i = IndexOf(Name);
    if (i < 0)
        FLines << line;
    else
        FLines[i] = line;
}

// With Output blank, model /m/shop.ntm gives /m/shop-report; completeBaseName keeps inner dots, so
// "a.b.ntm" gives "a.b-report".
QString ReportFolderFor(const QString& ModelFile, const QString& Output) {
    const QFileInfo model(ModelFile);
    const QString folder = Output.trimmed().isEmpty() ? model.absolutePath() : Output;
    return QDir(folder).filePath(model.completeBaseName() + QStringLiteral("-report"));
}
