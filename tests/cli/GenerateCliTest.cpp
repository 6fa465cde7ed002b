/*
 * Runs entiva-cli generate on models that MakeModel builds with the designer library and saves to
 * a temporary directory: two tables A and B joined by a foreign key, an optional reverse key that
 * closes a cycle, and a second page that holds only B. Each test runs the command through RunCli
 * and then checks the create and drop scripts, stdout, stderr and the exit code. The exit code is
 * 0 on success, 1 when --strict turns warnings into errors, and 2 for bad arguments, bad input and
 * failed writes. The SOURCE_DATE_EPOCH value that is set around every test keeps the date in the
 * script header reproducible.
 */
#include "CliRunner.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "foundation/TextFile.h"
#include "model/Column.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Each test gets fresh temporary directories, so no test sees files that another one left behind.
class GenerateCli : public ::testing::Test {
protected:
    // The registry is loaded once for the whole suite, because MakeModel needs it to resolve the
    // SQLITE3 schema.
    static void SetUpTestSuite() { SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")); }
    // 86400 seconds after the epoch is 1970-01-02 00:00:00, which is the date that
    // WritesCreateAndDropScripts expects in the header.
    void SetUp() override { qputenv("SOURCE_DATE_EPOCH", "86400"); }
    // The variable is set for the whole test process, so it is removed here to keep it from
    // leaking into other suites.
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    // Two tables on the main page; with Cycle each refers to the other. A second page holds only B.
    QString MakeModel(bool Cycle = false) {
        TDbDesigner d(SchemaRegistry());
        d.SetSchema(QStringLiteral("SQLITE3"));
        // The non-ASCII character checks that the title reaches the script as UTF-8.
        d.Model()->FTitle = QStringLiteral("Shöp");
        TDesignPage& main = *d.DesignPages()->MainPage();
        const auto table = [&](const QString& name) {
            TDbTable* t = main.ObjectList().CreateObject<TDbTable>();
            // The ID has to exist before connect passes it to a relation as its source or target.
            t->GenerateObjectID();
            t->SetName(name);
            TColumn* id = t->TableData()->Columns()->CreateColumn(QStringLiteral("ID"));
            id->SetDataTypeDef(QStringLiteral("INTEGER"));
            id->SetPrimaryKey(true);
            // The primary-key flag on its own does not build the constraint, so the table's key
            // constraint is rebuilt after it.
            t->TableData()->UpdatePrimaryKeyConstraint();
            return t;
        };
        const auto connect = [&](const TDbTable& parent, const TDbTable& child) {
            auto* r = main.ObjectList().CreateObject<TDbRelation>();
            r->GenerateObjectID();
            r->SetSourceObjectID(parent.ObjectID());
            r->SetTargetObjectID(child.ObjectID());
            r->RelationshipData()->MaskName(*parent.TableData(), *child.TableData());
            // The relation from parent to child yields the foreign key on the child that the tests
            // name FK_B_A, and FK_A_B in the reverse direction.
            r->SyncForeignKey();
        };
        TDbTable* a = table(QStringLiteral("A"));
        TDbTable* b = table(QStringLiteral("B"));
        connect(*a, *b);
        if (Cycle) connect(*b, *a);
        TDesignPage* page = d.DesignPages()->CreatePage();
        page->SetName(QStringLiteral("Only B"));
        int count = 0;
        // Only B is copied, so a script for this page holds a foreign key whose target table is
        // missing.
        page->CopyFromList({b}, count);
        const QString file = FDir.filePath(QStringLiteral("shop.ntm"));
        d.SaveToFile(file);
        return file;
    }
    // Every file a test names lives in FDir, which the final listing in
    // CreateAndDropScriptsAreWrittenBothOrNeither relies on.
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir FDir;
    // This directory goes to RunCli as its second argument and is kept apart from FDir, so
    // anything written there never shows up among the model and scripts.
    QTemporaryDir FConfig;
};

} // namespace

