/*
 * Builds the help: the folder holding its pages, a keyboard-shortcut page in HTML taken from the
 * main window's menu bar, and PNG pictures of the main window and of the dialogs some commands
 * show. The shortcut page walks each top-level menu and recurses into submenus with AddMenuRows,
 * escaping every caption. MakeManualPictures opens the example model, triggers commands by action
 * name and grabs each window that appears, gathering every failure as a line of text rather than
 * stopping.
 */
#include "HelpPages.h"

#include "app/frmDesigner.h"
#include "app/frmMain.h"

#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "foundation/Paths.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

QString Escaped(const QString& Text) {
    return Text.toHtmlEscaped();
}

// "&Save" -> "Save"; a literal "&&" stays one "&".
QString Caption(const QString& Text) {
    // A doubled ampersand is parked as \x01 while single ones are removed, so "Save && &Exit"
    // gives "Save & Exit".
    QString caption = Text;
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

void AddMenuRows(const QMenu& Menu, const QString& Path, QString& Html) {
    for (const QAction* a : Menu.actions()) {
        if (a->isSeparator()) continue;
        if (const QMenu* sub = a->menu()) {
            // A submenu gets no row of its own; its commands appear under the joined path, e.g.
            // "Edit > Align".
            AddMenuRows(*sub, Path + QStringLiteral(" > ") + Caption(sub->title()), Html);
            continue;
        }
        if (a->text().isEmpty()) continue;
        QStringList keys;
        for (const QKeySequence& key : a->shortcuts())
            keys << QStringLiteral("<kbd>%1</kbd>").arg(Escaped(key.toString(QKeySequence::NativeText)));
        Html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(Escaped(Path), Escaped(Caption(a->text())), keys.join(QStringLiteral(" or ")));
    }
}

} // namespace

QString HelpFolder() {
    const QString installed = CommonDataDir() + QStringLiteral("/help");
    // The installed copy is used only if its shortcuts.html exists; otherwise the build-time
    // folder compiled in as ENTIVA_BUILD_HELP_DIR is used.
    if (QFileInfo::exists(installed + QStringLiteral("/shortcuts.html"))) return installed;
    return QStringLiteral(ENTIVA_BUILD_HELP_DIR);
}

QString ShortcutPageHtml(const QMainWindow& Main) {
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Keyboard shortcuts</title><link rel=\"stylesheet\" href=\"help.css\"></head><body>\n"
        "<p class=\"nav\"><a href=\"index.html\">User manual</a></p>\n<h1>Keyboard shortcuts</h1>\n"
        "<p>Every command of the menus, with its keys. Alt and the underlined letter open a menu; the "
        "arrow keys and Enter choose in it.</p>\n");
    for (const QAction* a : Main.menuBar()->actions()) {
        const QMenu* menu = a->menu();
        // A menu-bar action without a menu produces no section.
        if (!menu) continue;
        const QString title = Caption(menu->title());
        html += QStringLiteral("<h2>%1</h2>\n<table>\n<tr><th>Menu</th><th>Command</th><th>Keys</th></tr>\n")
                    .arg(Escaped(title));
        AddMenuRows(*menu, title, html);
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return html;
}

QStringList MakeManualPictures(TfrmMain& Main, const QString& Example, const QString& Folder) {
    QStringList problems;
    const auto save = [&](QWidget& Window, const QString& Name) {
        Window.show();
        // Events are processed twice to let the shown window lay out and paint before it is
        // grabbed.
        QApplication::processEvents();
        QApplication::processEvents();
        if (!Window.grab().save(Folder + u'/' + Name + QStringLiteral(".png")))
            problems << QStringLiteral("%1.png was not written").arg(Name);
    };
    // Runs a command and takes the picture of the dialog it shows, modal or through the window's seam.
    const auto dialogOf = [&](const QString& Command, const QString& Name) {
        bool taken = false;
        // A dialog run through Main's ExecModal is caught here, pictured, and answered with
        // Rejected without a real modal loop.
        Main.ExecModal = [&](QDialog& Window) {
            save(Window, Name);
            taken = true;
            return int(QDialog::Rejected);
        };
        // A dialog that runs its own exec is caught instead by this zero-delay timer, which fires
        // inside the dialog's nested event loop. Closing the dialog then ends that loop, so
        // trigger() returns.
        QTimer::singleShot(0, &Main, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                save(*modal, Name);
                taken = true;
                modal->close();
            }
        });
        QAction* action = Main.Action(Command);
        // An unknown command name triggers nothing and is reported below as showing no window.
        if (action) action->trigger();
        QApplication::processEvents();
        if (!taken) problems << QStringLiteral("%1 showed no window").arg(Command);
    };

    TfrmDesigner* designer = Main.OpenFile(Example);
    // Without the example there is nothing to picture, so this is the only problem returned.
    if (!designer) return {QStringLiteral("%1 did not open").arg(Example)};
    Main.show();
    Main.resize(1280, 800);
    QApplication::processEvents();
    designer->Canvas().AutoLayout(); // Edit > Auto Layout..., the first thing done to a drawn model
    Main.Action(QStringLiteral("actZoomFit"))->trigger();
    Main.RefreshCommands();
    save(Main, QStringLiteral("main_window"));

    TDesignPage& page = designer->Canvas().ActivePage();
    // The table editor needs CUSTOMER selected on its own. If the table is missing, that is
    // recorded and the other pictures are still made.
    if (TDesignObject* table = page.GetTableByName(QStringLiteral("CUSTOMER"))) {
        page.ClearSelected();
        page.Select(table, true);
        Main.RefreshCommands();
        dialogOf(QStringLiteral("actEditObject"), QStringLiteral("table_editor"));
    } else {
        problems << QStringLiteral("the example has no table CUSTOMER");
    }
    // A cancelled editor puts the document back as it was, page objects included: look the page up again.
    designer->Canvas().ActivePage().ClearSelected();
    Main.RefreshCommands();
    dialogOf(QStringLiteral("actConnect"), QStringLiteral("connect"));
    dialogOf(QStringLiteral("actGenerateDatabase"), QStringLiteral("generate_database"));
    dialogOf(QStringLiteral("actFilePrint"), QStringLiteral("print_preview"));
    // The result of validation is pictured in the main window itself rather than in a dialog.
    Main.Action(QStringLiteral("actValidate"))->trigger();
    QApplication::processEvents();
    save(Main, QStringLiteral("validate"));
    return problems;
}
