// The HTML report: for the shipped examples and a sample schema read back from SQLite, every table,
// column, view and relationship name on its page, every local link and picture resolving, every box
// of every diagram in its SVG picture with a link; hostile names escaped everywhere and giving safe,
// distinct file names; the folder rules; the settings file; entiva-report and entiva-cli report as
// programs; pictures of the index and a table page taken by a headless browser.
#include "ModelBuilder.h"
#include "ShippedSchemas.h"
#include "cli/CliRunner.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "report/HtmlReport.h"
#include "report/ReportSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The pages of a written report, read back.
struct TReport {
    // Reads every .html, .svg and .js file of the folder, hidden ones included, into Texts under
    // its bare file name. Subfolders and other files, such as style sheets or images, are not
    // read, so the text checks below can only search these three kinds.
    explicit TReport(const QString& Folder) : Dir(Folder) {
        for (const QString& name : Dir.entryList(QDir::Files | QDir::Hidden))
            if (name.endsWith(u".html") || name.endsWith(u".svg") || name.endsWith(u".js"))
                Texts.insert(name, ReadTextFile(Dir.filePath(name)));
    }

    // The page whose heading names an object of that kind ("Table", "Diagram" ...), by the heading's
    // text as the page writes it.
    QString PageOf(const QString& Kind, const QString& Name) const {
        // The heading is matched exactly as written: the kind inside its span, then the escaped
        // name with no blank between. A table "a<b" is looked for as `<span
        // class="kind">Table</span>a&lt;b`. The search covers only .html pages, takes the first
        // match in hash order, and gives an empty string when nothing matches, which callers
        // assert against.
        const QString heading = QStringLiteral("<h1><span class=\"kind\">") + Kind +
                                QStringLiteral("</span>") + Name.toHtmlEscaped() + QStringLiteral("</h1>");
        for (auto it = Texts.cbegin(); it != Texts.cend(); ++it)
            if (it.key().endsWith(u".html") && it.value().contains(heading)) return it.key();
        return {};
    }

    // Every href and src of the pages and pictures that does not lead to a file of the report (and,
    // with an anchor, to an element of that identifier in it); and every address elsewhere. Pictures
    // inside the file (data: addresses) are fine.
    QStringList BrokenLinks() const {
        // Captures the value of each double-quoted href or src attribute. The pattern is static,
        // so it is compiled once for all reports.
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
        QStringList broken;
        for (auto it = Texts.cbegin(); it != Texts.cend(); ++it) {
            for (const auto& m : link.globalMatch(it.value())) {
                const QString target = m.captured(1);
                if (target.startsWith(u"data:")) continue; // a picture held in the file itself
                // Once data: is ruled out, any colon is taken as the mark of a scheme (http:,
                // file:, mailto: ...). Every absolute address therefore counts as one that leaves
                // the report.
                if (target.contains(u':')) {
                    broken << it.key() + QStringLiteral(": leaves the report: ") + target;
                    continue;
                }
                // Splits on the first '#'. "customer.html#ddl" gives file customer.html and anchor
                // ddl. A bare "#ddl" has an empty part before the '#', so the file becomes the
                // page holding the link.
                const QString file =
                    target.section(u'#', 0, 0).isEmpty() ? it.key() : target.section(u'#', 0, 0);
                const QString anchor = target.section(u'#', 1);
                // A slash would lead into or out of a subfolder, and the report is one flat
                // folder. Existence is checked on disk, so links to style sheets and images are
                // caught too. An anchor is only checked when the target's text was read, by a
                // literal search for id="anchor".
                if (file.contains(u'/') || !QFileInfo(Dir.filePath(file)).isFile())
                    broken << it.key() + QStringLiteral(": ") + target;
                else if (!anchor.isEmpty() && Texts.contains(file) &&
                         !Texts[file].contains(QStringLiteral("id=\"") + anchor + u'"'))
                    broken << it.key() + QStringLiteral(": no anchor ") + target;
            }
        }
        // Each entry starts with the referring file, so a failure message shows where the link
        // sits and not just what it points at.
        return broken;
    }

    // Kept so BrokenLinks can resolve each relative target against the report folder.
    QDir Dir;
    QHash<QString, QString> Texts;
};

