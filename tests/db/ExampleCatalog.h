// What the example models promise a database catalog holds, as sorted lines that a test compares with
// the lines it reads back from the real database; each system supplies how it spells types and defaults.
#pragma once

#include "ShippedSchemas.h"
#include "ShopExample.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/IndexKey.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"
#include "sqlgen/Scripter.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace examples {

inline QStringList Sorted(QStringList Lines) {
    Lines.sort();
    return Lines;
}

// Comments that try to leave the string literal they are written into: a quote, a backslash before
// the closing quote, a statement after it, comment and dollar-quote markers. Each must arrive in the
// catalog as typed, and nothing else may run.
inline const QStringList& HostileComments() {
    static const QStringList texts = {
        QStringLiteral(R"(it's a \)"),
        QStringLiteral(R"(x\'; DROP TABLE t; --)"),
        QStringLiteral(R"(\\' OR 1=1 /* "q" */ $$ $q$ 100% \n %TERM%)"),
    };
    return texts;
}

// Every comment of the model (tables, columns, indexes, views, triggers, relationships, routines,
// sequences) becomes one of the hostile texts, in turn.
inline void SetHostileComments(TDbDesigner& Designer) {
    TDocumentEdit edit(Designer, QStringLiteral("Edit Comments"));
    int next = 0;
    const auto text = [&next] { return HostileComments()[next++ % HostileComments().size()]; };
    const auto each = [](const TObjectDataList& list, const auto& f) {
        for (int i = 0; i < list.Count(); ++i)
            f(*list.Item(i));
    };
    each(*Designer.TableDataList(), [&](TObjectData& data) {
        auto& t = static_cast<TTableData&>(data);
        t.SetComment(text());
        for (int i = 0; i < t.Columns()->Count(); ++i)
            t.Columns()->Item(i)->FDescription = text();
        for (int i = 0; i < t.IndexKeys()->Count(); ++i)
            if (t.IndexKeys()->Item(i)->Index()) t.IndexKeys()->Item(i)->FComment = text();
        for (int i = 0; i < t.Triggers()->Count(); ++i)
            t.Triggers()->Item(i)->FComment = text();
    });
    each(*Designer.ViewDataList(), [&](TObjectData& v) { v.SetComment(text()); });
    each(*Designer.RelationshipDataList(), [&](TObjectData& r) { r.SetComment(text()); });
    each(*Designer.RoutineGroupDataList(), [&](TObjectData& data) {
        TRoutines& routines = static_cast<TRoutineGroupData&>(data).FRoutines;
        for (int i = 0; i < routines.Count(); ++i)
            routines.Item(i)->FComments = text();
    });
    for (int i = 0; i < Designer.Sequences()->Count(); ++i)
        Designer.Sequences()->Item(i)->FComments = text();
    edit.Commit();
}

