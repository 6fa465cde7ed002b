// Cutting a script into statements (see ScriptStatements.h).
#include "ScriptStatements.h"

#include <QRegularExpression>

namespace {

// "DELIMITER x" or "SET TERM x ;" at the start of a line: the new terminator, empty when the line is
// neither.
QString ClientTerminator(QStringView Line) {
    static const QRegularExpression delimiter(QStringLiteral(R"(^\s*DELIMITER\s+(\S+)\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+?)\s*(\S+)?\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto m = delimiter.match(Line); m.hasMatch()) return m.captured(1);
    // "SET TERM ^ ;" ends with the old terminator; "SET TERM ;^" glues them.
    if (const auto m = setTerm.match(Line); m.hasMatch()) return m.captured(1);
    return QString();
}

bool IsWordChar(QChar C) {
    return C.isLetterOrNumber() || C == u'_';
}

// Whether Text holds anything besides blanks and comments.
bool HasCode(const QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c.isSpace()) continue;
        if (c == u'-' && Text.mid(i, 2) == u"--") {
            const qsizetype end = Text.indexOf(u'\n', i);
            if (end < 0) return false;
            i = end;
            continue;
        }
        if (c == u'/' && Text.mid(i, 2) == u"/*" && Text.mid(i, 3) != u"/*!") {
            const qsizetype end = Text.indexOf(u"*/", i + 2);
            if (end < 0) return false;
            i = end + 1;
            continue;
        }
        return true;
    }
    return false;
}

// One pass over a script; Statements collects what it finds.
class TSplitter {
public:
    TSplitter(const QString& Script, const TScriptDialect& Dialect)
        : FScript(Script), FDialect(Dialect), FTerminator(Dialect.Terminator) {
        if (FTerminator.trimmed().isEmpty()) FTerminator = QStringLiteral(";");
    }

    QStringList Run();

private:
    // The statement up to End (less the comments cut out) joins the list when it holds code.
    void Finish(qsizetype End) {
        const QString text = QString(FKept + FScript.mid(FSegment, End - FSegment)).trimmed();
        if (HasCode(text)) FStatements << text;
        FKept.clear();
    }
    void Restart(qsizetype At) { FSegment = At; }
    // Leaves [From, To) out of the statement; Filler keeps the words on either side apart.
    void Cut(qsizetype From, qsizetype To, const QString& Filler) {
        FKept += FScript.mid(FSegment, From - FSegment) + Filler;
        FSegment = To;
    }
    bool TerminatorAt(qsizetype I) const;
    bool InsideTriggerBlock(qsizetype I) const;
    qsizetype SkipQuoted(qsizetype I) const;

