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

} // namespace

TScriptDialect ScriptDialectOf(const QString& Driver) {
    TScriptDialect dialect;
    dialect.BackslashEscapes = Driver == u"QMYSQL" || Driver == u"QMARIADB";
    dialect.DollarQuotes = Driver == u"QPSQL";
    return dialect;
}

QStringList SplitScriptStatements(const QString& Script, const TScriptDialect& Dialect) {
    static const QRegularExpression dollarTag(QStringLiteral(R"(\G\$[A-Za-z_0-9]*\$)"));
    QStringList statements;
    QString terminator = QStringLiteral(";");
    qsizetype start = 0;
    const auto finish = [&](qsizetype End) {
        const QString text = Script.mid(start, End - start).trimmed();
        if (HasCode(text)) statements << text;
    };
    qsizetype i = 0;
    bool lineStart = true;
    while (i < Script.size()) {
        if (lineStart) {
            lineStart = false;
            const qsizetype end = Script.indexOf(u'\n', i);
            const QStringView line = QStringView(Script).mid(i, (end < 0 ? Script.size() : end) - i);
            const QString newTerminator = ClientTerminator(line);
            if (!newTerminator.isEmpty()) {
                finish(i);
                terminator = newTerminator;
                i = end < 0 ? Script.size() : end + 1;
                start = i;
                lineStart = true;
                continue;
            }
        }
        const QChar c = Script.at(i);
        if (c == u'\n') {
            lineStart = true;
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            // A doubled quote inside stays inside.
            const bool escapes = c == u'\'' && Dialect.BackslashEscapes;
            qsizetype j = i + 1;
            for (; j < Script.size(); ++j) {
                if (escapes && Script.at(j) == u'\\') {
                    ++j;
                } else if (Script.at(j) == c) {
                    if (j + 1 < Script.size() && Script.at(j + 1) == c)
                        ++j;
                    else
                        break;
                }
            }
            i = j + 1;
        } else if (c == u'-' && Script.mid(i, 2) == u"--") {
            const qsizetype end = Script.indexOf(u'\n', i);
            i = end < 0 ? Script.size() : end;
        } else if (c == u'/' && Script.mid(i, 2) == u"/*") {
            const qsizetype end = Script.indexOf(u"*/", i + 2);
            i = end < 0 ? Script.size() : end + 2;
        } else if (c == u'$' && Dialect.DollarQuotes) {
            const auto m = dollarTag.match(QStringView(Script), i);
            if (m.hasMatch()) {
                const qsizetype end = Script.indexOf(m.captured(0), i + m.capturedLength());
                i = end < 0 ? Script.size() : end + m.capturedLength();
            } else {
                ++i;
            }
        } else if (QStringView(Script).mid(i).startsWith(terminator, Qt::CaseInsensitive)) {
            finish(i);
            i += terminator.size();
            start = i;
        } else {
            ++i;
        }
    }
    finish(Script.size());
    return statements;
}
