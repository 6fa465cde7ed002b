/*
 * Runs entiva-cli info, save and layout on a small PostgreSQL model that the library builds, on a
 * shipped example, and on files made to break the reader. The tests fix the JSON and text that
 * info prints, check that save writes back the very text it read, and check that save and layout
 * leave their input unchanged. Every input fault must end with exit code 2 and a one-line message
 * on stderr, rather than a crash or a cut file. Schemas are loaded once for the suite, and FConfig
 * keeps the CLI's configuration apart from the model files in FDir.
 */
#include "CliRunner.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/Domain.h"
#include "model/IndexKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

class ModelCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")); }

    // A small model made with the library: two tables, a unique key, a check and
    // a domain.
    QString MakeModel() {
        TDbDesigner d(SchemaRegistry());
        d.SetSchema(QStringLiteral("POSTGRESQL9"));
        d.Model()->FTitle = QStringLiteral("Shop");
        // CreateItem returns a base pointer, which is cast here to set the domain's own fields.
        auto* domain = static_cast<TDomain*>(d.Domains()->CreateItem());
        domain->SetName(QStringLiteral("D_NAME"));
        domain->SetDataTypeDef(QStringLiteral("VARCHAR"));
        TDbTable* customer = d.DesignPages()->MainPage()->ObjectList().CreateObject<TDbTable>();
        customer->GenerateObjectID();
        customer->SetName(QStringLiteral("CUSTOMER"));
        TTableData* t = customer->TableData();
        t->SetComment(QStringLiteral("People who buy"));
        TColumn* id = t->Columns()->CreateColumn(QStringLiteral("ID"));
        // ID is made the primary key but is never marked required; InfoJsonDescribesTheModel
        // expects it to be reported as required all the same.
        id->SetDataTypeDef(QStringLiteral("SERIAL"));
        id->SetPrimaryKey(true);
        TColumn* name = t->Columns()->CreateColumn(QStringLiteral("NAME"));
        name->SetDataTypeDef(QStringLiteral("VARCHAR"));
        name->SetRequired(true);
        const QString file = FDir.filePath(QStringLiteral("shop.ntm"));
        d.SaveToFile(file);
        return file;
    }

    QTemporaryDir FDir;
    QTemporaryDir FConfig;
};

} // namespace

// This test checks the --json output field by field, against the model that MakeModel builds.
TEST_F(ModelCli, InfoJsonDescribesTheModel) {
    const CliResult r =
        RunCli({QStringLiteral("info"), MakeModel(), QStringLiteral("--json")}, FConfig.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    EXPECT_EQ(json["schema"].toString(), QStringLiteral("POSTGRESQL9"));
    EXPECT_EQ(json["version"].toInt(), 20);
    EXPECT_EQ(json["title"].toString(), QStringLiteral("Shop"));
    const QJsonArray tables = json["tables"].toArray();
    ASSERT_EQ(tables.size(), 1);
    const QJsonObject customer = tables[0].toObject();
    EXPECT_EQ(customer["comment"].toString(), QStringLiteral("People who buy"));
    const QJsonArray columns = customer["columns"].toArray();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].toObject()["type"].toString(), QStringLiteral("SERIAL"));
    EXPECT_TRUE(columns[0].toObject()["pk"].toBool());
    // Only SetPrimaryKey was called on ID, so "required" here is implied by the primary key.
    EXPECT_TRUE(columns[0].toObject()["required"].toBool());
    // No length was set on NAME, so the 50 in the full type is filled in when the model is made or
    // read.
    EXPECT_EQ(columns[1].toObject()["fulltype"].toString(), QStringLiteral("VARCHAR(50)"));
    EXPECT_EQ(json["domains"].toArray()[0].toObject()["name"].toString(), QStringLiteral("D_NAME"));
    EXPECT_EQ(json["pages"].toArray()[0].toObject()["objects"].toArray()[0].toString(),
              QStringLiteral("CUSTOMER"));
    // These keys must be present as arrays even though the model holds none of these objects.
    for (const char* key : {"relationships", "views", "routineGroups", "sequences"})
        EXPECT_TRUE(json[QLatin1String(key)].isArray()) << key;
}