// Everything the report must show of the model, checked against the pages.
void CheckReport(TDbDesigner& D, const QString& Folder) {
    const TReport report(Folder);
    // The table checks below read index.html. Without it the ASSERT ends this helper at once,
    // while the calling test keeps running.
    ASSERT_TRUE(report.Texts.contains(QStringLiteral("index.html")));
    EXPECT_TRUE(report.Texts.contains(QStringLiteral("validation.html")));
    EXPECT_TRUE(report.Texts.contains(QStringLiteral("search-index.js")));
    const QStringList broken = report.BrokenLinks();
    // Only the first ten broken links go into the message, which keeps a badly broken report
    // readable.
    EXPECT_TRUE(broken.isEmpty()) << broken.mid(0, 10).join(u'\n').toStdString();

    // The items are cast to TTableData to reach names and columns. Every table must have its own
    // page, and index.html must link to that page by its exact href.
    const TObjectDataList& tables = *D.TableDataList();
    for (int i = 0; i < tables.Count(); ++i) {
        const auto& table = *static_cast<const TTableData*>(tables.Item(i));
        const QString page = report.PageOf(QStringLiteral("Table"), table.Name());
        ASSERT_FALSE(page.isEmpty()) << table.Name().toStdString();
        EXPECT_TRUE(report.Texts["index.html"].contains(QStringLiteral("href=\"%1\"").arg(page)));
        const QString& text = report.Texts[page];
        // A column name is looked for, escaped, as the whole content of an element (between '>'
        // and '<'). A name that is only part of a longer text does not count.
        for (int c = 0; c < table.Columns()->Count(); ++c)
            EXPECT_TRUE(text.contains(u'>' + table.Columns()->Item(c)->GetName().toHtmlEscaped() + u'<'))
                << page.toStdString() << ": " << table.Columns()->Item(c)->GetName().toStdString();
        // Each table page needs its DDL section with id "ddl". That id also gives same-page "#ddl"
        // links something to resolve to.
        EXPECT_TRUE(text.contains(QStringLiteral("<h2 id=\"ddl\">DDL</h2>"))) << page.toStdString();
    }
    const TObjectDataList& relations = *D.RelationshipDataList();
    for (int i = 0; i < relations.Count(); ++i) {
        const auto& relation = *static_cast<const TRelationshipData*>(relations.Item(i));
        // The relationship name must show as element content on the pages of both its source and
        // its target table. The report is const, so Texts[...] on an unknown key gives an empty
        // string rather than adding one. A missing table page therefore shows up as a failed
        // contains.
        const QString name = u'>' + relation.Name().toHtmlEscaped() + u'<';
        for (const TTableData* table : {relation.SourceTable(), relation.TargetTable()})
            EXPECT_TRUE(report.Texts[report.PageOf(QStringLiteral("Table"), table->Name())].contains(name))
                << relation.Name().toStdString() << " on " << table->Name().toStdString();
    }
    const TObjectDataList& views = *D.ViewDataList();
    for (int i = 0; i < views.Count(); ++i)
        EXPECT_FALSE(report.PageOf(QStringLiteral("View"), views.Item(i)->Name()).isEmpty())
            << views.Item(i)->Name().toStdString();

    // Each diagram: a page and a picture, every table and view box in it as a link to its page.
    for (int p = 0; p < D.DesignPages()->Count(); ++p) {
        // Each design page needs a diagram page with an inline SVG and a separate .svg file of the
        // same stem.
        const TDesignPage& page = *D.DesignPages()->Item(p);
        const QString html = report.PageOf(QStringLiteral("Diagram"), page.Name());
        ASSERT_FALSE(html.isEmpty()) << page.Name().toStdString();
        // completeBaseName drops only the last suffix, so "main.html" gives "main.svg". A stem
        // holding dots keeps them.
        const QString svg = QFileInfo(html).completeBaseName() + QStringLiteral(".svg");
        ASSERT_TRUE(report.Texts.contains(svg));
        const QString& picture = report.Texts[svg];
        // The diagram page must embed the picture inline, not only point to the .svg file.
        EXPECT_TRUE(report.Texts[html].contains(QStringLiteral("<svg")));
        // Table boxes are held to exact markup: a link to the table's page with target "_top", so
        // that following it from an embedded picture replaces the whole window, and a title
        // holding the escaped name. The box geometry is not used.
        for (const auto& [name, box] : page.GetTables()) {
            const QString target = report.PageOf(QStringLiteral("Table"), name);
            EXPECT_TRUE(picture.contains(
                QStringLiteral("<a href=\"%1\" target=\"_top\" class=\"box\"><title>%2</title>")
                    .arg(target, name.toHtmlEscaped())))
                << svg.toStdString() << ": " << name.toStdString();
        }
        // View boxes are only checked for a link to their page, not for the full markup.
        for (const auto& [name, box] : page.GetViews())
            EXPECT_TRUE(picture.contains(
                QStringLiteral("<a href=\"%1\"").arg(report.PageOf(QStringLiteral("View"), name))))
                << svg.toStdString() << ": " << name.toStdString();
    }
}

