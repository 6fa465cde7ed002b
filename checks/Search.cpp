/*
 * Finds a text in the fields of a model and reports each hit through TSearchObject, which also
 * collects the results. SearchObjects runs one TSearchRun. Model properties, domains and counters
 * are searched only for a whole-model search with no object-type filter. Then every page, or only
 * the active one, is searched object by object. Before each group of fields the run sets FId and
 * registers the object, so each result points at the table member, routine or box it was found in.
 * Find reports at most one result per field: its first matching line.
 */
#include "Search.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/TextBox.h"
#include "foundation/StrUtils.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Sequence.h"

#include <QRegularExpression>

TSearchObject::TSearchObject() : TWriterObject(QStringLiteral("Search"), QStringLiteral("Result")) {}

QString TSearchObject::DisplayCaption() const {
    // The caption shows the search text and the current number of results.
    return QStringLiteral(" Search for \"%1\" (%2)").arg(FText).arg(Count());
}

// The case box decides how both texts compare; the line keeps its own case for the report.
bool TSearchObject::Matches(const QString& Line) const {
    const Qt::CaseSensitivity cs = FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Whole-word mode splits only on spaces, so a word beside punctuation or a tab does not match;
    // searching ORDERS misses "ORDERS," and "(ORDERS".
    if (!FWholeWordsOnly) return Line.contains(FText, cs);
    const QStringList words = Line.split(u' ');
    for (const QString& word : words)
        if (word.compare(FText, cs) == 0) return true;
    return false;
}

void TSearchObject::Find(const QString& Category, const QString& Argument) {
    // An empty search text, or an empty field, adds nothing.
    if (FText.isEmpty() || Argument.isEmpty()) return;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // All three line-break styles split the field. Only the first matching line is reported,
    // trimmed, and the search of that field stops there.
    for (const QString& line : Argument.split(breaks))
        if (Matches(line)) {
            AddResult(FId, Category, line.trimmed());
            return;
        }
}

namespace {

QStringList ValueLines(const TInputFieldValues& Values) {
    return Values.Lines();
}

class TSearchRun {
public:
    TSearchRun(TDbDesigner& ADesigner, TSearchObject& ASearch) : FDesigner(ADesigner), FS(ASearch) {}
    void Run();

private:
    void Model();
    void Domain(TDomain& D);
    void Sequence(TSequence& S);
    void Page(const TDesignPage& Page);
    void Table(TDbTable& Box);
    void Relationship(TDbRelation& Line);
    void View(TDbView& Box);
    void RoutineGroup(TDbRoutineGroup& Box);
    void Annotation(TTextBox& Box);

