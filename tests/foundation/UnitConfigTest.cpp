/*
 * Tests TConfig, the settings object behind Config.ini and its companion files, along with the
 * free function CompareVersions. Before each test, the ConfigTest fixture points the
 * configuration, common-data, HOME and XDG_CONFIG_HOME environment variables into one temporary
 * folder, so the TConfig objects built in a test work inside it. A typical test follows the same
 * order. It writes an ini text, constructs TConfig, and calls ReadIni, sometimes also
 * ReadSearchHistory or ReadDefaultModelXML. It then checks the fields and often calls WriteIni and
 * reads the result back through a second TConfig or a TNTMIni. The cases cover resets with
 * backups, placeholders, recent lists, options by key, full round trips and failing files.
 */
#include "foundation/UnitConfig.h"
#include "TestUtils.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Creates any missing parent folders first, so a nested path such as data/examples/x.ntm needs one
// call. ASSERT_TRUE in this void helper ends only the helper on failure; the calling test goes on.
void WriteText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A file that can't be opened yields the marker text <missing> rather than an empty string, so an
// absent file never matches an expected empty text.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// Every folder the settings touch lives in a scratch folder: configuration, common data (with the
// example models) and the home folder behind the documents folder.
class ConfigTest : public testing::Test {
protected:
    // The variables are set here and not per test, so every TConfig a test builds resolves its
    // folders inside FTemp. HOME and XDG_CONFIG_HOME are redirected as well, so folders derived
    // from the home folder also stay in scratch.
    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        qputenv("ENTIVA_CONFIG_DIR", ConfigDir().toUtf8());
        qputenv("ENTIVA_DATA_DIR", FTemp.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HOME", FTemp.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FTemp.filePath(QStringLiteral("home/.config")).toUtf8());
    }
    // Nothing creates this folder up front; ConstructionTouchesNoFile relies on it being absent
    // until something writes.
    QString ConfigDir() const { return FTemp.filePath(QStringLiteral("config")); }
    QString ConfigFile(const QString& name) const { return ConfigDir() + u'/' + name; }
    QString Scratch(const QString& name) const { return FTemp.filePath(name); }
    // Writes a one-byte file and returns its full path, for tests where only the file's existence
    // matters, such as recent lists that drop files not on disk.
    QString Touch(const QString& name) const {
        WriteText(Scratch(name), QStringLiteral("x"));
        return Scratch(name);
    }
    void WriteIniText(const QString& text) const {
        WriteText(ConfigFile(QStringLiteral("Config.ini")), text);
    }

    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed, so no test
    // sees another's files.
    QTemporaryDir FTemp;
};

// These are the companion files that a reset deletes after backing them up, and that a newer
// version's run leaves in place.
const QString OtherFiles[] = {QStringLiteral("Model.xml"), QStringLiteral("Forms.wfx"),
                              QStringLiteral("Search.his"), QStringLiteral("Styles.xml")};

} // namespace

