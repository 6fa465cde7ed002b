// The main window's way to the object editors: "Edit..." (F2) and the requests of the canvas and the
// object browser.
#include "frmMain.h"

#include "FormSettings.h"
#include "ObjectEditors.h"
#include "frmDesigner.h"

#include "checks/gui/frmModelObjectList.h"
#include "checks/gui/frmResult.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/GuardedCall.h"
#include "model/Sequence.h"

#include <QAction>

// Registers Edit (F2), the three object-list commands and Move Routines as document commands; each
// handler still looks up the current document, and the list commands do nothing without one.
void TfrmMain::AddEditObjectAction() {
    AddAction(QStringLiteral("actEditObject"), QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2),
              [this] { EditObject(); });
    // The helper captures Kind by value, so each of the three actions opens the list window of its
    // own kind.
    const auto list = [this](const QString& Name, const QString& Text, TModelObjectKind Kind) {
        AddAction(Name, Text, {}, [this, Kind] {
            if (TfrmDesigner* d = CurrentDesigner()) OpenObjectList(d, Kind);
        });
    };
    list(QStringLiteral("actDomains"), QStringLiteral("Domains..."), TModelObjectKind::Domains);
    list(QStringLiteral("actGenerators"), QStringLiteral("Generators..."), TModelObjectKind::Generators);
    list(QStringLiteral("actSequences"), QStringLiteral("Sequences..."), TModelObjectKind::Sequences);
    AddAction(QStringLiteral("actMoveRoutines"), QStringLiteral("Move &Routines..."), {}, [this] {
        TfrmDesigner* d = CurrentDesigner();
        if (!d) return;
        MoveRoutines(this, d->Document(), d->Canvas().ActivePage());
        // Moving routines changes the model, so the commands' states are refreshed afterwards.
        RefreshCommands();
    });
}

// A modal list window of Kind; the result lists it produces go to Designer's result panel through
// ShowResult, and the commands are refreshed once it closes.
void TfrmMain::OpenObjectList(TfrmDesigner* Designer, TModelObjectKind Kind, const QString& Current,
                              bool Edit) {
    TfrmModelObjectList window(Designer->Document(), Kind, EditorOptions(FConfig), this);
    window.ShowResult = [this, Designer](std::unique_ptr<TWriterObject> Result) {
        ShowResult(Designer, new TfrmResult(Designer->Document(), std::move(Result)));
    };
    TFormPlacement placement(window);
    // The editor opens only when Current names an object the window found; it is queued so that it
    // starts inside exec's event loop, once the window is running.
    if (!Current.isEmpty() && window.SetCurrent(Current) && Edit)
        QMetaObject::invokeMethod(
            &window, [&window] { window.EditObject(); }, Qt::QueuedConnection);
    window.exec();
    RefreshCommands();
}

// A TSequence maps to Generators when its counter type is aitGenerator and to Sequences otherwise;
// any other object opens the Domains list.
void TfrmMain::OpenObjectList(TfrmDesigner* Designer, TInterfaceObject& Current, bool Edit) {
    TModelObjectKind kind = TModelObjectKind::Domains;
    if (const auto* counter = dynamic_cast<const TSequence*>(&Current))
        kind = counter->CounterType() == TCounterType::aitGenerator ? TModelObjectKind::Generators
                                                                    : TModelObjectKind::Sequences;
    OpenObjectList(Designer, kind, Current.GetName(), Edit);
}

// Without a schema both commands are hidden; Move Routines is enabled only while the main page
// holds at least one routine group.
void TfrmMain::RefreshEditorCommands(const TDbDesigner& Document) {
    const TSchema* schema = Document.Schema();
    Action(QStringLiteral("actGenerators"))->setVisible(schema && schema->FUseGenerators);
    Action(QStringLiteral("actSequences"))->setVisible(schema && schema->FUseSequences);
    Action(QStringLiteral("actMoveRoutines"))
        ->setEnabled(!Document.DesignPages()
                          ->MainPage()
                          ->ObjectList()
                          .GetObjectType(TypeBit(TDesignObjectType::dotRoutineGroup))
                          .empty());
}

bool TfrmMain::EditObject(TDesignObject* Object) {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return false;
    // With no Object given, the selection is used only when exactly one object is selected: with
    // two selected, nothing is edited and the result is false.
    if (!Object)
        Object =
            d->Canvas().ActivePage().SelCount() == 1 ? d->Canvas().ActivePage().GetSelectedObject() : nullptr;
    if (!Object || !CanEditObject(*Object)) return false;
    bool confirmed = false;
    // confirmed is set only when EditDesignObject returns, and the commands are refreshed in
    // either case.
    GuardedCall("edit object", [&] { confirmed = EditDesignObject(this, d->Document(), *Object, FConfig); });
    RefreshCommands();
    return confirmed;
}

// The result list becomes a tab of the document's result panel; Find Object shows the object's page.
void TfrmMain::ShowResult(TfrmDesigner* Designer, TfrmResult* Result) {
    // The Find Object link uses Designer as its context, so Qt drops it when that document is
    // deleted; the other two links live as long as the main window.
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
