// The Version Control window (see frmVersionControl.h).
#include "frmVersionControl.h"

#include "compare/gui/frmCompareDiagram.h"
#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"
#include "model/Model.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each row keeps a raw pointer to its TArchive in this role of column 0, and Selected() reads it
// back. A row is therefore only valid while FArchiveList holds that entry, which is why every add,
// delete or failed save ends in FillList.
constexpr int kEntryRole = Qt::UserRole;

// True only on an explicit Yes. With no Ask callback the answer counts as No, so Delete and
// Restore then do nothing.
bool Yes(const TWindowPrompts& Prompts, QWidget* Parent, const QString& Question) {
    return Prompts.Ask && Prompts.Ask(Parent, Question, false) == TWindowPrompts::TAnswer::Yes;
}

} // namespace

// The editor works on the caller's entry by reference. Fields are filled from it here but written
// back only in accept(), so Cancel leaves the entry as it was.
TfrmVersionEditor::TfrmVersionEditor(TArchive& Entry, QWidget* Parent) : QDialog(Parent), FEntry(Entry) {
    setWindowTitle(QStringLiteral("Version Properties"));
    auto* group = new QGroupBox(QStringLiteral(" Archive ID "), this);
    auto* form = new QFormLayout(group);
    edtLabel = new QLineEdit(Entry.FVersion, group);
    memDescription = new QPlainTextEdit(Entry.FDescription, group);
    form->addRow(QStringLiteral("Version &Label"), edtLabel);
    form->addRow(QStringLiteral("&Description"), memDescription);
    lblMessage = new QLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmVersionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmVersionEditor::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(lblMessage);
    layout->addWidget(buttons);
    resize(420, 260);
}

QString TfrmVersionEditor::Message() const {
    return lblMessage->text();
}

// A blank or whitespace-only label shows the message and keeps the dialog open. Otherwise the
// label is stored trimmed ("  v2 " becomes "v2") and the description exactly as typed.
void TfrmVersionEditor::accept() {
    if (edtLabel->text().trimmed().isEmpty()) {
        lblMessage->setText(QStringLiteral("Version label is required"));
        edtLabel->setFocus();
        return;
    }
    FEntry.FVersion = edtLabel->text().trimmed();
    FEntry.FDescription = memDescription->toPlainText();
    QDialog::accept();
}

// The archive's file name comes from the document's file name, and the list starts with the
// model's schema ID. Nothing is read from disk until Load().
TfrmVersionControl::TfrmVersionControl(TDbDesigner& Document, TDesignerCanvas& Canvas,
                                       const TSchemaRegistry& Registry, const QString& DesignID,
                                       const QString& ScriptFolder, QWidget* Parent)
    : QDialog(Parent), FDesigner(Document), FCanvas(Canvas), FRegistry(Registry), FDesignID(DesignID),
      FScriptFolder(ScriptFolder), FArchiveName(ArchiveName(Document.FileName())),
      FArchiveList(Document.Model()->FSchemaId) {
    setWindowTitle(QStringLiteral("Version Control"));
    setObjectName(QStringLiteral("frmVersionControl"));
    setSizeGripEnabled(true);
    // These are the default callbacks. A caller may replace EditVersion and ShowCompare after
    // construction, before any command runs.
    EditVersion = [this](TArchive& Entry) {
        return TfrmVersionEditor(Entry, this).exec() == QDialog::Accepted;
    };
    ShowCompare = [](TfrmCompareDiagram& Window) { Window.exec(); };

    lvVersions = new QTreeWidget(this);
    lvVersions->setObjectName(QStringLiteral("lvVersions"));
    lvVersions->setRootIsDecorated(false);
    lvVersions->setHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Version"), QStringLiteral("Description")});
    lvVersions->header()->resizeSection(0, 110);
    lvVersions->header()->resizeSection(1, 140);
    connect(lvVersions, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
    connect(lvVersions, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    lblNotice = new QLabel(this);
    lblNotice->setWordWrap(true);
    lblNotice->hide();

    // Makes a push button owned by this window, with its click wired to the given member command.
    const auto button = [this](const QString& Text, void (TfrmVersionControl::*Click)()) {
        auto* b = new QPushButton(Text, this);
        connect(b, &QPushButton::clicked, this, Click);
        return b;
    };
    btnArchive = button(QStringLiteral("&Archive Version"), &TfrmVersionControl::ArchiveVersion);
    btnDelete = button(QStringLiteral("&Delete"), &TfrmVersionControl::DeleteSelected);
    btnCompare = button(QStringLiteral("C&ompare"), &TfrmVersionControl::CompareSelected);
    btnRestore = button(QStringLiteral("&Restore"), &TfrmVersionControl::RestoreSelected);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnArchive, btnDelete, btnCompare, btnRestore})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QHBoxLayout;
    top->addWidget(lvVersions, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNotice);
    layout->addLayout(top, 1);
    resize(640, 380);
}

TfrmVersionControl::~TfrmVersionControl() = default;

// A missing archive file is not an error: the list stays empty and the window opens with no rows.
// A read error is shown against the parent widget, because this window is not shown yet.
bool TfrmVersionControl::Load() {
    if (QFileInfo::exists(FArchiveName)) {
        try {
            FArchiveList.LoadFromFile(FArchiveName);
        } catch (const EntivaError& e) {
            if (Prompts.ShowError) Prompts.ShowError(parentWidget(), e.message());
            return false;
        }
    }
    // A non-empty foreign schema ID marks an archive of another database system. UpdateButtons and
    // each editing command check the same test, so such an archive is never written.
    if (!FArchiveList.ForeignSchemaID().isEmpty()) {
        lblNotice->setText(
            QStringLiteral("The archive \"%1\" holds versions of a model for %2; it is kept as it "
                           "is, and versions of this model cannot be archived into it.")
                .arg(QDir::toNativeSeparators(FArchiveName), FArchiveList.ForeignSchemaID()));
        lblNotice->show();
    }
    FillList(FArchiveList.IsEmpty() ? nullptr : FArchiveList.Item(0));
    return true;
}

