/*
 * Registers the model-wide check and editor commands on the main window and runs them. Each
 * handler looks up the current designer when it fires, not when it is registered. Search and
 * Translate put their output into a result panel through ShowResult, handing it the search object
 * or the message writer. The editor dialogs run modally over the current document, and some Tools
 * entries also run with no document and a null schema.
 */
#include "ChecksFeature.h"

#include "app/FormSettings.h"
#include "app/UserPrompts.h"
#include "app/frmDesigner.h"
#include "app/frmMain.h"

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

// The handlers capture the main window or this feature by reference, so both must outlive the
// commands they register.
TChecksFeature::TChecksFeature(TfrmMain& Main) : FMain(Main) {
    Main.AddCommand(TMenuPlace::ViewSearch, QStringLiteral("actSearch"), QStringLiteral("&Search..."),
                    QKeySequence(Qt::CTRL | Qt::Key_F), [this] { Search(); });
    Main.AddCommand(TMenuPlace::ModelChecks, QStringLiteral("actValidate"), QStringLiteral("&Validate"),
                    QKeySequence(Qt::Key_F9), [&Main] {
                        // The validation filter is read from the configuration on every run, so a
                        // settings change applies to the next F9.
                        TfrmDesigner* d = Main.CurrentDesigner();
                        TfrmResult* result =
                            TfrmResult::Validate(d->Document(), TValidateFilter::FromConfig(Main.Config()));
                        Main.ShowResult(d, result);
                    });
    Main.AddCommand(TMenuPlace::ModelChecks, QStringLiteral("actTranslate"),
                    QStringLiteral("&Translate / Duplicate..."), {}, [this] { Translate(); });
    Main.AddCommand(TMenuPlace::ToolsEditors, QStringLiteral("actRenameObjects"),
                    QStringLiteral("&Rename Objects..."), {}, [&Main] {
                        TfrmRenameObjects dialog(Main.CurrentDesigner()->Document(), &Main);
                        dialog.exec();
                    });
    Main.AddCommand(TMenuPlace::ToolsEditors, QStringLiteral("actDatatypeConversion"),
                    QStringLiteral("Datatype Conversion..."), {}, [&Main] {
                        TfrmDatatypeConversion dialog(Main.CurrentDesigner()->Document(), &Main);
                        dialog.exec();
                    });
    Main.AddCommand(
        TMenuPlace::ToolsEditors, QStringLiteral("actDatatypeRepository"),
        QStringLiteral("Datatype Repository..."), {},
        [&Main] {
            // This Tools entry works without an open document: a null designer passes a null
            // schema to the dialog, and the same holds for the two entries after it.
            const TfrmDesigner* d = Main.CurrentDesigner();
            TfrmDatatypeRepository dialog(Main.Registry(),
                                          ExpandPathPlaceholders(Main.Config().UserTypeFolder),
                                          d ? d->Document().Schema() : nullptr, &Main);
            dialog.exec();
        },
        false);
    Main.AddCommand(
        TMenuPlace::ToolsEditors, QStringLiteral("actTranslationEditor"),
        QStringLiteral("Database Translation Editor..."), {},
        [&Main] {
            const TfrmDesigner* d = Main.CurrentDesigner();
            TfrmTranslationEditor dialog(Main.Registry(), d ? d->Document().Schema() : nullptr, &Main);
            dialog.exec();
        },
        false);
    Main.AddCommand(
        TMenuPlace::ToolsEditors, QStringLiteral("actTemplateManager"),
        QStringLiteral("&Template Manager..."), {},
        [&Main] {
            const TfrmDesigner* d = Main.CurrentDesigner();
            TfrmTemplateManager dialog(Main.Registry(), d ? d->Document().Schema() : nullptr,
                                       Main.Config().SyntaxHighlighter, &Main);
            TFormPlacement placement(dialog);
            dialog.exec();
        },
        false);
    Main.AddCommand(
        TMenuPlace::ToolsEditors, QStringLiteral("actSchemaEditor"),
        QStringLiteral("Database &Schema Editor..."), {}, [this] { SchemaEditor(); }, false);
}

// The schema editor is a program of its own beside this one, not waited for: it gets the model's
// schema file, or without a model the schema folder, as its one argument (no shell, so any path goes
// as it is). What it saves takes effect at the next start of this program.
void TChecksFeature::SchemaEditor() {
    const TfrmDesigner* d = FMain.CurrentDesigner();
    const TSchema* schema = d ? d->Document().Schema() : nullptr;
    const QString argument = schema ? schema->FFileName : FMain.Config().GetSchemaPath();
    // The program is looked up in this executable's own folder, not on the search path.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("schemora"));
    // Only a failure to start is reported; what the editor does afterwards is not followed.
    if (!FMain.StartDetached(program, {argument}))
        FMain.Prompts().ShowError(&FMain,
                                  QStringLiteral("The schema editor %1 could not be started.").arg(program));
}

void TChecksFeature::Search() {
    TfrmDesigner* d = FMain.CurrentDesigner();
    // The history is read again before the dialog so it lists what was saved last, and it is
    // written back only when the search is accepted; a cancelled dialog leaves the stored history
    // untouched.
    FMain.Config().ReadSearchHistory();
    TfrmSearch dialog(FMain.Config().SearchHistory, &FMain);
    if (dialog.exec() != QDialog::Accepted) return;
    FMain.Config().WriteSearchHistory();
    // The search object is filled from the dialog, run over the whole document and then moved into
    // the result panel, which takes ownership of it.
    auto search = std::make_unique<TSearchObject>();
    dialog.Apply(*search);
    SearchObjects(d->Document(), *search);
    FMain.ShowResult(d, new TfrmResult(d->Document(), std::move(search)));
}

// A new document holds the translated copy, with the translation's messages in its result panel; the
// source document is not changed.
void TChecksFeature::Translate() {
    TfrmDesigner* source = FMain.CurrentDesigner();
    // The document's own schema is proposed, so accepting it unchanged makes a copy for the same
    // target database.
    const std::optional<QString> target =
        FMain.Prompts().ChooseSchema(&FMain, QStringLiteral("Translate / Duplicate [Select target database]"),
                                     source->Document().Model()->FSchemaId);
    if (!target) return;
    TSchema* dest = FMain.Registry().FindSchema(*target);
    // A cancelled choice, or an identifier the registry does not know, ends the command with
    // nothing created or reported.
    if (!dest) return;
    auto writer = std::make_unique<TValidate>(TValidateFilter::FromConfig(FMain.Config()));
    // The translated designer lives only until this function returns: its model XML seeds the new
    // document, and the writer's collected messages go to that document's result panel.
    const std::unique_ptr<TDbDesigner> copy =
        TranslatedCopy(source->Document(), FMain.Registry(), *dest, *writer);
    TfrmDesigner* designer = FMain.AddNewDocument(*target, copy->GetModelXML());
    FMain.ShowResult(designer, new TfrmResult(designer->Document(), std::move(writer)));
}
