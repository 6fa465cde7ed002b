/*
 * The options dialog builds seven tabs over a TConfig. Each control is seeded from a config field
 * and pushes a store closure into FStore that writes the control's value back. The config is
 * untouched until accept runs every closure in registration order. It then applies a pending
 * recent-files clear and a default model edited through the Model tab, and copies SaveFormSettings
 * to the current form settings. Cancel skips all of this, so every change made in the dialog is
 * dropped.
 */
#include "frmOptions.h"

#include "FormSettings.h"

#include "checks/Validate.h"
#include "dbms/Schema.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/gui/frmModelProperties.h"
#include "foundation/UnitConfig.h"
#include "model/Model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page is created without a parent; addTab reparents it to the tab widget.
QWidget* Page(QLayout* Layout) {
    auto* page = new QWidget;
    page->setLayout(Layout);
    return page;
}

// Two radio buttons for a setting that is 0 or 1.
QGroupBox* Choice(const QString& Title, const QString& Zero, const QString& One, int Value,
                  QRadioButton** OneButton) {
    // Any nonzero Value checks the second button, so a stored 2 shows as One and is written back
    // as 1 by the caller's closure. The caller gets the second button through OneButton and reads
    // only that one at store time.
    auto* box = new QGroupBox(Title);
    auto* zero = new QRadioButton(Zero, box);
    auto* one = new QRadioButton(One, box);
    (Value ? one : zero)->setChecked(true);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(zero);
    layout->addWidget(one);
    *OneButton = one;
    return box;
}

} // namespace

