/*
 * Runs the model properties dialog over a document and applies its result. While the dialog is
 * open, its EditScript callback edits the begin and end scripts in the script editor. On OK,
 * ApplyModelProperties writes the dialog into the model as one committed edit, and may then save
 * the model as the configuration's defaults.
 */
#include "ModelPropertiesCommand.h"

#include "FormSettings.h"
#include "frmModelScriptEditor.h"

#include "diagram/DbDesigner.h"
#include "diagram/DocumentEdit.h"
#include "diagram/gui/frmModelProperties.h"
#include "foundation/UnitConfig.h"
#include "model/Model.h"

void ExecuteModelProperties(QWidget* Parent, TDbDesigner& Document, TConfig& Config) {
    TfrmModelProperties dialog(*Document.Model(), Document.Schema(), false, Parent);
    dialog.EditScript = [&](const QString& Title, QString& BeginText, QString& EndText) {
        TfrmModelScriptEditor editor(Title, Document.Schema(), BeginText, EndText, Config.SyntaxHighlighter,
                                     Config.GetScriptPath(), &dialog);
        TFormPlacement placement(editor);
        // The texts are replaced only when the editor is accepted. On cancel it returns false and
        // leaves them as they were.
        if (editor.exec() != QDialog::Accepted) return false;
        BeginText = editor.BeginText();
        EndText = editor.EndText();
        return true;
    };
    TFormPlacement placement(dialog);
    if (dialog.exec() == QDialog::Accepted) ApplyModelProperties(dialog, Document, Config);
}

void ApplyModelProperties(const TfrmModelProperties& Dialog, TDbDesigner& Document, TConfig& Config) {
    {
        TDocumentEdit edit(Document, QStringLiteral("Edit model properties"));
        Dialog.Store(*Document.Model());
        edit.Commit();
    }
    if (Dialog.MakeDefault()) StoreDefaultModel(*Document.Model(), Config);
}

void StoreDefaultModel(const TModel& Model, TConfig& Config) {
    TModel defaults;
    defaults.Assign(Model);
    // Both scripts are cleared so the defaults carry only properties. The node is cleared before
    // writing so no old entries remain.
    defaults.FBeginScript.clear();
    defaults.FEndScript.clear();
    TXMLNode& node = Config.DefaultModelNode();
    node.Clear();
    defaults.WriteXML(node);
    Config.WriteDefaultModelXML();
}
