/*
 * Builds a tabbed dialog over a model's settings. Each page reads its widgets' start values from
 * the TModel. It also pushes a closure onto FStore that later writes the widget's value through a
 * pointer to member. Nothing reaches a model until Store runs these closures in the order they
 * were pushed. The four create and drop script strings are kept in dialog fields, are offered to
 * the EditScript callback from the "Script Macros" page, and are written back by the closure
 * pushed last in the constructor. The "Default model properties" box is hidden when the default
 * model itself is being edited.
 */
#include "frmModelProperties.h"

#include "dbms/Schema.h"
#include "diagram/Render.h"
#include "model/FontData.h"
#include "model/Model.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The page widget is created without a parent; QTabWidget::addTab takes it over.
QWidget* Page(QLayout* Layout) {
    auto* page = new QWidget;
    page->setLayout(Layout);
    return page;
}

// Packs the colour with red in the lowest byte, green in the next byte and blue in the third, and
// drops alpha. For example, QColor(255,128,0) becomes 0x0080FF.
TColor FromQColor(const QColor& C) {
    return TColor(C.red() | (C.green() << 8) | (C.blue() << 16));
}

// The "color" property of the button holds the chosen TColor as an int. The colour dialog starts
// from that value, and the store closure writes that same value, so the swatch icon is only a
// display.
void ShowColor(QPushButton* Button, TColor Color) {
    QPixmap swatch(32, 14);
    swatch.fill(Render::ToQColor(Color));
    Button->setIcon(QIcon(swatch));
    Button->setProperty("color", int(Color));
}

// Each row of the Templates page comes from kTemplates, in the order given, as a label paired with
// the TModel string it edits.
struct TTemplateField {
    const char* Label;
    QString TModel::*Field;
};
const TTemplateField kTemplates[] = {
    {"Table Name", &TModel::FTableNameTPL},
    {"Table Column Name", &TModel::FTableColumnNameTPL},
    {"Primary Key Constraint", &TModel::FPKConstraintNameTPL},
    {"Index / Unique Constraint", &TModel::FIndexKeyNameTPL},
    {"Check Constraint", &TModel::FCCConstraintNameTPL},
    {"Table Trigger", &TModel::FTriggerNameTPL},
    {"Table Trigger (AI)", &TModel::FTriggerAutoIncNameTPL},
    {"Foreign Key Constraint", &TModel::FFKConstraintNameTPL},
    {"Foreign Key Column", &TModel::FFKConstraintKeyNameTPL},
    {"Foreign Key / Associative Table", &TModel::FAssociativeTableNameTPL},
    {"View", &TModel::FViewNameTPL},
    {"Routine", &TModel::FRoutineNameTPL},
    {"Domain", &TModel::FDomainNameTPL},
    {"Sequence", &TModel::FSequenceNameTPL},
    {"Sequence (AI)", &TModel::FSequenceAutoIncNameTPL},
    {"Generator", &TModel::FGeneratorNameTPL},
    {"Generator (AI)", &TModel::FGeneratorAutoIncNameTPL},
};

} // namespace

