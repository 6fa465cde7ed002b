/*
 * Turns a name mask into an anchored, case-insensitive regular expression and matches the whole
 * name against it.
 */
#include "NameMask.h"

#include <QRegularExpression>

bool MatchesMask(const QString& Name, const QString& Mask) {
    QString pattern;
    for (qsizetype i = 0; i < Mask.size(); ++i) {
        const QChar c = Mask[i];
        if (c == u'*') {
            pattern += QStringLiteral(".*");
        } else if (c == u'?') {
            pattern += u'.';
        } else if (c == u'[' && Mask.indexOf(u']', i + 1) > i + 1) {
            const qsizetype end = Mask.indexOf(u']', i + 1);
            QString set = Mask.mid(i + 1, end - i - 1);
            const bool negated = set.startsWith(u'^');
            if (negated) set.remove(0, 1);
            pattern += u'[' + QString(negated ? QStringLiteral("^") : QString());
            for (const QChar s : set)
                pattern += s == u'-' ? QString(s) : QRegularExpression::escape(QString(s));
            pattern += u']';
            i = end;
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    return re.match(Name).hasMatch();
}