// Returns the sign of the comparison, part by part and numerically, so 6.0.10 is above 6.0.9.
// Missing parts count as zero, so "6.0" equals "6.0.0", while an extra ".1" makes a version
// larger. An empty string, a non-digit part, an empty part or a leading minus gives nullopt.
TEST(CompareVersions, DottedNumbers) {
    struct Case {
        const char* A;
        const char* B;
        std::optional<int> Expected;
    } cases[] = {
        {"6.0.0", "6.0.0", 0},
        {"6.1.0", "6.0.0", 1},
        {"6.0.10", "6.0.9", 1},
        {"5.9.9", "6.0.0", -1},
        {"6.0", "6.0.0", 0},
        {"7", "6.0.0", 1},
        {"6.0.0.1", "6.0.0", 1},
        {"", "6.0.0", std::nullopt},
        {"6.x.0", "6.0.0", std::nullopt},
        {"6..0", "6.0.0", std::nullopt},
        {"-6.0.0", "6.0.0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Expected)
            << c.A << " vs " << c.B;
}

// The constructor only computes paths: the file name is Config.ini in the configuration folder,
// and that folder still does not exist afterwards.
TEST_F(ConfigTest, ConstructionTouchesNoFile) {
    TConfig config;
    EXPECT_EQ(config.GetUserConfigPath(), ConfigDir());
    EXPECT_EQ(config.GetFileName(), ConfigFile(QStringLiteral("Config.ini")));
    EXPECT_FALSE(QFileInfo::exists(ConfigDir()));
}

// An older, missing or garbled version resets every setting, but the user's files survive as backups.
TEST_F(ConfigTest, OlderOrUnreadableVersionResetsWithBackups) {
    const char* versionLines[] = {"version=5.2.0\n", "", "version=garbage\n", "version=6.0\n",
                                  "version=6.0.0.0\n"};
    for (const char* versionLine : versionLines) {
        SCOPED_TRACE(versionLine);
        // Clearing the folder on each pass keeps a backup from the previous pass out of this
        // pass's checks.
        QDir(ConfigDir()).removeRecursively();
        const QString oldIni = QStringLiteral("[SETUP]\n") + QLatin1String(versionLine) +
                               QStringLiteral("[EDITOR]\ngridsizex=50\n[VALIDATION]\nshowval=9\nhidemsg=W1\n"
                                              "[GENERATE DATABASE]\nquotenames=0\n");
        WriteIniText(oldIni);
        // Each companion file gets a current copy and an older .bak. The checks below expect the
        // reset to overwrite that .bak with the current content.
        for (const QString& name : OtherFiles) {
            WriteText(ConfigFile(name),
                      QStringLiteral("<DEFAULTS><X>old ") + name + QStringLiteral("</X></DEFAULTS>"));
            WriteText(ConfigFile(name + QStringLiteral(".bak")), QStringLiteral("older backup"));
        }

        TConfig config;
        config.ReadIni();
        config.ReadSearchHistory();
        EXPECT_TRUE(config.FirstRun());
        EXPECT_EQ(config.Version(), QStringLiteral("6.0.0"));
        EXPECT_EQ(config.GridSizeX, 20);
        // TopLeft is the field read from [VALIDATION] showval (NewerVersionIsReadAndKept reads 9
        // into it), so 0 here shows the old 9 was dropped.
        EXPECT_EQ(config.TopLeft, 0);
        EXPECT_TRUE(config.ValidateMessages.isEmpty());
        EXPECT_TRUE(config.GenerateDatabaseConfig.QuoteNames);
        EXPECT_EQ(config.DefaultModelNode().Count(), 0);
        EXPECT_TRUE(config.SearchHistory.isEmpty());

        // Config.ini.bak holds the old text unchanged, including the unreadable version line.
        EXPECT_EQ(ReadText(ConfigFile(QStringLiteral("Config.ini.bak"))), oldIni);
        for (const QString& name : OtherFiles) {
            // The original is gone, and its .bak now holds the content it had before the reset;
            // the older backup text is replaced.
            EXPECT_FALSE(QFileInfo::exists(ConfigFile(name))) << name.toStdString();
            EXPECT_EQ(ReadText(ConfigFile(name + QStringLiteral(".bak"))),
                      QStringLiteral("<DEFAULTS><X>old ") + name + QStringLiteral("</X></DEFAULTS>"));
        }
    }
}

// With no Config.ini at all, ReadIni seeds the recent list with the example files that exist and
// creates the user folders. It makes no Config.ini.bak because there was nothing to back up.
TEST_F(ConfigTest, FirstRunAddsExistingExamplesAndCreatesFolders) {
    const QString grading = Touch(QStringLiteral("data/examples/GradingExample.ntm"));
    const QString example1 = Touch(QStringLiteral("data/examples/Example1.ntm"));
    TConfig config;
    config.ReadIni();
    ASSERT_TRUE(config.FirstRun());
    ASSERT_TRUE(UserDataDir().startsWith(FTemp.path())); // never create folders in the real home
    // Example1 comes before GradingExample, the reverse of the order in which they were created.
    EXPECT_EQ(config.RecentFiles(), (QStringList{example1, grading}));
    for (const QString& folder :
         {config.GetModelPath(), config.GetScriptPath(), ExpandPathPlaceholders(config.UserTypeFolder)}) {
        EXPECT_TRUE(folder.startsWith(UserDataDir())) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(ConfigFile(QStringLiteral("Config.ini.bak"))));
}

// A newer program's settings are read, nothing is deleted or backed up, and writing them back keeps
// its version and the keys this version does not know.
TEST_F(ConfigTest, NewerVersionIsReadAndKept) {
    // futurekey and the whole [FUTURE] section are keys this version does not use; they must still
    // survive WriteIni.
    WriteIniText(QStringLiteral("[SETUP]\nversion=6.1.0\n[EDITOR]\ngridsizex=50\nfuturekey=7\n"
                                "[VALIDATION]\nshowval=9\n[FUTURE]\nx=1\n"));
    for (const QString& name : OtherFiles)
        WriteText(ConfigFile(name), QStringLiteral("<DEFAULTS><X>keep</X></DEFAULTS>"));
    // An example exists, but the recent list stays empty because this is not a first run.
    Touch(QStringLiteral("data/examples/Example1.ntm"));

    TConfig config;
    config.ReadIni();
    EXPECT_FALSE(config.FirstRun());
    EXPECT_EQ(config.Version(), QStringLiteral("6.1.0"));
    EXPECT_EQ(config.GridSizeX, 50);
    EXPECT_EQ(config.TopLeft, 9);
    EXPECT_TRUE(config.RecentFiles().isEmpty());
    EXPECT_EQ(config.DefaultModelNode().ReadString(u"X", {}), QStringLiteral("keep"));
    for (const QString& name : OtherFiles) {
        EXPECT_TRUE(QFileInfo::exists(ConfigFile(name))) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ConfigFile(name + QStringLiteral(".bak")))) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(ConfigFile(QStringLiteral("Config.ini.bak"))));

    // WriteIni writes back 6.1.0 rather than this program's own version.
    config.WriteIni();
    TNTMIni written(config.GetFileName());
    EXPECT_EQ(written.ReadString(u"SETUP", u"version", {}), QStringLiteral("6.1.0"));
    EXPECT_EQ(written.ReadString(u"EDITOR", u"futurekey", {}), QStringLiteral("7"));
    EXPECT_EQ(written.ReadString(u"FUTURE", u"x", {}), QStringLiteral("1"));
}