TEST_F(ModelCli, SaveWritesTheSameModelAndLeavesTheInputAlone) {
    const QString in = MakeModel();
    const QString before = ReadTextFile(in);
    const QString out = FDir.filePath(QStringLiteral("out.ntm"));
    const CliResult r = RunCli({QStringLiteral("save"), in, QStringLiteral("-o"), out}, FConfig.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(ReadTextFile(in), before);
    // The output has to match the input text exactly, so MakeModel's file is already in the form
    // that save writes.
    EXPECT_EQ(ReadTextFile(out), before);
    const CliResult summary = RunCli({QStringLiteral("info"), out}, FConfig.path());
    EXPECT_EQ(summary.ExitCode, 0);
    // This is the plain-text summary: one line per table, with the type, PK and NOT NULL given for
    // each column.
    EXPECT_TRUE(
        summary.Out.contains(QStringLiteral("table CUSTOMER (ID SERIAL PK, NAME VARCHAR(50) NOT NULL)")))
        << summary.Out.toStdString();
}

TEST_F(ModelCli, FilesThatDoNotLoadAreInputErrors) {
    const QString in = MakeModel();
    const QString bad = FDir.filePath(QStringLiteral("bad.ntm"));
    // Only the DBMS tag is changed, so the file still parses and fails only when the schema "XYZ"
    // is looked up.
    WriteTextFile(bad, ReadTextFile(in).replace(QStringLiteral("<DBMS>POSTGRESQL9</DBMS>"),
                                                QStringLiteral("<DBMS>XYZ</DBMS>")));
    const QString out = FDir.filePath(QStringLiteral("never.ntm"));
    const CliResult r = RunCli({QStringLiteral("save"), bad, QStringLiteral("-o"), out}, FConfig.path());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err.trimmed(), QStringLiteral("Invalid or unknown database definition \"XYZ\""));
    // A model that fails to load must not leave an output file behind.
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(RunCli({QStringLiteral("info"), FDir.filePath(QStringLiteral("missing.ntm"))}, FConfig.path())
                  .ExitCode,
              2);
    // save without -o is rejected with exit code 2 as well.
    EXPECT_EQ(RunCli({QStringLiteral("save"), in}, FConfig.path()).ExitCode, 2);
}

// Room for 1 KB: the model is smaller than a file buffer, so that it once
// reached the disk only at the commit, which did not check it, and left a cut
// file in place of the old one with exit code 0.
TEST_F(ModelCli, SaveOnAFullDiskKeepsTheOldFile) {
    // The saved model is larger than 1024 bytes, and that limit is what makes the write fail.
    const QString in = MakeModel();
    const QString out = FDir.filePath(QStringLiteral("out.ntm"));
    WriteTextFile(out, QStringLiteral("old"));
    const CliResult r =
        RunCli({QStringLiteral("save"), in, QStringLiteral("-o"), out}, FConfig.path(), FileSizeLimit(1024));
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err.trimmed(),
              QStringLiteral("Cannot write file \"%1\": %2").arg(out, qt_error_string(EFBIG)));
    EXPECT_EQ(ReadTextFile(out), QStringLiteral("old"));
}

TEST_F(ModelCli, InputsThatAreNoModelAreInputErrors) {
    const auto file = [this](const char* name, const QByteArray& bytes) {
        const QString path = FDir.filePath(QString::fromLatin1(name));
        WriteBytesFile(path, bytes);
        return path;
    };
    // Each of these files breaks a different check: an empty file, text with no element, nesting
    // 100,000 levels deep, and 200,000 tags that are never closed.
    const QString empty = file("empty.ntm", {});
    const QString text = file("text.ntm", "no elements here\n");
    // Nesting a hundred thousand levels deep once overflowed the stack, closed or
    // not.
    const QString deep = file("deep.ntm", "<ENTIVA>\r\n" + QByteArray("<A>").repeated(100000) +
                                              QByteArray("</A>").repeated(100000) + "</ENTIVA>");
    const QString open = file("open.ntm", "<ENTIVA>\r\n" + QByteArray("<A>").repeated(200000));
    const QString tooDeep = QStringLiteral("Elements are nested more than 256 levels deep at line 2");
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("Cannot open file \"/dev/zero\": not a regular file")},
        {FDir.path(), QStringLiteral("Cannot open file \"%1\": not a regular file").arg(FDir.path())},
        {empty, QStringLiteral("File \"%1\" is empty").arg(empty)},
        {text, QStringLiteral("File \"%1\" holds no XML element").arg(text)},
        {deep, tooDeep},
        {open, tooDeep},
    };
    for (const auto& [path, message] : cases) {
        const CliResult r = RunCli({QStringLiteral("info"), path}, FConfig.path());
        EXPECT_EQ(r.ExitCode, 2) << path.toStdString();
        EXPECT_EQ(r.Err.trimmed(), message);
    }
}

