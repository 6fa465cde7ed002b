/*
 * Plans and applies bulk renames for one kind of object. Search stores the rule, and Collect lists
 * every object of that kind. Objects whose names contain the search text become selected
 * candidates with their computed new names; the rest go to FOthers, tagged with the same scope
 * pointer. Check replays the planned names within each scope to refuse empty or duplicate results.
 * Apply renames the selected objects inside one TDocumentEdit, passing through temporary names
 * first. Search must run before Check or Apply, since both read the candidates it built.
 */
#include "RenameObjects.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Sequence.h"

#include <QUuid>

// This order must match TRenameKind, because RenameKindName indexes the list by the enum's value.
const QStringList& RenameKindNames() {
    static const QStringList names = {QStringLiteral("Domain"),       QStringLiteral("Generator"),
                                      QStringLiteral("Sequence"),     QStringLiteral("Table"),
                                      QStringLiteral("Table Column"), QStringLiteral("Relationship"),
                                      QStringLiteral("View"),         QStringLiteral("Routine")};
    return names;
}

QString RenameKindName(TRenameKind Kind) {
    return RenameKindNames()[int(Kind)];
}

// Replace swaps every occurrence, honouring the rule's case setting; without case sensitivity, the
// rule TMP to T turns tmp_orders into T_orders. Prefix and Append ignore the search text, which
// only chooses the candidates.
QString TRenamePlanner::NewName(const TRenameRule& Rule, const QString& Name) {
    switch (Rule.Action) {
    case TRenameAction::Replace:
        return QString(Name).replace(Rule.Contains, Rule.Value,
                                     Rule.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    case TRenameAction::Prefix:
        return Rule.Value + Name;
    case TRenameAction::Append:
        return Name + Rule.Value;
    }
    return Name;
}

void TRenamePlanner::Search(const TRenameRule& Rule) {
    // An empty search text is refused before the rule is stored, so the earlier rule and
    // candidates stay as they were.
    if (Rule.Contains.isEmpty()) throw EntivaError(QStringLiteral("No search value specified"));
    FRule = Rule;
    Collect();
}

void TRenamePlanner::Collect() {
    // Each search starts from empty lists, so selections from an earlier search are lost.
    FCandidates.clear();
    FOthers.clear();
    const Qt::CaseSensitivity cs = FRule.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The scope is the pointer of the collection whose names must differ, so Check compares only
    // names from the same scope.
    const auto add = [&](const void* scope, const QString& display, const QString& name,
                         TInterfaceObject* object, TObjectData* data) {
        if (name.contains(FRule.Contains, cs))
            FCandidates.push_back({display, name, NewName(FRule, name), true, scope, object, data});
        else
            FOthers.emplace_back(scope, name);
    };
    const TDesignObjectList& objects = FDesigner.DesignPages()->MainPage()->ObjectList();
    const auto boxes = [&objects](auto each) {
        for (int i = 0; i < objects.Count(); ++i)
            if (objects.Item(i)->Data()) each(objects.Item(i));
    };
    switch (FRule.Kind) {
    case TRenameKind::Domain: {
        TDomains& domains = *FDesigner.Domains();
        for (int i = 0; i < domains.Count(); ++i)
            add(&domains, domains.Item(i)->GetName(), domains.Item(i)->GetName(), domains.Item(i), nullptr);
        break;
    }
    case TRenameKind::Generator:
    case TRenameKind::Sequence: {
        // Generators and sequences share one collection and one name space.
        const TCounterType wanted =
            FRule.Kind == TRenameKind::Generator ? TCounterType::aitGenerator : TCounterType::aitSequence;
        TSequences& counters = *FDesigner.Sequences();
        for (int i = 0; i < counters.Count(); ++i) {
            TSequence* s = counters.Item(i);
            if (s->CounterType() == wanted)
                add(&counters, s->GetName(), s->GetName(), s, nullptr);
            else
                FOthers.emplace_back(&counters, s->GetName());
        }
        break;
    }
    case TRenameKind::Table:
    case TRenameKind::Relationship:
    case TRenameKind::View: {
        // Tables, relationships and views share one name space.
        const void* scope = FDesigner.TableDataList();
        boxes([&](TDesignObject* o) {
            if (!TDesignObject::InTableNameSpace(*o)) return;
            const bool wanted = (FRule.Kind == TRenameKind::Table && dynamic_cast<TDbTable*>(o)) ||
                                (FRule.Kind == TRenameKind::Relationship && dynamic_cast<TDbRelation*>(o)) ||
                                (FRule.Kind == TRenameKind::View && dynamic_cast<TDbView*>(o));
            if (wanted)
                add(scope, o->GetName(), o->GetName(), nullptr, o->Data());
            else
                FOthers.emplace_back(scope, o->GetName());
        });
        break;
    }
    case TRenameKind::TableColumn:
        // Each table's data is its own scope, so columns need differ only within one table. The
        // display joins the table name and the column name.
        boxes([&](TDesignObject* o) {
            auto* t = dynamic_cast<TDbTable*>(o);
            if (!t) return;
            TColumns& columns = *t->TableData()->Columns();
            for (int i = 0; i < columns.Count(); ++i)
                add(t->TableData(), t->GetName() + QStringLiteral(" -> ") + columns.Item(i)->GetName(),
                    columns.Item(i)->GetName(), columns.Item(i), nullptr);
        });
        break;
    case TRenameKind::Routine:
        // Routine names are unique across the whole model.
        boxes([&](TDesignObject* o) {
            auto* g = dynamic_cast<TDbRoutineGroup*>(o);
            if (!g) return;
            TRoutines& routines = g->RoutineGroupData()->FRoutines;
            for (int i = 0; i < routines.Count(); ++i)
                add(FDesigner.RoutineGroupDataList(), routines.Item(i)->GetName(),
                    routines.Item(i)->GetName(), routines.Item(i), nullptr);
        });
        break;
    }
}

void TRenamePlanner::SelectAll(bool Selected) {
    for (TRenameCandidate& c : FCandidates)
        c.Selected = Selected;
}

QStringList TRenamePlanner::NamesAfter(const void* Scope) const {
    QStringList names;
    // Unlisted names come first. Each candidate then adds its new name if selected, or its old
    // name if not.
    for (const auto& [scope, name] : FOthers)
        if (scope == Scope) names << name;
    for (const TRenameCandidate& c : FCandidates)
        if (c.Scope == Scope) names << (c.Selected ? c.NewName : c.OldName);
    return names;
}

std::optional<QString> TRenamePlanner::Check() const {
    bool any = false;
    for (const TRenameCandidate& c : FCandidates) {
        if (!c.Selected) continue;
        any = true;
        if (c.NewName.trimmed().isEmpty())
            return QStringLiteral("Renaming \"%1\" will result in an empty object name").arg(c.OldName);
        // NamesAfter includes the candidate's own new name, so one use is the candidate itself.
        // For example, renaming A to B while an unselected B remains gives two uses, and the
        // rename is refused.
        int uses = 0;
        for (const QString& name : NamesAfter(c.Scope))
            if (SameText(name, c.NewName)) ++uses;
        if (uses > 1)
            return QStringLiteral("Renaming \"%1\" to \"%2\" will result in a duplicate object name")
                .arg(c.OldName, c.NewName);
    }
    // An empty selection is reported only after every selected candidate has passed.
    if (!any) return QStringLiteral("No objects selected");
    return std::nullopt;
}

namespace {

void RenameDomain(TDbDesigner& Designer, TDomain& D, const QString& Name) {
    // After the domain takes its new name, every table's columns update the domain name they show.
    D.SetName(Name);
    const TObjectDataList& tables = *Designer.TableDataList();
    for (int i = 0; i < tables.Count(); ++i)
        static_cast<TTableData*>(tables.Item(i))->Columns()->UpdateDomainName();
}

void RenameCounter(TDbDesigner& Designer, TSequence& S, const QString& Name) {
    // The old name is kept before SetName, because the tables' auto-increment settings are moved
    // from it to the new name.
    const QString old = S.GetName();
    S.SetName(Name);
    const TObjectDataList& tables = *Designer.TableDataList();
    for (int i = 0; i < tables.Count(); ++i)
        static_cast<TTableData*>(tables.Item(i))->UpdateAutoIncrement(old, Name);
}

void RenameColumn(TColumn& C, const QString& Name) {
    // A rename that the table refuses raises an error naming both the old and the new column name.
    if (!C.TableData()->RenameColumn(C.GetName(), Name))
        throw EntivaError(
            QStringLiteral("Column \"%1\" could not be renamed to \"%2\"").arg(C.GetName(), Name));
}

} // namespace

void TRenamePlanner::Apply() {
    // The check runs again here, so a plan that Check would refuse is never applied.
    if (const std::optional<QString> problem = Check()) throw EntivaError(*problem);
    TDocumentEdit edit(FDesigner,
                       QStringLiteral("Rename ") + RenameKindName(FRule.Kind) + QStringLiteral(" objects"));
    std::vector<TRenameCandidate*> selected;
    for (TRenameCandidate& c : FCandidates)
        if (c.Selected && c.NewName != c.OldName) selected.push_back(&c);
    // Names may trade places (A to B while B goes to C): every object first takes a name nobody has.
    const QString stamp = QUuid::createUuid().toString(QUuid::Id128);
    const auto rename = [this](TRenameCandidate& c, const QString& name) {
        // Data-backed candidates rename their model data. The others dispatch on the object's
        // type, so that domain, counter and column renames carry into the tables.
        if (c.Data) {
            c.Data->SetName(name);
        } else if (auto* column = dynamic_cast<TColumn*>(c.Object)) {
            RenameColumn(*column, name);
        } else if (auto* domain = dynamic_cast<TDomain*>(c.Object)) {
            RenameDomain(FDesigner, *domain, name);
        } else if (auto* counter = dynamic_cast<TSequence*>(c.Object)) {
            RenameCounter(FDesigner, *counter, name);
        } else if (c.Object) {
            c.Object->SetName(name);
        }
    };
    for (size_t i = 0; i < selected.size(); ++i)
        rename(*selected[i], QStringLiteral("R%1_%2").arg(stamp).arg(i));
    for (TRenameCandidate* c : selected)
        rename(*c, c->NewName);
    // After a table rename, each renamed table's box regenerates its relationships' names.
    if (FRule.Kind == TRenameKind::Table) {
        const TDesignObjectList& objects = FDesigner.DesignPages()->MainPage()->ObjectList();
        for (int i = 0; i < objects.Count(); ++i)
            if (auto* t = dynamic_cast<TDbTable*>(objects.Item(i)))
                for (const TRenameCandidate* c : selected)
                    if (c->Data == t->Data()) t->RegenerateRelationshipNames();
    }
    // Commit comes after both rename passes and the regeneration, so the whole change is one undo
    // step.
    edit.Commit();
    // Old names catch up with the new ones, so a second Apply changes nothing until new names are
    // set.
    for (TRenameCandidate* c : selected)
        c->OldName = c->NewName;
}
