// Reading a real database's catalog in the tests, and the catalog as sorted lines that a test compares
// with lines it builds from the database system's own catalog through its own client.
#pragma once

#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "database/CatalogJob.h"
#include "database/DbSession.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace catalogtest {

struct TRead {
    std::shared_ptr<TCatalogAdo> Catalog;
    TCatalogRunResult Result;
};

// Reads everything Id's reader reads on Session into Dest (none: the reader's own schema).
inline TRead ReadCatalog(TDbSession& Session, TCatalogId Id, const QStringList& Filter = {},
                         const TSchema* Dest = nullptr) {
    TCatalogRequest request = MakeCatalogRequest(Id, ShippedSchemas(), Dest);
    request.SchemaFilter = Filter;
    TCatalogRead read = ::ReadCatalog(Session, std::move(request));
    return {std::move(read.Catalog), read.Result};
}

inline QString Collapsed(const QString& Text) {
    return Text.simplified();
}

inline QString OrderedColumns(const QStringList& Columns, const QStringList& KeyOrder) {
    QStringList items;
    for (qsizetype i = 0; i < Columns.size(); ++i)
        items << Columns[i] + (KeyOrder.value(i) == u"DESC" ? QStringLiteral(" DESC") : QString());
    return items.join(u',');
}

// Which kinds of lines Lines gives; a system that cannot say a thing leaves it out.
struct TLineKinds {
    bool Comments = true;
    bool Defaults = true;
    bool ConstraintNames = true;
    bool CheckExpressions = true;
};

// Every object of the catalog as one line, sorted:
//   TABLE t|comment, COLUMN t.c|type|NULL|default|comment, PK t|name|cols, UNIQUE t|name|cols,
//   INDEX t|name|UNIQUE|cols with DESC, FK t|name|cols|parent|parent cols|update|delete, CHECK t|name|expr,
//   TRIGGER t|name|timing|events, VIEW v|cols, ROUTINE r(args)|type, SEQUENCE s|properties,
//   DOMAIN d|type|NULL|default|check.
inline QStringList Lines(const TCatalogAdo& C, const TLineKinds& K = {}) {
    QStringList lines;
    const auto comment = [&](const QString& Text) { return K.Comments ? Text : QString(); };
    const auto name = [&](const QString& Text) { return K.ConstraintNames ? Text : QStringLiteral("*"); };
    for (const auto& t : C.Tables()) {
        const QString q = t->FName.Qualified();
        lines << QStringLiteral("TABLE ") + q + u'|' + comment(t->FComments);
        for (const TCatalogColumn& c : t->FColumns)
            lines << QStringLiteral("COLUMN ") + q + u'.' + c.FName + u'|' + c.FDeclaredType + u'|' +
                         (c.FNullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL")) + u'|' +
                         (K.Defaults ? c.GetDefaultValue() : QString()) + u'|' + comment(c.FDescription);
        for (const TCatalogIndex& i : t->FIndexes) {
            if (i.FPrimary)
                lines << QStringLiteral("PK ") + q + u'|' + name(i.FName) + u'|' + i.FColumns.join(u',');
            else if (i.FConstraint)
                lines << QStringLiteral("UNIQUE ") + q + u'|' + name(i.FName) + u'|' + i.FColumns.join(u',');
            else
                lines << QStringLiteral("INDEX ") + q + u'|' + i.FName + u'|' +
                             (i.FUnique ? QStringLiteral("UNIQUE") : QString()) + u'|' +
                             OrderedColumns(i.FColumns, i.FKeyOrder);
        }
        for (const TCatalogForeignKey& k : t->FForeignKeys)
            lines << QStringLiteral("FK ") + q + u'|' + name(k.FName) + u'|' + k.FTargetCols.join(u',') +
                         u'|' + k.FSourceTable.Qualified() + u'|' + k.FSourceCols.join(u',') + u'|' +
                         k.FUpdateRule + u'|' + k.FDeleteRule;
        for (const TCatalogCheckConstraint& c : t->FCheckConstraints)
            lines << QStringLiteral("CHECK ") + q + u'|' + name(c.FName) + u'|' +
                         (K.CheckExpressions ? Collapsed(c.FDefinition) : QString());
        for (const TCatalogTrigger& tr : t->FTriggers)
            lines << QStringLiteral("TRIGGER ") + q + u'|' + tr.FName + u'|' + tr.FTiming + u'|' + tr.FEvents;
    }
    for (const auto& v : C.Views())
        lines << QStringLiteral("VIEW ") + v->FName.Qualified() + u'|' + v->FColumns.join(u',') + u'|' +
                     comment(v->FDescription);
    for (const auto& r : C.Routines())
        lines << QStringLiteral("ROUTINE ") + r->FName.Qualified() + u'(' + r->FName.Signature +
                     QStringLiteral(")|") + r->FRoutineType;
    for (const auto* list : {&C.Sequences(), &C.Generators()})
        for (const auto& s : *list) {
            QStringList properties;
            for (const auto& [tag, value] : s->FProperties.Items())
                properties << tag + u'=' + value;
            properties.sort();
            lines << QStringLiteral("SEQUENCE ") + s->FName.Qualified() + u'|' + properties.join(u';');
        }
    for (const auto& d : C.Domains())
        lines << QStringLiteral("DOMAIN ") + d->FName.Qualified() + u'|' + d->FDeclaredType + u'|' +
                     (d->FNullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL")) + u'|' +
                     d->FProperties.Value(QStringLiteral("DEFAULT")) + u'|' +
                     Collapsed(d->FProperties.Value(QStringLiteral("CHECK")));
    lines.sort();
    return lines;
}

// The lines of one kind ("COLUMN ", "FK ", ...).
inline QStringList Kind(const QStringList& Lines, const QString& Prefix) {
    QStringList kind;
    for (const QString& line : Lines)
        if (line.startsWith(Prefix)) kind << line;
    return kind;
}

// Runs a client program; its output lines, trimmed and sorted; a failing client fails the test.
inline QStringList
ClientLines(const QString& Program, const QStringList& Arguments, const QString& Input,
            const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(Environment);
    p.start(Program, Arguments);
    p.write(Input.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        ADD_FAILURE() << Program.toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString()
                               << Input.toStdString();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    lines.sort();
    return lines;
}

// Skips when the server named by HostVariable is not running; fails in CI, where it must run.
inline void RequireServer(const char* HostVariable, const char* System) {
    if (!qEnvironmentVariableIsEmpty(HostVariable)) return;
    if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << HostVariable << " is not set (scripts/dbservers start)";
    GTEST_SKIP() << "no " << System << " server: eval \"$(scripts/dbservers start)\"";
}

} // namespace catalogtest