// Each test gets a fresh temporary folder, removed when the test ends, and a text measurer for
// sizing the diagram boxes.
class Report : public ::testing::Test {
protected:
    // Force defaults to false, so writing into a folder that holds other files throws unless a
    // test asks otherwise (see FolderRules).
    void Write(TDbDesigner& D, const QString& Folder, bool Force = false) {
        THtmlReportOptions options;
        options.OutputFolder = Folder;
        options.Force = Force;
        HtmlReport::Write(D, Measurer, options);
    }
    // Names a path inside the temporary folder; "report" unless told otherwise.
    QString Out(const QString& Name = QStringLiteral("report")) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    TQtTextMeasurer Measurer;
};

TEST_F(Report, ShippedExamplesShowEveryObjectAndEveryLinkResolves) {
    for (const char* example : {"shop_SQLITE3", "shop_POSTGRESQL9", "shop_MYSQL5"}) {
        // Tags every failure in this loop with the example being checked.
        SCOPED_TRACE(example);
        TDbDesigner d(ShippedSchemas());
        d.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/%1.ntm").arg(QLatin1String(example)));
        // A load that found no tables would let CheckReport pass on empty loops. This stops that.
        ASSERT_GT(d.TableDataList()->Count(), 0);
        const QString folder = Out(QLatin1String(example));
        Write(d, folder);
        CheckReport(d, folder);
    }
}

// A sample schema built in SQLite and read back into a model by entiva-cli, then reported by it.
TEST_F(Report, ReversedSampleSchemaThroughTheCommandLine) {
    const QString db = Out(QStringLiteral("chinook.db")), model = Out(QStringLiteral("chinook.ntm"));
    const QString url = QStringLiteral("sqlite:") + db;
    // Three program runs, in this order: sql builds the SQLite file from the sample script,
    // reverse reads it into a model, and report writes the folder. Each must exit 0 before the
    // next runs. The folder name holds a blank.
    CliResult r = RunCli({QStringLiteral("sql"), QStringLiteral("--connect"), url,
                          QStringLiteral(ENTIVA_CORPORA_DIR "/chinook/sqlite.sql")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    r = RunCli({QStringLiteral("reverse"), QStringLiteral("--connect"), url, QStringLiteral("-o"), model});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QString folder = Out(QStringLiteral("chinook report"));
    r = RunCli({QStringLiteral("report"), model, QStringLiteral("-o"), folder});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // On success the report command prints only the path of the written index page.
    EXPECT_EQ(r.Out.trimmed(), QDir(folder).filePath(QStringLiteral("index.html")));
    TDbDesigner d(ShippedSchemas());
    d.LoadFromFile(model);
    // These are lower bounds, showing that reverse found the sample's tables and foreign keys
    // rather than an empty schema.
    EXPECT_GE(d.TableDataList()->Count(), 11);
    EXPECT_GE(d.RelationshipDataList()->Count(), 10);
    CheckReport(d, folder);

    // Usage errors name what is missing; a folder of other files is refused without --force.
    r = RunCli({QStringLiteral("report"), model});
    // Leaving out -o is a usage error with exit code 2.
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(u"-o FOLDER")) << r.Err.toStdString();
    // The temporary folder already holds chinook.db, chinook.ntm and the report folder, so it
    // counts as a folder of other files.
    r = RunCli({QStringLiteral("report"), model, QStringLiteral("-o"), Dir.path()});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(u"holds other files")) << r.Err.toStdString();
}