TEST_F(GenerateCli, WritesCreateAndDropScripts) {
    const QString model = MakeModel();
    const CliResult r = RunCli({QStringLiteral("generate"), model, QStringLiteral("-o"), Path("create.sql"),
                                QStringLiteral("--drop"), Path("drop.sql")},
                               FConfig.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // With -o given, nothing goes to stdout.
    EXPECT_TRUE(r.Out.isEmpty());
    QFile create(Path("create.sql"));
    ASSERT_TRUE(create.open(QIODevice::ReadOnly));
    const QByteArray bytes = create.readAll();
    // The script must not start with a UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("/*  Title    : Shöp") + QString(80 - 17, u' ') +
                              QStringLiteral("*/\r\n")));
    // "  Date     : 1970-01-02 00:00:00" is 32 characters long, so 48 spaces pad it to the same
    // width of 80.
    EXPECT_TRUE(text.contains(QStringLiteral("/*  Date     : 1970-01-02 00:00:00") + QString(80 - 32, u' ') +
                              QStringLiteral("*/\r\n")));
    // B refers to A, so A has to be created first, and the drop script must remove the tables in
    // the reverse order.
    EXPECT_LT(text.indexOf(QStringLiteral("CREATE TABLE \"A\"")),
              text.indexOf(QStringLiteral("CREATE TABLE \"B\"")));
    const QString drop = ReadTextFile(Path("drop.sql"));
    EXPECT_LT(drop.indexOf(QStringLiteral("DROP TABLE IF EXISTS \"B\"")),
              drop.indexOf(QStringLiteral("DROP TABLE IF EXISTS \"A\"")));

    // The same run on stdout, with options set and one page only; the output is reproducible.
    const QStringList pageArgs = {QStringLiteral("generate"), model,
                                  QStringLiteral("--page"),   QStringLiteral("only b"),
                                  QStringLiteral("--set"),    QStringLiteral("includeheaders=0")};
    // The page is named "Only B", so the lowercase "only b" shows that page names match regardless
    // of case.
    const CliResult page = RunCli(pageArgs, FConfig.path());
    ASSERT_EQ(page.ExitCode, 0) << page.Err.toStdString();
    // With includeheaders=0 there is no comment header, so the output begins with the first
    // statement.
    EXPECT_TRUE(page.Out.startsWith(QStringLiteral("CREATE TABLE \"B\"")));
    EXPECT_FALSE(page.Out.contains(QStringLiteral("CREATE TABLE \"A\"")));
    // B's foreign key to A, which is not on the page, is left out: the script runs on a new database.
    EXPECT_FALSE(page.Out.contains(QStringLiteral("REFERENCES"))) << page.Out.toStdString();
    EXPECT_TRUE(
        page.Err.contains(QStringLiteral("warning: Foreign key FK_B_A of B refers to A, which is not in "
                                         "the script: it is left out")))
        << page.Err.toStdString();
    // A second run must give output identical byte for byte to the first.
    EXPECT_EQ(RunCli(pageArgs, FConfig.path()).Out, page.Out);
}

TEST_F(GenerateCli, WarningsAndStrictMode) {
    // With Cycle, B also refers back to A, so each table depends on the other.
    const QString model = MakeModel(true);
    // Without -o the create script goes to stdout, and the warning alone leaves the exit code at
    // 0.
    const CliResult warn = RunCli({QStringLiteral("generate"), model}, FConfig.path());
    EXPECT_EQ(warn.ExitCode, 0);
    EXPECT_TRUE(warn.Err.contains(QStringLiteral("warning: Foreign key FK_A_B is part of a reference cycle")))
        << warn.Err.toStdString();
    EXPECT_TRUE(warn.Out.contains(QStringLiteral("CREATE TABLE")));

    const CliResult strict = RunCli({QStringLiteral("generate"), model, QStringLiteral("--strict"),
                                     QStringLiteral("-o"), Path("never.sql")},
                                    FConfig.path());
    // --strict turns the warning into an error and gives exit code 1, and the script is not
    // written at all.
    EXPECT_EQ(strict.ExitCode, 1);
    EXPECT_TRUE(strict.Err.contains(QStringLiteral("error: Foreign key")));
    EXPECT_FALSE(QFileInfo::exists(Path("never.sql")));
}