// printscalemax falls back to 20 when missing or non-numeric. Any number below 5, including -2, is
// raised to 5, and 40 is kept as is.
TEST_F(ConfigTest, IntegerKeysAndPrintScaleFloor) {
    struct Case {
        const char* Line;
        int Expected;
    } cases[] = {{"", 20},
                 {"printscalemax=3\n", 5},
                 {"printscalemax=5\n", 5},
                 {"printscalemax=40\n", 40},
                 {"printscalemax=-2\n", 5},
                 {"printscalemax=abc\n", 20}};
    for (const Case& c : cases) {
        WriteIniText(QStringLiteral("[SETUP]\nversion=6.0.0\n[EDITOR]\n") + QLatin1String(c.Line));
        TConfig config;
        config.ReadIni();
        EXPECT_EQ(config.PrintScaleMax, c.Expected) << c.Line;
    }
}

// Placeholders match in any letter case. A backslash after one becomes '/', and a trailing slash
// is dropped: "{COMMON_DATA}/template/" gives CommonDataDir() + "/template". SchemaFolder itself
// keeps the raw text.
TEST_F(ConfigTest, FolderPlaceholdersExpandInAnyCaseAndKeepTheRest) {
    WriteIniText(QStringLiteral(
        "[SETUP]\nversion=6.0.0\n[FOLDERS]\nresources={common_data}\\Schema\n"
        "models={User_Data}/My Models\nscript=/abs/Script\ntemplates={COMMON_DATA}/template/\n"));
    TConfig config;
    config.ReadIni();
    EXPECT_EQ(config.GetSchemaPath(), CommonDataDir() + QStringLiteral("/Schema"));
    EXPECT_EQ(config.GetModelPath(), UserDataDir() + QStringLiteral("/My Models"));
    EXPECT_EQ(config.GetScriptPath(), QStringLiteral("/abs/Script"));
    EXPECT_EQ(config.GetScriptTemplatePath(), CommonDataDir() + QStringLiteral("/template"));
    EXPECT_EQ(config.SchemaFolder, QStringLiteral("{common_data}\\Schema"));

    // IsDefaultSchemaPath ignores letter case, slash direction and a trailing slash. "schemas",
    // the user-data placeholder and an empty folder are not the default.
    struct Case {
        const char* Folder;
        bool Default;
    } cases[] = {{"{COMMON_DATA}/schema", true},  {"{common_data}\\Schema", true},
                 {"{COMMON_DATA}/schema/", true}, {"{COMMON_DATA}/schemas", false},
                 {"{USER_DATA}/schema", false},   {"", false}};
    for (const Case& c : cases) {
        config.SchemaFolder = QLatin1String(c.Folder);
        EXPECT_EQ(config.IsDefaultSchemaPath(), c.Default) << c.Folder;
    }
}

