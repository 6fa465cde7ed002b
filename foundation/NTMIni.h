// The ordered in-memory INI document behind "Config.ini" and the DBMS schema definition files.
// Sections and keys keep their file order and are matched without regard to case; saving writes the
// whole document at once (temporary file renamed over the target). A value is one line: line breaks
// in a value are written as the "#13"/"#10" escapes (Text2CRLF reads them back).
#pragma once

#include "StrUtils.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TNTMIni {
public:
    struct Entry {
        QString Key;
        QString Value;
    };
    struct Section {
        QString Name;
        std::vector<Entry> Entries;
    };

    TNTMIni() = default;
    explicit TNTMIni(const QString& fileName); // loads the file when it exists

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }
    void LoadFromFile(const QString& fileName); // raises EntivaError when the file cannot be read
    void SetText(const QString& text);
    QString GetText() const;
    void UpdateFile() const; // writes the document to FileName(); raises EntivaError on failure
    void Clear() { FSections.clear(); }

    const std::vector<Section>& Sections() const { return FSections; }
    const Section* FindSection(QStringView name) const;
    bool SectionExists(QStringView name) const { return FindSection(name) != nullptr; }
    bool ValueExists(QStringView section, QStringView key) const {
        return FindEntry(section, key) != nullptr;
    }
    QStringList ReadSection(QStringView section) const;       // the keys, in order
    QStringList ReadSectionValues(QStringView section) const; // "KEY=VALUE" lines, in order

    QString ReadString(QStringView section, QStringView key, const QString& defaultValue) const;
    int ReadInteger(QStringView section, QStringView key, int defaultValue) const;
    bool ReadBool(QStringView section, QStringView key, bool defaultValue) const;
    double ReadFloat(QStringView section, QStringView key, double defaultValue) const;
    TColor ReadColor(QStringView section, QStringView key, TColor defaultValue) const;
    // The list form: keys Prefix0, Prefix1, ... up to the first missing or empty value.
    QStringList ReadStrings(QStringView section, QStringView prefix) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteColor(const QString& section, const QString& key, TColor value);
    // Erases the section, then writes Prefix0, Prefix1, ...
    void WriteStrings(const QString& section, const QString& prefix, const QStringList& values);

    void EraseSection(QStringView section);
    void DeleteKey(QStringView section, QStringView key);

private:
    const Entry* FindEntry(QStringView section, QStringView key) const;
    Section& AddSection(const QString& name);

    QString FFileName;
    std::vector<Section> FSections;
};