TEST_F(Report, HostileNamesAreEscapedAndGiveSafeDistinctFileNames) {
    TModelBuilder b;
    const QString script = QStringLiteral("<script>alert(1)</script>");
    // The names and texts are built to break HTML, script and file paths. The comment also holds
    // U+2028, which JavaScript treats as a line end.
    TTableData& hostile = b.Table(script, {QStringLiteral("ID"), QStringLiteral("NAME")});
    hostile.Columns()->Item(1)->SetName(QStringLiteral("\"q\" & 'x' </script>"));
    hostile.SetComment(QStringLiteral("</div><img src=x onerror=alert(1)>\u2028\"end"));
    b.Table(QStringLiteral("../x"), {QStringLiteral("ID")});
    b.Table(QStringLiteral("a/b"), {QStringLiteral("ID")});
    // SafeFileStem maps both "a/b" and "A_B" to "a_b". The report must still give them two
    // distinct files, which the loop over file names checks.
    b.Table(QStringLiteral("A_B"), {QStringLiteral("ID")});
    b.Relation(script, QStringLiteral("../x"));
    // The alias "<b>" sits inside the view's SQL, which the view page shows.
    b.View(QStringLiteral("v<1>"), QStringLiteral("SELECT 1 AS \"<b>\""));
    b.D.DesignPages()->MainPage()->SetName(QStringLiteral("main \"page\" <svg>"));
    const QString folder = Out();
    Write(b.D, folder);
    CheckReport(b.D, folder);

    const TReport report(folder);
    QSet<QString> lower;
    // Every file name must use only lowercase ASCII letters, digits, '.', '_' and '-'. No two may
    // differ only in case, so the report also holds on a file system that ignores case.
    for (const QString& name : report.Dir.entryList(QDir::Files | QDir::Hidden)) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9._-]+$")).match(name).hasMatch())
            << name.toStdString();
        EXPECT_FALSE(lower.contains(name.toLower())) << name.toStdString();
        lower.insert(name.toLower());
    }
    // The table named "../x" must not have written a page into the parent of the report folder.
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("x.html"))));
    for (auto it = report.Texts.cbegin(); it != report.Texts.cend(); ++it) {
        EXPECT_FALSE(it.value().contains(u"<script>alert")) << it.key().toStdString();
        EXPECT_FALSE(it.value().contains(u"<img src=x")) << it.key().toStdString();
        EXPECT_FALSE(it.value().contains(u"<b>")) << it.key().toStdString();
        EXPECT_FALSE(it.value().contains(u"\"page\" <svg>")) << it.key().toStdString();
    }
    const QString& index = report.Texts[QStringLiteral("search-index.js")];
    EXPECT_TRUE(index.contains(u"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e")) << index.toStdString();
    EXPECT_FALSE(index.contains(u'\u2028'));
    // The double quote, ampersand and '<' in the column name are escaped, while the single quote
    // is kept as it is.
    EXPECT_TRUE(report.Texts[report.PageOf(QStringLiteral("Table"), script)].contains(
        u"&quot;q&quot; &amp; 'x' &lt;/script&gt;"));
}

TEST_F(Report, FileStemsAreSafe) {
    // Names become lowercase. Path marks either vanish ("../x" gives "x") or become '_'. An empty
    // or dots-only name gives "object". The non-ASCII "ü" is dropped, not replaced, while the
    // blank before it becomes '_'. So "Bestellung über" gives "bestellung_ber".
    const std::pair<const char*, const char*> cases[] = {{"Customer", "customer"},
                                                         {"../x", "x"},
                                                         {"a/b\\c", "a_b_c"},
                                                         {"", "object"},
                                                         {"..", "object"},
                                                         {"Bestellung \u00fcber", "bestellung_ber"},
                                                         {"dbo.Order Items", "dbo_order_items"}};
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(HtmlReport::SafeFileStem(QString::fromUtf8(name)), QLatin1String(stem)) << name;
    // A 200-character name is cut to a 64-character stem.
    EXPECT_EQ(HtmlReport::SafeFileStem(QString(200, u'a')).size(), 64);
}

