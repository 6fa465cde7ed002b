// The settings file of the HTML report generator ("entiva-report.ini" in the configuration folder):
// name=value lines. The design program sets SOURCE (the model file), OUTPUT (the report output folder)
// and TEMPLATES (the template folder) before it starts the generator; every other line is kept.
#pragma once

#include <QString>
#include <QStringList>

class TReportSettings {
public:
    static inline const QString FileName = QStringLiteral("entiva-report.ini");
    static inline const QString Source = QStringLiteral("SOURCE");
    static inline const QString Output = QStringLiteral("OUTPUT");
    static inline const QString Templates = QStringLiteral("TEMPLATES");
    static inline const QString Open = QStringLiteral("OPEN");

    // Reads the file when it exists (raises EntivaError when it cannot be read).
    void Load(const QString& Path);
    void Save(const QString& Path) const; // raises EntivaError

    // The value of the first line of that name (ignoring case); empty when there is none.
    QString Value(const QString& Name) const;
    // Replaces the first line of that name, or appends one. A line break in Value would make another
    // line: it is stored as a blank.
    void SetValue(const QString& Name, const QString& Value);
    const QStringList& Lines() const { return FLines; }

private:
    int IndexOf(const QString& Name) const;
    QStringList FLines;
};

// The folder the report of ModelFile goes to: Output/NAME-report, or beside the model when Output is
// empty (NAME being the model file's base name).
QString ReportFolderFor(const QString& ModelFile, const QString& Output);
