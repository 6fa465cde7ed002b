// File > Print... on the offscreen platform: the Print Preview of the example, its scale buttons,
// printing chosen sheets (to a PDF file, as a printer-less machine prints) and what closing keeps.
// Pictures of the window and of a printed sheet are saved in the build folder's pictures/.
#include "AppTestUtils.h"

#include "diagram/DesignPage.h"
#include "diagram/gui/frmPrintPreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a tool found on the search path and returns its standard output as text, waiting up to
// QProcess's default 30 seconds; an absent tool gives an empty string, so the checks on its output
// fail instead of stopping the test.
QString Tool(const QString& Name, const QStringList& Args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(Name), Args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Matches the whole button text, ampersand included; when nothing matches it records a non-fatal
// failure and returns null.
QPushButton* Button(QWidget& Window, const QString& Text) {
    for (auto* b : Window.findChildren<QPushButton*>())
        if (b->text() == Text) return b;
    ADD_FAILURE() << "no button " << Text.toStdString();
    return nullptr;
}

// Unlike Button, a missing check box returns null without recording a failure.
QCheckBox* CheckBox(QWidget& Window, const QString& Text) {
    for (auto* c : Window.findChildren<QCheckBox*>())
        if (c->text() == Text) return c;
    return nullptr;
}

// The comparison is exact, so a label such as " Scale: 1.00" must be given with its leading space
// and both decimals.
bool ShowsLabel(QWidget& Window, const QString& Text) {
    for (auto* l : Window.findChildren<QLabel*>())
        if (l->text() == Text) return true;
    return false;
}

} // namespace