// The shop example for one system with its generated create and drop scripts (default options, no
// headers: the scripts run as they are): the shipped file where there is one, else built afresh.
struct TExample {
    // Hostile: every comment is one of HostileComments().
    explicit TExample(const QString& SchemaId, bool Hostile = false) : Designer(ShippedSchemas()) {
        const QString file =
            QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_") + SchemaId + QStringLiteral(".ntm");
        if (QFileInfo::exists(file)) {
            Designer.LoadFromFile(file);
        } else {
            Designer.SetSchema(SchemaId);
            BuildShopExample(Designer);
        }
        if (Hostile) SetHostileComments(Designer);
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
    // "name comment" for every routine of the model.
    QStringList RoutineComments() const {
        QStringList lines;
        const TObjectDataList& groups = *Designer.RoutineGroupDataList();
        for (int i = 0; i < groups.Count(); ++i) {
            const TRoutines& routines = static_cast<const TRoutineGroupData*>(groups.Item(i))->FRoutines;
            for (int r = 0; r < routines.Count(); ++r)
                lines << routines.Item(r)->GetName() + u' ' + routines.Item(r)->FComments;
        }
        return Sorted(lines);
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

inline QString Rule(const QString& Rule, const QString& Default) {
    return Rule.isEmpty() ? Default : Rule.toUpper();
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

// "CHILD (c1,c2) -> PARENT (p1,p2) ON UPDATE x ON DELETE y" for every relationship; Default is what
// the system reports for a rule the script leaves out.
inline QStringList ExpectedForeignKeys(const TExample& E,
                                       const QString& Default = QStringLiteral("NO ACTION")) {
    QStringList lines;
    for (const TRelationshipData* r : E.Relationships())
        lines << r->TargetTable()->Name() + QStringLiteral(" (") + r->TargetColumns().join(u',') +
                     QStringLiteral(") -> ") + r->SourceTable()->Name() + QStringLiteral(" (") +
                     r->SourceColumns().join(u',') + QStringLiteral(") ON UPDATE ") +
                     Rule(r->FUpdateRule, Default) + QStringLiteral(" ON DELETE ") +
                     Rule(r->FDeleteRule, Default);
    return Sorted(lines);
}

// "T PRIMARY KEY (c1,c2)", "T UNIQUE (c1,c2)" and "T INDEX name [UNIQUE] (c1,c2 DESC)"; DESC where
// the system keeps the sort order of index columns.
inline QStringList ExpectedKeys(const TExample& E) {
    const bool keyOrder = E.Designer.Schema()->FIndexKeyOrder;
    QStringList lines;
    for (const TTableData* t : E.Tables()) {
        lines << t->Name() + QStringLiteral(" PRIMARY KEY (") +
                     t->Columns()->GetPrimaryKeyStrings().join(u',') + u')';
        for (int i = 0; i < t->IndexKeys()->Count(); ++i) {
            const TIndexKey& k = *t->IndexKeys()->Item(i);
            QStringList columns;
            for (int c = 0; c < k.Columns().size(); ++c)
                columns << k.Columns()[c] +
                               (keyOrder && k.KeyOrder()[c] == u"DESC" ? QStringLiteral(" DESC") : QString());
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

// "TABLE t text", "COLUMN t.c text", "INDEX i text", "VIEW v text" for every comment of the model
// that the system stores.
struct TCommentKinds {
    bool Tables = true;
    bool Columns = true;
    bool Indexes = true;
    bool Views = true;
};

inline QStringList ExpectedComments(const TExample& E, const TCommentKinds& Kinds = {}) {
    QStringList comments;
    for (const TTableData* t : E.Tables()) {
        if (Kinds.Tables) comments << QStringLiteral("TABLE ") + t->Name() + u' ' + t->Comment();
        for (int i = 0; Kinds.Columns && i < t->Columns()->Count(); ++i)
            if (!t->Columns()->Item(i)->FDescription.isEmpty())
                comments << QStringLiteral("COLUMN ") + t->Name() + u'.' + t->Columns()->Item(i)->GetName() +
                                u' ' + t->Columns()->Item(i)->FDescription;
        for (int i = 0; Kinds.Indexes && i < t->IndexKeys()->Count(); ++i)
            if (!t->IndexKeys()->Item(i)->FComment.isEmpty())
                comments << QStringLiteral("INDEX ") + t->IndexKeys()->Item(i)->GetName() + u' ' +
                                t->IndexKeys()->Item(i)->FComment;
    }
    for (const TViewData* v : E.Views())
        if (Kinds.Views) comments << QStringLiteral("VIEW ") + v->Name() + u' ' + v->Comment();
    return Sorted(comments);
}

// "T name" for every named table check, and "T <ColumnCheckName(t, c)>" for every column check.
inline QStringList
ExpectedChecks(const TExample& E,
               const std::function<QString(const QString&, const QString&)>& ColumnCheckName) {
    QStringList checks;
    for (const TTableData* t : E.Tables()) {
        for (int i = 0; i < t->CheckConstraints()->Count(); ++i)
            checks << t->Name() + u' ' + t->CheckConstraints()->Item(i)->GetName();
        for (int i = 0; i < t->Columns()->Count(); ++i)
            if (!t->Columns()->Item(i)->ScriptValue(QStringLiteral("CHECK")).isEmpty())
                checks << t->Name() + u' ' + ColumnCheckName(t->Name(), t->Columns()->Item(i)->GetName());
    }
    return Sorted(checks);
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

// The non-blank lines of a client's output, trimmed (some clients pad columns) and sorted.
inline QStringList Lines(const QString& Text) {
    QStringList lines;
    for (const QString& line : Text.split(u'\n', Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return Sorted(lines);
}

// The result lines of a catalog query; a failing query fails the test.
inline QStringList QueryLines(const TRunResult& Result, const QString& SQL) {
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err.toStdString() << SQL.toStdString();
    return Lines(Result.Out);
}

// A fresh name for a scratch database: a fixed prefix and hex digits only.
inline QString ScratchName() {
    return QStringLiteral("entiva_t_examples_%1")
        .arg(qulonglong(QRandomGenerator::global()->generate()), 8, 16, QLatin1Char('0'));
}

// The mariadb client against one database of the server named by ENTIVA_MYSQL_*; the password goes
// through the environment, values never enter the SQL text.
class TMariaDB {
public:
    explicit TMariaDB(QString ADatabase) : FDatabase(std::move(ADatabase)) {}

    TRunResult Run(const QString& SQL, bool InDatabase = true) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("ENTIVA_MYSQL_PASSWORD"));
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--batch"),
                         QStringLiteral("--raw"), // values as stored, backslashes and all
                         QStringLiteral("--skip-column-names"),
                         QStringLiteral("--default-character-set=utf8mb4"),
                         QStringLiteral("-h"),
                         qEnvironmentVariable("ENTIVA_MYSQL_HOST"),
                         QStringLiteral("-P"),
                         qEnvironmentVariable("ENTIVA_MYSQL_PORT"),
                         QStringLiteral("-u"),
                         qEnvironmentVariable("ENTIVA_MYSQL_USER")};
        if (InDatabase) args << QStringLiteral("--database=") + FDatabase;
        return RunProgram(QStringLiteral("mariadb"), args, SQL, env);
    }
    QStringList Query(const QString& SQL) const { return QueryLines(Run(SQL), SQL); }

private:
    QString FDatabase;
};

// Skips the test when the private server named by HostVariable is not running, and fails it in CI,
// where scripts/test starts every server. The caller's SetUp returns when the test is skipped or failed.
inline void RequireServer(const char* HostVariable, const char* System) {
    if (!qEnvironmentVariableIsEmpty(HostVariable)) return;
    if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << HostVariable << " is not set (scripts/dbservers start)";
    GTEST_SKIP() << "no " << System << " server: eval \"$(scripts/dbservers start)\"";
}

} // namespace examples
