// A database's catalog (entiva-cli catalog --json) as a set of facts, one line each, so that two catalogs
// compare fact by fact and a difference names what was lost or gained: tables, columns with type,
// nullability, default, identity and comment; keys with their names where the server keeps them; foreign
// keys with their rules; indexes with order, method and options; checks; views with their columns and
// query; sequences, generators, domains, triggers, routines and what the objects need (extensions, types,
// exceptions). Names a server made up stand as "(unnamed)": a copy's server numbers them anew.
#pragma once

#include "reverse/ReverseImport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace facts {

struct TFactOptions {
    QString Database;              // the schema name that stands for the database itself (MySQL)
    bool IdentifierQuotes = false; // SQLite: "x", `x` and [x] are one name in an expression
    bool NullableKeys = false;     // SQLite: a key column the database lets hold NULL comes back NOT NULL
};

inline QString Text(const QJsonValue& Value) {
    if (Value.isNull() || Value.isUndefined()) return QStringLiteral("-");
    if (Value.isBool()) return Value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    if (Value.isArray()) {
        QStringList items;
        for (const QJsonValue& item : Value.toArray())
            items << Text(item);
        return u'(' + items.join(QStringLiteral(", ")) + u')';
    }
    if (Value.isObject()) {
        QStringList items;
        const QJsonObject object = Value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            items << it.key() + u'=' + Text(it.value());
        return u'{' + items.join(QStringLiteral(", ")) + u'}';
    }
    return Value.toVariant().toString();
}

// Definitions lose their layout; a view keeps its query only (a server may keep the head as written). A
// server that writes the database's own name into them (MySQL) has it stand as "(database)".
inline QString Code(QString Definition, const QString& Database, bool View = false) {
    if (View) Definition = ViewQueryOfScript(Definition);
    if (!Database.isEmpty())
        Definition.replace(u'`' + Database + QStringLiteral("`."), QStringLiteral("`(database)`."));
    return Definition.simplified();
}