TfrmModelProperties::TfrmModelProperties(const TModel& Model, const TSchema* Schema, bool DefaultModel,
                                         QWidget* Parent)
    : QDialog(Parent), FBeginScript(Model.FBeginScript), FEndScript(Model.FEndScript),
      FBeginScriptDrop(Model.FBeginScriptDrop), FEndScriptDrop(Model.FEndScriptDrop) {
    setObjectName(QStringLiteral("MODEL_PROPERTIES"));
    setWindowTitle(DefaultModel ? QStringLiteral("Default Model Properties")
                                : QStringLiteral("Model Properties"));
    tabs = new QTabWidget(this);
    tabs->addTab(InfoPage(Model, Schema, DefaultModel), QStringLiteral("Info"));
    tabs->addTab(PagesPage(Model), QStringLiteral("Pages"));
    tabs->addTab(TablesPage(Model), QStringLiteral("Tables"));
    tabs->addTab(ViewsPage(Model), QStringLiteral("Views"));
    tabs->addTab(RelationshipsPage(Model), QStringLiteral("Relationships"));
    tabs->addTab(SharedPage(Model), QStringLiteral("Shared"));
    tabs->addTab(TemplatesPage(Model), QStringLiteral("Templates"));
    tabs->addTab(MacrosPage(Model), QStringLiteral("Script Macros"));
    cbDefault = new QCheckBox(QStringLiteral("Default model properties"), this);
    // MakeDefault counts the box only while it is visible, and it is hidden when the default model
    // is edited.
    cbDefault->setVisible(!DefaultModel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbDefault, 1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(bottom);
    // This closure is pushed after every page's closures, so on Store the scripts are written
    // last.
    FStore.push_back([this](TModel& M) {
        M.FBeginScript = FBeginScript;
        M.FEndScript = FEndScript;
        M.FBeginScriptDrop = FBeginScriptDrop;
        M.FEndScriptDrop = FEndScriptDrop;
    });
    resize(660, 560);
}

void TfrmModelProperties::showEvent(QShowEvent* Event) {
    // FScriptButtons is created by MacrosPage, and the check guards against it being null. The
    // script buttons appear only if EditScript is already set when the dialog is shown.
    if (FScriptButtons) FScriptButtons->setVisible(bool(EditScript));
    QDialog::showEvent(Event);
}

bool TfrmModelProperties::MakeDefault() const {
    return cbDefault->isVisible() && cbDefault->isChecked();
}

// Store may be given any TModel, not only the one the dialog was built from. It writes every
// registered field, in the order the widgets were built.
void TfrmModelProperties::Store(TModel& Model) const {
    for (const auto& store : FStore)
        store(Model);
}

// The checkbox starts from Model.*Field, and its closure captures the widget pointer, so Store
// must run while the dialog and its widgets still exist.
QCheckBox* TfrmModelProperties::Check(const QString& Caption, bool TModel::*Field, const TModel& Model) {
    auto* box = new QCheckBox(Caption);
    box->setChecked(Model.*Field);
    FStore.push_back([box, Field](TModel& M) { M.*Field = box->isChecked(); });
    return box;
}

QWidget* TfrmModelProperties::InfoPage(const TModel& Model, const TSchema* Schema, bool DefaultModel) {
    auto* form = new QFormLayout;
    const std::pair<const char*, QString TModel::*> texts[] = {{"Title", &TModel::FTitle},
                                                               {"Author", &TModel::FAuthor},
                                                               {"Copyright", &TModel::FCopyright},
                                                               {"Version", &TModel::FVersion}};
    for (const auto& [caption, field] : texts) {
        auto* edit = new QLineEdit(Model.*field);
        edit->setAccessibleName(QString::fromLatin1(caption));
        form->addRow(QString::fromLatin1(caption), edit);
        FStore.push_back([edit, field](TModel& M) { M.*field = edit->text(); });
    }
    // For a real model, the Database, Created and Modified rows are read-only labels that are not
    // stored. A null Schema gives an empty database label, and the dates show only the day, in the
    // locale's format.
    if (!DefaultModel) {
        form->addRow(QStringLiteral("Database"), new QLabel(Schema ? Schema->FSchemaName : QString()));
        form->addRow(QStringLiteral("Created"), new QLabel(QLocale().toString(Model.FDateCreated.date())));
        form->addRow(QStringLiteral("Modified"), new QLabel(QLocale().toString(Model.FDateModified.date())));
    }
    auto* comments = new QPlainTextEdit(Model.FComments);
    comments->setAccessibleName(QStringLiteral("Comments"));
    form->addRow(QStringLiteral("Comments"), comments);
    FStore.push_back([comments](TModel& M) { M.FComments = comments->toPlainText(); });
    return Page(form);
}

QWidget* TfrmModelProperties::PagesPage(const TModel& Model) {
    auto* form = new QFormLayout;
    // The button's text is the font data string itself, and the store closure writes that text
    // back, so it is both the display and the value.
    auto* font = new QPushButton(Model.FFontData);
    font->setAccessibleName(QStringLiteral("Default Font"));
    connect(font, &QPushButton::clicked, this, [this, font] {
        TFontData data = ParseFontData(font->text());
        // A stored size of zero or less opens the dialog at 1 point instead.
        QFont current(data.Name, std::max(1, data.Size));
        current.setBold(data.Bold);
        current.setItalic(data.Italic);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, current, this, QString(), QFontDialog::ScalableFonts);
        if (!ok) return;
        data.Name = chosen.family();
        // A font chosen without a point size reports pointSize() as -1, and then the old size is
        // kept. Height is set to 0 so that only the size describes the font.
        data.Size = chosen.pointSize() > 0 ? chosen.pointSize() : data.Size;
        data.Height = 0;
        data.Bold = chosen.bold();
        data.Italic = chosen.italic();
        data.Underline = chosen.underline();
        font->setText(FontDataToStr(data));
    });
    FStore.push_back([font](TModel& M) { M.FFontData = font->text(); });
    form->addRow(QStringLiteral(" Default Font "), font);
    const std::pair<const char*, TColor TModel::*> colors[] = {{"Page color", &TModel::FPageColor},
                                                               {"Shadow color", &TModel::FObjectShadowColor}};
    for (const auto& [caption, field] : colors) {
        auto* button = new QPushButton;
        button->setAccessibleName(QString::fromLatin1(caption));
        ShowColor(button, Model.*field);
        connect(button, &QPushButton::clicked, this, [this, button] {
            // The dialog opens at the button's current colour. On Cancel, QColorDialog returns an
            // invalid colour, and the button keeps its value.
            const QColor c =
                QColorDialog::getColor(Render::ToQColor(button->property("color").toInt()), this);
            if (c.isValid()) ShowColor(button, FromQColor(c));
        });
        FStore.push_back([button, field](TModel& M) { M.*field = button->property("color").toInt(); });
        form->addRow(QString::fromLatin1(caption), button);
    }
    form->addRow(Check(QStringLiteral("Display drop shadow"), &TModel::FObjectShadow, Model));
    form->addRow(Check(QStringLiteral("Show object images"), &TModel::FObjectImages, Model));
    form->addRow(Check(QStringLiteral("Auto size objects"), &TModel::FObjectAutoSize, Model));
    form->addRow(Check(QStringLiteral("Show object schema name"), &TModel::FShowSchemaName, Model));
    // Row spacing may range from -10 to 10 and the name length from 0 to 999. A stored value
    // outside these ranges is clamped by setValue and then stored clamped.
    const std::tuple<const char*, int TModel::*, int, int> numbers[] = {
        {"Vertical row spacing", &TModel::FVerticalFontSpacing, -10, 10},
        {"Trim names longer then", &TModel::FDispNameLength, 0, 999}};
    for (const auto& [caption, field, low, high] : numbers) {
        auto* spin = new QSpinBox;
        spin->setRange(low, high);
        spin->setValue(Model.*field);
        spin->setAccessibleName(QString::fromLatin1(caption));
        FStore.push_back([spin, field](TModel& M) { M.*field = spin->value(); });
        form->addRow(QString::fromLatin1(caption), spin);
    }
    return Page(form);
}

