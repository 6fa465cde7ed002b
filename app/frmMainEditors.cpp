// The main window's way to the object editors: "Edit..." (F2) and the requests of the canvas and the
// object browser.
#include "frmMain.h"

#include "ObjectEditors.h"
#include "frmDesigner.h"

#include "diagram/DesignPage.h"
#include "foundation/GuardedCall.h"

#include <QAction>

void TfrmMain::AddEditObjectAction() {
    AddAction(QStringLiteral("actEditObject"), QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2),
              [this] { EditObject(); });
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