// [RECENT] drops the deleted file. [DESKTOP] keeps it and keeps its own order, gone before a.
TEST_F(ConfigTest, RecentListReadDropsMissingFiles) {
    const QString a = Touch(QStringLiteral("a.ntm"));
    const QString gone = Touch(QStringLiteral("gone.ntm"));
    const QString c = Touch(QStringLiteral("c.ntm"));
    QFile::remove(gone);
    WriteIniText(
        QStringLiteral("[SETUP]\nversion=6.0.0\n[RECENT]\nN0=%1\nN1=%2\nN2=%3\n[DESKTOP]\nN0=%2\nN1=%1\n")
            .arg(a, gone, c));
    TConfig config;
    config.ReadIni();
    EXPECT_EQ(config.RecentFiles(), (QStringList{a, c}));
    EXPECT_EQ(config.DesktopFiles, (QStringList{gone, a}));
}

// The recent list holds five entries, newest first. Letter case makes names different files, and
// out-of-range indexes are ignored.
TEST_F(ConfigTest, RecentListOperations) {
    QStringList files;
    for (const char* name : {"1.ntm", "2.ntm", "3.ntm", "4.ntm", "5.ntm", "6.ntm", "Case.ntm", "case.ntm"})
        files << Touch(QLatin1String(name));
    // The sub folder must exist so that "sub/../5.ntm" names a real path to the same file as
    // 5.ntm.
    QDir().mkpath(Scratch(QStringLiteral("sub")));
    TConfig config;
    for (int i = 0; i < 6; ++i)
        config.AddRecent(files[i]);
    // Six additions into five slots: files[0], the oldest, is pushed out.
    EXPECT_EQ(config.RecentFiles(), (QStringList{files[5], files[4], files[3], files[2], files[1]}));

    config.AddRecent(files[3]);                                // listed already: no move
    config.AddRecent(Scratch(QStringLiteral("missing.ntm")));  // not on disk
    // This is files[4] under another spelling. It is recognised as listed, so it neither moves to
    // the front nor adds a sixth entry.
    config.AddRecent(Scratch(QStringLiteral("sub/../5.ntm"))); // the same file spelled differently
    EXPECT_EQ(config.GetRecent(0), files[5]);
    EXPECT_EQ(config.RecentFiles().size(), 5);

    config.ClearRecent();
    config.AddRecent(files[6]);
    config.AddRecent(files[7]);
    EXPECT_EQ(config.RecentFiles(), (QStringList{files[7], files[6]})); // letter case tells files apart
    // RemoveRecent compares letter case too, so "CASE.ntm" matches neither entry.
    config.RemoveRecent(Scratch(QStringLiteral("CASE.ntm")));
    EXPECT_EQ(config.RecentFiles().size(), 2);
    config.RemoveRecent(files[7]);
    EXPECT_EQ(config.RecentFiles(), QStringList{files[6]});
    config.ClearRecent();

    config.AddRecent(files[0]);
    config.AddRecent(files[1]);
    // Index 5 and index -1 change nothing. Index 0 removes files[1], the newest, leaving files[0].
    config.DeleteRecent(5);
    config.DeleteRecent(-1);
    config.DeleteRecent(0);
    EXPECT_EQ(config.RecentFiles(), QStringList{files[0]});
    EXPECT_EQ(config.GetRecent(1), QString());
    EXPECT_EQ(config.GetRecent(-1), QString());
}