// The test drives File > Print... twice through a replaced modal runner, first closing the preview
// unchanged and then changing the scale and printing, and it checks the document, the printed file
// and the saved settings after each closing.
TEST_F(AppTest, PrintPreviewPrintsChosenSheetsAndKeepsAChangedScale) {
    QAction* print = Main->Action(u"actFilePrint"_s);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Enabled states only follow the document after RefreshCommands, so it runs before each
    // isEnabled check.
    Main->RefreshCommands();
    EXPECT_FALSE(print->isEnabled()) << "nothing to print without a document";
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_NE(d, nullptr);
    Main->RefreshCommands();
    ASSERT_TRUE(print->isEnabled());
    TDbDesigner& doc = d->Document();

    // Opened and closed unchanged: the document stays as it was.
    int shown = 0;
    // With ExecModal replaced, triggering the action calls this lambda instead of a modal loop,
    // and shown counts how often a preview arrived.
    Main->ExecModal = [&](QDialog& Window) {
        auto* preview = qobject_cast<TfrmPrintPreview*>(&Window);
        EXPECT_NE(preview, nullptr);
        if (!preview) return int(QDialog::Rejected);
        ++shown;
        EXPECT_FALSE(preview->Selected().empty()) << "the sheets that hold objects are selected";
        EXPECT_TRUE(preview->Selected().contains(1));
        EXPECT_TRUE(ShowsLabel(*preview, u" Scale: 1.00"_s));
        SavePicture(*preview, u"print_preview"_s);
        preview->reject();
        return int(QDialog::Rejected);
    };
    print->trigger();
    EXPECT_EQ(shown, 1);
    // A preview closed with its scale unchanged must leave no modification and no undo step.
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.CanUndo());

    const QString pdf = Dir.filePath(u"printed.pdf"_s);
    Main->ExecModal = [&](QDialog& Window) {
        auto* preview = qobject_cast<TfrmPrintPreview*>(&Window);
        if (!preview) return int(QDialog::Rejected);
        ++shown;
        // Showing the window lets setFocus and the key clicks further down reach the sheets
        // widget.
        preview->show();
        const int across = preview->Layout().Across();
        const int down = preview->Layout().Down();
        QPushButton* increase = Button(*preview, u"&Increase"_s);
        // Each press lowers the scale by 10, so eight presses take 100 to 20, the least scale, and
        // Increase is then disabled; a smaller scale needs more sheets across and down.
        for (int press = 0; press < 8; ++press) {
            EXPECT_TRUE(increase->isEnabled()) << press;
            increase->click();
        }
        EXPECT_EQ(preview->Scale(), 20);
        EXPECT_TRUE(ShowsLabel(*preview, u" Scale: 0.20"_s));
        EXPECT_FALSE(increase->isEnabled()) << "0.20 is the least scale";
        EXPECT_GT(preview->Layout().Across(), across);
        EXPECT_GT(preview->Layout().Down(), down);
        EXPECT_TRUE(preview->Selected().empty()) << "a new scale clears the selection";
        // AutoSelect reselects the sheets that hold objects, so the saved picture shows a
        // selection again.
        preview->AutoSelect();
        SavePicture(*preview, u"print_preview_scale_020"_s);
        Button(*preview, u"&Back to 100%"_s)->click();
        EXPECT_EQ(preview->Scale(), 100);

        // Nothing chosen: nothing printed.
        preview->ClearSelected();
        // With no sheet chosen, printing only reports the error and asks nothing.
        preview->StartPrinting();
        EXPECT_EQ(Prompts.Errors, QStringList{u"No pages selected to print."_s});

        // Sheets 2 and 5 with their numbers, into a PDF file.
        preview->Printer().setOutputFormat(QPrinter::PdfFormat);
        preview->Printer().setOutputFileName(pdf);
        CheckBox(*preview, u"Page &numbers"_s)->setChecked(true);
        // From the keyboard: the arrows move from sheet 1, the space bar toggles.
        QWidget* sheets = nullptr;
        // When several widgets are named "Sheets", the last one found is used.
        for (auto* w : preview->findChildren<QWidget*>())
            if (w->accessibleName() == u"Sheets"_s) sheets = w;
        EXPECT_NE(sheets, nullptr);
        if (!sheets) return int(QDialog::Rejected);
        sheets->setFocus();
        // Starting on sheet 1, Right then Space marks sheet 2, three more Rights reach sheet 5 and
        // Space marks it, giving {2, 5}.
        for (const Qt::Key key :
             {Qt::Key_Right, Qt::Key_Space, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space})
            QTest::keyClick(sheets, key);
        EXPECT_EQ(preview->Selected(), (std::set<int>{2, 5}));
        // Yes answers the one question that confirms printing.
        Prompts.Answers = {TAnswer::Yes};
        preview->StartPrinting();
        EXPECT_TRUE(preview->Selected().empty()) << "printing clears the selection";

        // Decrease raises the scale by 10 from 100 to 110, so closing now sees a changed scale.
        Button(*preview, u"&Decrease"_s)->click();
        EXPECT_EQ(preview->Scale(), 110);
        preview->reject();
        return int(QDialog::Rejected);
    };
    print->trigger();
    EXPECT_EQ(shown, 2);
    // The question names the page count and the PDF file as the printer.
    ASSERT_EQ(Prompts.Questions.size(), 1);
    EXPECT_EQ(Prompts.Questions.front(),
              u"You are about to print 2 page(s) to \"PDF file %1\". Press OK to continue..."_s.arg(pdf));

    EXPECT_TRUE(Tool(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+2\\n"_s)));
    // With page numbers on, the first word on the second printed page is the number of the source
    // sheet, 5.
    const QString second = Tool(u"pdftotext"_s, {u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, pdf, u"-"_s});
    EXPECT_EQ(second.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts).value(0), u"5"_s)
        << "the second printed sheet of {2, 5} is numbered 5";
    // The old picture is removed first, so its existence proves pdftoppm wrote page 1 at 60 dpi as
    // one PNG named without a page suffix.
    const QString picture = QStringLiteral(ENTIVA_PICTURES_DIR "/print_preview_sheet2");
    QFile::remove(picture + u".png"_s);
    Tool(u"pdftoppm"_s,
         {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, pdf, picture});
    EXPECT_TRUE(QFile::exists(picture + u".png"_s));

    // Closing with a changed scale keeps it in the page, as one undo step; the check boxes are kept.
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.UndoAction(), u"Print Settings"_s);
    // The scale of 110 is stored in the page as 1.1, and undoing the "Print Settings" step
    // restores 1.0.
    EXPECT_EQ(doc.ActivePage()->PrintScale(), 1.1);
    EXPECT_TRUE(Config->PrintPageNumbers);
    doc.RestoreUndo();
    EXPECT_EQ(doc.ActivePage()->PrintScale(), 1.0);
}
