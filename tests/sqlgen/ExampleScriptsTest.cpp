// The shop example built for every shipped schema, scripted with the default options and with every
// option that changes the statements' shape: no warning (unknown macro, untranslated type), no
// "*Error*" or "?NAME?" text, and no empty statement between two terminators.
#include "ShippedSchemas.h"
#include "ShopExample.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "sqlgen/Scripter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The pieces between terminators that hold nothing but blanks and comments; the last piece (after
// the last terminator) may be empty.
QStringList EmptyStatements(const QString& Script, const TSchema& Schema) {
    // Comments are removed before splitting, so a terminator inside a comment does not create a
    // piece. A piece holding only a comment counts as empty.
    QString text = Script;
    // The non-greedy match that spans lines removes each block comment separately, even when it
    // covers several lines.
    text.remove(
        QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    // Without the multiline option, ^ matches only at the start of the text. Here a "--" comment
    // is removed only when it begins a line, together with the newline before it. A "--" after
    // code on the same line stays.
    text.remove(QRegularExpression(QStringLiteral("(^|\\n)\\s*--[^\\n]*")));
    // For example, "term=;" gives ";". A schema whose terminator is blank has nothing to split on,
    // so no piece is reported.
    const QString term = Schema.ScriptTermChar().trimmed();
    if (term.isEmpty()) return {};
    QStringList empty;
    // Example: "A;;B;" splits into "A", "", "B", "". The loop looks at indexes 0 to 2 and reports
    // index 1. The trailing "" after the last terminator is skipped by i + 1 < size. For index 0,
    // value(-1) yields an empty context.
    const QStringList pieces = text.split(term);
    for (int i = 0; i + 1 < pieces.size(); ++i)
        if (pieces[i].trimmed().isEmpty())
            empty << QStringLiteral("before terminator %1: ...%2").arg(i).arg(pieces.value(i - 1).right(80));
    return empty;
}

// The create and drop scripts of the shop example for one schema, with the default options.
std::pair<QString, QString> ShopScripts(const QString& SchemaId) {
    // Builds the shop for one schema with default options plus dropscript, so the drop script has
    // content too.
    TDbDesigner designer(ShippedSchemas());
    designer.SetSchema(SchemaId);
    BuildShopExample(designer);
    TGenerateDatabaseConfig options;
    options.SetOption(QStringLiteral("dropscript"), true);
    TScripter scripter(designer, options);
    scripter.SelectPage(*designer.DesignPages()->MainPage());
    scripter.Generate();
    return {scripter.CreateSQL(), scripter.DropSQL()};
}

// Names of tables, columns, keys, checks, triggers and relationships longer than the system allows.
QStringList LongNames(const TDbDesigner& Designer, int MaxLength) {
    QStringList names;
    const auto add = [&](const QString& name) {
        // A MaxLength of zero or less means no limit, and no name is reported.
        if (MaxLength > 0 && name.size() > MaxLength) names << name;
    };
    const TObjectDataList& tables = *Designer.TableDataList();
    for (int i = 0; i < tables.Count(); ++i) {
        const auto* t = static_cast<const TTableData*>(tables.Item(i));
        add(t->Name());
        for (int c = 0; c < t->Columns()->Count(); ++c)
            add(t->Columns()->Item(c)->GetName());
        for (int k = 0; k < t->IndexKeys()->Count(); ++k)
            add(t->IndexKeys()->Item(k)->GetName());
        for (int k = 0; k < t->CheckConstraints()->Count(); ++k)
            add(t->CheckConstraints()->Item(k)->GetName());
        for (int k = 0; k < t->Triggers()->Count(); ++k)
            add(t->Triggers()->Item(k)->GetName());
    }
    const TObjectDataList& relations = *Designer.RelationshipDataList();
    for (int i = 0; i < relations.Count(); ++i)
        add(relations.Item(i)->Name());
    return names;
}

// Name labels the failure messages. Options are key and value pairs applied on top of the default
// TGenerateDatabaseConfig.
struct TOptionSet {
    const char* Name;
    std::initializer_list<std::pair<const char*, bool>> Options;
};

} // namespace