// A model of millions of empty elements takes over 250 MB to read; with half of
// that the command ends with a message instead of an abort.
TEST_F(ModelCli, RunningOutOfMemoryIsAnInputError) {
#if defined(__SANITIZE_ADDRESS__)
    // The 128 MiB limit below would be consumed by the sanitizer's own reservations, not by the
    // model.
    GTEST_SKIP() << "the address sanitizer's own reservations count against the limit";
#endif
    const QString big = FDir.filePath(QStringLiteral("big.ntm"));
    // 2,500,000 copies of the 4-byte "<A/>" give a file of about 10 MB.
    WriteBytesFile(big, "<ENTIVA>" + QByteArray("<A/>").repeated(2500000) + "</ENTIVA>");
    const CliResult r = RunCli({QStringLiteral("info"), big}, FConfig.path(), [] {
        // 128 << 20 is 134,217,728 bytes. The soft and hard limits are equal, so the limit cannot
        // be raised again.
        const rlimit limit{rlim_t(128) << 20, rlim_t(128) << 20};
        setrlimit(RLIMIT_DATA, &limit);
    });
    EXPECT_EQ(r.ExitCode, 2);
    // The allocation failure is reported as an ordinary input error, with exit code 2.
    EXPECT_EQ(r.Err.trimmed(), QStringLiteral("entiva-cli info: out of memory"));
}

// layout lays out every page (or the one named) as Edit > Auto Layout does and leaves the input alone.
TEST_F(ModelCli, LayoutLaysOutThePagesAndWritesTheModel) {
    const QString in = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");
    const QByteArray before = ReadFileBytes(in);
    const QString out = FDir.filePath(QStringLiteral("laid.ntm"));
    const CliResult all = RunCli({QStringLiteral("layout"), in, QStringLiteral("-o"), out}, FConfig.path());
    ASSERT_EQ(all.ExitCode, 0) << all.Err.toStdString();
    TDbDesigner d(SchemaRegistry());
    d.LoadFromFile(out);
    // layout prints one line per page that it laid out.
    const QStringList lines = all.Out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), d.DesignPages()->Count());
    // Each line starts with the page name followed by a tab.
    EXPECT_TRUE(lines.front().startsWith(d.DesignPages()->MainPage()->Name() + u'\t'))
        << lines.front().toStdString();
    // No two boxes of the main page overlap any more.
    const TDesignObjectList& objects = d.DesignPages()->MainPage()->ObjectList();
    std::vector<QRect> boxes;
    for (int i = 0; i < objects.Count(); ++i)
        if (dynamic_cast<TBoxObject*>(objects.Item(i))) boxes.push_back(objects.Item(i)->BoundsRect());
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j]));
    // The input is compared byte for byte, which shows that layout wrote only to -o.
    EXPECT_EQ(ReadFileBytes(in), before);

    const CliResult one = RunCli({QStringLiteral("layout"), in, QStringLiteral("--page"),
                                  d.DesignPages()->MainPage()->Name(), QStringLiteral("-o"), out},
                                 FConfig.path());
    EXPECT_EQ(one.ExitCode, 0) << one.Err.toStdString();
    // With --page, only the named page is laid out, so only one line is printed.
    EXPECT_EQ(one.Out.trimmed().split(u'\n').size(), 1);
    const CliResult missing = RunCli({QStringLiteral("layout"), in, QStringLiteral("--page"),
                                      QStringLiteral("NO SUCH PAGE"), QStringLiteral("-o"), out},
                                     FConfig.path());
    // An unknown page name gives exit code 2, and the error message repeats the name.
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.contains(u"NO SUCH PAGE")) << missing.Err.toStdString();
}
