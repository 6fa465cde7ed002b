/*
 * Edits the script templates of one database system at a time on a working copy, a
 * TTemplateManager loaded from the system's template file. The database combo box picks the
 * system, the kind combo box picks the catalogue, and the list picks the template, which the
 * description line and SQL editor then show. StoreShown writes the editors back into the working
 * copy before anything changes what is shown. FFilling keeps the signal handlers from treating
 * refills made by the code as edits. Edits set FModified; Save writes the file and makes the
 * schema drop its loaded templates, and both done and LoadDatabase ask before changes are lost.
 */
#include "frmTemplateManager.h"

#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "ui/SqlEditor.h"
#include "ui/TemplateList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

// Built once, on first use. The first item of each pair is the catalogue name, stored as item data
// in the kind combo box; the second is its caption.
const std::vector<std::pair<QString, QString>>& TemplateKinds() {
    static const std::vector<std::pair<QString, QString>> kinds = {
        {QStringLiteral("VIEWS"), QStringLiteral("View SQL")},
        {QStringLiteral("ROUTINES"), QStringLiteral("Routine code")},
        {QStringLiteral("TRIGGERS"), QStringLiteral("Trigger code")},
        {QStringLiteral("TABLE_SCRIPT"), QStringLiteral("Table scripts")},
        {QStringLiteral("TABLE_STORAGE"), QStringLiteral("Table storage")},
        {QStringLiteral("INDEX_STORAGE"), QStringLiteral("Index storage")},
        {QStringLiteral("MODEL_SCRIPT"), QStringLiteral("Model scripts")},
    };
    return kinds;
}

