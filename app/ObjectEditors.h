// Opening the editor of a design object (double click or Enter on the canvas or in the object
// browser, "Edit..." F2): the editor runs inside the document edit "Edit " and the object's kind, which
// OK commits as one undo step and Cancel rolls back, leaving the document as it was.
#pragma once

class QWidget;
class TConfig;
class TDbDesigner;
class TDesignObject;
class TDesignPage;
struct TEditorOptions;

TEditorOptions EditorOptions(const TConfig& Config);
// Whether the object has an editor here.
bool CanEditObject(const TDesignObject& Object);
// True when the editor was confirmed (the document then holds the change as one undo step).
bool EditDesignObject(QWidget* Parent, TDbDesigner& Document, TDesignObject& Object, const TConfig& Config,
                      bool StylePage = false);
// "Move Routines" (Model menu) between the routine groups of the main page, the group selected on Page
// preselected as source; one undo step "Move Routines" when anything moved and OK closed the dialog.
bool MoveRoutines(QWidget* Parent, TDbDesigner& Document, const TDesignPage& Page);
