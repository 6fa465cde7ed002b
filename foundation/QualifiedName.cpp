#include "QualifiedName.h"

namespace {

bool NeedsQuotes(const QString& Part) {
    return Part.contains(u'.') || Part.startsWith(u'"');
}

QString Quoted(const QString& Part) {
    return NeedsQuotes(Part) ? u'"' + QString(Part).replace(u'"', QStringLiteral("\"\"")) + u'"' : Part;
}

// A part written in quotes from At: its end (past the closing quote) and its text; none when the quote
// does not close.
bool ReadQuoted(const QString& Name, qsizetype At, qsizetype& End, QString& Text) {
    Text.clear();
    for (qsizetype i = At + 1; i < Name.size(); ++i) {
        if (Name[i] != u'"') {
            Text += Name[i];
        } else if (i + 1 < Name.size() && Name[i + 1] == u'"') {
            Text += u'"';
            ++i;
        } else {
            End = i + 1;
            return true;
        }
    }
    return false;
}

// The object part that starts at At: unquoted when it is one quoted part to the end.
QString ObjectFrom(const QString& Name, qsizetype At) {
    qsizetype end = 0;
    QString text;
    if (At < Name.size() && Name[At] == u'"' && ReadQuoted(Name, At, end, text) && end == Name.size())
        return text;
    return Name.mid(At);
}

// Where the separating dot stands, or -1.
qsizetype SeparatorOf(const QString& Name) {
    qsizetype end = 0;
    QString text;
    if (Name.startsWith(u'"') && ReadQuoted(Name, 0, end, text))
        return end < Name.size() && Name[end] == u'.' ? end : -1;
    return Name.indexOf(u'.');
}

} // namespace

QString NameSchemaPart(const QString& Name) {
    const qsizetype dot = SeparatorOf(Name);
    if (dot < 0) return QString();
    qsizetype end = 0;
    QString text;
    if (Name.startsWith(u'"') && ReadQuoted(Name, 0, end, text)) return text;
    return Name.left(dot);
}

QString NameObjectPart(const QString& Name) {
    const qsizetype dot = SeparatorOf(Name);
    return ObjectFrom(Name, dot < 0 ? 0 : dot + 1);
}

QString QualifiedName(const QString& Schema, const QString& Object) {
    return Schema.isEmpty() ? Quoted(Object) : Quoted(Schema) + u'.' + Quoted(Object);
}
