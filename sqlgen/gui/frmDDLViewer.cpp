/*
 * Shows generated scripts, one read-only-purpose SQL editor per tab, with the generator's warnings
 * in a list below and the caret position and schema name in a status bar. The constructor builds
 * the widgets and the four named actions, and each action runs one public method through a wrapper
 * that turns EntivaError into a message. Every action works on the text of the tab shown at the
 * moment, read through Editor and ActiveText. Execute SQL stays hidden until SetExecuteHandler
 * gives it a handler.
 */
#include "frmDDLViewer.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "ui/SqlEditor.h"

// signals and slots are mapped to Qt's Q_SIGNALS and Q_SLOTS only for this one header, and are
// undefined right after so the rest of the file sees them unmapped.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciprinter.h>
#undef signals
#undef slots

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Qt file-dialog filter syntax: entries are separated by ";;", and each entry's patterns are in
// parentheses.
const QString kDDLFilter =
    QStringLiteral("DDL files (*.ddl);;SQL files (*.sql);;Text files (*.txt);;All files (*)");
} // namespace

TfrmDDLViewer::TfrmDDLViewer(const TSchema* Schema, const QString& DesignID, const TDDLViewerTexts& Texts,
                             const QString& ScriptFolder, QWidget* Parent)
    : QDialog(Parent), FSchema(Schema), FDesignID(DesignID), FScriptFolder(ScriptFolder) {
    setWindowTitle(QStringLiteral("DDL Viewer"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->addAction(AddAction(QStringLiteral("actSave"), QStringLiteral("&Save to File..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmDDLViewer::SaveToFile));
    toolbar->addAction(AddAction(QStringLiteral("actCopy"), QStringLiteral("&Copy to Clipboard"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                                 &TfrmDDLViewer::CopyToClipboard));
    toolbar->addAction(AddAction(QStringLiteral("actPrint"), QStringLiteral("&Print Script..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmDDLViewer::PrintScript));
    toolbar->addSeparator();
    toolbar->addAction(AddAction(QStringLiteral("actExecute"), QStringLiteral("E&xecute SQL..."),
                                 QKeySequence(Qt::Key_F9), &TfrmDDLViewer::ExecuteSQL));
    Action(QStringLiteral("actSave"))->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Action(QStringLiteral("actCopy"))->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Action(QStringLiteral("actPrint"))->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Action(QStringLiteral("actExecute"))->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // Hidden until SetExecuteHandler receives a non-null handler.
    Action(QStringLiteral("actExecute"))->setVisible(false);
    layout->addWidget(toolbar);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    FTabs = new QTabWidget(splitter);
    AddTab(Texts.CreateCaption, Texts.CreateText);
    // A drop tab is added only when the drop text has something besides blanks, so tab 0 is always
    // the create script.
    if (!Texts.DropText.trimmed().isEmpty()) AddTab(Texts.DropCaption, Texts.DropText);
    connect(FTabs, &QTabWidget::currentChanged, this, &TfrmDDLViewer::ShowCaret);
    FWarnings = new QListWidget(splitter);
    FWarnings->setAccessibleName(QStringLiteral("Messages"));
    FWarnings->addItems(Texts.Warnings);
    FWarnings->setVisible(!Texts.Warnings.isEmpty());
    // The scripts get four parts of the height for each part the warning list gets.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* status = new QStatusBar(this);
    FCaret = new QLabel(status);
    // Wide enough for a five-digit line and a four-digit column, so the label keeps its width as
    // the caret moves.
    FCaret->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000, 0000")) + 10);
    FInfo = new QLabel(status);
    status->addWidget(FCaret);
    status->addWidget(FInfo, 1);
    layout->addWidget(status);
    FInfo->setText(Schema ? Schema->FSchemaName : QString());
    // Fills the caret label for the first tab before any cursor signal has come.
    ShowCaret();
    resize(860, 640);
}

QAction* TfrmDDLViewer::AddAction(const QString& Name, const QString& Text, const QKeySequence& Key,
                                  void (TfrmDDLViewer::*Run)()) {
    auto* action = new QAction(Text, this);
    action->setObjectName(Name);
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    // SilentAbort ends the action without a message; an EntivaError is shown only when a ShowError
    // prompt is set; any other exception is not caught here.
    connect(action, &QAction::triggered, this, [this, Run] {
        try {
            (this->*Run)();
        } catch (const SilentAbort&) {
        } catch (const EntivaError& e) {
            if (Prompts.ShowError) Prompts.ShowError(this, e.message());
        }
    });
    return action;
}

QAction* TfrmDDLViewer::Action(const QString& Name) const {
    // Null when no direct child action has this object name.
    return findChild<QAction*>(Name, Qt::FindDirectChildrenOnly);
}

void TfrmDDLViewer::SetExecuteHandler(std::function<void(const QString& Script)> Handler) {
    OnExecute = std::move(Handler);
    Action(QStringLiteral("actExecute"))->setVisible(OnExecute != nullptr);
}

TSqlEditor* TfrmDDLViewer::AddTab(const QString& Caption, const QString& Text) {
    auto* editor = new TSqlEditor(FSchema, true, FTabs);
    editor->setText(Text);
    editor->setAccessibleName(Caption);
    // Each editor reports its cursor moves; ShowCaret always reads the current tab.
    connect(editor, &QsciScintilla::cursorPositionChanged, this, &TfrmDDLViewer::ShowCaret);
    FTabs->addTab(editor, Caption);
    return editor;
}

TSqlEditor* TfrmDDLViewer::Editor(int Tab) const {
    // Null for an index with no tab, since qobject_cast of a null widget gives null.
    return qobject_cast<TSqlEditor*>(FTabs->widget(Tab));
}

QString TfrmDDLViewer::ActiveText() const {
    const TSqlEditor* editor = Editor(FTabs->currentIndex());
    return editor ? editor->text() : QString();
}

QString TfrmDDLViewer::StatusText(int Panel) const {
    // Panel 0 is the caret label; any other number gives the info label.
    return Panel == 0 ? FCaret->text() : FInfo->text();
}

void TfrmDDLViewer::ShowCaret() {
    int line = 0, column = 0;
    if (const TSqlEditor* editor = Editor(FTabs->currentIndex())) editor->getCursorPosition(&line, &column);
    // The editor counts from 0 and the label from 1; with no editor it shows "1, 1".
    FCaret->setText(QStringLiteral("%1, %2").arg(line + 1).arg(column + 1));
}

QString TfrmDDLViewer::DefaultFileName() const {
    // Lowercased, with spaces and mnemonic "&" removed: DesignID "ORDERS" and tab "&Drop Script"
    // give "ORDERS_dropscript.ddl".
    QString caption = FTabs->tabText(FTabs->currentIndex()).toLower();
    caption.remove(u' ');
    caption.remove(u'&');
    return FDesignID + u'_' + caption + QStringLiteral(".ddl");
}

void TfrmDDLViewer::SaveToFile() {
    const QString start = QDir(FScriptFolder).filePath(DefaultFileName());
    const QString file = Prompts.SaveFile(this, QStringLiteral("Save to File"), start, kDDLFilter);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return;
    WriteTextFile(file, ActiveText());
}

void TfrmDDLViewer::CopyToClipboard() {
    QApplication::clipboard()->setText(ActiveText());
    // Replaces the schema name in the info label.
    FInfo->setText(QStringLiteral("Copied to clipboard"));
}

void TfrmDDLViewer::PrintScript() {
    TSqlEditor* editor = Editor(FTabs->currentIndex());
    if (!editor) return;
    QsciPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Prints the whole text of the shown tab only when the print dialog is accepted.
    if (dialog.exec() == QDialog::Accepted) printer.printRange(editor);
}

void TfrmDDLViewer::ExecuteSQL() {
    // Does nothing while no handler is set.
    if (OnExecute) OnExecute(ActiveText());
}
