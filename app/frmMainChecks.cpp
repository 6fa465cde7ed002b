// The main window's model-wide commands: Search, Validate, Translate / Duplicate, Rename Objects,
// Datatype Conversion, Datatype Repository, Database Translation Editor, Template Manager and the
// Database Schema Editor (the program schemora). Results go to the document's result panel; the windows
// themselves live in checks/gui and dbms/gui.
#include "FormSettings.h"
#include "UserPrompts.h"
#include "frmDesigner.h"
#include "frmMain.h"

#include "checks/ModelTranslation.h"
#include "checks/Search.h"
#include "checks/Validate.h"
#include "checks/gui/frmDatatypeConversion.h"
#include "checks/gui/frmRenameObjects.h"
#include "checks/gui/frmResult.h"
#include "checks/gui/frmSearch.h"
#include "dbms/Schema.h"
#include "dbms/gui/frmDatatypeRepository.h"
#include "dbms/gui/frmTemplateManager.h"
#include "dbms/gui/frmTranslationEditor.h"
#include "diagram/DbDesigner.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeySequence>

void TfrmMain::CreateCheckActions() {
    AddAction(QStringLiteral("actSearch"), QStringLiteral("&Search..."), QKeySequence(Qt::CTRL | Qt::Key_F),
              [this] { SearchClick(); });
    AddAction(QStringLiteral("actValidate"), QStringLiteral("&Validate"), QKeySequence(Qt::Key_F9), [this] {
        TfrmDesigner* d = CurrentDesigner();
        TfrmResult* result = TfrmResult::Validate(d->Document(), TValidateFilter::FromConfig(FConfig));
        ShowResult(d, result);
    });
    AddAction(QStringLiteral("actTranslate"), QStringLiteral("&Translate / Duplicate..."), {},
              [this] { TranslateClick(); });
    AddAction(QStringLiteral("actRenameObjects"), QStringLiteral("&Rename Objects..."), {}, [this] {
        TfrmRenameObjects dialog(CurrentDesigner()->Document(), this);
        dialog.exec();
    });
    AddAction(QStringLiteral("actDatatypeConversion"), QStringLiteral("Datatype Conversion..."), {}, [this] {
        TfrmDatatypeConversion dialog(CurrentDesigner()->Document(), this);
        dialog.exec();
    });
    AddAction(
        QStringLiteral("actDatatypeRepository"), QStringLiteral("Datatype Repository..."), {},
        [this] {
            const TfrmDesigner* d = CurrentDesigner();
            TfrmDatatypeRepository dialog(FRegistry, ExpandPathPlaceholders(FConfig.UserTypeFolder),
                                          d ? d->Document().Schema() : nullptr, this);
            dialog.exec();
        },
        false);
    AddAction(
        QStringLiteral("actTranslationEditor"), QStringLiteral("Database Translation Editor..."), {},
        [this] {
            const TfrmDesigner* d = CurrentDesigner();
            TfrmTranslationEditor dialog(FRegistry, d ? d->Document().Schema() : nullptr, this);
            dialog.exec();
        },
        false);
    AddAction(
        QStringLiteral("actTemplateManager"), QStringLiteral("&Template Manager..."), {},
        [this] {
            const TfrmDesigner* d = CurrentDesigner();
            TfrmTemplateManager dialog(FRegistry, d ? d->Document().Schema() : nullptr,
                                       FConfig.SyntaxHighlighter, this);
            TFormPlacement placement(dialog);
            dialog.exec();
        },
        false);
    AddAction(
        QStringLiteral("actSchemaEditor"), QStringLiteral("Database &Schema Editor..."), {},
        [this] { SchemaEditorClick(); }, false);
}

// The schema editor is a program of its own beside this one, not waited for: it gets the model's
// schema file, or without a model the schema folder, as its one argument (no shell, so any path goes
// as it is). What it saves takes effect at the next start of this program.
void TfrmMain::SchemaEditorClick() {
    const TfrmDesigner* d = CurrentDesigner();
    const TSchema* schema = d ? d->Document().Schema() : nullptr;
    const QString argument = schema ? schema->FFileName : FConfig.GetSchemaPath();
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("schemora"));
    if (!StartDetached(program, {argument}))
        FPrompts.ShowError(this, QStringLiteral("The schema editor %1 could not be started.").arg(program));
}

// The result list becomes a tab of the document's result panel; Find Object shows the object's page.
void TfrmMain::ShowResult(TfrmDesigner* Designer, TfrmResult* Result) {
    connect(Result, &TfrmResult::objectFound, Designer,
            [Designer](TDesignObject* Object) { Designer->Canvas().FocusObject(Object); });
    connect(Result, &TfrmResult::editRequested, this, [this, Designer](TDesignObject* Object) {
        Designer->Canvas().FocusObject(Object);
        EditObject(Object);
    });
    connect(
        Result, &TfrmResult::modelObjectRequested, this,
        [this, Designer](TInterfaceObject* Object, bool Edit) { OpenObjectList(Designer, *Object, Edit); });
    Designer->AddResultList(Result, Result->Writer().DisplayCaption().trimmed());
}

void TfrmMain::SearchClick() {
    TfrmDesigner* d = CurrentDesigner();
    FConfig.ReadSearchHistory();
    TfrmSearch dialog(FConfig.SearchHistory, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FConfig.WriteSearchHistory();
    auto search = std::make_unique<TSearchObject>();
    dialog.Apply(*search);
    SearchObjects(d->Document(), *search);
    ShowResult(d, new TfrmResult(d->Document(), std::move(search)));
}

// A new document holds the translated copy, with the translation's messages in its result panel; the
// source document is not changed.
void TfrmMain::TranslateClick() {
    TfrmDesigner* source = CurrentDesigner();
    const std::optional<QString> target =
        FPrompts.ChooseSchema(this, QStringLiteral("Translate / Duplicate [Select target database]"),
                              source->Document().Model()->FSchemaId);
    if (!target) return;
    TSchema* dest = FRegistry.FindSchema(*target);
    if (!dest) return;
    auto writer = std::make_unique<TValidate>(TValidateFilter::FromConfig(FConfig));
    const std::unique_ptr<TDbDesigner> copy = TranslatedCopy(source->Document(), FRegistry, *dest, *writer);
    TfrmDesigner* designer = CreateDesigner();
    designer->SetFileName(NextNewModelName());
    designer->SetSchema(*target);
    designer->LoadFromXML(copy->GetModelXML());
    designer->Document().SetModified(true);
    AddDesignerTab(designer);
    ShowResult(designer, new TfrmResult(designer->Document(), std::move(writer)));
}
