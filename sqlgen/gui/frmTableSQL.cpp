#include "frmTableSQL.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "sqlgen/Scripter.h"
#include "ui/SqlEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

TfrmTableSQL::TfrmTableSQL(TDbDesigner& Document, const TDbTable& Table,
                           const TGenerateDatabaseConfig& Options, const QString& ScriptFolder,
                           QWidget* Parent)
    : QDialog(Parent), FTableName(Table.GetName()), FScriptFolder(ScriptFolder) {
    setWindowTitle(QStringLiteral("Table SQL \"%1\"").arg(FTableName));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [this, toolbar](const QString& Name, const QString& Text, const QKeySequence& Key,
                                     QStyle::StandardPixmap Icon, void (TfrmTableSQL::*Run)()) {
        auto* action = new QAction(style()->standardIcon(Icon), Text, this);
        action->setObjectName(Name);
        action->setShortcut(Key);
        addAction(action);
        toolbar->addAction(action);
        connect(action, &QAction::triggered, this, [this, Run] {
            try {
                (this->*Run)();
            } catch (const EntivaError& e) {
                if (Prompts.ShowError) Prompts.ShowError(this, e.message());
            }
        });
    };
    add(QStringLiteral("actSave"), QStringLiteral("&Save to File..."), QKeySequence(Qt::CTRL | Qt::Key_S),
        QStyle::SP_DialogSaveButton, &TfrmTableSQL::SaveToFile);
    add(QStringLiteral("actCopy"), QStringLiteral("&Copy to Clipboard"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QStyle::SP_FileDialogContentsView,
        &TfrmTableSQL::CopyToClipboard);
    add(QStringLiteral("actExecute"), QStringLiteral("E&xecute SQL..."), QKeySequence(Qt::Key_F9),
        QStyle::SP_MediaPlay, &TfrmTableSQL::ExecuteSQL);
    Action(QStringLiteral("actExecute"))->setVisible(false);
    layout->addWidget(toolbar);

    TScripter scripter(Document, Options);
    const TTableData& data = *Table.TableData();
    FTabs = new QTabWidget(this);
    const std::pair<QString, QString> statements[] = {
        {QStringLiteral("Select"), scripter.SelectStatement(data)},
        {QStringLiteral("Insert"), scripter.InsertStatement(data)},
        {QStringLiteral("Update"), scripter.UpdateStatement(data)},
        {QStringLiteral("Delete"), scripter.DeleteStatement(data)},
    };
    for (const auto& [caption, text] : statements) {
        auto* editor = new TSqlEditor(Document.Schema(), true, FTabs);
        editor->setText(text);
        editor->setAccessibleName(caption);
        FTabs->addTab(editor, caption);
    }
    layout->addWidget(FTabs, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(620, 420);
}

QAction* TfrmTableSQL::Action(const QString& Name) const {
    return findChild<QAction*>(Name, Qt::FindDirectChildrenOnly);
}

void TfrmTableSQL::SetExecuteHandler(std::function<void(const QString& Script)> Handler) {
    FOnExecute = std::move(Handler);
    Action(QStringLiteral("actExecute"))->setVisible(FOnExecute != nullptr);
}

QString TfrmTableSQL::ActiveText() const {
    const auto* editor = qobject_cast<TSqlEditor*>(FTabs->currentWidget());
    return editor ? editor->text() : QString();
}

QString TfrmTableSQL::DefaultFileName() const {
    return FTableName + u'_' + FTabs->tabText(FTabs->currentIndex()) + QStringLiteral(".sql");
}

void TfrmTableSQL::SaveToFile() {
    const QString file = Prompts.SaveFile(
        this, QStringLiteral("Save to File"), QDir(FScriptFolder).filePath(DefaultFileName()),
        QStringLiteral("SQL Files (*.sql *.SQL);;Text Files (*.txt *.TXT);;All Files (*)"));
    if (!file.isEmpty()) WriteTextFile(file, ActiveText());
}

void TfrmTableSQL::CopyToClipboard() {
    QApplication::clipboard()->setText(ActiveText());
}

void TfrmTableSQL::ExecuteSQL() {
    if (FOnExecute) FOnExecute(ActiveText());
}