TEST_F(Report, FolderRules) {
    TModelBuilder b;
    b.Table(QStringLiteral("FIRST"), {QStringLiteral("ID")});
    const QString folder = Out();

    // A folder of other files is refused and left as it is; with Force the report joins them.
    QDir().mkpath(folder);
    // The folder now holds a file that no report wrote.
    WriteTextFile(QDir(folder).filePath(QStringLiteral("notes.txt")), QStringLiteral("mine"));
    EXPECT_THROW(Write(b.D, folder), EntivaError);
    // The refused write left nothing behind: the folder holds only notes.txt.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
    Write(b.D, folder, true);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("index.html"))));

    // An earlier report is replaced whole: the page of a table gone goes, the user's own file stays.
    const QString firstPage = TReport(folder).PageOf(QStringLiteral("Table"), QStringLiteral("FIRST"));
    ASSERT_FALSE(firstPage.isEmpty());
    // The only table is renamed, and the report is written again without Force. This is accepted,
    // because the folder now holds an earlier report beside notes.txt.
    static_cast<TTableData*>(b.D.TableDataList()->Item(0))->SetName(QStringLiteral("SECOND"));
    Write(b.D, folder);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(firstPage)));
    EXPECT_FALSE(TReport(folder).PageOf(QStringLiteral("Table"), QStringLiteral("SECOND")).isEmpty());
    EXPECT_EQ(ReadTextFile(QDir(folder).filePath(QStringLiteral("notes.txt"))), QStringLiteral("mine"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("report")});

    // A file in the folder's place is no folder.
    const QString file = Out(QStringLiteral("file"));
    // A plain file is put where the output folder would go.
    WriteTextFile(file, QStringLiteral("x"));
    EXPECT_THROW(Write(b.D, file), EntivaError);
}

TEST_F(Report, SettingsFileKeepsOtherLines) {
    const QString path = Out(QStringLiteral("entiva-report.ini"));
    // This file has a comment line, a key the program does not use ("language"), a known key in
    // lowercase ("source") and one in uppercase ("OPEN").
    WriteTextFile(path, QStringLiteral("# mine\nlanguage=de\nsource=old.ntm\nOPEN=0\n"));
    TReportSettings settings;
    settings.Load(path);
    settings.SetValue(TReportSettings::Source, QStringLiteral("/m/shop.ntm"));
    settings.SetValue(TReportSettings::Output, QStringLiteral("/r\nEVIL=1"));
    settings.SetValue(TReportSettings::Templates, QStringLiteral("/t"));
    settings.Save(path);
    // Unknown lines stay as they are. The lowercase "source" is matched regardless of case and
    // rewritten as SOURCE in its own place. OPEN keeps its value. OUTPUT and TEMPLATES are added
    // at the end, in the order they were set. The newline in the output value becomes a blank, so
    // "EVIL=1" cannot start a line of its own.
    EXPECT_EQ(
        ReadTextFile(path),
        QStringLiteral("# mine\nlanguage=de\nSOURCE=/m/shop.ntm\nOPEN=0\nOUTPUT=/r EVIL=1\nTEMPLATES=/t\n"));
    // Without an output root, the folder sits beside the model and is named after its stem plus
    // "-report". With a root, the same name goes inside the root.
    EXPECT_EQ(ReportFolderFor(QStringLiteral("/m/shop.ntm"), QString()), QStringLiteral("/m/shop-report"));
    EXPECT_EQ(ReportFolderFor(QStringLiteral("/m/shop.ntm"), QStringLiteral("/r")),
              QStringLiteral("/r/shop-report"));
}