TfrmTemplateManager::TfrmTemplateManager(const TSchemaRegistry& Registry, const TSchema* Current,
                                         bool Highlight, QWidget* Parent)
    : QDialog(Parent), FSchemas(Registry.ListSchemas()) {
    setWindowTitle(QStringLiteral("Template Manager"));
    ShowMessage = [this](const QString& Message) { QMessageBox::warning(this, windowTitle(), Message); };
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
    cbDatabase = new QComboBox(this);
    cbDatabase->setAccessibleName(QStringLiteral("Database"));
    // Systems are listed in the registry's order, without sorting.
    for (const TSchema* schema : FSchemas)
        cbDatabase->addItem(schema->FSchemaName);
    cbKind = new QComboBox(this);
    cbKind->setAccessibleName(QStringLiteral("Kind"));
    lvTemplates = new QListWidget(this);
    lvTemplates->setAccessibleName(QStringLiteral("Templates"));
    edDescription = new QLineEdit(this);
    edDescription->setAccessibleName(QStringLiteral("Description"));
    edBody = new TSqlEditor(Current, Highlight, this);
    edBody->setAccessibleName(QStringLiteral("Template text"));

    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    auto* remove = new QPushButton(QStringLiteral("&Delete"), this);
    auto* up = new QPushButton(QStringLiteral("Move &Up"), this);
    auto* down = new QPushButton(QStringLiteral("Move Do&wn"), this);
    connect(add, &QPushButton::clicked, this, [this] { AddTemplate(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteTemplate(); });
    connect(up, &QPushButton::clicked, this, [this] { MoveTemplate(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveTemplate(1); });

    auto* top = new QFormLayout;
    auto* databaseLabel = new QLabel(QStringLiteral("D&atabase"), this);
    databaseLabel->setBuddy(cbDatabase);
    auto* kindLabel = new QLabel(QStringLiteral("&Kind"), this);
    kindLabel->setBuddy(cbKind);
    top->addRow(databaseLabel, cbDatabase);
    top->addRow(kindLabel, cbKind);

    auto* left = new QWidget(this);
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {add, remove, up, down})
        listButtons->addWidget(b);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* listLabel = new QLabel(QStringLiteral("&Templates"), left);
    listLabel->setBuddy(lvTemplates);
    leftLayout->addWidget(listLabel);
    leftLayout->addWidget(lvTemplates, 1);
    leftLayout->addLayout(listButtons);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* descriptionLabel = new QLabel(QStringLiteral("D&escription"), right);
    descriptionLabel->setBuddy(edDescription);
    auto* bodyLabel = new QLabel(QStringLiteral("Te&xt"), right);
    bodyLabel->setBuddy(edBody);
    rightLayout->addWidget(descriptionLabel);
    rightLayout->addWidget(edDescription);
    rightLayout->addWidget(bodyLabel);
    rightLayout->addWidget(edBody, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
    resize(760, 480);

    // The handlers connected here skip their work while FFilling is set, so clearing and refilling
    // the combo box and list neither store into nor redisplay a template.
    connect(cbDatabase, &QComboBox::currentIndexChanged, this, [this] { LoadDatabase(); });
    connect(cbKind, &QComboBox::currentIndexChanged, this, [this] {
        if (FFilling) return;
        StoreShown();
        FillTemplates();
    });
    connect(lvTemplates, &QListWidget::currentRowChanged, this, [this] {
        if (FFilling) return;
        StoreShown();
        ShowTemplate();
    });
    // The list shows descriptions as they are typed.
    connect(edDescription, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (FFilling) return;
        // FShownTemplate is -1 when no template is shown; item() then returns null and only
        // FModified changes.
        if (QListWidgetItem* item = lvTemplates->item(FShownTemplate)) item->setText(Text);
        FModified = true;
    });
    connect(edBody, &QsciScintilla::textChanged, this, [this] {
        if (!FFilling) FModified = true;
    });

    // An unknown Current falls back to the first system. The first addItem already made index 0
    // current before the combo box was connected. When the wanted index is 0, setCurrentIndex
    // would emit nothing, so LoadDatabase is called directly.
    const auto at = std::find(FSchemas.begin(), FSchemas.end(), Current);
    const int index = at == FSchemas.end() ? 0 : int(at - FSchemas.begin());
    if (cbDatabase->currentIndex() == index)
        LoadDatabase();
    else
        cbDatabase->setCurrentIndex(index);
}

TfrmTemplateManager::~TfrmTemplateManager() = default;

TSchema* TfrmTemplateManager::Schema() const {
    // Null before the first load, while FShownDatabase is still -1.
    return FShownDatabase >= 0 && size_t(FShownDatabase) < FSchemas.size() ? FSchemas[size_t(FShownDatabase)]
                                                                           : nullptr;
}

TTemplateCatalog* TfrmTemplateManager::Catalog() const {
    // Null when the system's file could not be loaded (no manager) or no kind is chosen. Otherwise
    // it is the catalogue named by the chosen kind's item data.
    if (!FManager || cbKind->currentIndex() < 0) return nullptr;
    return FManager->GetCatalog(cbKind->currentData().toString());
}

// Another system's file replaces the working copy; changes to the shown one are saved or dropped first.
void TfrmTemplateManager::LoadDatabase() {
    const int wanted = cbDatabase->currentIndex();
    if (wanted == FShownDatabase) return;
    StoreShown();
    if (FModified && Schema()) {
        const bool save =
            Confirm(QStringLiteral("Save the changes to the templates of %1?").arg(Schema()->FSchemaName));
        // Answering No drops the changes. A failed save keeps the old system shown and puts its
        // name back in the combo box without signalling, so this method is not entered again.
        if (save && !Save()) {
            const QSignalBlocker block(cbDatabase);
            cbDatabase->setCurrentIndex(FShownDatabase);
            return;
        }
    }
    FShownDatabase = wanted;
    FModified = false;
    auto manager = std::make_unique<TTemplateManager>();
    if (TSchema* schema = Schema()) {
        try {
            manager->LoadFromFile(schema->TemplateFileName());
        } catch (const EntivaError& e) {
            // An unreadable file is named and left alone: an empty working copy would overwrite it.
            ShowMessage(e.message());
            // With FManager null, Catalog returns null, so nothing can be edited and Save writes
            // nothing.
            manager.reset();
        }
    }
    FManager = std::move(manager);
    FillKinds();
}

void TfrmTemplateManager::FillKinds() {
    // The kind shown before is remembered by its name so that the same kind stays chosen across
    // systems. When the new system lacks it, findData gives -1 and the first kind is chosen.
    const QString shown = cbKind->currentData().toString();
    // Set while the combo box is rebuilt so that its index changes neither store nor refill;
    // FillTemplates runs once at the end.
    FFilling = true;
    cbKind->clear();
    for (const auto& [name, caption] : TemplateKinds())
        cbKind->addItem(caption, name);
    // Catalogues of other names in the file are kept and shown under their own names.
    for (int i = 0; FManager && i < FManager->Count(); ++i) {
        const QString name = FManager->Catalog(i)->Name();
        // MatchFixedString compares without regard to case, so a file catalogue whose name differs
        // from a built-in kind only in case is not listed twice.
        if (cbKind->findData(name, Qt::UserRole, Qt::MatchFixedString) < 0) cbKind->addItem(name, name);
    }
    cbKind->setCurrentIndex(std::max(0, cbKind->findData(shown)));
    FFilling = false;
    FillTemplates();
}

// Current is the row to select, clamped to the last row. For example, after deleting row 2 of
// three, two rows remain and row 1 is selected. An empty list gets -1, so nothing is shown.
void TfrmTemplateManager::FillTemplates(int Current) {
    FFilling = true;
    lvTemplates->clear();
    // Reset so that nothing is stored into the catalogue while the list does not match it.
    FShownTemplate = -1;
    if (const TTemplateCatalog* catalog = Catalog())
        for (const TTemplate* t : catalog->GetTemplates())
            lvTemplates->addItem(t->FDescription);
    lvTemplates->setCurrentRow(std::min(Current, lvTemplates->count() - 1));
    FFilling = false;
    ShowTemplate();
}

// Fills the editors from the current row and records that row in FShownTemplate. With no catalogue
// or no row, both editors are emptied and disabled. FFilling stops these text changes from setting
// FModified or renaming the list item.
void TfrmTemplateManager::ShowTemplate() {
    FFilling = true;
    const TTemplateCatalog* catalog = Catalog();
    const int row = lvTemplates->currentRow();
    const bool shown = catalog && row >= 0 && row < catalog->Count();
    FShownTemplate = shown ? row : -1;
    edDescription->setText(shown ? catalog->Template(row)->FDescription : QString());
    // The body is shown through DecodeTemplateBody and stored back through CRLF2Text in
    // StoreShown.
    edBody->setText(shown ? DecodeTemplateBody(catalog->Template(row)->FBody) : QString());
    edDescription->setEnabled(shown);
    edBody->setEnabled(shown);
    FFilling = false;
}

void TfrmTemplateManager::StoreShown() {
    const TTemplateCatalog* catalog = Catalog();
    // Does nothing when no template is shown or the index no longer fits the catalogue.
    if (!catalog || FShownTemplate < 0 || FShownTemplate >= catalog->Count()) return;
    TTemplate* shown = catalog->Template(FShownTemplate);
    shown->FDescription = edDescription->text();
    shown->FBody = CRLF2Text(edBody->text());
}

void TfrmTemplateManager::AddTemplate() {
    TTemplateCatalog* catalog = Catalog();
    if (!catalog) return;
    StoreShown();
    // The new template is appended at the end and selected. Its description is focused and
    // selected so that typing replaces the default text.
    catalog->AddTemplate(QStringLiteral("New template"), QString());
    FModified = true;
    FillTemplates(catalog->Count() - 1);
    edDescription->setFocus();
    edDescription->selectAll();
}

void TfrmTemplateManager::DeleteTemplate() {
    TTemplateCatalog* catalog = Catalog();
    const int row = lvTemplates->currentRow();
    if (!catalog || row < 0 || row >= catalog->Count()) return;
    StoreShown();
    // The shown template is stored before asking, so the question names the description as typed.
    if (!Confirm(QStringLiteral("Delete template \"%1\"?").arg(catalog->Template(row)->FDescription))) return;
    catalog->DeleteTemplate(catalog->Template(row));
    FModified = true;
    // The template that moved up into the deleted row is selected, or the new last one.
    FillTemplates(row);
}

void TfrmTemplateManager::MoveTemplate(int Delta) {
    TTemplateCatalog* catalog = Catalog();
    const int row = lvTemplates->currentRow();
    const int to = row + Delta;
    // Nothing moves past either end: Move Up on row 0 gives to = -1 and returns.
    if (!catalog || row < 0 || to < 0 || to >= catalog->Count()) return;
    StoreShown();
    catalog->MoveTemplate(row, to);
    FModified = true;
    FillTemplates(to);
}

bool TfrmTemplateManager::Save() {
    TSchema* schema = Schema();
    // Having nothing to write counts as success, so closing with OK is not blocked when no file
    // was loaded.
    if (!schema || !FManager) return true;
    StoreShown();
    try {
        // The file's folder is created first, so a system that has no template folder yet can
        // still be saved.
        QDir().mkpath(QFileInfo(FManager->FileName()).absolutePath());
        FManager->SaveToFile();
    } catch (const EntivaError& e) {
        ShowMessage(e.message());
        return false;
    }
    schema->CloseTemplateManager(); // the editors read the saved file from now on
    FModified = false;
    return true;
}

// OK, Cancel and Escape all end here.
void TfrmTemplateManager::done(int Result) {
    StoreShown();
    if (Result == QDialog::Accepted) {
        if (FModified && !Save()) return; // the dialog stays open with the changes
    } else if (FModified && !Confirm(QStringLiteral("Discard the changes to the templates?"))) {
        return;
    }
    QDialog::done(Result);
}
