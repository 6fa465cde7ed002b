// entiva-cli export-image of pages with every annotation kind: each picture format is written, the
// note's fields are filled in and stay text in SVG and PDF, and a note on another page names its own
// page. save keeps the annotations as they were read, a picture that does not decode included.
#include "CliRunner.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kModel = QStringLiteral(ENTIVA_FIXTURES_DIR "/models/annotations.ntm");

QString PdfText(const QString& File) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {File, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ExportImage, EveryFormatOfAPageWithEveryAnnotationKind) {
    QTemporaryDir dir;
    // The directory may not exist yet, and QFile::copy does not create one.
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    // The extension of the -o path alone chooses the picture format.
    for (const char* ext : {"png", "jpg", "bmp", "gif", "wmf", "svg", "pdf"}) {
        const QString out = dir.filePath(QStringLiteral("page.") + QLatin1String(ext));
        const CliResult r =
            RunCli({QStringLiteral("export-image"), kModel, QStringLiteral("-o"), out}, dir.path());
        // ASSERT stops the test at the first format that fails, with that format's stderr in the
        // message.
        ASSERT_EQ(r.ExitCode, 0) << ext << ": " << r.Err.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 0) << ext;
        // Only the PNG and SVG pictures are copied out, so that they outlast the temporary
        // directory.
        if (QLatin1String(ext) == u"png" || QLatin1String(ext) == u"svg") {
            const QString kept = QStringLiteral(ENTIVA_PICTURES_DIR "/cli_annotations.") + QLatin1String(ext);
            // QFile::copy will not overwrite an existing file, so a copy from an earlier run is
            // removed first.
            QFile::remove(kept);
            QFile::copy(out, kept);
        }
    }
    const QString svg = QString::fromUtf8(ReadFileBytes(dir.filePath(QStringLiteral("page.svg"))));
    // The ">" and "<" around each value show that the text is stored as element text, not turned
    // into paths.
    EXPECT_TRUE(svg.contains(QStringLiteral(">Shop by Ann Example<")));
    EXPECT_TRUE(svg.contains(QStringLiteral(">Sales area<")));
    // pdftotext is searched for on PATH and writes the extracted text to stdout because of "-"; if
    // the tool is missing, the result is empty and the checks below fail.
    const QString pdf = PdfText(dir.filePath(QStringLiteral("page.pdf")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Shop by Ann Example"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Page: Main Page (2.1)")));
    // This row belongs to the stamp, so the stamp's fields are checked as well.
    EXPECT_TRUE(pdf.contains(QStringLiteral("(c) Shop"))) << "the stamp's copyright row";

    const QString orders = dir.filePath(QStringLiteral("orders.pdf"));
    // --page selects the Orders page, whose note must name that page and not the main one.
    const CliResult r = RunCli({QStringLiteral("export-image"), kModel, QStringLiteral("--page"),
                                QStringLiteral("Orders"), QStringLiteral("-o"), orders},
                               dir.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(PdfText(orders).contains(QStringLiteral("This is Orders")));
}

TEST(ExportImage, SaveKeepsTheAnnotationsAsTheyWereRead) {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.ntm"));
    // The plain save command, with no export, round-trips the annotations.
    const CliResult r = RunCli({QStringLiteral("save"), kModel, QStringLiteral("-o"), saved}, dir.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QString text = ReadTextFile(saved);
    // The entries are the stored picture bytes, a polygon's points, the shape type, the back color
    // and a template with its placeholders left unexpanded.
    for (const char* kept :
         {"<IMAGEDATA>FFD8FFE000104A464946</IMAGEDATA>", "<POINTS>480;480;480;560;680;480;680;420</POINTS>",
          "<SHAPETYPE>2</SHAPETYPE>", "<BACKCOLOR>255,255,225</BACKCOLOR>", "%TITLE% by %author%"})
        EXPECT_TRUE(text.contains(QLatin1String(kept))) << kept;
}
