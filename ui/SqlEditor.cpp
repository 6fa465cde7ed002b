#include "SqlEditor.h"

#include "dbms/Schema.h"

#include <QFontDatabase>
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexersql.h>
#undef signals
#undef slots

namespace {

// The SQL lexer with the schema's reserved words as its first keyword set.
class TSchemaSqlLexer : public QsciLexerSQL {
public:
    TSchemaSqlLexer(QByteArray Keywords, QObject* Parent)
        : QsciLexerSQL(Parent), FKeywords(std::move(Keywords)) {}
    const char* keywords(int Set) const override {
        if (Set == 1 && !FKeywords.isEmpty()) return FKeywords.constData();
        return QsciLexerSQL::keywords(Set);
    }

private:
    QByteArray FKeywords; // lower case, blank-separated, as the lexer compares them
};

} // namespace

TSqlEditor::TSqlEditor(const TSchema* Schema, bool Highlight, QWidget* Parent) : QsciScintilla(Parent) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(fixed);
    setUtf8(true);
    // Model texts break their lines with CR LF, as the model files and the generated scripts do; a
    // typed or pasted line break takes that form, so that a script never mixes line ends.
    setEolMode(QsciScintilla::EolWindows);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("0000"));
    setAutoIndent(true);
    setFolding(QsciScintilla::BoxedTreeFoldStyle);
    if (Highlight) {
        const QByteArray words =
            Schema ? Schema->ReservedWords().join(QLatin1Char(' ')).toLower().toUtf8() : QByteArray();
        auto* lexer = new TSchemaSqlLexer(words, this);
        lexer->setDefaultFont(fixed);
        lexer->setFont(fixed);
        setLexer(lexer);
    }
}

TSqlEditor::~TSqlEditor() = default;
