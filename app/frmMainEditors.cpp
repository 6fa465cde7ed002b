// The main window's way to the object editors: "Edit..." (F2) and the requests of the canvas and the
// object browser.
#include "frmMain.h"

#include "FormSettings.h"
#include "ObjectEditors.h"
#include "frmDesigner.h"

#include "checks/gui/frmResult.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/gui/frmModelObjectList.h"
#include "foundation/GuardedCall.h"

#include <QAction>

void TfrmMain::AddEditObjectAction() {
    AddAction(QStringLiteral("actEditObject"), QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2),
              [this] { EditObject(); });
    const auto list = [this](const QString& Name, const QString& Text, TModelObjectKind Kind) {
        AddAction(Name, Text, {}, [this, Kind] {
            if (TfrmDesigner* d = CurrentDesigner()) {
                TfrmModelObjectList window(d->Document(), Kind, EditorOptions(FConfig), this);
                window.ShowResult = [this, d](std::unique_ptr<TWriterObject> Result) {
                    ShowResult(d, new TfrmResult(d->Document(), std::move(Result)));
                };
                TFormPlacement placement(window);
                window.exec();
                RefreshCommands();
            }
        });
    };
    list(QStringLiteral("actDomains"), QStringLiteral("Domains..."), TModelObjectKind::Domains);
    list(QStringLiteral("actGenerators"), QStringLiteral("Generators..."), TModelObjectKind::Generators);
    list(QStringLiteral("actSequences"), QStringLiteral("Sequences..."), TModelObjectKind::Sequences);
}

void TfrmMain::RefreshEditorCommands(const TDbDesigner& Document) {
    const TSchema* schema = Document.Schema();
    Action(QStringLiteral("actGenerators"))->setVisible(schema && schema->FUseGenerators);
    Action(QStringLiteral("actSequences"))->setVisible(schema && schema->FUseSequences);
}

bool TfrmMain::EditObject(TDesignObject* Object) {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return false;
    if (!Object)
        Object =
            d->Canvas().ActivePage().SelCount() == 1 ? d->Canvas().ActivePage().GetSelectedObject() : nullptr;
    if (!Object || !CanEditObject(*Object)) return false;
    bool confirmed = false;
    GuardedCall("edit object", [&] { confirmed = EditDesignObject(this, d->Document(), *Object, FConfig); });
    RefreshCommands();
    return confirmed;
}