    const QString& FScript;
    const TScriptDialect& FDialect;
    QString FTerminator;
    QStringList FStatements;
    QString FKept;          // the statement's text before FSegment, comments cut out
    qsizetype FSegment = 0; // where the part of the statement not yet copied starts
};

// A terminator that starts or ends with a word character counts only as a whole word.
bool TSplitter::TerminatorAt(qsizetype I) const {
    if (!QStringView(FScript).mid(I).startsWith(FTerminator, Qt::CaseInsensitive)) return false;
    if (IsWordChar(FTerminator.front()) && I > 0 && IsWordChar(FScript.at(I - 1))) return false;
    const qsizetype after = I + FTerminator.size();
    if (IsWordChar(FTerminator.back()) && after < FScript.size() && IsWordChar(FScript.at(after)))
        return false;
    return true;
}

// In a trigger's body, a terminator that does not follow the word END is the body's own.
bool TSplitter::InsideTriggerBlock(qsizetype I) const {
    if (!FDialect.TriggerBlocks) return false;
    static const QRegularExpression trigger(
        QStringLiteral(R"(^\s*CREATE\s+(TEMP\s+|TEMPORARY\s+)?TRIGGER\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral(R"(\bEND\s*$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString statement = FKept + FScript.mid(FSegment, I - FSegment);
    QString code = statement;
    code.remove(QRegularExpression(QStringLiteral(R"(--[^\n]*|/\*.*?\*/)"),
                                   QRegularExpression::DotMatchesEverythingOption));
    return trigger.match(code).hasMatch() && !end.match(code).hasMatch();
}

// The position after the quoted text that starts at I; a doubled quote inside stays inside.
qsizetype TSplitter::SkipQuoted(qsizetype I) const {
    const QChar quote = FScript.at(I);
    const bool escapes = quote == u'\'' && FDialect.BackslashEscapes;
    qsizetype j = I + 1;
    for (; j < FScript.size(); ++j) {
        if (escapes && FScript.at(j) == u'\\') {
            ++j;
        } else if (FScript.at(j) == quote) {
            if (j + 1 < FScript.size() && FScript.at(j + 1) == quote)
                ++j;
            else
                break;
        }
    }
    return j + 1;
}

QStringList TSplitter::Run() {
    static const QRegularExpression dollarTag(QStringLiteral(R"(\G\$[A-Za-z_0-9]*\$)"));
    qsizetype i = 0;
    bool lineStart = true;
    while (i < FScript.size()) {
        if (lineStart) {
            lineStart = false;
            const qsizetype end = FScript.indexOf(u'\n', i);
            const QStringView line = QStringView(FScript).mid(i, (end < 0 ? FScript.size() : end) - i);
            const QString newTerminator = ClientTerminator(line);
            if (!newTerminator.isEmpty()) {
                Finish(i);
                FTerminator = newTerminator;
                i = end < 0 ? FScript.size() : end + 1;
                Restart(i);
                lineStart = true;
                continue;
            }
        }
        const QChar c = FScript.at(i);
        if (c == u'\n') {
            lineStart = true;
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            i = SkipQuoted(i);
        } else if (c == u'[' && FDialect.BracketNames) {
            const qsizetype end = FScript.indexOf(u']', i + 1);
            i = end < 0 ? FScript.size() : end + 1;
        } else if (c == u'-' && FScript.mid(i, 2) == u"--") {
            const qsizetype end = FScript.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? FScript.size() : end;
            if (FDialect.RemoveComments) Cut(i, stop, QString());
            i = stop;
        } else if (c == u'/' && FScript.mid(i, 2) == u"/*") {
            const qsizetype end = FScript.indexOf(u"*/", i + 2);
            const qsizetype stop = end < 0 ? FScript.size() : end + 2;
            const QChar kind = i + 2 < FScript.size() ? FScript.at(i + 2) : QChar();
            if (FDialect.RemoveComments && kind != u'!' && kind != u'+') Cut(i, stop, QStringLiteral(" "));
            i = stop;
        } else if (c == u'$' && FDialect.DollarQuotes && (i == 0 || !IsWordChar(FScript.at(i - 1)))) {
            const auto m = dollarTag.match(QStringView(FScript), i);
            if (m.hasMatch()) {
                const qsizetype end = FScript.indexOf(m.captured(0), i + m.capturedLength());
                i = end < 0 ? FScript.size() : end + m.capturedLength();
            } else {
                ++i;
            }
        } else if (TerminatorAt(i) && !InsideTriggerBlock(i)) {
            Finish(i);
            i += FTerminator.size();
            Restart(i);
        } else {
            ++i;
        }
    }
    Finish(FScript.size());
    return FStatements;
}

} // namespace

TScriptDialect ScriptDialectOf(const QString& Driver) {
    TScriptDialect dialect;
    dialect.BackslashEscapes = Driver == u"QMYSQL" || Driver == u"QMARIADB";
    dialect.DollarQuotes = Driver == u"QPSQL";
    dialect.BracketNames = dialect.TriggerBlocks = Driver == u"QSQLITE";
    return dialect;
}

QStringList SplitScriptStatements(const QString& Script, const TScriptDialect& Dialect) {
    return TSplitter(Script, Dialect).Run();
}
