// The semicolon-separated text files (see TextDataSet.h).
#include "TextDataSet.h"

#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"

namespace {

constexpr QChar kSeparator = u';';
constexpr QChar kQuote = u'"';

bool LineEnd(QChar C) {
    return C == u'\n' || C == u'\r';
}

// Reads the records of a text one field at a time; a quoted field may run over line ends.
class TCsvScanner {
public:
    // The scanner keeps a reference to the text rather than a copy, so the text must outlive it;
    // SetText uses its scanner only while its Text parameter is alive.
    explicit TCsvScanner(const QString& AText) : FText(AText) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    int Line() const { return FLine; }

    // The fields of the next line; the position is then at the start of the line after it.
    QStringList ReadLine() {
        QStringList fields;
        // A separator after a field always starts another field, so "a;" followed by a line end
        // gives two fields, "a" and an empty one.
        for (;;) {
            fields << ReadField();
            if (AtEnd()) break;
            const QChar c = FText[FPos];
            if (c == kSeparator) {
                ++FPos;
                continue;
            }
            // ReadField and ReadQuoted stop only at a separator, a line end or the end of the
            // text, so any other stop here is a line end.
            SkipLineEnd();
            break;
        }
        return fields;
    }

private:
    QString ReadField() {
        // Leading blanks are skipped so that a quote after them still opens a quoted field; the
        // loop stops at a separator or line end, so a line end is never taken as a blank.
        while (!AtEnd() && FText[FPos] != kSeparator && !LineEnd(FText[FPos]) && FText[FPos].isSpace())
            ++FPos;
        if (!AtEnd() && FText[FPos] == kQuote) return ReadQuoted();
        const qsizetype start = FPos;
        while (!AtEnd() && FText[FPos] != kSeparator && !LineEnd(FText[FPos]))
            ++FPos;
        // Only the ends are trimmed: "  DOUBLE PRECISION " reads as "DOUBLE PRECISION".
        return FText.mid(start, FPos - start).trimmed();
    }

    // The text between the quotes, then whatever stands before the separator (spreadsheets never
    // write any; taken as it is rather than lost).
    QString ReadQuoted() {
        QString value;
        // Skips the opening quote; a quote that is never closed takes the rest of the text as the
        // value.
        ++FPos;
        while (!AtEnd()) {
            const QChar c = FText[FPos++];
            if (c == kQuote) {
                // Two quotes inside a quoted field stand for one: "a""b" gives a"b.
                if (!AtEnd() && FText[FPos] == kQuote) {
                    value += kQuote;
                    ++FPos;
                    continue;
                }
                break;
            }
            // Line ends inside the quotes are counted, so later records keep their line numbers; a
            // lone CR is not counted here.
            if (c == u'\n') ++FLine;
            value += c;
        }
        const qsizetype start = FPos;
        while (!AtEnd() && FText[FPos] != kSeparator && !LineEnd(FText[FPos]))
            ++FPos;
        // Text after the closing quote is trimmed and appended: "ab" x; reads as abx.
        return value + FText.mid(start, FPos - start).trimmed();
    }

    void SkipLineEnd() {
        // CR LF, a lone CR and a lone LF each count as one line end.
        if (FText[FPos] == u'\r') ++FPos;
        if (!AtEnd() && FText[FPos] == u'\n') ++FPos;
        ++FLine;
    }

    const QString& FText;
    qsizetype FPos = 0;
    int FLine = 1;
};

bool BlankLine(const QStringList& Fields) {
    // An empty line gives a single empty field; a line holding only ";" gives two empty fields and
    // is kept as a record.
    return Fields.size() == 1 && Fields.front().isEmpty();
}

} // namespace

void TTextDataSet::SetText(const QString& Text) {
    FFieldNames.clear();
    FData.clear();
    TCsvScanner scanner(Text);
    // An empty text leaves both the field names and the records empty.
    if (scanner.AtEnd()) return;
    for (const QString& name : scanner.ReadLine())
        FFieldNames << name.trimmed();
    while (!scanner.AtEnd()) {
        const int line = scanner.Line();
        QStringList fields = scanner.ReadLine();
        if (!BlankLine(fields)) FData.push_back({line - 1, std::move(fields)});
    }
}

void TTextDataSet::Open(const QString& FileName) {
    // The file is read before any member changes, so a read that raises leaves the earlier name
    // and records in place.
    const QString text = DecodeText(ReadFileBytes(FileName));
    FFileName = FileName;
    SetText(text);
}

void TTextDataSet::Close() {
    FFileName.clear();
    FFieldNames.clear();
    FData.clear();
}

int TTextDataSet::FieldIndex(const QString& Name) const {
    for (int i = 0; i < FFieldNames.size(); ++i)
        if (SameText(FFieldNames[i], Name.trimmed())) return i;
    return -1;
}

QString TTextDataSet::Field(int Index, const QString& Name) const {
    const int at = FieldIndex(Name);
    // Index is not checked and must lie below RecordCount; a record shorter than the field names
    // yields an empty value.
    return at < 0 ? QString() : FData[size_t(Index)].Fields.value(at);
}

QString CsvQuoted(const QString& Value) {
    QString doubled = Value;
    doubled.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + doubled + kQuote;
}

QString CsvLine(const QStringList& Fields) {
    // No quoting happens here; callers pass fields already run through CsvQuoted where needed.
    return Fields.join(kSeparator) + QStringLiteral("\r\n");
}