// The tabs are built in this order, and so are their closures in FStore.
TfrmOptions::TfrmOptions(TConfig& Config, const TSchemaRegistry& Registry, QWidget* Parent)
    : QDialog(Parent), FConfig(Config) {
    setObjectName(QStringLiteral("OPTIONS"));
    setWindowTitle(QStringLiteral("Options"));
    tabs = new QTabWidget(this);
    tabs->addTab(DesignerTab(), QStringLiteral("Designer"));
    tabs->addTab(LayoutTab(), QStringLiteral("Layout"));
    tabs->addTab(ModelTab(Registry), QStringLiteral("Model"));
    tabs->addTab(ValidationTab(), QStringLiteral("Validation"));
    tabs->addTab(ScriptTab(), QStringLiteral("Script"));
    tabs->addTab(FoldersTab(), QStringLiteral("Folders"));
    tabs->addTab(CacheTab(), QStringLiteral("Cache"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through the overridden accept, so the stores run before the dialog closes. Cancel
    // goes straight to reject and stores nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(560, 520);
}

TfrmOptions::~TfrmOptions() = default;

// The closure keeps a reference to Setting, so Setting must be a field that is still alive when
// accept runs, such as a member of FConfig.
QCheckBox* TfrmOptions::Check(const QString& Caption, bool& Setting) {
    auto* box = new QCheckBox(Caption);
    box->setChecked(Setting);
    FStore.push_back([box, &Setting] { Setting = box->isChecked(); });
    return box;
}

QWidget* TfrmOptions::DesignerTab() {
    auto* layout = new QVBoxLayout;
    layout->addWidget(Check(QStringLiteral("Reload files on startup"), FConfig.ReloadDesktop));
    layout->addWidget(Check(QStringLiteral("Cancel editors with escape key"), FConfig.EscapeCancel));
    layout->addWidget(Check(QStringLiteral("Confirm delete objects"), FConfig.ConfirmDelete));
    layout->addWidget(Check(QStringLiteral("Active highlight relationships"), FConfig.FKHighlight));
    layout->addWidget(Check(QStringLiteral("Show images in object browser"), FConfig.ObjectBrowserImages));
    layout->addWidget(
        Check(QStringLiteral("Auto expand items in object browser"), FConfig.ObjectBrowserAutoExpand));
    layout->addWidget(Check(QStringLiteral("Use syntax highlighter for SQL"), FConfig.SyntaxHighlighter));
    layout->addWidget(Check(QStringLiteral("Minimize application to system tray"), FConfig.MinimizeToTray));
    layout->addWidget(Check(QStringLiteral("Auto select groupbox contents"), FConfig.SelectGroupboxObjects));
    layout->addWidget(Check(QStringLiteral("Shift key scrolling"), FConfig.ShiftMouseScroll));
    layout->addWidget(Check(QStringLiteral("Shortlist always visible during selection"),
                            FConfig.SelectListDefaultShortList));
    layout->addWidget(
        Check(QStringLiteral("Show selection in horizontal columns"), FConfig.SelectListHorizontal));

    // Choice fills this pointer before the closure below captures it by value.
    QRadioButton* right = nullptr;
    layout->addWidget(Choice(QStringLiteral("Tool windows"), QStringLiteral("Left side"),
                             QStringLiteral("Right side"), FConfig.DockPanelPos, &right));
    FStore.push_back([this, right] { FConfig.DockPanelPos = right->isChecked() ? 1 : 0; });
    QRadioButton* scroll = nullptr;
    layout->addWidget(Choice(QStringLiteral("Mouse wheel"), QStringLiteral("Zoom"),
                             QStringLiteral("Scroll (Ctrl+wheel zooms)"), FConfig.MouseWheel, &scroll));
    FStore.push_back([this, scroll] { FConfig.MouseWheel = scroll->isChecked() ? 1 : 0; });

    auto* hints = new QComboBox;
    hints->setAccessibleName(QStringLiteral("Show object hints from zoom"));
    for (int step : TDesignerCanvas::ZoomSteps)
        hints->addItem(QStringLiteral("%1%").arg(step));
    // The setting holds an index into ZoomSteps, not a percentage. A stored -3 shows as the first
    // step, and a value past the end shows as the last; whatever is shown is what gets saved.
    hints->setCurrentIndex(
        std::clamp(FConfig.ObjectHintThreshold, 0, int(TDesignerCanvas::ZoomSteps.size()) - 1));
    FStore.push_back([this, hints] { FConfig.ObjectHintThreshold = hints->currentIndex(); });
    auto* undo = new QSpinBox;
    undo->setRange(1, 1000);
    // A stored 0 shows as 1 and is saved as 1 even if the box is never touched.
    undo->setValue(std::clamp(FConfig.UndoSteps, 1, 1000));
    undo->setAccessibleName(QStringLiteral("Undo steps"));
    FStore.push_back([this, undo] { FConfig.UndoSteps = undo->value(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Show object hints from zoom"), hints);
    form->addRow(QStringLiteral("Undo steps"), undo);
    layout->addLayout(form);
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmOptions::LayoutTab() {
    auto* layout = new QVBoxLayout;
    auto* form = new QFormLayout;
    // Each pair holds a caption and a pointer to a grid field; the closure captures the pointer.
    for (auto [caption, setting] :
         {std::pair{"Grid size X", &FConfig.GridSizeX}, std::pair{"Grid size Y", &FConfig.GridSizeY}}) {
        auto* size = new QSpinBox;
        size->setRange(1, 500);
        // The value is only raised to at least 1 here; QSpinBox clamps values above the range, so
        // a stored 700 shows and saves as 500.
        size->setValue(std::max(1, *setting));
        size->setAccessibleName(QString::fromLatin1(caption));
        form->addRow(QString::fromLatin1(caption), size);
        FStore.push_back([size, setting] { *setting = size->value(); });
    }
    layout->addLayout(form);
    layout->addWidget(Check(QStringLiteral("Display Grid"), FConfig.DisplayGrid));
    layout->addWidget(Check(QStringLiteral("Snap to Grid"), FConfig.SnapToGrid));
    layout->addWidget(Check(QStringLiteral("Display page preview"), FConfig.PagePreview));
    QRadioButton* rows = nullptr;
    layout->addWidget(Choice(QStringLiteral("Auto layout"), QStringLiteral("In columns"),
                             QStringLiteral("In rows"), FConfig.AutoLayout, &rows));
    FStore.push_back([this, rows] { FConfig.AutoLayout = rows->isChecked() ? 1 : 0; });
    auto* offset = new QSpinBox;
    offset->setRange(100, 1000);
    offset->setSingleStep(100);
    // Typed values are not forced to steps of 100. The closure rounds down instead, so 450 is
    // stored as 400.
    offset->setValue(std::clamp(FConfig.AutoLayoutOffset, 100, 1000));
    offset->setAccessibleName(QStringLiteral("Offset"));
    FStore.push_back([this, offset] { FConfig.AutoLayoutOffset = offset->value() / 100 * 100; });
    auto* offsetForm = new QFormLayout;
    offsetForm->addRow(QStringLiteral("Offset"), offset);
    layout->addLayout(offsetForm);
    layout->addWidget(Check(QStringLiteral("Reposition objects after page completion"),
                            FConfig.AutoLayoutOnPageCompletion));
    layout->addWidget(Check(QStringLiteral("Route lines around boxes"), FConfig.RouteAroundBoxes));
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmOptions::ModelTab(const TSchemaRegistry& Registry) {
    auto* database = new QComboBox;
    database->setAccessibleName(QStringLiteral("Default database"));
    // The empty string stored with "Ask me..." is what gets saved when it is chosen. It stays
    // selected unless a schema id matches DefaultDBMS.
    database->addItem(QStringLiteral("Ask me..."), QString());
    for (const TSchema* s : Registry.ListSchemasForChoice()) {
        database->addItem(s->FSchemaName, s->FSchemaId);
        // If two schemas share the id, the later one ends up selected.
        if (s->FSchemaId == FConfig.DefaultDBMS) database->setCurrentIndex(database->count() - 1);
    }
    // "Ask me..." clears the default: every new document asks.
    FStore.push_back([this, database] { FConfig.DefaultDBMS = database->currentData().toString(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Default database"), database);
    auto* defaults = new QPushButton(QStringLiteral("Options..."));
    defaults->setAccessibleName(QStringLiteral("Default model properties"));
    // The scratch model starts from the pending default when one exists, so repeated edits build
    // on each other; otherwise it starts from the config node. Cancel in the properties dialog
    // drops the copy and keeps any earlier pending default. Nothing reaches the config until
    // accept.
    connect(defaults, &QPushButton::clicked, this, [this] {
        auto model = std::make_unique<TModel>();
        if (FDefaultModel)
            model->Assign(*FDefaultModel);
        else
            model->ReadXML(FConfig.DefaultModelNode());
        TfrmModelProperties dialog(*model, nullptr, true, this);
        if (dialog.exec() != QDialog::Accepted) return;
        dialog.Store(*model);
        FDefaultModel = std::move(model);
    });
    form->addRow(QStringLiteral("Default model properties"), defaults);
    auto* layout = new QVBoxLayout;
    layout->addLayout(form);
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmOptions::ValidationTab() {
    auto* layout = new QVBoxLayout;
    layout->addWidget(Check(QStringLiteral("Show Hints"), FConfig.ShowHints));
    layout->addWidget(Check(QStringLiteral("Show Warnings"), FConfig.ShowWarnings));
    // Every hint and warning of the catalogue, sorted by text; an unchecked one is hidden (errors are
    // always shown). Hiding goes by number: a number with two texts is hidden when either is unchecked.
    auto* messages = new QListWidget;
    messages->setObjectName(QStringLiteral("ValidateMessages"));
    messages->setAccessibleName(QStringLiteral("Validation messages"));
    // The hidden numbers are kept as strings, so the lookup below compares against QString::number
    // of each index.
    const QSet<QString> hidden(FConfig.ValidateMessages.cbegin(), FConfig.ValidateMessages.cend());
    for (const TValidateItem& item : TValidate::Catalogue()) {
        // Errors get no row, so they can never be unchecked.
        if (item.FKind == TValidateKind::Error) continue;
        auto* row = new QListWidgetItem(item.FText, messages);
        // The store closure reads the number from UserRole, so the row text is only for display.
        row->setData(Qt::UserRole, item.FIndex);
        row->setToolTip(QString::number(item.FIndex));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(hidden.contains(QString::number(item.FIndex)) ? Qt::Unchecked : Qt::Checked);
    }
    // Sorting changes only the row order; each row still carries its own number.
    messages->sortItems();
    layout->addWidget(messages, 1);
    // Two unchecked rows with the same number give one entry after removeDuplicates.
    FStore.push_back([this, messages] {
        QStringList ids;
        for (int i = 0; i < messages->count(); ++i)
            if (messages->item(i)->checkState() == Qt::Unchecked)
                ids << QString::number(messages->item(i)->data(Qt::UserRole).toInt());
        ids.removeDuplicates();
        FConfig.ValidateMessages = ids;
    });
    return Page(layout);
}

QWidget* TfrmOptions::ScriptTab() {
    // The closures below bind to fields of this nested struct inside FConfig.
    TGenerateDatabaseConfig& g = FConfig.GenerateDatabaseConfig;
    auto* layout = new QVBoxLayout;
    layout->addWidget(Check(QStringLiteral("Enclose identifiers in quotes"), g.QuoteNames));
    layout->addWidget(Check(
        QStringLiteral("Export domain declaration as native data type (overrules export domain option)"),
        g.NativeDomains));
    layout->addWidget(Check(QStringLiteral("Include descriptive headers in script file"), g.IncludeHeaders));
    layout->addWidget(
        Check(QStringLiteral("Apply explicit \"NULL\" constraint for table columns"), g.NullKeyword));
    layout->addWidget(Check(QStringLiteral("Include foreign key constraints in table create statement"),
                            g.TableFKConstraints));
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmOptions::FoldersTab() {
    auto* form = new QFormLayout;
    // Each entry pairs a Latin-1 caption with the config field its row edits.
    const std::pair<const char*, QString*> folders[] = {
        {"Database schemas", &FConfig.SchemaFolder},
        {"Models", &FConfig.ModelFolder},
        {"Scripts", &FConfig.ScriptFolder},
        {"Script templates", &FConfig.TemplateFolder},
        {"User data types", &FConfig.UserTypeFolder},
        {"Report output", &FConfig.DefaultReportOutputFolder},
        {"Report templates", &FConfig.DefaultReportTemplateFolder},
    };
    for (const auto& [caption, setting] : folders) {
        auto* edit = new QLineEdit(*setting);
        edit->setAccessibleName(QString::fromLatin1(caption));
        auto* browse = new QToolButton;
        browse->setText(QStringLiteral("..."));
        browse->setAccessibleName(QStringLiteral("Browse %1").arg(QString::fromLatin1(caption)));
        connect(browse, &QToolButton::clicked, this, [this, edit] {
            const QString folder =
                QFileDialog::getExistingDirectory(this, QString(), ExpandPathPlaceholders(edit->text()));
            if (!folder.isEmpty()) edit->setText(folder);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(browse);
        form->addRow(QString::fromLatin1(caption), row);
        FStore.push_back([edit, setting] { *setting = edit->text().trimmed(); });
    }
    auto* layout = new QVBoxLayout;
    layout->addLayout(form);
    // Folder changes are stored on OK like the rest.
    layout->addWidget(new QLabel(QStringLiteral("* Restart to apply...")));
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmOptions::CacheTab() {
    auto* layout = new QVBoxLayout;
    auto* recent = new QPushButton(QStringLiteral("Clear"));
    recent->setAccessibleName(QStringLiteral("Clear recent files"));
    // The button only sets the flag and disables itself, so it acts at most once per dialog. The
    // recent list is cleared in accept, and only if OK is pressed.
    connect(recent, &QPushButton::clicked, this, [this, recent] {
        FClearRecent = true;
        recent->setEnabled(false);
    });
    auto* forms = new QPushButton(QStringLiteral("Clear"));
    forms->setAccessibleName(QStringLiteral("Clear window settings"));
    connect(forms, &QPushButton::clicked, this, [this, forms] {
        FClearForms = true;
        forms->setEnabled(false);
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Recent files"), recent);
    form->addRow(QStringLiteral("Window settings"), forms);
    layout->addLayout(form);
    layout->addWidget(Check(QStringLiteral("Save form settings"), FConfig.SaveFormSettings));
    layout->addStretch(1);
    return Page(layout);
}

void TfrmOptions::accept() {
    // The stores run first, so SaveFormSettings already holds the checkbox value when it is read
    // below.
    for (const auto& store : FStore)
        store();
    if (FClearRecent) FConfig.ClearRecent();
    if (FDefaultModel) {
        // The node is cleared before writing, so no children from the earlier default remain
        // beside the new ones.
        FConfig.DefaultModelNode().Clear();
        FDefaultModel->WriteXML(FConfig.DefaultModelNode());
    }
    // With no current form settings object, the flag stays only in the config.
    if (TFormSettings* forms = TFormSettings::Current()) forms->Enabled = FConfig.SaveFormSettings;
    // The base accept comes last and closes the dialog with Accepted once the config is fully
    // updated.
    QDialog::accept();
}
