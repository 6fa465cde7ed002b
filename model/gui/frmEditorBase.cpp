/*
 * Implements the shared behaviour of the object editors. OK runs the derived CheckInput and, only
 * when it passes, WriteBack under a wait cursor, then closes. Cancel reads any snapshot back into
 * its object before closing. The snapshot is the object's XML text taken by TakeSnapshot; either
 * button drops it once it has run, so it is used at most once. The remaining helpers build the
 * Comments and DDL pages and the schema box, and LayOutPages places the pages above the buttons.
 */
#include "frmEditorBase.h"

#include "model/InterfaceObject.h"
#include "ui/SqlEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmEditorBase::TfrmEditorBase(const QString& Title, const TEditorOptions& Options, QWidget* Parent)
    : QDialog(Parent), FButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      FOptions(Options) {
    setWindowTitle(Title);
    setAccessibleName(Title);
    FButtons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    FButtons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(FButtons, &QDialogButtonBox::accepted, this, &TfrmEditorBase::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &TfrmEditorBase::reject);
    // The default hooks use the current window title, and Confirm counts only Yes as agreement.
    ShowMessage = [this](const QString& Message) { QMessageBox::warning(this, windowTitle(), Message); };
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
}

void TfrmEditorBase::accept() {
    // A failed check leaves the dialog open with the snapshot still held, so Cancel can still
    // restore it.
    if (!CheckInput()) return;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor when the block ends, also when WriteBack throws.
        struct TRestore {
            ~TRestore() { QApplication::restoreOverrideCursor(); }
        } restore;
        WriteBack();
    }
    // Dropping the snapshot keeps the written values, because a later reject would otherwise read
    // the old XML back.
    FSnapshotObject = nullptr;
    QDialog::accept();
}

void TfrmEditorBase::reject() {
    if (FSnapshotObject) {
        TInterfaceControl* designer = FSnapshotObject->Designer();
        if (designer) {
            // While a designer shows the object, it is put into its restoring-XML state through a
            // guard scoped to this read.
            TDesignerStateGuard restoring(*designer, TDesignerState::dsRestoreXML);
            XMLToObject(*FSnapshotObject, FSnapshot);
        } else {
            XMLToObject(*FSnapshotObject, FSnapshot);
        }
        FSnapshotObject = nullptr;
    }
    QDialog::reject();
}

void TfrmEditorBase::ShowPage(const QString& Caption) {
    // Every direct tab widget child is searched and no loop stops early, so with duplicate
    // captions the last matching tab is the one selected.
    for (QTabWidget* pages : findChildren<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == Caption) pages->setCurrentIndex(i);
}

void TfrmEditorBase::Fail(const QString& Message, QWidget* Control, QTabWidget* Pages) {
    // The page holding Control is selected before the message is shown, so the user sees the field
    // concerned.
    if (Pages && Control)
        for (int i = 0; i < Pages->count(); ++i)
            if (Pages->widget(i)->isAncestorOf(Control)) Pages->setCurrentIndex(i);
    ShowMessage(Message);
    if (Control) Control->setFocus();
}

void TfrmEditorBase::TakeSnapshot(TInterfaceObject& Object) {
    FSnapshotObject = &Object;
    FSnapshot = ObjectToXML(Object);
}

void TfrmEditorBase::keyPressEvent(QKeyEvent* Event) {
    // Escape is swallowed unless the options let it cancel; every other key keeps the default
    // handling.
    if (Event->key() == Qt::Key_Escape && !FOptions.EscapeCancel) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

QPlainTextEdit* TfrmEditorBase::AddCommentsPage(QTabWidget* Pages, const QString& Text) {
    auto* comments = new QPlainTextEdit(Text, Pages);
    comments->setAccessibleName(QStringLiteral("Comments"));
    Pages->addTab(comments, QStringLiteral("Comments"));
    return comments;
}

TSqlEditor* TfrmEditorBase::AddDDLPage(QTabWidget* Pages, const TSchema* Schema,
                                       std::function<QString()> Text) {
    auto* editor = new TSqlEditor(Schema, FOptions.Highlight, Pages);
    editor->setAccessibleName(QStringLiteral("DDL"));
    editor->setReadOnly(true);
    const int page = Pages->addTab(editor, QStringLiteral("DDL"));
    // The page index is taken when the tab is added, and Text() is called again each time that
    // index becomes current.
    if (Text)
        connect(Pages, &QTabWidget::currentChanged, editor,
                [editor, page, Text = std::move(Text)](int Index) {
                    if (Index == page) ShowText(*editor, Text());
                });
    return editor;
}

void TfrmEditorBase::ShowText(TSqlEditor& Editor, const QString& Text) {
    // The editor is writable only around setText, so the page stays read-only for the user.
    Editor.setReadOnly(false);
    Editor.setText(Text);
    Editor.setReadOnly(true);
}

void TfrmEditorBase::LayOutPages(QTabWidget* Pages) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addWidget(Buttons());
}

QComboBox* TfrmEditorBase::SchemaBox(QWidget* Parent, const QStringList& Schemata, const QString& Current) {
    auto* box = new QComboBox(Parent);
    box->setEditable(true);
    box->setAccessibleName(QStringLiteral("Schema"));
    // The empty first item stands for no schema.
    box->addItem(QString());
    box->addItems(Schemata);
    box->setCurrentText(Current);
    return box;
}