    TDbDesigner& FDesigner;
    TSearchObject& FS;
};

void TSearchRun::Run() {
    // Model properties, domains and counters belong to no page. They are searched only when
    // neither the active-page option nor an object-type filter narrows the search.
    if (!FS.FActivePageOnly && FS.FObjectMask == 0) {
        Model();
        TDomains& domains = *FDesigner.Domains();
        for (int i = 0; i < domains.Count(); ++i)
            Domain(*domains.Item(i));
        TSequences& sequences = *FDesigner.Sequences();
        for (int i = 0; i < sequences.Count(); ++i)
            Sequence(*sequences.Item(i));
    }
    // Otherwise every design page is searched, in the pages' own order.
    if (FS.FActivePageOnly) {
        Page(*FDesigner.ActivePage());
    } else {
        const TDesignPages& pages = *FDesigner.DesignPages();
        for (int i = 0; i < pages.Count(); ++i)
            Page(*pages.Item(i));
    }
    // ResetPage ends the last page's grouping, so later results are not filed under it.
    FS.ResetPage();
}

void TSearchRun::Model() {
    const TModel& m = *FDesigner.Model();
    FS.FId = QStringLiteral("Model properties");
    FS.RegisterObject(&m, TWriterObjectType::wtModel);
    // Each call names the field in its category, so a hit shows which property it came from.
    FS.Find(QStringLiteral("Model.title"), m.FTitle);
    FS.Find(QStringLiteral("Model.author"), m.FAuthor);
    FS.Find(QStringLiteral("Model.copyright"), m.FCopyright);
    FS.Find(QStringLiteral("Model.version"), m.FVersion);
    FS.Find(QStringLiteral("Model.comments"), m.FComments);
    FS.Find(QStringLiteral("Model.beginscript.create"), m.FBeginScript);
    FS.Find(QStringLiteral("Model.beginscript.drop"), m.FBeginScriptDrop);
    FS.Find(QStringLiteral("Model.endscript.create"), m.FEndScript);
    FS.Find(QStringLiteral("Model.endscript.drop"), m.FEndScriptDrop);
}

void TSearchRun::Domain(TDomain& D) {
    FS.FId = D.GetName();
    FS.RegisterObject(&D, TWriterObjectType::wtDomain);
    FS.Find(QStringLiteral("Domain.name"), D.GetName());
    FS.Find(QStringLiteral("Domain.datatype"), D.DisplayText());
    FS.Find(QStringLiteral("Domain.description"), D.FDescription);
    FS.Find(QStringLiteral("Domain.comments"), D.FComments);
    // A domain's property values are searched line by line through FindLines.
    FS.FindLines(QStringLiteral("Domain.property"), ValueLines(D.DataTypeDefValues()));
}

void TSearchRun::Sequence(TSequence& S) {
    FS.FId = S.GetName();
    FS.RegisterObject(&S, TWriterObjectType::wtSequence);
    // Generators and sequences share one collection; the category prefix follows each counter's
    // own type.
    const QString kind = S.CounterType() == TCounterType::aitGenerator ? QStringLiteral("Generator")
                                                                       : QStringLiteral("Sequence");
    FS.Find(kind + QStringLiteral(".name"), S.GetName());
    FS.Find(kind + QStringLiteral(".description"), S.FDescription);
    FS.FindLines(kind + QStringLiteral(".property"), ValueLines(S.Properties()));
    FS.Find(kind + QStringLiteral(".comments"), S.FComments);
}

void TSearchRun::Page(const TDesignPage& Page) {
    FS.RegisterPage(Page.PageID(), Page.Name());
    const TDesignObjectList& objects = Page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        TDesignObject* object = objects.Item(i);
        // With a filter set, objects whose type bit is not in the mask are skipped. A mask of 0
        // searches all types.
        if (FS.FObjectMask != 0 && !(FS.FObjectMask & TypeBit(object->ObjectType()))) continue;
        // Model boxes without their data are skipped. Any other text box goes to Annotation.
        if (auto* table = dynamic_cast<TDbTable*>(object); table && table->TableData())
            Table(*table);
        else if (auto* line = dynamic_cast<TDbRelation*>(object); line && line->RelationshipData())
            Relationship(*line);
        else if (auto* view = dynamic_cast<TDbView*>(object); view && view->ViewData())
            View(*view);
        else if (auto* group = dynamic_cast<TDbRoutineGroup*>(object); group && group->RoutineGroupData())
            RoutineGroup(*group);
        else if (auto* box = dynamic_cast<TTextBox*>(object))
            Annotation(*box);
    }
}

void TSearchRun::Table(TDbTable& Box) {
    const TTableData& t = *Box.TableData();
    FS.FId = t.Name();
    FS.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    FS.Find(QStringLiteral("Table.name"), t.Name());
    FS.Find(QStringLiteral("Table.beforecreatescript"), t.FScriptBeforeCreate);
    FS.Find(QStringLiteral("Table.aftercreatescript"), t.FScriptAfterCreate);
    FS.Find(QStringLiteral("Table.storage"), t.FStorage);
    // Variables are joined with semicolons, so they are searched as one line.
    FS.Find(QStringLiteral("Table.variables"), t.FVariables.join(u';'));
    FS.Find(QStringLiteral("Table.comment"), t.Comment());
    // Each member's results carry both the table name and the member name.
    const auto part = [&t, this](const TTableObject& o) { FS.FId = t.Name() + u'.' + o.GetName(); };
    for (int i = 0; i < t.Columns()->Count(); ++i) {
        TColumn& c = *t.Columns()->Item(i);
        part(c);
        FS.Find(QStringLiteral("Table.column.name"), c.GetName());
        FS.Find(QStringLiteral("Table.column.datatype"), c.DataTypeText(true));
        FS.Find(QStringLiteral("Table.column.description"), c.FDescription);
        FS.FindLines(QStringLiteral("Table.column.property"), ValueLines(c.DataTypeDefValues()));
    }
    for (int i = 0; i < t.IndexKeys()->Count(); ++i) {
        const TIndexKey& k = *t.IndexKeys()->Item(i);
        part(k);
        FS.Find(QStringLiteral("Table.key.name"), k.GetName());
        FS.Find(QStringLiteral("Table.key.indextype"), k.FIndexType);
        FS.Find(QStringLiteral("Table.key.columns"), k.ColumnOrderText());
        FS.Find(QStringLiteral("Table.key.storage"), k.FStorage);
        FS.Find(QStringLiteral("Table.key.comments"), k.FComment);
    }
    for (int i = 0; i < t.CheckConstraints()->Count(); ++i) {
        const TCheckConstraint& c = *t.CheckConstraints()->Item(i);
        part(c);
        FS.Find(QStringLiteral("Table.checkconstraint.name"), c.GetName());
        FS.Find(QStringLiteral("Table.checkconstraint.description"), c.FDescription);
        FS.Find(QStringLiteral("Table.checkconstraint.condition"), c.FCondition);
        FS.Find(QStringLiteral("Table.checkconstraint.comment"), c.FComments);
    }
    for (int i = 0; i < t.Triggers()->Count(); ++i) {
        const TTrigger& tr = *t.Triggers()->Item(i);
        part(tr);
        FS.Find(QStringLiteral("Table.trigger.name"), tr.GetName());
        FS.Find(QStringLiteral("Table.trigger.description"), tr.FDesc);
        FS.Find(QStringLiteral("Table.trigger.auto_increment_column"), tr.FAI_Column);
        FS.Find(QStringLiteral("Table.trigger.auto_increment_sequence"), tr.FAI_Sequence);
        FS.Find(QStringLiteral("Table.trigger.code"), tr.FCode);
        FS.Find(QStringLiteral("Table.trigger.comment"), tr.FComment);
    }
}

