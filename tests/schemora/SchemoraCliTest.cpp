// schemora without a window: --check prints each failing check of Save, --resave writes a file as Save
// would. Both run without a display.
#include "SchemaFixture.h"
#include "TestUtils.h"

#include "foundation/NTMIni.h"
#include "foundation/TextFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TRun {
    int Exit;
    QString Out;
    QString Err;
};

TRun Schemora(const QStringList& Args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SCHEMORA_PROGRAM), Args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(SchemoraCli, CheckPrintsEachFailingCheck) {
    QTemporaryDir dir;
    const QString file = WriteSchemaFixture(QDir(dir.path()));
    TRun run = Schemora({"--check", file});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "");

    QString text = ReadTextFile(file);
    text.replace("schema_name=Test DB 1", "schema_name=").replace("adVarChar=VARCHAR", "adVarChar=TEXT");
    WriteTextFile(file, text);
    run = Schemora({"--check", file});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(
        run.Out,
        "Globals (schema_name): Missing schema name.\n"
        "ADO Types (adVarChar): ADO data type \"adVarChar\" is mapped to an unknown database data type.\n");

    run = Schemora({"--check", dir.filePath("missing.ini")});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_TRUE(run.Err.startsWith("schemora: ")) << run.Err.toStdString();
    WriteTextFile(file, "[DATATYPES]\nN0=X\n");
    run = Schemora({"--check", file});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, "schemora: Datatype template missing.\n");
}

TEST(SchemoraCli, ResaveWritesAsSaveWould) {
    QTemporaryDir dir;
    const QString file = WriteSchemaFixture(QDir(dir.path()));
    const QString out = dir.filePath("out.ini");
    TRun run = Schemora({"--resave", file, "-o", out});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(ReadTextFile(out), TNTMIni(file).GetText());

    const QByteArray before = ReadFileBytes(file);
    WriteTextFile(
        file,
        QString::fromUtf8(before).replace("max_name_length", "x").replace("domains=1", "max_name_length=?"));
    QFile::remove(out);
    run = Schemora({"--resave", file, "-o", out});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Err, "schemora: Globals (max_name_length): Invalid object name length value.\n");
    EXPECT_FALSE(QFile::exists(out));

    EXPECT_EQ(Schemora({"--resave", file}).Exit, 2);
    EXPECT_EQ(Schemora({"--bogus"}).Exit, 2);
    run = Schemora({"--help"});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_TRUE(run.Out.contains("--resave FILE.ini -o OUT.ini"));
}

} // namespace
