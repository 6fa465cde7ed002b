// The semicolon-separated text files of columns and keys: the field names of the first line, then one
// record per line, read by field name. Reading: a field in double quotes may hold separators, line
// breaks and doubled quotes; an unquoted field runs to the next ";" and is trimmed, blanks inside kept
// (a spreadsheet writes "DOUBLE PRECISION" so); fields have no length limit. Missing fields read as
// empty. Writing: every text field in double quotes with its quotes doubled, lines ending in CR LF.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TTextDataSet {
public:
    struct TRecord {
        int Number = 0; // 1 for the line after the field names; blank lines keep their numbers
        QStringList Fields;
    };

    // Splits Text (BOM already gone); an empty text has no field names and no records.
    void SetText(const QString& Text);
    // Reads the file: a byte-order mark decides the encoding, else UTF-8 when valid, else Latin-1.
    // Raises EntivaError naming the file when it cannot be read.
    void Open(const QString& FileName);
    void Close();

    const QString& FileName() const { return FFileName; }
    const QStringList& FieldNames() const { return FFieldNames; }
    // The index of a field name (ignoring case and surrounding blanks); -1 when absent.
    int FieldIndex(const QString& Name) const;
    int RecordCount() const { return int(FData.size()); }
    const TRecord& Record(int Index) const { return FData[size_t(Index)]; }
    // The named field of a record, empty when the record is short or the name absent.
    QString Field(int Index, const QString& Name) const;

private:
    QString FFileName;
    QStringList FFieldNames;
    std::vector<TRecord> FData;
};

// A field as the files write it: in double quotes, its own double quotes doubled.
QString CsvQuoted(const QString& Value);
// One line of fields joined by ";" with its CR LF.
QString CsvLine(const QStringList& Fields);