TEST_F(GenerateCli, BadArgumentsAreUsageErrors) {
    const QString model = MakeModel();
    // The cases are an unknown option name, a value that option does not accept, a page that does
    // not exist, and a drop script asked for while dropscript=0 turns it off.
    const QList<QStringList> cases = {
        {QStringLiteral("--set"), QStringLiteral("colour=1")},
        {QStringLiteral("--set"), QStringLiteral("quotenames=yes")},
        {QStringLiteral("--page"), QStringLiteral("missing")},
        {QStringLiteral("--set"), QStringLiteral("dropscript=0"), QStringLiteral("--drop"), Path("drop.sql")},
    };
    for (const QStringList& extra : cases) {
        const CliResult r = RunCli(QStringList{QStringLiteral("generate"), model} + extra, FConfig.path());
        EXPECT_EQ(r.ExitCode, 2) << extra.join(u' ').toStdString();
        EXPECT_FALSE(r.Err.isEmpty());
    }
    // Even the case that names drop.sql must leave the file uncreated.
    EXPECT_FALSE(QFileInfo::exists(Path("drop.sql")));
}

// Room for 100 bytes: the script is smaller than a file buffer, so that it once reached the disk only
// at the commit, which did not check it, and left a cut script with exit code 0.
TEST_F(GenerateCli, ScriptsThatDoNotFitLeaveTheOldFiles) {
    // The script is larger than the 100-byte limit but smaller than a file buffer, so the write
    // fails only when the file is completed.
    const QString model = MakeModel();
    WriteTextFile(Path("create.sql"), QStringLiteral("old"));
    const CliResult r = RunCli({QStringLiteral("generate"), model, QStringLiteral("-o"), Path("create.sql")},
                               FConfig.path(), FileSizeLimit(100));
    // The write error is reported with EFBIG's system text, and the exit code is 2.
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err.trimmed(),
              QStringLiteral("Cannot write file \"%1\": %2").arg(Path("create.sql"), qt_error_string(EFBIG)));
    // The failed run must leave the earlier file exactly as it was.
    EXPECT_EQ(ReadTextFile(Path("create.sql")), QStringLiteral("old"));
}

// When one script cannot be written, the other is not written either; without -o the create script
// goes to stdout only once the drop script is in place.
TEST_F(GenerateCli, CreateAndDropScriptsAreWrittenBothOrNeither) {
    const QString model = MakeModel();
    // The directory "missing" is never created, so any write to this path fails.
    const QString nowhere = Path("missing/x.sql");
    const struct {
        QStringList args;
        QString failing;
    } cases[] = {
        {{QStringLiteral("-o"), Path("create.sql"), QStringLiteral("--drop"), nowhere}, nowhere},
        {{QStringLiteral("-o"), nowhere, QStringLiteral("--drop"), Path("drop.sql")}, nowhere},
        {{QStringLiteral("--drop"), nowhere}, nowhere},
    };
    for (const auto& c : cases) {
        // Both files are reset on every pass, so a write made in an earlier case cannot hide a
        // write made in this one.
        WriteTextFile(Path("create.sql"), QStringLiteral("old create"));
        WriteTextFile(Path("drop.sql"), QStringLiteral("old drop"));
        const CliResult r = RunCli(QStringList{QStringLiteral("generate"), model} + c.args, FConfig.path());
        EXPECT_EQ(r.ExitCode, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("Cannot write file \"%1\": ").arg(c.failing)))
            << r.Err.toStdString();
        // In the stdout case, empty output shows that the create script was held back because the
        // drop script failed.
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(ReadTextFile(Path("create.sql")), QStringLiteral("old create"));
        EXPECT_EQ(ReadTextFile(Path("drop.sql")), QStringLiteral("old drop"));
    }
    // The listing includes hidden files, so a temporary file left beside the scripts by a failed
    // write would show up here.
    EXPECT_EQ(
        QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{QStringLiteral("create.sql"), QStringLiteral("drop.sql"), QStringLiteral("shop.ntm")}));
}

