/*
 * Builds the script panel: a header row with the caption and tool buttons above a TSqlEditor, with
 * each button wired to a method of this class or to the OnSaveAsTemplate handler. An event filter
 * on the editor turns its focus-in into editorSelected. FBackupText changes only in SetEditorText,
 * so Undo All returns to the last text set from outside, even after Open has replaced the text.
 * File errors arrive as EntivaError and are shown in a critical message box.
 */
#include "frmScriptEditor.h"

#include "SqlEditor.h"

#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("SQL Files (*.sql);;Text Files (*.txt);;All Files (*)");
} // namespace

TfrmScriptEditor::TfrmScriptEditor(const TSchema* Schema, bool Highlight, QString ScriptFolder,
                                   QWidget* Parent)
    : QWidget(Parent), FScriptFolder(std::move(ScriptFolder)) {
    // The default asks with a message box titled with the window title and counts only Yes as
    // consent.
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, window()->windowTitle(), Question) == QMessageBox::Yes;
    };
    lblCaption = new QLabel(this);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(lblCaption, 1);
    // Each button uses a theme icon and falls back to its hint as text when the theme has none;
    // the hint also serves as tooltip and accessible name.
    auto button = [&](const char* Hint, const char* Icon, auto Slot) {
        auto* b = new QToolButton(this);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(Icon)));
        if (b->icon().isNull()) b->setText(QString::fromLatin1(Hint));
        b->setToolTip(QString::fromLatin1(Hint));
        b->setAccessibleName(QString::fromLatin1(Hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, Slot);
        header->addWidget(b);
        return b;
    };
    button("Open", "document-open", [this] { OpenClick(); });
    button("Save", "document-save", [this] { SaveClick(); });
    button("Clear script", "edit-clear", [this] { ClearScript(); });
    button("Undo All", "edit-undo", [this] { UndoAll(); });
    // The handler is read at click time, so it can be set after construction; with none set, the
    // click does nothing.
    btnTemplate = button("Save Script as Template", "document-save-as", [this] {
        if (OnSaveAsTemplate) OnSaveAsTemplate(GetEditorText());
    });
    FEditor = new TSqlEditor(Schema, Highlight, this);
    FEditor->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(FEditor, 1);
}

bool TfrmScriptEditor::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FEditor && Event->type() == QEvent::FocusIn) Q_EMIT editorSelected();
    return QWidget::eventFilter(Watched, Event);
}

void TfrmScriptEditor::SetEditorCaption(const QString& Caption) {
    // The leading space keeps the caption off the panel's edge.
    lblCaption->setText(QLatin1Char(' ') + Caption);
    FEditor->setAccessibleName(Caption);
}

void TfrmScriptEditor::SetEditorText(const QString& Text) {
    FBackupText = Text;
    FEditor->setText(Text);
}

QString TfrmScriptEditor::GetEditorText() const {
    return FEditor->text();
}

void TfrmScriptEditor::InsertEditorText(const QString& Text) {
    FEditor->removeSelectedText();
    // Scintilla positions count UTF-8 bytes, so the caret moves by the text's UTF-8 length. For
    // example, inserting "é" at byte 10 puts the caret at 12. Removing the selection first makes
    // the position the start of the replaced text.
    const long position = FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    FEditor->insert(Text);
    // insert() leaves the caret in front of the text: it goes behind it.
    FEditor->SendScintilla(QsciScintilla::SCI_GOTOPOS, position + long(Text.toUtf8().size()));
    FEditor->setFocus();
}

void TfrmScriptEditor::ClearScript() {
    if (Confirm(QStringLiteral("Clear script?"))) FEditor->clear();
}

void TfrmScriptEditor::UndoAll() {
    if (Confirm(QStringLiteral("Undo all changes?"))) FEditor->setText(FBackupText);
}

void TfrmScriptEditor::OpenClick() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), FScriptFolder, kFilter);
    if (file.isEmpty()) return;
    try {
        // Opening a file replaces the text without updating FBackupText.
        FEditor->setText(ReadTextFile(file));
    } catch (const EntivaError& e) {
        QMessageBox::critical(this, window()->windowTitle(), e.message());
    }
}

void TfrmScriptEditor::SaveClick() {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save"), FScriptFolder, kFilter);
    if (file.isEmpty()) return;
    try {
        WriteTextFile(file, GetEditorText());
    } catch (const EntivaError& e) {
        QMessageBox::critical(this, window()->windowTitle(), e.message());
    }
}
