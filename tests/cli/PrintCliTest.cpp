// entiva-cli print: chosen sheets become PDF pages in numeric order, each numbered with its sheet; by
// default the sheets that hold objects are printed with their text as text; what cannot be printed is
// refused and leaves no file.
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kModel = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");

QString Tool(const QString& Name, const QStringList& Args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(Name), Args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& File) {
    const auto match = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(Tool(u"pdfinfo"_s, {File}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The words printed in the top-left corner of each PDF page (within 40 points of the paper's corner:
// the margin and the page number's offset), page by page.
QStringList CornerWords(const QString& File) {
    const QString html = Tool(u"pdftotext"_s, {u"-bbox"_s, File, u"-"_s});
    QStringList pages;
    const QRegularExpression word(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"_s);
    for (const QString& page : html.split(u"<page "_s).mid(1)) {
        QStringList corner;
        for (const auto& m : word.globalMatch(page))
            if (m.captured(1).toDouble() < 40 && m.captured(2).toDouble() < 40) corner << m.captured(3);
        pages << corner.join(u' ');
    }
    return pages;
}

} // namespace

TEST(PrintCli, ChosenSheetsArePagesInNumericOrderWithTheirNumbers) {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"sheets.pdf"_s);
    CliResult r =
        RunCli({u"print"_s, kModel, u"--sheets"_s, u"1,3"_s, u"--page-numbers"_s, u"-o"_s, out}, dir.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(PdfPages(out), 2);
    EXPECT_EQ(CornerWords(out), QStringList({u"1"_s, u"3"_s}));

    // Sheet 10 comes after sheet 2, not before it as text would sort them.
    r = RunCli(
        {u"print"_s, kModel, u"--sheets"_s, u"10,2"_s, u"--page-numbers"_s, u"--border"_s, u"-o"_s, out},
        dir.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(CornerWords(out), QStringList({u"2"_s, u"10"_s}));
    EXPECT_TRUE(r.Out.startsWith(u"2 sheet(s) of "_s)) << r.Out.toStdString();
}

TEST(PrintCli, TheSheetsThatHoldObjectsPrintByDefaultWithTheirTextAsText) {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"shop.pdf"_s);
    const CliResult r = RunCli({u"print"_s, kModel, u"-o"_s, out}, dir.path());
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const int pages = PdfPages(out);
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(r.Out.startsWith(u"%1 sheet(s) of "_s.arg(pages))) << r.Out.toStdString();
    const QString text = Tool(u"pdftotext"_s, {out, u"-"_s});
    for (const char* name : {"COUNTRY", "CUSTOMER", "ORDERS"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
    EXPECT_EQ(CornerWords(out).join(QString()), QString()) << "no page numbers unless asked";

    // The first sheet as a picture, for people to look at.
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    const QString picture = QStringLiteral(ENTIVA_PICTURES_DIR "/cli_print_shop");
    QFile::remove(picture + u".png"_s);
    Tool(u"pdftoppm"_s,
         {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, out, picture});
    EXPECT_TRUE(QFileInfo::exists(picture + u".png"_s));

    // Landscape at half the scale: the diagram prints larger, over more sheets.
    const QString larger = dir.filePath(u"larger.pdf"_s);
    const CliResult l = RunCli(
        {u"print"_s, kModel, u"--landscape"_s, u"--scale"_s, u"50"_s, u"--paper"_s, u"a3"_s, u"-o"_s, larger},
        dir.path());
    ASSERT_EQ(l.ExitCode, 0) << l.Err.toStdString();
    EXPECT_TRUE(Tool(u"pdfinfo"_s, {larger}).contains(u"1191 x 842 pts (A3)"_s)) << "A3 landscape";
}

TEST(PrintCli, WhatCannotBePrintedIsRefusedAndWritesNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"refused.pdf"_s);
    const struct {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{u"--sheets"_s, u"0"_s}, "there is no sheet \"0\""},
        {{u"--sheets"_s, u"1,999"_s}, "there is no sheet \"999\""},
        {{u"--sheets"_s, u"two"_s}, "there is no sheet \"two\""},
        {{u"--sheets"_s, u","_s}, "--sheets names no sheet"},
        {{u"--scale"_s, u"10"_s}, "the scale is a whole percent from 20"},
        {{u"--scale"_s, u"0.5"_s}, "the scale is a whole percent"},
        {{u"--paper"_s, u"B5"_s}, "the paper is A4, A3 or Letter"},
        {{u"--landscape"_s, u"--portrait"_s}, "exclude each other"},
        {{u"--page"_s, u"Nowhere"_s}, "the model has no page \"Nowhere\""},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(QStringList{u"print"_s, kModel, u"-o"_s, out} + c.Args, dir.path());
        EXPECT_EQ(r.ExitCode, 2) << c.Message;
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Message))) << r.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << c.Message;
    }
    // A model without objects: nothing to print.
    const QString emptyModel = dir.filePath(u"empty.ntm"_s);
    QFile file(emptyModel);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<ENTIVA><VERSION>20</VERSION>"
               "<MODEL><DBMS>SQLITE3</DBMS></MODEL><PAGES></PAGES></ENTIVA>\n");
    file.close();
    const CliResult empty = RunCli({u"print"_s, emptyModel, u"-o"_s, out}, dir.path());
    EXPECT_EQ(empty.ExitCode, 2);
    EXPECT_TRUE(empty.Err.contains(u"holds no object: no pages selected to print."_s))
        << empty.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    const CliResult png = RunCli({u"print"_s, kModel, u"-o"_s, dir.filePath(u"x.png"_s)}, dir.path());
    EXPECT_EQ(png.ExitCode, 2);
    EXPECT_TRUE(png.Err.contains(u"print needs -o OUT.pdf"_s));
}