QWidget* TfrmModelProperties::TablesPage(const TModel& Model) {
    auto* layout = new QVBoxLayout;
    auto* level = new QComboBox;
    level->setAccessibleName(QStringLiteral("Columns"));
    level->addItems({QStringLiteral("Hide All"), QStringLiteral("Column Name"),
                     QStringLiteral("Column Name + Datatype"),
                     QStringLiteral("Column Name + Full Datatype")});
    // The index is clamped to 0..3, so a stored level out of range still shows a valid entry.
    // Because the closure casts the index back to TDisplayLevel, the order of the items must match
    // the order of that enum.
    level->setCurrentIndex(std::clamp(int(Model.FDisplayLevel), 0, 3));
    FStore.push_back([level](TModel& M) { M.FDisplayLevel = TDisplayLevel(level->currentIndex()); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Columns"), level);
    layout->addLayout(form);
    layout->addWidget(Check(QStringLiteral("Column description (max. 200 chars)"),
                            &TModel::FTableColumnDescription, Model));
    layout->addWidget(Check(QStringLiteral("Show indexes / keys"), &TModel::FIndexes, Model));
    layout->addWidget(Check(QStringLiteral("Show index / key columns"), &TModel::FIndexColumns, Model));
    layout->addWidget(Check(QStringLiteral("Show key columns only"), &TModel::FKeysOnly, Model));
    layout->addWidget(Check(QStringLiteral("Show triggers"), &TModel::FShowTableTriggers, Model));
    layout->addWidget(
        Check(QStringLiteral("Show check constraints"), &TModel::FShowTableCheckConstraints, Model));
    auto* indicators = new QGroupBox(QStringLiteral("Indicators"));
    auto* grid = new QFormLayout(indicators);
    // Each indicator has a text and a visibility flag. The checkbox of the flag serves as the
    // row's label and the line edit as its field.
    const std::tuple<const char*, QString TModel::*, bool TModel::*> marks[] = {
        {"Primary key constraint indicator", &TModel::FPKIndicator, &TModel::FPKIndicatorVisible},
        {"Foreign key constraint indicator", &TModel::FFKIndicator, &TModel::FFKIndicatorVisible},
        {"\"NOT NULL\" constraint indicator", &TModel::FNNIndicator, &TModel::FNNIndicatorVisible}};
    for (const auto& [caption, text, visible] : marks) {
        auto* edit = new QLineEdit(Model.*text);
        edit->setMaxLength(25);
        edit->setAccessibleName(QString::fromLatin1(caption));
        FStore.push_back([edit, text](TModel& M) { M.*text = edit->text(); });
        grid->addRow(Check(QString::fromLatin1(caption), visible, Model), edit);
    }
    layout->addWidget(indicators);
    auto* rows = new QSpinBox;
    // The number of visible rows can be set from 0 to 99.
    rows->setRange(0, 99);
    rows->setValue(Model.FMaxVisibleRows);
    rows->setAccessibleName(QStringLiteral("Number of visible rows"));
    FStore.push_back([rows](TModel& M) { M.FMaxVisibleRows = rows->value(); });
    auto* rowsForm = new QFormLayout;
    rowsForm->addRow(QStringLiteral("Number of visible rows"), rows);
    layout->addLayout(rowsForm);
    layout->addWidget(
        Check(QStringLiteral("Arrange columns based on primary key"), &TModel::FOrderPrimaryKey, Model));
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmModelProperties::ViewsPage(const TModel& Model) {
    auto* layout = new QVBoxLayout;
    layout->addWidget(Check(QStringLiteral("Show columns"), &TModel::FViewColumns, Model));
    layout->addWidget(Check(QStringLiteral("Show column description (max. 200 chars)"),
                            &TModel::FViewColumnDescription, Model));
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmModelProperties::RelationshipsPage(const TModel& Model) {
    auto* layout = new QVBoxLayout;
    auto* notation = new QComboBox;
    notation->setAccessibleName(QStringLiteral("Notation"));
    notation->addItems({QStringLiteral("None"), QStringLiteral("Crowsfeet"), QStringLiteral("Cardinality"),
                        QStringLiteral("Referential Integrity"), QStringLiteral("IDEF1X")});
    // As with the column level, the notation items must stay in the order of TNotation, and a
    // stored value is clamped to 0..4.
    notation->setCurrentIndex(std::clamp(int(Model.FNotation), 0, 4));
    FStore.push_back([notation](TModel& M) { M.FNotation = TNotation(notation->currentIndex()); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Notation"), notation);
    layout->addLayout(form);
    layout->addWidget(
        Check(QStringLiteral("Show relationship caption text"), &TModel::FShowRelCaption, Model));
    layout->addWidget(
        Check(QStringLiteral("Show relationship roles (when available)"), &TModel::FShowRelRole, Model));
    layout->addWidget(Check(QStringLiteral("Show non-identifying relationships with a dashed line style"),
                            &TModel::FDashLineNIR, Model));
    auto* keys = new QGroupBox(QStringLiteral("Foreign keys"));
    auto* keyLayout = new QVBoxLayout(keys);
    keyLayout->addWidget(Check(QStringLiteral("Auto create foreign keys"), &TModel::FAutoCreateFK, Model));
    keyLayout->addWidget(
        Check(QStringLiteral("Generate constraint index"), &TModel::FAutoCreateFKIndex, Model));
    keyLayout->addWidget(Check(QStringLiteral("Delete unused foreign keys"), &TModel::FAutoDeleteFK, Model));
    keyLayout->addWidget(Check(QStringLiteral("Reuse existing columns"), &TModel::FReuseExistingFK, Model));
    keyLayout->addWidget(
        Check(QStringLiteral("Convert domain to native datatype"), &TModel::FConvertDomainFK, Model));
    keyLayout->addWidget(
        Check(QStringLiteral("Cascade rename column names"), &TModel::FCascadeRenameFK, Model));
    keyLayout->addWidget(Check(QStringLiteral("Regenerate relationship name on table name change"),
                               &TModel::FRegenerateNameFK, Model));
    layout->addWidget(keys);
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmModelProperties::SharedPage(const TModel& Model) {
    auto* layout = new QVBoxLayout;
    auto* charCase = new QComboBox;
    charCase->setAccessibleName(QStringLiteral("Char. case"));
    charCase->addItems(
        {QStringLiteral("Uppercase"), QStringLiteral("Lowercase"), QStringLiteral("Propercase")});
    // The item order must match TDataTypeCase, and out-of-range stored values show as index 0..2.
    charCase->setCurrentIndex(std::clamp(int(Model.FCaseDataTypes), 0, 2));
    FStore.push_back([charCase](TModel& M) { M.FCaseDataTypes = TDataTypeCase(charCase->currentIndex()); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Char. case"), charCase);
    layout->addLayout(form);
    layout->addWidget(
        Check(QStringLiteral("Include @ domain indicator"), &TModel::FShowDomainIndicator, Model));
    layout->addStretch(1);
    return Page(layout);
}

QWidget* TfrmModelProperties::TemplatesPage(const TModel& Model) {
    auto* form = new QFormLayout;
    for (const TTemplateField& t : kTemplates) {
        auto* edit = new QLineEdit(Model.*t.Field);
        edit->setAccessibleName(QString::fromLatin1(t.Label));
        // A template left empty keeps the one before.
        FStore.push_back([edit, field = t.Field](TModel& M) {
            // Text made only of spaces also counts as empty. Any other text is stored as entered,
            // including its spaces.
            if (!edit->text().trimmed().isEmpty()) M.*field = edit->text();
        });
        form->addRow(QString::fromLatin1(t.Label), edit);
    }
    return Page(form);
}

QWidget* TfrmModelProperties::MacrosPage(const TModel& Model) {
    auto* macros = new QPlainTextEdit(Model.FPostScriptMacros);
    macros->setAccessibleName(QStringLiteral("Script Macros"));
    FStore.push_back([macros](TModel& M) { M.FPostScriptMacros = macros->toPlainText(); });
    // This is the only place FScriptButtons is created, and showEvent shows or hides it.
    FScriptButtons = new QWidget;
    auto* buttons = new QHBoxLayout(FScriptButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* create = new QPushButton(QStringLiteral("CREATE SCRIPT"));
    auto* drop = new QPushButton(QStringLiteral("DROP SCRIPT"));
    connect(create, &QPushButton::clicked, this, [this] {
        // EditScript is checked again at the time of the click. It receives the dialog's copies of
        // the create scripts, the same fields that the constructor's closure writes on Store.
        if (EditScript) EditScript(QStringLiteral("Model Create Script"), FBeginScript, FEndScript);
    });
    connect(drop, &QPushButton::clicked, this, [this] {
        // The drop script works in the same way, with its own pair of fields and its own title.
        if (EditScript) EditScript(QStringLiteral("Model Drop Script"), FBeginScriptDrop, FEndScriptDrop);
    });
    buttons->addWidget(create);
    buttons->addWidget(drop);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout;
    layout->addWidget(macros, 1);
    layout->addWidget(FScriptButtons);
    return Page(layout);
}