// A schema whose identity code leads back to itself once recursed until the stack overflowed; now the
// run ends with a message naming the macro.
TEST_F(GenerateCli, SchemaTemplatesThatLeadBackToTheirMacroAreInputErrors) {
    TDbDesigner d(SchemaRegistry());
    d.SetSchema(QStringLiteral("MYSQL5"));
    TDbTable* t = d.DesignPages()->MainPage()->ObjectList().CreateObject<TDbTable>();
    t->GenerateObjectID();
    t->SetName(QStringLiteral("T"));
    TColumn* id = t->TableData()->Columns()->CreateColumn(QStringLiteral("ID"));
    id->SetDataTypeDef(QStringLiteral("INT"));
    id->SetPrimaryKey(true);
    // Auto-increment makes the MYSQL5 schema emit its identity code for this column, which is the
    // template that the cases below rewrite.
    id->SetAutoIncrement(true);
    const QString model = Path("mysql.ntm");
    d.SaveToFile(model);

    const QString shipped = ReadTextFile(QStringLiteral(ENTIVA_DATA_DIR "/schema/MYSQL5.ini"));
    const QString identity = QStringLiteral("auto_increment_identity_code=AUTO_INCREMENT");
    const QString intType = QStringLiteral("N12=INT;INT{");
    // If the shipped file ever changed these lines, the replace calls below would change nothing
    // and the cases would not test a cycle.
    ASSERT_TRUE(shipped.contains(identity) && shipped.contains(intType));
    const struct {
        QString schema;
        QString message;
    } cases[] = {
        {QString(shipped).replace(identity, identity + QStringLiteral(" %AUTO_INCREMENT%")),
         QStringLiteral("The macro %AUTO_INCREMENT% refers to itself")},
        {QString(shipped)
             .replace(identity, QStringLiteral("auto_increment_identity_code=%DATA_TYPE%"))
             .replace(intType, QStringLiteral("N12=INT;INT %AUTO_INCREMENT%{")),
         QStringLiteral("The macro %DATA_TYPE% refers to itself through %AUTO_INCREMENT%")},
    };
    for (const auto& c : cases) {
        // Each case gets its own directory, which is passed with --schema-dir so that only the
        // altered MYSQL5.ini is loaded.
        const QTemporaryDir schemas;
        WriteTextFile(schemas.filePath(QStringLiteral("MYSQL5.ini")), c.schema);
        const CliResult r =
            RunCli({QStringLiteral("generate"), model, QStringLiteral("--schema-dir"), schemas.path()},
                   FConfig.path());
        EXPECT_EQ(r.ExitCode, 2);
        // The message names the macro and, for the indirect loop, the macro it passes through.
        EXPECT_EQ(r.Err.trimmed(), c.message);
    }
}

// A line comment at the end of a DEFAULT or CHECK text is ended by a line break, so it swallows
// nothing of the statement: the script builds a database that keeps the default and the checks.
TEST_F(GenerateCli, LineCommentsInDefaultsAndChecksEndWhereTheyEnd) {
    const CliResult r =
        RunCli({QStringLiteral("generate"), QStringLiteral(ENTIVA_FIXTURES_DIR "/models/line_comments.ntm"),
                QStringLiteral("-o"), Path("create.sql")},
               FConfig.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    QProcess sqlite;
    // With -bail, sqlite3 stops at the first failing statement, so any error in the script itself
    // would cut off the statements piped in after it.
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), Path("stock.db")});
    sqlite.write(ReadTextFile(Path("create.sql")).toUtf8());
    // The first INSERT relies on the defaults, and the SELECT prints them. The last INSERT must
    // break a CHECK, and it comes last so that -bail stops nothing that is still needed.
    sqlite.write("INSERT INTO STOCK (ID) VALUES (1);\nSELECT QTY || '/' || NOTE FROM STOCK;\n"
                 "INSERT INTO STOCK (ID, QTY) VALUES (2, -1);\n");
    sqlite.closeWriteChannel();
    // The wait is bounded at 30 seconds, so a sqlite3 that never finishes fails the test instead
    // of hanging it.
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    const QString out = QString::fromUtf8(sqlite.readAllStandardOutput());
    const QString err = QString::fromUtf8(sqlite.readAllStandardError());
    // The expected "5/a -- b" shows that both defaults survived, including the "--" inside the
    // text.
    EXPECT_EQ(out, QStringLiteral("5/a -- b\n"))
        << err.toStdString() << ReadTextFile(Path("create.sql")).toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("CHECK constraint failed"))) << err.toStdString();
}
