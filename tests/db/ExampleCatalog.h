// What the example models promise a database catalog holds, as sorted lines that a test compares with
// the lines it reads back from the real database; each system supplies how it spells types and defaults.
#pragma once

#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/IndexKey.h"
#include "model/TableObjects.h"
#include "sqlgen/Scripter.h"

#include <QProcess>
#include <functional>
#include <memory>

namespace examples {

inline const TSchemaRegistry& DataSchemas() {
    static const TSchemaRegistry registry = [] {
        TSchemaRegistry r;
        r.LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
        return r;
    }();
    return registry;
}

// An example model loaded from data/examples with its generated create and drop scripts (default
// options, no headers: the scripts run as they are).
struct TExample {
    explicit TExample(const QString& SchemaId) : Designer(DataSchemas()) {
        Designer.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_") + SchemaId +
                              QStringLiteral(".ntm"));
        TGenerateDatabaseConfig options;
        options.SetOption(QStringLiteral("includeheaders"), false);
        TScripter s(Designer, options);
        s.SelectPage(*Designer.DesignPages()->MainPage());
        s.Generate();
        Create = s.CreateSQL();
        Drop = s.DropSQL();
        Warnings = s.Warnings();
    }

    std::vector<const TTableData*> Tables() const {
        std::vector<const TTableData*> tables;
        const TObjectDataList& list = *Designer.TableDataList();
        for (int i = 0; i < list.Count(); ++i)
            tables.push_back(static_cast<const TTableData*>(list.Item(i)));
        return tables;
    }
    std::vector<const TRelationshipData*> Relationships() const {
        std::vector<const TRelationshipData*> relations;
        const TObjectDataList& list = *Designer.RelationshipDataList();
        for (int i = 0; i < list.Count(); ++i)
            relations.push_back(static_cast<const TRelationshipData*>(list.Item(i)));
        return relations;
    }
    std::vector<const TViewData*> Views() const {
        std::vector<const TViewData*> views;
        const TObjectDataList& list = *Designer.ViewDataList();
        for (int i = 0; i < list.Count(); ++i)
            views.push_back(static_cast<const TViewData*>(list.Item(i)));
        return views;
    }

    TDbDesigner Designer;
    QString Create;
    QString Drop;
    QStringList Warnings;
};

// How one system writes what the model says; Type and Default get the model's texts.
struct TDialect {
    std::function<QString(const TColumn&)> Type;
    std::function<QString(const TColumn&)> Default;
};

inline QStringList Sorted(QStringList Lines) {
    Lines.sort();
    return Lines;
}

inline QString Rule(const QString& Rule) {
    return Rule.isEmpty() ? QStringLiteral("NO ACTION") : Rule.toUpper();
}

// "T.C type NULL|NOT NULL [DEFAULT d]" for every column.
inline QStringList ExpectedColumns(const TExample& E, const TDialect& D) {
    QStringList lines;
    for (const TTableData* t : E.Tables())
        for (int i = 0; i < t->Columns()->Count(); ++i) {
            const TColumn& c = *t->Columns()->Item(i);
            const QString def = D.Default(c);
            lines << t->Name() + u'.' + c.GetName() + u' ' + D.Type(c) +
                         (c.Required() ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL")) +
                         (def.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + def);
        }
    return Sorted(lines);
}

// "CHILD (c1,c2) -> PARENT (p1,p2) ON UPDATE x ON DELETE y" for every relationship.
inline QStringList ExpectedForeignKeys(const TExample& E) {
    QStringList lines;
    for (const TRelationshipData* r : E.Relationships())
        lines << r->TargetTable()->Name() + QStringLiteral(" (") + r->TargetColumns().join(u',') +
                     QStringLiteral(") -> ") + r->SourceTable()->Name() + QStringLiteral(" (") +
                     r->SourceColumns().join(u',') + QStringLiteral(") ON UPDATE ") + Rule(r->FUpdateRule) +
                     QStringLiteral(" ON DELETE ") + Rule(r->FDeleteRule);
    return Sorted(lines);
}

// "T PRIMARY KEY (c1,c2)", "T UNIQUE (c1,c2)" and "T INDEX name [UNIQUE] (c1,c2 DESC)".
inline QStringList ExpectedKeys(const TExample& E) {
    QStringList lines;
    for (const TTableData* t : E.Tables()) {
        lines << t->Name() + QStringLiteral(" PRIMARY KEY (") +
                     t->Columns()->GetPrimaryKeyStrings().join(u',') + u')';
        for (int i = 0; i < t->IndexKeys()->Count(); ++i) {
            const TIndexKey& k = *t->IndexKeys()->Item(i);
            QStringList columns;
            for (int c = 0; c < k.Columns().size(); ++c)
                columns << k.Columns()[c] +
                               (k.KeyOrder()[c] == u"DESC" ? QStringLiteral(" DESC") : QString());
            if (k.UniqueConstraint())
                lines << t->Name() + QStringLiteral(" UNIQUE (") + columns.join(u',') + u')';
            else if (k.Index())
                lines << t->Name() + QStringLiteral(" INDEX ") + k.GetName() +
                             (k.FUnique ? QStringLiteral(" UNIQUE") : QString()) + QStringLiteral(" (") +
                             columns.join(u',') + u')';
        }
    }
    return Sorted(lines);
}

// "T name" for every trigger; "VIEW name (c1,c2)" for every view, column names in lower case.
inline QStringList ExpectedTriggers(const TExample& E) {
    QStringList lines;
    for (const TTableData* t : E.Tables())
        for (int i = 0; i < t->Triggers()->Count(); ++i)
            lines << t->Name() + u' ' + t->Triggers()->Item(i)->GetName();
    return Sorted(lines);
}

inline QStringList ExpectedViews(const TExample& E) {
    QStringList lines;
    for (const TViewData* v : E.Views()) {
        QStringList columns;
        for (int i = 0; i < v->FColumns.Count(); ++i)
            columns << v->FColumns.Item(i)->GetName().toLower();
        lines << QStringLiteral("VIEW ") + v->Name() + QStringLiteral(" (") + columns.join(u',') + u')';
    }
    return Sorted(lines);
}

struct TRunResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs Program with Input on its standard input.
inline TRunResult
RunProgram(const QString& Program, const QStringList& Arguments, const QString& Input,
           const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(Environment);
    p.start(Program, Arguments);
    p.write(Input.toUtf8());
    p.closeWriteChannel();
    TRunResult r;
    if (!p.waitForFinished(120000)) return r;
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QStringList Lines(const QString& Text) {
    return Sorted(Text.split(u'\n', Qt::SkipEmptyParts));
}

} // namespace examples
