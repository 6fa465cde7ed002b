/*
 * Opens the editor dialog that fits a design object's dynamic type and applies the result to the
 * document. EditDesignObject goes through RunEditorOf to the table, relationship, view,
 * routine-group or annotation editor. Each one copies the box's drawing values into a plain struct
 * that the dialog edits, and tells the document, through the WillChange calls, which data is about
 * to change. It then runs the dialog modally. Only on Accepted are the struct's values written
 * back to the box and the TDocumentEdit committed. Otherwise the function returns false with the
 * edit uncommitted.
 */
#include "ObjectEditors.h"

#include "FormSettings.h"

#include "diagram/DbBezierLine.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbImage.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbShape.h"
#include "diagram/DbStamp.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "diagram/TextBox.h"
#include "diagram/gui/frmAnnotationEditors.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Routine.h"
#include "model/gui/frmMoveRoutines.h"
#include "model/gui/frmRelationshipEditor.h"
#include "model/gui/frmRoutineEditor.h"
#include "model/gui/frmRoutineGroupEditor.h"
#include "model/gui/frmSequenceEditor.h"
#include "model/gui/frmTableEditor.h"
#include "model/gui/frmViewEditor.h"
#include "sqlgen/Scripter.h"

namespace {

// Copies the table box's drawing fields into the struct the table editor edits, turning the enums
// into ints. StoreBoxValues is its exact inverse. A field added to one function must be added to
// the other, or the editor's change to it is lost or the box takes the struct's default.
TTableBoxValues BoxValues(const TDbTable& Box) {
    TTableBoxValues values;
    values.Generate = Box.FGenerateDB;
    values.CaptionTextColor = Box.FCaptionTextColor;
    values.CaptionFillColor = Box.FCaptionFillColor;
    values.CaptionGradient = int(Box.FCaptionGradient);
    values.CaptionGradientColor = Box.FCaptionGradientColor;
    values.CaptionAlignment = int(Box.FCaptionAlignment);
    values.BackgroundColor = Box.FBackgroundColor;
    values.BorderColor = Box.FBorderColor;
    values.DividerColor = Box.FDividerColor;
    values.ColumnTextColor = Box.FColumnTextColor;
    values.PrimaryKeyTextColor = Box.FPrimaryKeyTextColor;
    values.ForeignKeyTextColor = Box.FForeignkeyTextColor;
    values.IndexKeyTextColor = Box.FIndexKeyTextColor;
    values.HeaderTextStyle = Box.FHeaderTextStyle;
    values.PrimaryKeyTextStyle = Box.FPrimaryKeyTextStyle;
    values.ForeignKeyTextStyle = Box.FForeignKeyTextStyle;
    values.IndexKeyTextStyle = Box.FIndexKeyTextStyle;
    values.FontData = Box.FontData();
    return values;
}

// Casts the ints back to the enums and sets the font through SetFontData rather than a field; runs
// only after the dialog was accepted.
void StoreBoxValues(const TTableBoxValues& Values, TDbTable& Box) {
    Box.FGenerateDB = Values.Generate;
    Box.FCaptionTextColor = Values.CaptionTextColor;
    Box.FCaptionFillColor = Values.CaptionFillColor;
    Box.FCaptionGradient = DbUtils::TGradient(Values.CaptionGradient);
    Box.FCaptionGradientColor = Values.CaptionGradientColor;
    Box.FCaptionAlignment = DbUtils::TTextAlign(Values.CaptionAlignment);
    Box.FBackgroundColor = Values.BackgroundColor;
    Box.FBorderColor = Values.BorderColor;
    Box.FDividerColor = Values.DividerColor;
    Box.FColumnTextColor = Values.ColumnTextColor;
    Box.FPrimaryKeyTextColor = Values.PrimaryKeyTextColor;
    Box.FForeignkeyTextColor = Values.ForeignKeyTextColor;
    Box.FIndexKeyTextColor = Values.IndexKeyTextColor;
    Box.FHeaderTextStyle = Values.HeaderTextStyle;
    Box.FPrimaryKeyTextStyle = Values.PrimaryKeyTextStyle;
    Box.FForeignKeyTextStyle = Values.ForeignKeyTextStyle;
    Box.FIndexKeyTextStyle = Values.IndexKeyTextStyle;
    Box.SetFontData(Values.FontData);
}

// The generator's script of one table, as the create script holds it.
QString TableScript(TDbDesigner& Document, TDbTable& Box) {
    // The scripter is limited to this one box before Generate. A generator exception becomes the
    // returned text, so the editor's DDL page shows the message instead of the exception leaving
    // the callback.
    try {
        TScripter scripter(Document, Document.GenerateOptions());
        scripter.FTables = {&Box};
        scripter.Generate();
        return scripter.CreateSQL();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// The edit is opened and the table announced before the dialog exists, so whatever the dialog
// changes in TableData directly falls inside the edit. The box's style goes through the local copy
// instead and reaches the box only after OK.
bool EditTable(QWidget* Parent, TDbDesigner& Document, TDbTable& Box, const TConfig& Config, bool StylePage) {
    TDocumentEdit edit(Document, QStringLiteral("Edit Table"), TEditScope::Objects);
    Document.WillChangeTable(*Box.TableData());
    TTableBoxValues values = BoxValues(Box);
    TTableEditorContext context;
    const TDesignPage* main = Document.DesignPages()->MainPage();
    context.Schemata = main->GetSchemata();
    // Every table of the main page except this one, matched by ID, is passed so the editor can
    // refer to the others.
    for (TDesignObject* o : main->ObjectList().GetObjectType(dotsTables))
        if (o->GetID() != Box.GetID()) context.OtherTables.push_back(static_cast<TDbTable*>(o)->TableData());
    // The callbacks capture locals by reference; this holds because the dialog runs and closes
    // inside this function.
    context.DDLText = [&Document, &Box] { return TableScript(Document, Box); };
    context.StylePage = StylePage;
    // Lets the editor widen the edit beyond this table when its change reaches further. Rolling
    // back such a widened edit rebuilds the document's objects, which EditDesignObject answers
    // with NoteChange.
    context.ReachBeyondTable = [&edit] { edit.Widen(); };
    // Schemata is copied into the capture here because context is moved into the dialog below,
    // after which context.Schemata may no longer hold the list.
    context.EditCounter = [Parent, &Config, schemata = context.Schemata](TSequence& Counter) {
        TfrmSequenceEditor editor(Counter, EditorOptions(Config), Parent, schemata);
        return editor.exec() == QDialog::Accepted;
    };
    TfrmTableEditor dialog(*Box.TableData(), values, std::move(context), EditorOptions(Config), Parent);
    TFormPlacement placement(dialog);
    if (dialog.exec() != QDialog::Accepted) return false; // the edit puts the document back
    StoreBoxValues(values, Box); // the commit brings the drawings of what changed up to date
    edit.Commit();
    return true;
}

TCaptionBoxStyle CaptionBoxStyle(const TCaptionBox& Box) {
    TCaptionBoxStyle style;
    style.FontData = Box.FontData();
    style.TextColor = Box.FTextColor;
    style.FillColor = Box.FFillColor;
    style.BorderColor = Box.FBorderColor;
    style.HdrTextColor = Box.FHdrTextColor;
    style.HdrFillColor = Box.FHdrFillColor;
    style.HdrGradientColor = Box.FHdrGradientColor;
    style.HdrGradient = int(Box.FHdrGradient);
    style.HdrTextStyle = Box.FHdrTextStyle;
    return style;
}

void StoreCaptionBoxStyle(const TCaptionBoxStyle& Style, TCaptionBox& Box) {
    Box.SetFontData(Style.FontData);
    Box.FTextColor = Style.TextColor;
    Box.FFillColor = Style.FillColor;
    Box.FBorderColor = Style.BorderColor;
    Box.FHdrTextColor = Style.HdrTextColor;
    Box.FHdrFillColor = Style.HdrFillColor;
    Box.FHdrGradientColor = Style.HdrGradientColor;
    Box.FHdrGradient = DbUtils::TGradient(Style.HdrGradient);
    Box.FHdrTextStyle = Style.HdrTextStyle;
}

// Each editor below runs inside an edit of the objects it names: OK commits it (the commit brings the
// drawings of those objects up to date), Cancel puts them back.

// A relationship's key columns go into its child and, when its being identifying changes, on into the
// child's own children: the tables at both ends are named with what their editors would reach.
bool EditRelationship(QWidget* Parent, TDbDesigner& Document, TDbRelation& Line, const TConfig& Config,
                      bool StylePage) {
    // Unlike the table editor, the dialog is built before the edit opens. It edits the
    // relationship data directly, while font and colours go through the local style struct.
    TRelationshipData& relationship = *Line.RelationshipData();
    TRelationStyle style{Line.FontData(), Line.FLineColor, Line.FTextColor};
    TfrmRelationshipEditor dialog(relationship, style, EditorOptions(Config), Parent);
    if (StylePage) dialog.ShowPage(QStringLiteral("Style"));
    TDocumentEdit edit(Document, QStringLiteral("Edit Relationship"), TEditScope::Objects);
    Document.WillChangeDrawn(relationship);
    // A relationship with no table at one end skips that end; only present tables are announced.
    for (const TTableData* end : {relationship.SourceTable(), relationship.TargetTable()})
        if (end) Document.WillChangeTable(*end);
    TFormPlacement placement(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    Line.SetFontData(style.FontData);
    Line.FLineColor = style.LineColor;
    Line.FTextColor = style.TextColor;
    // Labels are reset only when the dialog's reset option was set and OK confirmed it.
    if (style.ResetLabels) Line.ResetLabels();
    edit.Commit();
    return true;
}

bool EditView(QWidget* Parent, TDbDesigner& Document, TDbView& Box, const TConfig& Config, bool StylePage) {
    // The generate flag and caption style are local copies that the dialog edits; the view's own
    // data is edited in place through ViewData.
    bool generate = Box.FGenerateDB;
    TCaptionBoxStyle style = CaptionBoxStyle(Box);
    // Same scheme as TableScript, limited to this view: an exception's text stands in for the
    // script.
    const auto script = [&Document, &Box] {
        try {
            TScripter scripter(Document, Document.GenerateOptions());
            scripter.FViews = {&Box};
            scripter.Generate();
            return scripter.CreateSQL();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    TfrmViewEditor dialog(*Box.ViewData(), generate, style, Document.DesignPages()->MainPage()->GetSchemata(),
                          script, EditorOptions(Config), Parent);
    if (StylePage) dialog.ShowPage(QStringLiteral("Style"));
    TDocumentEdit edit(Document, QStringLiteral("Edit View"), TEditScope::Objects);
    Document.WillChangeDrawn(*Box.ViewData());
    TFormPlacement placement(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    Box.FGenerateDB = generate;
    StoreCaptionBoxStyle(style, Box);
    edit.Commit();
    return true;
}

bool EditRoutineGroup(QWidget* Parent, TDbDesigner& Document, TDbRoutineGroup& Box, const TConfig& Config,
                      bool StylePage) {
    // The dialog shows "show routines", the box stores the opposite (FCollapsed). Both are
    // inverted here and again when written back.
    TRoutineGroupContext context;
    context.Style = CaptionBoxStyle(Box);
    context.Style.FooterTextColor = Box.FFooterTextColor;
    context.Style.FooterFillColor = Box.FFooterFillColor;
    context.Generate = Box.FGenerateDB;
    context.ShowRoutines = !Box.FCollapsed;
    const TDesignPage* main = Document.DesignPages()->MainPage();
    context.Schemata = main->GetSchemata();
    // Groups holds every routine group of the main page, this box's own group included, so that
    // group is announced twice below.
    for (TDesignObject* o : main->ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRoutineGroup)))
        context.Groups.push_back(static_cast<TDbRoutineGroup*>(o)->RoutineGroupData());
    const TEditorOptions options = EditorOptions(Config);
    // Opens a routine's own editor from inside the group editor, with a script callback limited to
    // that routine. Everything is captured by reference, which holds while the group dialog runs
    // here.
    context.EditRoutine = [&](TRoutine& Routine) {
        const auto script = [&Document, &Routine] {
            try {
                TScripter scripter(Document, Document.GenerateOptions());
                scripter.FRoutines = {&Routine};
                scripter.Generate();
                return scripter.CreateSQL();
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        };
        TfrmRoutineEditor editor(Routine, context.Schemata, script, options, Parent);
        TFormPlacement placement(editor);
        return editor.exec() == QDialog::Accepted;
    };
    TDocumentEdit edit(Document, QStringLiteral("Edit RoutineGroup"), TEditScope::Objects);
    // The export order numbers every group of the model.
    Document.WillChangeDrawn(*Box.RoutineGroupData());
    for (const TRoutineGroupData* group : context.Groups)
        Document.WillChange(*group);
    TfrmRoutineGroupEditor dialog(*Box.RoutineGroupData(), context, options, Parent);
    if (StylePage) dialog.ShowPage(QStringLiteral("Style"));
    TFormPlacement placement(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    StoreCaptionBoxStyle(context.Style, Box);
    Box.FFooterTextColor = context.Style.FooterTextColor;
    Box.FFooterFillColor = context.Style.FooterFillColor;
    Box.FGenerateDB = context.Generate;
    Box.FCollapsed = !context.ShowRoutines;
    edit.Commit();
    return true;
}

// The annotation kinds' editors work on the object's values and write them only on OK: a cancelled
// one leaves the object untouched, and its edit keeps no step.
std::unique_ptr<TfrmEditorBase> AnnotationEditor(QWidget* Parent, TDbDesigner& Document,
                                                 TDesignObject& Object, const TEditorOptions& Options) {
    // The name check sets the proposed name on the box, lets GenerateObjectName make it unique
    // among the pages, reads the result and then restores the old name. The box's name is
    // therefore unchanged until the editor writes it on OK.
    if (auto* box = dynamic_cast<TTextBox*>(&Object)) {
        const auto unique = [&Document, box](const QString& Name) {
            const QString present = box->GetName();
            box->SetName(Name);
            Document.DesignPages()->GenerateObjectName(*box);
            const QString made = box->GetName();
            box->SetName(present);
            return made;
        };
        return std::make_unique<TfrmTextBoxEditor>(*box, unique, Options, Parent);
    }
    if (auto* stamp = dynamic_cast<TDbStamp*>(&Object))
        return std::make_unique<TfrmStampEditor>(*stamp, Options, Parent);
    if (auto* image = dynamic_cast<TDbImage*>(&Object))
        return std::make_unique<TfrmImageEditor>(*image, Options, Parent);
    if (auto* shape = dynamic_cast<TDbShape*>(&Object))
        return std::make_unique<TfrmShapeEditor>(*shape, Options, Parent);
    if (auto* line = dynamic_cast<TDbBezierLine*>(&Object))
        return std::make_unique<TfrmBezierEditor>(*line, Options, Parent);
    // Kinds not listed get no editor; EditAnnotation then returns false before any edit is opened.
    return nullptr;
}

bool EditAnnotation(QWidget* Parent, TDbDesigner& Document, TDesignObject& Object, const TConfig& Config,
                    bool StylePage) {
    std::unique_ptr<TfrmEditorBase> dialog =
        AnnotationEditor(Parent, Document, Object, EditorOptions(Config));
    if (!dialog) return false;
    if (StylePage) dialog->ShowPage(QStringLiteral("Style"));
    // The annotation changes alone.
    TDocumentEdit edit(Document, QStringLiteral("Edit ") + Object.TypeName(), TEditScope::Objects);
    Document.WillChange(Object);
    TFormPlacement placement(*dialog);
    // Unlike the other editors, a cancel here discards the edit explicitly instead of relying on
    // its scope.
    if (dialog->exec() != QDialog::Accepted) {
        edit.Discard();
        return false;
    }
    edit.Commit();
    return true;
}

} // namespace

// Maps the configuration to editor options. The repository folder has its path placeholders
// expanded here, and the script folder comes from GetScriptPath.
TEditorOptions EditorOptions(const TConfig& Config) {
    TEditorOptions options;
    options.EscapeCancel = Config.EscapeCancel;
    options.Highlight = Config.SyntaxHighlighter;
    options.ScriptFolder = Config.GetScriptPath();
    options.RepositoryFolder = ExpandPathPlaceholders(Config.UserTypeFolder);
    return options;
}

// Must list the same kinds that RunEditorOf and AnnotationEditor handle. A kind listed here but
// handled by neither would only get false from EditAnnotation.
bool CanEditObject(const TDesignObject& Object) {
    return dynamic_cast<const TDbTable*>(&Object) || dynamic_cast<const TDbRelation*>(&Object) ||
           dynamic_cast<const TDbView*>(&Object) || dynamic_cast<const TDbRoutineGroup*>(&Object) ||
           dynamic_cast<const TTextBox*>(&Object) || dynamic_cast<const TDbStamp*>(&Object) ||
           dynamic_cast<const TDbImage*>(&Object) || dynamic_cast<const TDbShape*>(&Object) ||
           dynamic_cast<const TDbBezierLine*>(&Object);
}

namespace {

// The first matching cast wins; every other kind falls through to EditAnnotation, which returns
// false for kinds it does not know.
bool RunEditorOf(QWidget* Parent, TDbDesigner& Document, TDesignObject& Object, const TConfig& Config,
                 bool StylePage) {
    if (auto* table = dynamic_cast<TDbTable*>(&Object))
        return EditTable(Parent, Document, *table, Config, StylePage);
    if (auto* line = dynamic_cast<TDbRelation*>(&Object))
        return EditRelationship(Parent, Document, *line, Config, StylePage);
    if (auto* view = dynamic_cast<TDbView*>(&Object))
        return EditView(Parent, Document, *view, Config, StylePage);
    if (auto* group = dynamic_cast<TDbRoutineGroup*>(&Object))
        return EditRoutineGroup(Parent, Document, *group, Config, StylePage);
    return EditAnnotation(Parent, Document, Object, Config, StylePage);
}

} // namespace

bool EditDesignObject(QWidget* Parent, TDbDesigner& Document, TDesignObject& Object, const TConfig& Config,
                      bool StylePage) {
    const bool confirmed = RunEditorOf(Parent, Document, Object, Config, StylePage);
    // A cancelled editor's edit was rolled back, which rebuilt the document's objects when the edit had
    // widened: the views that hold pointers to the old ones (object browser, navigator) refill.
    if (!confirmed) Document.NoteChange();
    return confirmed;
}

// Gathers every routine group of the main page, whichever page is given. A source group is
// preselected only when exactly one object is selected on Page and it is a routine group;
// otherwise source stays null.
bool MoveRoutines(QWidget* Parent, TDbDesigner& Document, const TDesignPage& Page) {
    std::vector<TRoutineGroupData*> groups;
    for (TDesignObject* o : Document.DesignPages()->MainPage()->ObjectList().GetObjectType(
             TypeBit(TDesignObjectType::dotRoutineGroup)))
        groups.push_back(static_cast<TDbRoutineGroup*>(o)->RoutineGroupData());
    TRoutineGroupData* source = nullptr;
    if (const TDesignObject* selected = Page.SelCount() == 1 ? Page.GetSelectedObject() : nullptr;
        selected && selected->ObjectType() == TDesignObjectType::dotRoutineGroup)
        source = static_cast<const TDbRoutineGroup*>(selected)->RoutineGroupData();
    // Unlike the editors, this edit is opened without an explicit scope.
    TDocumentEdit edit(Document, QStringLiteral("Move Routines"));
    TfrmMoveRoutines dialog(groups, source, Parent);
    TFormPlacement placement(dialog);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // When nothing moved, the edit is discarded and false returned, whether the dialog was closed
    // with OK or not.
    if (!dialog.Moved()) {
        edit.Discard();
        return false;
    }
    if (!confirmed) return false; // "Undo changes?" said yes: leaving the scope puts the routines back
    // The pages are updated to show the routines in their new groups before the step is committed.
    Document.DesignPages()->UpdateAll();
    edit.Commit();
    return true;
}