// entiva-report as the design program starts it: the settings file's model, output and templates; a
// style sheet in the template folder replaces the shipped one.
TEST_F(Report, GeneratorProgramFollowsItsSettingsFile) {
    const QString config = Out(QStringLiteral("config")), templates = Out(QStringLiteral("templates"));
    QDir().mkpath(config);
    QDir().mkpath(templates);
    WriteTextFile(QDir(templates).filePath(QStringLiteral("report.css")),
                  QStringLiteral("body { color: teal; }\n"));
    // Config.ini goes beside the settings file and points the resources at the shipped schema
    // folder.
    WriteTextFile(QDir(config).filePath(QStringLiteral("Config.ini")),
                  QStringLiteral("[FOLDERS]\nresources=" ENTIVA_DATA_DIR "/schema\n"));
    const QString settings = QDir(config).filePath(QStringLiteral("entiva-report.ini"));
    // OPEN=0 is set along with the model, output root and template folder.
    WriteTextFile(settings, QStringLiteral("SOURCE=" ENTIVA_DATA_DIR
                                           "/examples/shop_SQLITE3.ntm\nOUTPUT=%1\nTEMPLATES=%2\nOPEN=0\n")
                                .arg(Out(QStringLiteral("reports")), templates));
    QProcess p;
    // The settings file is passed as a single CONFIG= argument.
    p.start(QStringLiteral(ENTIVA_REPORT), {QStringLiteral("CONFIG=") + settings});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The folder name follows ReportFolderFor: the output root, then the model's stem plus
    // "-report".
    const QString folder =
        QDir(Out(QStringLiteral("reports"))).filePath(QStringLiteral("shop_SQLITE3-report"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("index.html"))));
    // The template folder's style sheet is written instead of the shipped one, byte for byte.
    EXPECT_EQ(ReadTextFile(QDir(folder).filePath(QStringLiteral("report.css"))),
              QStringLiteral("body { color: teal; }\n"));
    // The shipped search script is still written beside the replaced style sheet.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("search.js"))));

    p.start(QStringLiteral(ENTIVA_REPORT), {QStringLiteral("CONFIG=") + Out(QStringLiteral("missing.ini"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    // A settings file that does not exist names no model, which ends with exit code 2 and says so
    // on stderr.
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("names no model"));
}

// Pictures of the index and of a table page as a browser shows them, for people to look at.
TEST_F(Report, BrowserPictures) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // The pictures need a browser. Without chromium the test is skipped rather than failed.
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed";
    TDbDesigner d(ShippedSchemas());
    d.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"));
    const QString folder = Out();
    Write(d, folder);
    const TReport report(folder);
    const QString table = report.PageOf(QStringLiteral("Table"), QStringLiteral("ORDERS"));
    ASSERT_FALSE(table.isEmpty());
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    const std::pair<QString, QString> shots[] = {
        {QStringLiteral("index.html"), QStringLiteral("report_index")},
        {table, QStringLiteral("report_table")},
        {report.PageOf(QStringLiteral("Diagram"), d.DesignPages()->MainPage()->Name()),
         QStringLiteral("report_diagram")}};
    // Runs headless chromium with its own profile folder inside the temporary folder. The virtual
    // time budget lets page scripts run before the picture or DOM dump is taken. The result is
    // standard output, which --dump-dom fills with the rendered page.
    auto browse = [&](const QStringList& Arguments) {
        QProcess p;
        p.start(chromium, QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                      QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                                      QStringLiteral("--user-data-dir=") + Out(QStringLiteral("browser")),
                                      QStringLiteral("--virtual-time-budget=5000")} +
                              Arguments);
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.readAllStandardOutput();
    };
    for (const auto& [page, picture] : shots) {
        const QString png = QStringLiteral(ENTIVA_PICTURES_DIR "/") + picture + QStringLiteral(".png");
        // Any earlier picture is removed first, so the size check sees only this run's file.
        QFile::remove(png);
        browse({QStringLiteral("--screenshot=") + png, QStringLiteral("--window-size=1280,900"),
                QUrl::fromLocalFile(QDir(folder).filePath(page)).toString()});
        EXPECT_TRUE(QFileInfo(png).size() > 0) << png.toStdString();
    }
    // The search from the file system, with no server: the index script loads and the list fills.
    QUrl search = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("index.html")));
    search.setQuery(QStringLiteral("q=order"));
    const QString dom = QString::fromUtf8(browse({QStringLiteral("--dump-dom"), search.toString()}));
    // The result list must be marked "open", and it must hold a link to the ORDERS page labelled
    // with the kind "table".
    EXPECT_TRUE(dom.contains(QStringLiteral("<ol id=\"search-results\" class=\"open\">")))
        << dom.toStdString();
    EXPECT_TRUE(
        dom.contains(QStringLiteral("<a href=\"%1\">ORDERS<span class=\"kind\">table</span></a>").arg(table)))
        << dom.toStdString();
    // The picture of the search is taken for people to look at; nothing is checked in it.
    browse({QStringLiteral("--screenshot=" ENTIVA_PICTURES_DIR "/report_search.png"),
            QStringLiteral("--window-size=1280,900"), search.toString()});
}

} // namespace
