// Object selection lists (see SelectObjectList.h).
#include "SelectObjectList.h"

#include <QRegularExpression>
#include <algorithm>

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

void TSelectObjectList::Init(const QList<TObjectName>& Names, bool Selected) {
    FItems.clear();
    for (const TObjectName& name : Names)
        FItems.push_back({name, Selected});
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TItem& a, const TItem& b) { return a.Object < b.Object; });
}

void TSelectObjectList::SelectAll(bool State) {
    for (TItem& item : FItems)
        item.Selected = State;
}

void TSelectObjectList::SelectMask(bool State) {
    for (TItem& item : FItems)
        if (Shown(item)) item.Selected = State;
}

int TSelectObjectList::Count() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const TItem& i) { return i.Selected; }));
}

QList<TObjectName> TSelectObjectList::GetSelected() const {
    QList<TObjectName> names;
    for (const TItem& item : FItems)
        if (item.Selected) names << item.Object;
    return names;
}

void TSelectObjectList::GetExcludeList(const QString& Prefix, QStringList& Dest) const {
    for (const TItem& item : FItems)
        if (!item.Selected) Dest << Prefix + u'=' + item.Name();
}