TEST(ExampleScripts, EveryShippedSchemaScriptsTheShopCleanly) {
    // The lower bound makes a registry that loaded too few schemas fail instead of checking
    // little.
    ASSERT_GE(ShippedSchemas().Count(), 9);
    const TOptionSet sets[] = {
        {"defaults", {}},
        {"foreign keys in tables, no quotes",
         {{"tablefkconstraints", true}, {"quotenames", false}, {"nullkeyword", true}}},
        {"headers and model scripts", {{"includeheaders", true}, {"modelscript", true}, {"comments", false}}},
    };
    for (const TSchema* schema : ShippedSchemas().ListSchemas()) {
        // Each schema gets its own designer, because the shop example is built after the schema is
        // set.
        TDbDesigner designer(ShippedSchemas());
        ASSERT_TRUE(designer.SetSchema(schema->FSchemaId));
        ASSERT_NO_THROW(BuildShopExample(designer)) << schema->FSchemaId.toStdString();
        // Comparing with an empty list makes a failure print the over-long names themselves.
        EXPECT_EQ(LongNames(designer, schema->FMaxNameLength), QStringList())
            << schema->FSchemaId.toStdString();
        for (const TOptionSet& set : sets) {
            const std::string where = schema->FSchemaId.toStdString() + ", " + set.Name;
            TGenerateDatabaseConfig options;
            // dropscript is on in every set, so the drop script is checked as well as the create
            // script.
            options.SetOption(QStringLiteral("dropscript"), true);
            for (const auto& [key, value] : set.Options)
                options.SetOption(QString::fromLatin1(key), value);
            TScripter scripter(designer, options);
            scripter.SelectPage(*designer.DesignPages()->MainPage());
            scripter.Generate();
            EXPECT_TRUE(scripter.Warnings().isEmpty())
                << where << ": " << scripter.Warnings().join(u'\n').toStdString();
            for (const QString& script : {scripter.CreateSQL(), scripter.DropSQL()}) {
                EXPECT_FALSE(script.trimmed().isEmpty()) << where;
                EXPECT_FALSE(script.contains(QStringLiteral("*Error*"))) << where;
                // Matches a marker such as "?NAME?". Only the first match in a script is reported.
                const QRegularExpressionMatch unknown =
                    QRegularExpression(QStringLiteral("\\?[A-Z_]+\\?")).match(script);
                EXPECT_FALSE(unknown.hasMatch()) << where << ": " << unknown.captured().toStdString();
                const QStringList empty = EmptyStatements(script, *schema);
                EXPECT_TRUE(empty.isEmpty()) << where << ": " << empty.join(u'\n').toStdString();
            }
        }
    }
}

// The SQL Server scripts through an independent T-SQL parser (tests/sqlparse, installed by
// scripts/bootstrap), for the statement kinds its grammar covers.
TEST(ExampleScripts, SqlServerScriptsPassAnIndependentParser) {
    const QString parser = QStringLiteral(ENTIVA_SOURCE_DIR "/tests/sqlparse/parse.js");
    // A missing package is a failure when CI is set to a non-empty value. Otherwise the test is
    // skipped.
    if (!QFileInfo::exists(
            QStringLiteral(ENTIVA_SOURCE_DIR "/tests/sqlparse/node_modules/node-sql-parser"))) {
        if (!qEnvironmentVariableIsEmpty("CI"))
            FAIL() << "node-sql-parser is not installed (scripts/bootstrap)";
        GTEST_SKIP() << "node-sql-parser is not installed: scripts/bootstrap";
    }
    QTemporaryDir dir;
    QStringList files;
    // Four SQL Server schemas each give a create file and a drop file, eight files in all, checked
    // by one node run.
    for (const char* id : {"MSSQLSERVER2005", "MSSQLSERVER2008", "MSSQLSERVER2012", "MSSQLSERVER2019"}) {
        const auto [create, drop] = ShopScripts(QString::fromLatin1(id));
        for (const auto& [suffix, text] : {std::pair{"_create.sql", create}, std::pair{"_drop.sql", drop}}) {
            const QString file = dir.filePath(QString::fromLatin1(id) + QString::fromLatin1(suffix));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
            files << file;
        }
    }
    QProcess node;
    // The parser script gets the dialect name, a pattern matching lines that hold only GO, then
    // every file. It is expected to exit with 0, and its combined stdout and stderr are shown on
    // failure.
    node.start(QStringLiteral("node"),
               QStringList{parser, QStringLiteral("transactsql"), QStringLiteral("^GO\\s*$")} + files);
    // If node cannot be started, waitForFinished returns false and the assertion fails rather than
    // hanging.
    ASSERT_TRUE(node.waitForFinished(60000));
    const QString output = QString::fromUtf8(node.readAllStandardOutput() + node.readAllStandardError());
    EXPECT_EQ(node.exitCode(), 0) << output.toStdString();
}
