// The shipped help: the shortcut page lists every command of the menus with its keys, and the manual
// made at build time has every page and picture it links to.
#include "AppTestUtils.h"

#include "app/help/HelpPages.h"
#include "foundation/TextFile.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace {

// Walks Menu depth first and appends to Commands every captioned action that is neither a
// separator nor the entry of a submenu; submenus are searched recursively, so nested commands are
// collected in the order they appear.
void CollectCommands(const QMenu& Menu, QList<const QAction*>& Commands) {
    for (const QAction* a : Menu.actions()) {
        if (a->isSeparator()) continue;
        if (a->menu())
            CollectCommands(*a->menu(), Commands);
        else if (!a->text().isEmpty())
            Commands << a;
    }
}

} // namespace

TEST_F(AppTest, TheShortcutPageListsEveryMenuCommandWithItsKeys) {
    // ASSERT stops the test here, so the page is never built from a window without the document's
    // menus.
    ASSERT_TRUE(Main->OpenFile(Example())); // the document's menus are complete
    const QString page = ShortcutPageHtml(*Main);
    QList<const QAction*> commands;
    for (const QAction* a : Main->menuBar()->actions())
        if (a->menu()) CollectCommands(*a->menu(), commands);
    // A lower bound of 61 commands, so a walk that finds almost nothing cannot pass the loop below
    // without checking anything.
    ASSERT_GT(commands.size(), 60);
    for (const QAction* a : commands) {
        QString caption = a->text();
        // The page is expected to show captions without the '&' mnemonic marks, so "&Undo" is
        // looked for as "Undo".
        caption.remove(u'&');
        SCOPED_TRACE(caption.toStdString());
        QStringList keys;
        // Each shortcut is expected in native text, HTML-escaped and wrapped in kbd; several keys
        // are joined with " or ". A command with no keys expects an empty second cell.
        for (const QKeySequence& key : a->shortcuts())
            keys << QStringLiteral("<kbd>%1</kbd>")
                        .arg(key.toString(QKeySequence::NativeText).toHtmlEscaped());
        // The expected text runs to the row's end, so extra keys or a caption that only starts the
        // same way do not match.
        EXPECT_TRUE(page.contains(QStringLiteral("<td>%1</td><td>%2</td></tr>")
                                      .arg(caption.toHtmlEscaped(), keys.join(QStringLiteral(" or ")))));
    }
    // Each row is expected to begin with a cell naming its top-level menu, and these spot checks
    // pin that first column for four commands.
    for (const char* expected :
         {"<td>Edit</td><td>Undo</td><td><kbd>Ctrl+Z</kbd>",
          "<td>Help</td><td>Help Index...</td><td><kbd>F1</kbd>",
          "<td>Tools</td><td>Template Manager...</td>", "<td>Model</td><td>Move Routines...</td>"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(expected))) << expected;
}

TEST(HelpPages, TheBuiltManualHasEveryPageAndPictureItLinks) {
    const QString folder = QStringLiteral(ENTIVA_BUILD_HELP_DIR);
    // The folder comes from a build definition; the lookup matches it only when the test runs from
    // the build tree.
    EXPECT_EQ(HelpFolder(), folder) << "run from the build tree";
    const QString manual = ReadTextFile(folder + QStringLiteral("/index.html"));
    ASSERT_FALSE(manual.isEmpty());
    int links = 0;
    // Captures relative src and href targets only; a value holding '#' or ':' (an anchor, or a
    // scheme such as http:) is not taken, so only files expected inside the folder are checked.
    static const QRegularExpression Link(QStringLiteral("(?:src|href)=\"([^\"#:]+)\""));
    for (const QRegularExpressionMatch& m : Link.globalMatch(manual)) {
        ++links;
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + m.captured(1))) << m.captured(1).toStdString();
    }
    // At least 8 file links, so an empty or stripped manual fails.
    EXPECT_GE(links, 8);
    // Every in-page anchor must have an element carrying that id somewhere in the manual.
    static const QRegularExpression Anchor(QStringLiteral("href=\"#([^\"]+)\""));
    for (const QRegularExpressionMatch& m : Anchor.globalMatch(manual))
        EXPECT_TRUE(manual.contains(QStringLiteral("id=\"%1\"").arg(m.captured(1))))
            << m.captured(1).toStdString();
    // The separate shortcut page must be built as well and must list F10.
    EXPECT_TRUE(
        ReadTextFile(folder + QStringLiteral("/shortcuts.html")).contains(QStringLiteral("<kbd>F10</kbd>")));
}
