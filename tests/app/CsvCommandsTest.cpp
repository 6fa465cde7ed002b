// File > Import / Export through the main window: CSV Export writes the ticked tables of the page
// shown and previews the file; CSV Import previews a file, runs it as one undo step with its log, and
// places the new tables beside those on the page.
#include "AppTestUtils.h"

#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "exchange/gui/frmCSVExport.h"
#include "exchange/gui/frmCSVImport.h"
#include "foundation/TextFile.h"
#include "model/DbRelation.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Looks for the top-level "&File" menu, compared with its ampersand, and inside it for a submenu
// whose text without ampersands is "Import / Export". Returns null if either one is missing.
QMenu* ImportExportMenu(TfrmMain& Main) {
    for (QAction* top : Main.menuBar()->actions())
        if (top->menu() && top->text() == u"&File")
            for (QAction* entry : top->menu()->actions())
                if (entry->menu() && entry->text().remove(u'&') == u"Import / Export") return entry->menu();
    return nullptr;
}

} // namespace

TEST_F(AppTest, CsvExportAndImportThroughTheFileMenu) {
    QMenu* menu = ImportExportMenu(*Main);
    ASSERT_TRUE(menu);
    QAction* importCsv = Main->Action(QStringLiteral("actCsvImport"));
    QAction* exportCsv = Main->Action(QStringLiteral("actCsvExport"));
    // The submenu must hold exactly these two commands, import first. Both stay disabled until a
    // document is open.
    EXPECT_EQ(menu->actions(), (QList<QAction*>{importCsv, exportCsv}));
    EXPECT_FALSE(importCsv->isEnabled());
    EXPECT_FALSE(exportCsv->isEnabled());

    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_NE(d, nullptr);
    TDbDesigner& model = d->Document();
    EXPECT_TRUE(importCsv->isEnabled());
    EXPECT_TRUE(exportCsv->isEnabled());

    const QString keysFile = Dir.filePath(QStringLiteral("keys.csv"));
    Main->ExecModal = [&](QDialog& Window) {
        auto* window = qobject_cast<TfrmCSVExport*>(&Window);
        if (!window) {
            ADD_FAILURE() << "unexpected window " << Window.metaObject()->className();
            return int(QDialog::Rejected);
        }
        const int tables = window->List()->count();
        // The export list starts with one entry per table on the main page.
        EXPECT_EQ(tables, int(model.DesignPages()->MainPage()->GetTables().size()));
        // With the filter "cust" applied, SelectAll(false, true) leaves out the matching tables;
        // the short list check below then shows exactly one was dropped, e.g. 16 tables leave 15.
        window->SetFilter(QStringLiteral("cust"));
        window->SelectAll(false, true);
        window->SetFilter(QString());
        window->SetShortList(true);
        EXPECT_EQ(window->ShortList()->count(), tables - 1);
        window->SetMode(TCsvMode::Keys);
        // The save prompt is stubbed to return keysFile, and the filter it receives is checked on
        // the way.
        window->Prompts.SaveFile = [&](QWidget*, const QString&, const QString&, const QString& Filter) {
            EXPECT_EQ(Filter, QStringLiteral("Comma-separated Values (*.csv);;All Files (*)"));
            return keysFile;
        };
        window->btnExportClick();
        EXPECT_GT(window->Preview()->rowCount(), 0);
        // Column 1 of the preview is TABLE_NAME in the keys layout, so the deselected CUSTOMER
        // must not appear in any row.
        for (int r = 0; r < window->Preview()->rowCount(); ++r)
            EXPECT_NE(window->Preview()->item(r, 1)->text(), QStringLiteral("CUSTOMER"));
        SavePicture(*window, QStringLiteral("csv_export"));
        return int(QDialog::Accepted);
    };
    exportCsv->trigger();
    EXPECT_TRUE(ReadTextFile(keysFile).startsWith(u"SCHEMA_NAME;TABLE_NAME;CONSTRAINT_NAME;"));
    EXPECT_EQ(Config->CsvFileName, keysFile);

    const QString columns = Dir.filePath(QStringLiteral("columns.csv"));
    // Semicolon-separated with CRLF endings: a header and five rows that define DEPOT (ID, NAME)
    // and DEPOT_ITEM (DEPOT_ID, PRODUCT_ID, QUANTITY with default 0). These are the 5 preview rows
    // and the "Processing 5 CSV lines" in the log.
    WriteTextFile(columns, QStringLiteral("SCHEMA_NAME;TABLE_NAME;COLUMN_NAME;DATA_TYPE;NULLABLE;PRIMARY_KEY;"
                                          "DEFAULT_VALUE\r\n"
                                          ";DEPOT;ID;INTEGER;N;Y;\r\n"
                                          ";DEPOT;NAME;VARCHAR(60);N;N;\r\n"
                                          ";DEPOT_ITEM;DEPOT_ID;INTEGER;N;Y;\r\n"
                                          ";DEPOT_ITEM;PRODUCT_ID;INTEGER;N;Y;\r\n"
                                          ";DEPOT_ITEM;QUANTITY;INTEGER;N;N;0\r\n"));
    const QString keys = Dir.filePath(QStringLiteral("stock_keys.csv"));
    WriteTextFile(keys,
                  QStringLiteral("SCHEMA_NAME;TABLE_NAME;CONSTRAINT_NAME;CONSTRAINT_TYPE;UNIQUE;COLUMN_NAME;"
                                 "DIRECTION;FK_SCHEMA_NAME;FK_TABLE_NAME;FK_COLUMN_NAME\r\n"
                                 ";DEPOT_ITEM;FK_DEPOT_ITEM_DEPOT;FK;;DEPOT_ID;;;DEPOT;ID\r\n"
                                 ";DEPOT_ITEM;;FK;;PRODUCT_ID;;;PRODUCT;ID\r\n"
                                 ";DEPOT_ITEM;FK_DEPOT_ITEM_PRODUCT;FK;;PRODUCT_ID;;;PRODUCT;ID\r\n"
                                 ";DEPOT_ITEM;IX_DEPOT_ITEM_QUANTITY;IX;N;QUANTITY;DESC\r\n"));
    const int undoSteps = model.UndoCount();
    Main->ExecModal = [&](QDialog& Window) {
        auto* window = qobject_cast<TfrmCSVImport*>(&Window);
        if (!window) {
            ADD_FAILURE() << "unexpected window " << Window.metaObject()->className();
            return int(QDialog::Rejected);
        }
        // Start stays disabled until a file has been opened.
        EXPECT_FALSE(window->StartButton()->isEnabled());
        window->Prompts.OpenFile = [&](QWidget*, const QString&, const QString& Start, const QString&) {
            EXPECT_EQ(Start, keysFile); // where the last file was
            return columns;
        };
        window->btnOpenClick();
        EXPECT_TRUE(window->StartButton()->isEnabled());
        EXPECT_EQ(window->Preview()->rowCount(), 5);
        SavePicture(*window, QStringLiteral("csv_import_file"));
        window->btnStartClick();
        // Start moves to the progress page with the log; Back returns to the file page so a second
        // file can run in another mode.
        EXPECT_EQ(window->PageIndex(), int(TfrmCSVImport::pgProgress));
        EXPECT_EQ(window->LogText(),
                  QStringLiteral("Mode: Table columns\nProcessing 5 CSV lines...\nImport completed!"));
        window->btnBackClick();
        EXPECT_EQ(window->PageIndex(), int(TfrmCSVImport::pgFile));
        window->SetMode(TCsvMode::Keys);
        // OpenFile loads the path directly, without going through the prompt, and reports success.
        EXPECT_TRUE(window->OpenFile(keys));
        window->btnStartClick();
        EXPECT_EQ(window->LogText(),
                  QStringLiteral("Mode: Indexes and foreign keys\nProcessing 4 CSV lines...\n"
                                 "000002: Constraint name not specified\nImport completed!"));
        SavePicture(*window, QStringLiteral("csv_import_log"));
        return int(QDialog::Accepted);
    };
    importCsv->trigger();
    EXPECT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join(u'\n').toStdString();
    EXPECT_EQ(model.UndoCount(), undoSteps + 2);
    EXPECT_EQ(model.UndoAction(), QStringLiteral("Import CSV File"));

    const TDesignPage& page = *model.DesignPages()->MainPage();
    auto* item = static_cast<TDbTable*>(page.GetTableByName(QStringLiteral("DEPOT_ITEM")));
    auto* depot = static_cast<TDbTable*>(page.GetTableByName(QStringLiteral("DEPOT")));
    ASSERT_TRUE(item && depot);
    EXPECT_EQ(item->TableData()->GetForeignKeyConstraints().size(), 2u);
    // The new boxes stand beside the page's objects, not on top of them.
    for (const auto& [name, object] : page.GetTables())
        if (object != item && object != depot) {
            // Every other table's box is checked against both new boxes, naming the offending
            // table if they overlap.
            EXPECT_FALSE(object->BoundsRect().intersects(item->BoundsRect())) << name.toStdString();
            EXPECT_FALSE(object->BoundsRect().intersects(depot->BoundsRect())) << name.toStdString();
        }
    SavePicture(*Main, QStringLiteral("csv_import_model"));
    // RefreshCommands runs before each trigger so the undo command is current; two undos remove
    // both imports, and DEPOT_ITEM with them.
    for (int step = 0; step < 2; ++step) {
        Main->RefreshCommands();
        Main->Action(QStringLiteral("actEditUndo"))->trigger();
    }
    EXPECT_FALSE(model.DesignPages()->MainPage()->GetTableByName(QStringLiteral("DEPOT_ITEM")));
}
