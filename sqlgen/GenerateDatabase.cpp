/*
 * Keeps the five object lists of the Generate Database window for one page and moves selections
 * between the lists, the page and a scripter. Build lets a scripter with default options pick the
 * page's objects, so the lists hold what Generate would take. ApplyPageSelection narrows the flags
 * to what is selected on the page, and Fill writes the selected entries back into a scripter's
 * input vectors. Items indexes the array by enum value, and each list holds one kind.
 */
#include "GenerateDatabase.h"

#include "Scripter.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "model/Routine.h"
#include "model/Sequence.h"

#include <algorithm>
#include <set>

void TGenerateObjectLists::Build(TDbDesigner& Document, const TDesignPage& Page) {
    // Only SelectPage's filtering and ordering are used; no script is generated here.
    TScripter scripter(Document, {});
    scripter.SelectPage(Page);
    // Clearing first means a second Build starts over instead of appending.
    for (auto& list : FLists)
        list.clear();
    const auto add = [this](TGenerateKind Kind, TInterfaceObject* Object, const QString& Name) {
        Items(Kind).push_back({Object, Name, true});
    };
    for (TDbTable* table : scripter.FTables)
        add(TGenerateKind::Tables, table, table->GetName());
    for (TDbView* view : scripter.FViews)
        add(TGenerateKind::Views, view, view->GetName());
    for (TRoutine* routine : scripter.FRoutines)
        add(TGenerateKind::Routines, routine, routine->GetName());
    for (TSequence* generator : scripter.FGenerators)
        add(TGenerateKind::Generators, generator, generator->GetName());
    for (TSequence* sequence : scripter.FSequences)
        add(TGenerateKind::Sequences, sequence, sequence->GetName());
}

void TGenerateObjectLists::ApplyPageSelection(const TDesignPage& Page) {
    // When nothing is selected on the page, the flags stay as they are.
    if (Page.SelCount() == 0) return;
    std::set<const TInterfaceObject*> chosen;
    for (const TDesignObject* object : Page.Selected()) {
        chosen.insert(object);
        // The lists hold routines, not groups, so a selected group stands for each routine in it.
        if (const auto* group = dynamic_cast<const TDbRoutineGroup*>(object);
            group && group->RoutineGroupData()) {
            const TRoutines& routines = group->RoutineGroupData()->FRoutines;
            for (int i = 0; i < routines.Count(); ++i)
                chosen.insert(routines.Item(i));
        }
    }
    SelectAll(false);
    // Generators and sequences are not in this loop and stay off after SelectAll(false).
    for (TGenerateKind kind : {TGenerateKind::Tables, TGenerateKind::Views, TGenerateKind::Routines})
        for (TItem& item : Items(kind))
            item.Selected = chosen.contains(item.Object);
}

int TGenerateObjectLists::SelectedCount(TGenerateKind Kind) const {
    const std::vector<TItem>& items = Items(Kind);
    return int(std::count_if(items.begin(), items.end(), [](const TItem& i) { return i.Selected; }));
}

void TGenerateObjectLists::SelectAll(bool State) {
    for (auto& list : FLists)
        for (TItem& item : list)
            item.Selected = State;
}

void TGenerateObjectLists::Fill(TScripter& Scripter) const {
    // The cast back to T relies on each list holding only its own kind, as Build fills them.
    const auto selected = [this]<class T>(TGenerateKind Kind, std::vector<T*>& Into) {
        Into.clear();
        for (const TItem& item : Items(Kind))
            if (item.Selected) Into.push_back(static_cast<T*>(item.Object));
    };
    selected(TGenerateKind::Tables, Scripter.FTables);
    selected(TGenerateKind::Views, Scripter.FViews);
    selected(TGenerateKind::Routines, Scripter.FRoutines);
    selected(TGenerateKind::Generators, Scripter.FGenerators);
    selected(TGenerateKind::Sequences, Scripter.FSequences);
    // Foreign keys to tables left out of the selection are dropped from the script, with a
    // warning.
    Scripter.FOnlyInnerForeignKeys = true;
}

QString TGenerateObjectLists::Caption(TGenerateKind Kind) {
    switch (Kind) {
    case TGenerateKind::Tables:
        return QStringLiteral("Tables");
    case TGenerateKind::Views:
        return QStringLiteral("Views");
    case TGenerateKind::Routines:
        return QStringLiteral("Routines");
    case TGenerateKind::Generators:
        return QStringLiteral("Generators");
    case TGenerateKind::Sequences:
        return QStringLiteral("Sequences");
    }
    // An out-of-range enum value gets an empty caption.
    return {};
}