void TSearchRun::Relationship(TDbRelation& Line) {
    const TRelationshipData& r = *Line.RelationshipData();
    FS.FId = r.Name();
    FS.RegisterObject(&Line, TWriterObjectType::wtDesignObject);
    FS.Find(QStringLiteral("Relationship.name"), r.Name());
    FS.Find(QStringLiteral("Relationship.caption"),
            QString(r.FCaptionText).replace(QStringLiteral("%REL_NAME%"), r.Name(), Qt::CaseInsensitive));
    FS.FindLines(QStringLiteral("Relationship.parentcolumns"), r.SourceColumns());
    FS.FindLines(QStringLiteral("Relationship.childcolumns"), r.TargetColumns());
    // Update rules and delete rules report under the same category.
    FS.Find(QStringLiteral("Relationship.integrity"), r.FUpdateRule);
    FS.Find(QStringLiteral("Relationship.integrity"), r.FDeleteRule);
    FS.Find(QStringLiteral("Relationship.comments"), r.Comment());
}

void TSearchRun::View(TDbView& Box) {
    const TViewData& v = *Box.ViewData();
    FS.FId = v.Name();
    FS.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    FS.Find(QStringLiteral("View.name"), v.Name());
    FS.Find(QStringLiteral("View.comment"), v.Comment());
    FS.Find(QStringLiteral("View.script"), v.FSQL);
    // View columns keep the view's FId, so their hits point at the view.
    for (int i = 0; i < v.FColumns.Count(); ++i) {
        const TDbViewColumn& c = *v.FColumns.Item(i);
        FS.Find(QStringLiteral("View.column.name"), c.GetName());
        FS.Find(QStringLiteral("View.column.description"), c.FComment);
    }
}

void TSearchRun::RoutineGroup(TDbRoutineGroup& Box) {
    TRoutineGroupData& g = *Box.RoutineGroupData();
    FS.FId = g.Name();
    FS.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    FS.Find(QStringLiteral("Routinegroup.name"), g.Name());
    FS.Find(QStringLiteral("Routinegroup.comment"), g.Comment());
    for (int i = 0; i < g.FRoutines.Count(); ++i) {
        const TRoutine& r = *g.FRoutines.Item(i);
        FS.FId = g.Name() + u'.' + r.GetName();
        // Each routine is registered on its own, so its hits lead to the routine rather than the
        // group.
        FS.RegisterObject(&r, TWriterObjectType::wtRoutine);
        FS.Find(QStringLiteral("Routinegroup.routine.name"), r.GetName());
        FS.Find(QStringLiteral("Routinegroup.routine.description"), r.FDescription);
        FS.Find(QStringLiteral("Routinegroup.routine.type"), r.FRoutineType);
        FS.Find(QStringLiteral("Routinegroup.routine.syntax"), r.FCreateScript);
        FS.Find(QStringLiteral("Routinegroup.routine.comments"), r.FComments);
    }
}

// Notes and group boxes: their name, then their text as entered.
void TSearchRun::Annotation(TTextBox& Box) {
    FS.FId = Box.GetName();
    FS.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    // Any text box that is not a note is labelled a group box.
    const QString kind =
        Box.ObjectType() == TDesignObjectType::dotNote ? QStringLiteral("Note") : QStringLiteral("Groupbox");
    FS.Find(kind + QStringLiteral(".name"), Box.GetName());
    FS.Find(kind + QStringLiteral(".text"), Box.Text());
}

} // namespace

void SearchObjects(TDbDesigner& Designer, TSearchObject& Search) {
    TSearchRun(Designer, Search).Run();
}

void AddSearchHistory(QStringList& History, const QString& Text) {
    // The text is trimmed before use, and an empty text leaves the history alone.
    const QString text = Text.trimmed();
    if (text.isEmpty()) return;
    // An earlier equal entry, compared with case, is removed, so the text moves to the front
    // instead of appearing twice. The oldest entries beyond MaxHistory are dropped.
    History.removeAll(text);
    History.prepend(text);
    while (History.size() > TSearchObject::MaxHistory)
        History.removeLast();
}