inline QString Expression(const QString& Text, const TFactOptions& Options) {
    QString text = Text.simplified();
    if (Options.IdentifierQuotes) {
        static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]*)\\]|`([^`]*)`"));
        text.replace(bracketed, QStringLiteral("\"\\1\\2\""));
    }
    return text;
}

class TFacts {
public:
    TFacts(const QJsonObject& Catalog, TFactOptions AOptions) : Options(std::move(AOptions)) {
        for (const QJsonValue& t : Catalog.value(u"tables").toArray())
            Table(t.toObject());
        for (const QJsonValue& v : Catalog.value(u"views").toArray()) {
            const QJsonObject view = v.toObject();
            Add(QStringLiteral("view %1 %2 comment %3: %4")
                    .arg(Name(view), Text(view.value(u"columns")), Text(view.value(u"comment")),
                         Code(view.value(u"definition").toString(), Options.Database, true)));
        }
        for (const QJsonValue& s : Catalog.value(u"sequences").toArray()) {
            const QJsonObject sequence = s.toObject();
            Add(QStringLiteral("%1 %2 %3 comment %4")
                    .arg(sequence.value(u"kind").toString(), Name(sequence),
                         Text(sequence.value(u"properties")), Text(sequence.value(u"comment"))));
        }
        for (const QJsonValue& d : Catalog.value(u"domains").toArray()) {
            const QJsonObject domain = d.toObject();
            Add(QStringLiteral("domain %1 %2 nullable %3 default %4 check %5 comment %6")
                    .arg(Name(domain), Text(domain.value(u"type")), Text(domain.value(u"nullable")),
                         Text(domain.value(u"default")), Text(domain.value(u"check")),
                         Text(domain.value(u"comment"))));
        }
        for (const QJsonValue& t : Catalog.value(u"triggers").toArray()) {
            const QJsonObject trigger = t.toObject();
            Add(QStringLiteral("trigger %1.%2 %3 %4 comment %5: %6")
                    .arg(Schema(trigger) + trigger.value(u"table").toString(),
                         trigger.value(u"name").toString(), Text(trigger.value(u"timing")),
                         Text(trigger.value(u"events")), Text(trigger.value(u"comment")),
                         Code(trigger.value(u"definition").toString(), Options.Database)));
        }
        for (const QJsonValue& r : Catalog.value(u"routines").toArray()) {
            const QJsonObject routine = r.toObject();
            Add(QStringLiteral("%1 %2(%3) returns %4 comment %5: %6")
                    .arg(Text(routine.value(u"type")), Name(routine), Text(routine.value(u"arguments")),
                         Text(routine.value(u"returns")), Text(routine.value(u"comment")),
                         Code(routine.value(u"definition").toString(), Options.Database)));
        }
        for (const QJsonValue& r : Catalog.value(u"requirements").toArray()) {
            const QJsonObject requirement = r.toObject();
            Add(QStringLiteral("%1 %2: %3")
                    .arg(requirement.value(u"kind").toString(), Name(requirement),
                         Code(requirement.value(u"definition").toString(), Options.Database)));
        }
    }

    QStringList Lines() const {
        QStringList lines(FFacts.begin(), FFacts.end());
        lines.sort();
        return lines;
    }
    const QSet<QString>& Set() const { return FFacts; }

private:
    void Add(const QString& Fact) { FFacts.insert(Fact); }

    QString Schema(const QJsonObject& Object) const {
        const QJsonValue schema = Object.value(u"schema");
        if (schema.isNull() || schema.isUndefined()) return QString();
        const QString name = schema.toString();
        return (name == Options.Database ? QStringLiteral("(database)") : name) + u'.';
    }
    QString Name(const QJsonObject& Object) const {
        return Schema(Object) + Object.value(u"name").toString();
    }

    // The name a server made up is no fact of the database.
    static QString ConstraintName(const QJsonObject& Object) {
        return Object.value(u"system_named").toBool() ? QStringLiteral("(unnamed)")
                                                      : Object.value(u"name").toString();
    }

    void Table(const QJsonObject& T) {
        const QString table = Name(T);
        Add(QStringLiteral("table %1 comment %2").arg(table, Text(T.value(u"comment"))));
        QSet<QString> keyColumns;
        if (T.value(u"primary_key").isObject()) {
            const QJsonObject key = T.value(u"primary_key").toObject();
            for (const QJsonValue& c : key.value(u"columns").toArray())
                keyColumns.insert(c.toString());
            Add(QStringLiteral("primary key %1 %2 %3")
                    .arg(table, ConstraintName(key), Text(key.value(u"columns"))));
        }
        int position = 0;
        for (const QJsonValue& c : T.value(u"columns").toArray()) {
            const QJsonObject column = c.toObject();
            const QString name = column.value(u"name").toString();
            const bool keyed = Options.NullableKeys && keyColumns.contains(name);
            Add(QStringLiteral("column %1.%2 #%3 %4 nullable %5 default %6 identity %7 comment %8")
                    .arg(table, name)
                    .arg(++position)
                    .arg(Text(column.value(u"type")),
                         keyed ? QStringLiteral("(key)") : Text(column.value(u"nullable")),
                         Text(column.value(u"default")), Text(column.value(u"auto_increment")),
                         Text(column.value(u"comment"))));
        }
        for (const QJsonValue& k : T.value(u"foreign_keys").toArray()) {
            const QJsonObject key = k.toObject();
            Add(QStringLiteral("foreign key %1 %2 %3 -> %4%5 %6 on update %7 on delete %8")
                    .arg(table, ConstraintName(key), Text(key.value(u"columns")),
                         key.value(u"ref_schema").isNull() ? QString()
                                                           : Schema({{"schema", key.value(u"ref_schema")}}),
                         key.value(u"ref_table").toString(), Text(key.value(u"ref_columns")),
                         Text(key.value(u"on_update")), Text(key.value(u"on_delete"))));
        }
        for (const QJsonValue& u : T.value(u"unique").toArray()) {
            const QJsonObject key = u.toObject();
            Add(QStringLiteral("unique %1 %2 %3")
                    .arg(table, ConstraintName(key), Text(key.value(u"columns"))));
        }
        for (const QJsonValue& i : T.value(u"indexes").toArray()) {
            const QJsonObject index = i.toObject();
            Add(QStringLiteral("index %1 %2 %3 desc %4 unique %5 method %6 options %7")
                    .arg(table, index.value(u"name").toString(), Text(index.value(u"columns")),
                         Text(index.value(u"desc")), Text(index.value(u"unique")),
                         Text(index.value(u"method")), Text(index.value(u"options"))));
        }
        for (const QJsonValue& c : T.value(u"checks").toArray()) {
            const QJsonObject check = c.toObject();
            Add(QStringLiteral("check %1 %2: %3")
                    .arg(table, ConstraintName(check),
                         Expression(check.value(u"expression").toString(), Options)));
        }
    }

    TFactOptions Options;
    QSet<QString> FFacts;
};

// The facts of Original that Copy lacks and those it has of its own; empty when they are the same.
inline QString Difference(const TFacts& Copy, const TFacts& Original) {
    QStringList lost, gained;
    for (const QString& fact : Original.Lines())
        if (!Copy.Set().contains(fact)) lost << QStringLiteral("  lost:   ") + fact;
    for (const QString& fact : Copy.Lines())
        if (!Original.Set().contains(fact)) gained << QStringLiteral("  gained: ") + fact;
    return (lost + gained).join(u'\n');
}

} // namespace facts