// Rebuilds every row from FArchiveList. The row whose entry pointer equals Select becomes current.
// With nullptr, or a pointer not in the list, no row is current, and Delete, Compare and Restore
// are disabled.
void TfrmVersionControl::FillList(const TArchive* Select) {
    lvVersions->clear();
    for (int i = 0; i < FArchiveList.Count(); ++i) {
        TArchive* entry = FArchiveList.Item(i);
        auto* row =
            new QTreeWidgetItem(lvVersions, {entry->DateText(), entry->FVersion, entry->FDescription});
        row->setData(0, kEntryRole, QVariant::fromValue(static_cast<void*>(entry)));
        if (entry == Select) {
            lvVersions->setCurrentItem(row);
            lvVersions->scrollToItem(row);
        }
    }
    UpdateButtons();
}

TArchive* TfrmVersionControl::Selected() const {
    const QTreeWidgetItem* row = lvVersions->currentItem();
    return row ? static_cast<TArchive*>(row->data(0, kEntryRole).value<void*>()) : nullptr;
}

// Archive and Delete need an archive of this model. Compare and Restore also work on a foreign
// archive, as long as a row is selected.
void TfrmVersionControl::UpdateButtons() {
    const bool own = FArchiveList.ForeignSchemaID().isEmpty();
    const bool selected = Selected() != nullptr;
    btnArchive->setEnabled(own);
    btnDelete->setEnabled(own && selected);
    btnCompare->setEnabled(selected);
    btnRestore->setEnabled(selected);
}

// Writes the whole list and marks the document modified. On failure the error is shown, and each
// caller undoes its in-memory change so the list matches the file again.
bool TfrmVersionControl::Save() {
    try {
        FArchiveList.SaveToFile(FArchiveName);
    } catch (const EntivaError& e) {
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
        return false;
    }
    FDesigner.SetModified(true);
    return true;
}

// The entry is built from the current model and goes into the list only after the editor returns
// OK. If the save fails it is removed again, and FillList falls back to the row still current in
// the tree, since the tree was not yet rebuilt.
void TfrmVersionControl::ArchiveVersion() {
    if (!FArchiveList.ForeignSchemaID().isEmpty()) return;
    std::unique_ptr<TArchive> entry = ArchiveOf(FDesigner);
    if (!EditVersion(*entry)) return;
    TArchive* added = FArchiveList.Add(std::move(entry));
    if (!Save()) {
        FArchiveList.Remove(added);
        added = nullptr;
    }
    FillList(added ? added : Selected());
}

void TfrmVersionControl::EditSelected() {
    TArchive* entry = Selected();
    if (!entry || !FArchiveList.ForeignSchemaID().isEmpty()) return;
    // A full copy taken before editing; if the save fails, the entry is set back from it, so the
    // list and the file stay equal.
    const TArchive before = *entry;
    if (!EditVersion(*entry)) return;
    if (!Save()) *entry = before;
    FillList(entry);
}

void TfrmVersionControl::DeleteSelected() {
    TArchive* entry = Selected();
    if (!entry || !FArchiveList.ForeignSchemaID().isEmpty()) return;
    if (!Yes(Prompts, this,
             QStringLiteral("Delete archive \"%1\"? This can not be undone.").arg(entry->FVersion)))
        return;
    // The index is taken before removal so a failed save can put the entry back at the same place
    // and select it again.
    const int index = FArchiveList.IndexOf(entry);
    std::unique_ptr<TArchive> removed = FArchiveList.Remove(entry);
    if (!Save()) {
        FArchiveList.Insert(index, std::move(removed));
        FillList(FArchiveList.Item(index));
        return;
    }
    FillList(FArchiveList.IsEmpty() ? nullptr : FArchiveList.Item(0));
}

void TfrmVersionControl::CompareSelected() {
    const TArchive* entry = Selected();
    if (!entry) return;
    // The revision is loaded into a fresh designer that uses the same registry, and ownership then
    // passes to the compare window.
    auto revision = std::make_unique<TDbDesigner>(FRegistry);
    try {
        LoadRevision(*revision, *entry);
        // The window is a local of this try block. ShowCompare must finish with it before
        // returning, which the default modal exec() does. An error thrown while loading or
        // comparing is shown, and no window appears.
        TfrmCompareDiagram window(FDesigner, FCanvas, FDesignID, FScriptFolder, this);
        window.Prompts = Prompts;
        window.ExecuteRevision(std::move(revision),
                               QStringLiteral("Revision: %1 [%2]").arg(entry->FVersion, entry->DateText()));
        ShowCompare(window);
    } catch (const EntivaError& e) {
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
    }
}

void TfrmVersionControl::RestoreSelected() {
    const TArchive* entry = Selected();
    if (!entry) return;
    if (!Yes(Prompts, this, QStringLiteral("Restore archive \"%1\"?").arg(entry->FVersion))) return;
    try {
        // Only a successful restore closes this dialog with accept(). On an error it stays open
        // with the list unchanged.
        RestoreRevision(FDesigner, *entry);
    } catch (const EntivaError& e) {
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
        return;
    }
    accept();
}
