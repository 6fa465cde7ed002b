/*
 * Shows the comment of the last selected object on the bound designer's active page, and lets the
 * user edit and save it. ShowSelection loads the label and editor from the selection and remembers
 * only the object's ID. SaveComment later finds the object again through ShownObject and writes
 * the text inside a committed TDocumentEdit. Bind routes the designer's selection and change
 * signals to ShowSelection.
 */
#include "CommentWindow.h"

#include "frmDesigner.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "model/ObjectData.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCommentWindow::TCommentWindow(QWidget* Parent) : QDockWidget(QStringLiteral("Comment window"), Parent) {
    setObjectName(QStringLiteral("COMMENT_WINDOW"));
    setAccessibleName(QStringLiteral("Comment window"));
    auto* body = new QWidget(this);
    lblObject = new QLabel(body);
    edComment = new QPlainTextEdit(body);
    edComment->setAccessibleName(QStringLiteral("Comment"));
    btnSave = new QPushButton(QStringLiteral("Save Comment"), body);
    btnSave->setEnabled(false);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(lblObject);
    layout->addWidget(edComment, 1);
    layout->addWidget(btnSave);
    setWidget(body);
    // Any edit enables Save, but only while FObjectID names a shown object. ShowSelection's own
    // setPlainText is blocked from firing this signal.
    connect(edComment, &QPlainTextEdit::textChanged, this, [this] { btnSave->setEnabled(FObjectID >= 0); });
    connect(btnSave, &QPushButton::clicked, this, &TCommentWindow::SaveComment);
    // With no designer bound yet, this clears the label, disables the editor and sets FObjectID to
    // -1.
    ShowSelection();
}

void TCommentWindow::Bind(TfrmDesigner* Designer) {
    // disconnect(this) drops every connection from the old designer to this window, the lambda
    // below included, so only the new designer drives it.
    if (FDesigner) FDesigner->disconnect(this);
    FDesigner = Designer;
    if (FDesigner) {
        connect(FDesigner, &TfrmDesigner::selectionChanged, this, &TCommentWindow::ShowSelection);
        // The window reloads only while Save is disabled, so a designer change never discards
        // typed text that has not been saved.
        connect(FDesigner, &TfrmDesigner::changed, this, [this] {
            // Undo or a reload may have freed the object shown.
            if (!btnSave->isEnabled()) ShowSelection();
        });
    }
    ShowSelection();
}

TDesignObject* TCommentWindow::ShownObject() const {
    // The lookup is by ID on the current active page, so it returns null once the page has changed
    // or the object is gone. Objects without Data are skipped, as ShowSelection never shows them.
    if (!FDesigner || FObjectID < 0) return nullptr;
    const TDesignObjectList& objects = FDesigner->Canvas().ActivePage().ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.Item(i)->ObjectID() == FObjectID && objects.Item(i)->Data()) return objects.Item(i);
    return nullptr;
}

void TCommentWindow::ShowSelection() {
    const TDesignObject* object = nullptr;
    if (FDesigner) {
        const auto& selected = FDesigner->Canvas().ActivePage().Selected();
        // Only the most recently selected object counts, and it is shown only when it has Data.
        if (!selected.empty() && selected.back()->Data()) object = selected.back();
    }
    FObjectID = object ? object->ObjectID() : -1;
    const QSignalBlocker block(edComment);
    edComment->setPlainText(object ? object->Data()->Comment() : QString());
    edComment->setEnabled(object != nullptr);
    lblObject->setText(
        object ? QStringLiteral("%1 [%2]").arg(object->GetName(), DesignObjectTypeName(object->ObjectType()))
               : QString());
    btnSave->setEnabled(false);
}

void TCommentWindow::SaveComment() {
    TDesignObject* object = ShownObject();
    if (!object) return;
    // The edit is opened before SetComment and committed after it, so the new comment becomes one
    // undo step named "Edit Comments".
    TDocumentEdit edit(FDesigner->Document(), QStringLiteral("Edit Comments"));
    object->Data()->SetComment(edComment->toPlainText());
    edit.Commit();
    btnSave->setEnabled(false);
}