TEST_F(ConfigTest, HiddenValidationMessages) {
    // hidemsg is split on commas, and each item is trimmed. Empty items are dropped, and a quoted
    // item keeps its comma.
    WriteIniText(QStringLiteral("[SETUP]\nversion=6.0.0\n[VALIDATION]\nhidemsg=W101, H7 ,,\"odd,id\"\n"));
    TConfig config;
    config.ReadIni();
    EXPECT_EQ(config.ValidateMessages, (QStringList{"W101", "H7", "odd,id"}));
    EXPECT_FALSE(config.ShowMessage(QStringLiteral("W101")));
    // ShowMessage ignores letter case but needs the whole id: h7 is hidden, while W10 is shown
    // even though W101 is hidden.
    EXPECT_FALSE(config.ShowMessage(QStringLiteral("h7")));
    EXPECT_FALSE(config.ShowMessage(QStringLiteral("odd,id")));
    EXPECT_TRUE(config.ShowMessage(QStringLiteral("W10")));

    // WriteIni must quote "odd,id" again, or the second read would split it in two.
    config.WriteIni();
    TConfig back;
    back.ReadIni();
    EXPECT_EQ(back.ValidateMessages, config.ValidateMessages);
}

// WriteIni without ReadIni writes the defaults. ReadSectionValues returns key=value lines in
// written order, and ADDMODELOBJECTS is written but empty.
TEST_F(ConfigTest, FreshDefaultsOfTheSettingsBlocks) {
    TConfig config;
    config.WriteIni();
    const TNTMIni ini(config.GetFileName());
    struct Case {
        const char* Section;
        QStringList Lines;
    } cases[] = {
        {"GENERATE DATABASE",
         {"domains=1", "indexes=1", "triggers=1", "foreignkeys=1", "modelscript=1", "dropscript=1",
          "nativedomains=0", "comments=1", "quotenames=1", "includeheaders=1", "nullkeyword=0",
          "tablefkconstraints=0"}},
        {"COMPARE WITH DATABASE",
         {"tables=1", "views=1", "routines=1", "sequences=1", "generators=1", "indexes=1", "checkconst=1",
          "triggers=1", "foreignkeys=1", "viewsyntax=0", "routinesyntax=0", "appendscriptterm=0"}},
        {"REVERSE ENGINEERING",
         {"tableindexes=1", "tablecheckconstraints=1", "tabletriggers=1", "adotypedescription=0",
          "extractforeignkeys=1", "appendscriptterm=0", "extractviewcolumns=0"}},
        {"IMAGEPREVIEW", {"imagetype=0"}},
        {"ADDMODELOBJECTS", {}},
        {"QUERY DESIGNER", {"identquote=1", "linktables=1", "sqlpreview=1", "vertsqlcolumns=0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadSectionValues(QString::fromLatin1(c.Section)), c.Lines) << c.Section;
    // The stored connection text keeps its %DATASOURCE% marker unexpanded.
    EXPECT_EQ(ini.ReadString(u"EDITOR", u"accessprovider_mdb", {}),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source='%DATASOURCE%'"));
}

// Option names match the ini keys in any letter case. HasOption needs the whole name, so "quote"
// is unknown.
TEST_F(ConfigTest, OptionsByKey) {
    TGenerateDatabaseConfig generate;
    EXPECT_TRUE(generate.HasOption(u"QuoteNames"));
    generate.SetOption(u"quotenames", false);
    EXPECT_FALSE(generate.QuoteNames);
    EXPECT_FALSE(generate.GetOption(u"QUOTENAMES"));
    generate.SetOption(u"tablefkconstraints", true);
    EXPECT_TRUE(generate.TableFKConstraints);
    EXPECT_FALSE(generate.HasOption(u"quote"));
    // The error names the section and lists every known key in the order WriteIni writes them.
    EXPECT_THROW_MSG(
        generate.SetOption(u"quote", true),
        QStringLiteral("Unknown option \"quote\" in [GENERATE DATABASE]; known options: domains, "
                       "indexes, triggers, foreignkeys, modelscript, dropscript, nativedomains, "
                       "comments, quotenames, includeheaders, nullkeyword, tablefkconstraints"));
}

// Every stored key is given a value of its own, unlike its default; reading that file and writing it
// back must reproduce it exactly, so a key that is not read, or read into the wrong property, shows.
TEST_F(ConfigTest, EveryKeyRoundTrips) {
    // Each key in the fresh file's text is edited as follows. Booleans flip, except every third
    // key (n divisible by 3), which keeps its value. Pure numbers become 100 + n, so the fifth
    // key, if numeric, becomes 105. Other text becomes "value n".
    QString text;
    {
        TConfig fresh;
        fresh.WriteIni();
        text = ReadText(fresh.GetFileName());
    }
    int n = 0;
    QStringList lines = text.split(u'\n');
    QString section;
    for (QString& line : lines) {
        if (line.startsWith(u'[')) section = line;
        const qsizetype eq = line.indexOf(u'=');
        // [SETUP] stays untouched, so version 6.0.0 still reads as current and no reset replaces
        // the edited values.
        if (eq < 0 || section == QStringLiteral("[SETUP]")) continue;
        const QString value = line.mid(eq + 1);
        ++n;
        QString changed;
        if (value == QStringLiteral("0") || value == QStringLiteral("1"))
            changed = (n % 3 == 0) ? value : QString(value == QStringLiteral("0") ? u'1' : u'0');
        else if (QRegularExpression(QStringLiteral("^\\d+$")).match(value).hasMatch())
            changed = QString::number(100 + n);
        else
            changed = QStringLiteral("value %1").arg(n);
        line = line.left(eq + 1) + changed;
    }
    const QString a = Touch(QStringLiteral("a.ntm")), b = Touch(QStringLiteral("b.ntm"));
    // The appended lists use real files a and b for [RECENT]. [DESKTOP] also names x.ntm, which
    // does not exist; it keeps such entries, as RecentListReadDropsMissingFiles shows.
    const QString edited =
        lines.join(u'\n') +
        QStringLiteral("[RECENT]\nN0=%1\nN1=%2\n\n[DESKTOP]\nN0=%2\nN1=x.ntm\n\n").arg(a, b);
    WriteIniText(edited);

    TConfig config;
    config.ReadIni();
    ASSERT_FALSE(config.FirstRun());
    config.WriteIni();
    // Byte-for-byte equality catches a key that is skipped, read into the wrong field, reordered
    // or reformatted.
    EXPECT_EQ(ReadText(config.GetFileName()), edited);
}

TEST_F(ConfigTest, DefaultModelXml) {
    TConfig config;
    config.ReadIni();
    // The default-model node is saved to Model.xml by WriteIni and loaded again by ReadIni.
    config.DefaultModelNode().WriteString(QStringLiteral("NAMETEMPLATE"), QStringLiteral("Table%d"));
    config.WriteIni();
    TConfig back;
    back.ReadIni();
    EXPECT_EQ(back.DefaultModelNode().ReadString(u"NAMETEMPLATE", {}), QStringLiteral("Table%d"));

    // Unreadable files and foreign roots leave an empty DEFAULTS node.
    for (const char* xml : {"<DEFAULTS><A>1</A>", "<OTHER><A>1</A></OTHER>", ""}) {
        // The cases are an unclosed root, a root with another name, and an empty file.
        // ReadDefaultModelXML resets the node in each case instead of keeping the earlier
        // NAMETEMPLATE.
        WriteText(ConfigFile(QStringLiteral("Model.xml")), QLatin1String(xml));
        back.ReadDefaultModelXML();
        EXPECT_EQ(back.DefaultModelNode().Name(), QStringLiteral("DEFAULTS")) << xml;
        EXPECT_EQ(back.DefaultModelNode().Count(), 0) << xml;
    }
}

TEST_F(ConfigTest, SearchHistory) {
    TConfig config;
    // A missing Search.his leaves the history empty without an error.
    config.ReadSearchHistory();
    EXPECT_TRUE(config.SearchHistory.isEmpty());

    // Both CRLF and LF end lines, and blank lines are dropped. Inner double spaces and non-ASCII
    // letters are kept.
    WriteText(ConfigFile(QStringLiteral("Search.his")), QStringLiteral("first\r\n\r\nGrüße  x\nlast"));
    config.ReadSearchHistory();
    EXPECT_EQ(config.SearchHistory, (QStringList{"first", "Grüße  x", "last"}));

    // Leading and trailing spaces, '=' and ';' must all survive the write and read.
    config.SearchHistory = {QStringLiteral(" CUSTOMER "), QStringLiteral("a=b;c")};
    config.WriteSearchHistory();
    TConfig back;
    back.ReadSearchHistory();
    EXPECT_EQ(back.SearchHistory, config.SearchHistory);
}

TEST_F(ConfigTest, WriteFailuresAreReported) {
    WriteText(Scratch(QStringLiteral("file")), QStringLiteral("x"));
    // The constructor is given the path of an ordinary file, so files meant to go beneath it can't
    // be created or read. Both ini calls throw EntivaError, while WriteSearchHistory gives no
    // error.
    TConfig config(Scratch(QStringLiteral("file")));
    EXPECT_THROW(config.WriteIni(), EntivaError);
    EXPECT_THROW(config.ReadIni(), EntivaError);
    config.SearchHistory = {QStringLiteral("x")};
    config.WriteSearchHistory(); // ignored
}

// A settings file that exists but cannot be read (a parse error, not a regular file) is named once and
// kept as it is: the exit never writes defaults over it.
TEST_F(ConfigTest, UnreadableSettingsFilesAreKeptAndNamed) {
    // The valid Config.ini makes this a normal run, so only the other two files are unreadable.
    WriteIniText(QStringLiteral("[SETUP]\nversion=6.0.0\n[EDITOR]\ngridsizex=50\n"));
    const QString truncated = QStringLiteral("<DEFAULTS><NAMETEMPLATE>T%d</NAMETEMPLATE>");
    WriteText(ConfigFile(QStringLiteral("Model.xml")), truncated);
    const QByteArray history = ConfigFile(QStringLiteral("Search.his")).toLocal8Bit();
    // mkfifo makes Search.his exist without being a regular file.
    ASSERT_EQ(mkfifo(history.constData(), 0600), 0);

    TConfig config;
    config.ReadIni();
    config.ReadSearchHistory();
    EXPECT_EQ(config.GridSizeX, 50);
    // ReadProblems holds one message per unreadable file, in read order: Model.xml first with the
    // parser's "is not closed" text, then Search.his.
    ASSERT_EQ(config.ReadProblems().size(), 2) << config.ReadProblems().join(u'\n').toStdString();
    EXPECT_TRUE(config.ReadProblems()[0].contains(ConfigFile(QStringLiteral("Model.xml"))));
    EXPECT_TRUE(config.ReadProblems()[0].contains(QStringLiteral("is not closed")));
    EXPECT_TRUE(config.ReadProblems()[1].contains(ConfigFile(QStringLiteral("Search.his"))));
    config.SearchHistory = {QStringLiteral("new")};
    config.WriteIni();
    config.WriteSearchHistory();
    // Neither exit write replaces an unreadable file. Config.ini, which was read, is still written
    // with gridsizex=50.
    EXPECT_EQ(ReadText(ConfigFile(QStringLiteral("Model.xml"))), truncated);
    EXPECT_FALSE(QFileInfo(ConfigFile(QStringLiteral("Search.his"))).isFile());
    EXPECT_TRUE(ReadText(config.GetFileName()).contains(QStringLiteral("gridsizex=50")));

    // Config.ini itself: the defaults serve the run, the error says the file is kept, and the exit
    // leaves it (and the other files) alone.
    QFile::remove(config.GetFileName());
    const QByteArray ini = config.GetFileName().toLocal8Bit();
    // Config.ini itself is now a pipe, while Model.xml is valid again.
    ASSERT_EQ(mkfifo(ini.constData(), 0600), 0);
    WriteText(ConfigFile(QStringLiteral("Model.xml")), QStringLiteral("<DEFAULTS><A>1</A></DEFAULTS>"));
    TConfig unreadable;
    try {
        unreadable.ReadIni();
        ADD_FAILURE() << "an unreadable Config.ini is an error";
    } catch (const EntivaError& e) {
        EXPECT_TRUE(e.message().contains(config.GetFileName())) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("kept as it is"))) << e.message().toStdString();
    }
    // The run uses defaults (GridSizeX 20) without counting as a first run, and Model.xml is still
    // read.
    EXPECT_FALSE(unreadable.FirstRun());
    EXPECT_EQ(unreadable.GridSizeX, 20);
    EXPECT_EQ(unreadable.DefaultModelNode().ReadString(u"A", {}), QStringLiteral("1"));
    unreadable.WriteIni();
    // WriteIni neither puts a regular file in the pipe's place nor makes a backup.
    EXPECT_FALSE(QFileInfo(config.GetFileName()).isFile());
    EXPECT_FALSE(QFileInfo::exists(config.GetFileName() + QStringLiteral(".bak")));
}

// A path with a line break (a file can be named so) must neither break Config.ini nor get lost: the
// lists read back exactly, so the next start opens what the last one had open.
TEST_F(ConfigTest, PathsWithLineBreaksKeepTheListsWhole) {
    // The name holds a line break, a section-like "[SETUP]" and a '%', each of which could corrupt
    // an ini line if written raw.
    const QString odd = Touch(QStringLiteral("two\nlines [SETUP] 100%.ntm"));
    const QString plain = Touch(QStringLiteral("plain.ntm"));
    {
        TConfig config;
        config.ReadIni();
        config.ClearRecent();
        config.AddRecent(plain);
        config.AddRecent(odd);
        // The desktop list adds a carriage return, a tab and a trailing space, which must come
        // back exactly too.
        config.DesktopFiles = {odd, plain, QStringLiteral("/tmp/cr\rand\ttab.ntm"),
                               QStringLiteral("/tmp/blank.ntm ")};
        config.WriteIni();
    }
    const QString text = ReadText(ConfigFile(QStringLiteral("Config.ini")));
    for (const QString& line : text.split(u'\n'))
        EXPECT_TRUE(line.isEmpty() || line.startsWith(u'[') || line.contains(u'=')) << line.toStdString();
    // Only names that need it are encoded; a plain path appears as written.
    EXPECT_TRUE(text.contains(QStringLiteral("\nN1=") + plain + u'\n')) << "plain paths stay plain";
    TConfig back;
    back.ReadIni();
    EXPECT_EQ(back.RecentFiles(), (QStringList{odd, plain}));
    EXPECT_EQ(back.DesktopFiles, (QStringList{odd, plain, QStringLiteral("/tmp/cr\rand\ttab.ntm"),
                                              QStringLiteral("/tmp/blank.ntm ")}));
}
