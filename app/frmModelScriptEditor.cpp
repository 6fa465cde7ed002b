/*
 * The dialog shows the model's begin and end script texts in two editor panels, Header and Footer,
 * on tabs, beside a list of the schema's MODEL_SCRIPT templates. FCurrentEditor follows whichever
 * panel was entered or shown last, and a chosen template is inserted there. ExecuteModelScript
 * picks the create or drop pair from the model, runs the dialog with its saved placement and, on
 * OK, passes both texts to ApplyModelScript. ApplyModelScript writes them to the model inside one
 * document edit, and only when at least one of them differs.
 */
#include "frmModelScriptEditor.h"

#include "FormSettings.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DocumentEdit.h"
#include "foundation/UnitConfig.h"
#include "ui/TemplateList.h"
#include "ui/frmScriptEditor.h"

#include <QDialogButtonBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kCatalog = QStringLiteral("MODEL_SCRIPT");

} // namespace

TfrmModelScriptEditor::TfrmModelScriptEditor(const QString& Title, TSchema* Schema, const QString& BeginText,
                                             const QString& EndText, bool Highlight,
                                             const QString& ScriptFolder, QWidget* Parent)
    : QDialog(Parent), FSchema(Schema) {
    setObjectName(QStringLiteral("MODEL_SCRIPT_EDITOR"));
    setWindowTitle(Title);
    setSizeGripEnabled(true);
    lvTemplates = new TTemplateList(Schema, kCatalog, this);
    tabs = new QTabWidget(this);
    FHeader = new TfrmScriptEditor(Schema, Highlight, ScriptFolder, tabs);
    FHeader->SetEditorCaption(QStringLiteral("Header"));
    FHeader->SetEditorText(BeginText);
    FFooter = new TfrmScriptEditor(Schema, Highlight, ScriptFolder, tabs);
    FFooter->SetEditorCaption(QStringLiteral("Footer"));
    FFooter->SetEditorText(EndText);
    tabs->addTab(FHeader, QStringLiteral("Header"));
    tabs->addTab(FFooter, QStringLiteral("Footer"));
    // Until a panel reports a selection or the tab changes, a chosen template goes into the
    // header.
    FCurrentEditor = FHeader;
    for (TfrmScriptEditor* panel : {FHeader, FFooter}) {
        connect(panel, &TfrmScriptEditor::editorSelected, this, [this, panel] { FCurrentEditor = panel; });
        // Both panels save into the same list, so a template saved from either one lands in the
        // MODEL_SCRIPT catalogue.
        panel->OnSaveAsTemplate = [this](const QString& Script) { lvTemplates->SaveAsTemplate(Script); };
    }
    // Index 1 is the footer, the second tab added. Every other index, including -1 when no tab is
    // current, maps to the header.
    connect(tabs, &QTabWidget::currentChanged, this,
            [this](int Index) { FCurrentEditor = Index == 1 ? FFooter : FHeader; });

    connect(lvTemplates, &TTemplateList::templateChosen, this,
            [this](const QString& Text) { FCurrentEditor->InsertEditorText(Text); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(lvTemplates);
    splitter->addWidget(tabs);
    // With stretch factors 0 and 1, extra width from resizing goes to the tabs, and the template
    // list keeps its size.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
    resize(760, 520);
}

TfrmModelScriptEditor::~TfrmModelScriptEditor() {
    // A null schema skips the call.
    if (FSchema) FSchema->CloseTemplateManager();
}

QString TfrmModelScriptEditor::BeginText() const {
    return FHeader->GetEditorText();
}
QString TfrmModelScriptEditor::EndText() const {
    return FFooter->GetEditorText();
}

void ExecuteModelScript(QWidget* Parent, TDbDesigner& Document, bool Drop, const TConfig& Config) {
    TModel& model = *Document.Model();
    // References to the model's own fields, so the dialog is seeded with the stored create or drop
    // texts.
    QString& begin = Drop ? model.FBeginScriptDrop : model.FBeginScript;
    QString& end = Drop ? model.FEndScriptDrop : model.FEndScript;
    TfrmModelScriptEditor dialog(
        Drop ? QStringLiteral("Model Drop Script") : QStringLiteral("Model Create Script"), Document.Schema(),
        begin, end, Config.SyntaxHighlighter, Config.GetScriptPath(), Parent);
    TFormPlacement placement(dialog);
    if (dialog.exec() == QDialog::Accepted)
        ApplyModelScript(Document, Drop, dialog.BeginText(), dialog.EndText());
}

bool ApplyModelScript(TDbDesigner& Document, bool Drop, const QString& BeginText, const QString& EndText) {
    TModel& model = *Document.Model();
    QString& begin = Drop ? model.FBeginScriptDrop : model.FBeginScript;
    QString& end = Drop ? model.FEndScriptDrop : model.FEndScript;
    // Both texts equal: no TDocumentEdit is made, so no undo step appears and the model is not
    // marked changed through this path.
    if (BeginText == begin && EndText == end) return false;
    // The edit is opened before the fields change and committed after both assignments, so the
    // begin and end text land in a single step.
    TDocumentEdit edit(Document, QStringLiteral("Edit Model Script"));
    begin = BeginText;
    end = EndText;
    edit.Commit();
    return true;
}
