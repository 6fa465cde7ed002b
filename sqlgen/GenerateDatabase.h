// The object lists of the Generate Database window for one page of a document, without the window:
// tables, views, routines, generators and sequences, each entry with a selected flag, in the order
// they are handed to the scripter. Entries point into the document, which outlives the lists.
#pragma once

#include <QString>
#include <array>
#include <vector>

class TDbDesigner;
class TDesignPage;
class TInterfaceObject;
class TScripter;

enum class TGenerateKind { Tables, Views, Routines, Generators, Sequences };
constexpr int GenerateKindCount = 5;

class TGenerateObjectLists {
public:
    struct TItem {
        TInterfaceObject* Object = nullptr;
        QString Name;
        bool Selected = true;
    };

    // The page's tables and views with the generate flag in page order, the routines of its generated
    // routine groups (each group's generate flag and the routine's own) in export order, and the
    // model's generators and sequences, each list its own kind only; everything selected.
    void Build(TDbDesigner& Document, const TDesignPage& Page);
    // With objects selected on the page: those tables and views, and every routine of a selected
    // routine group, are the selection; nothing else (generators and sequences neither).
    void ApplyPageSelection(const TDesignPage& Page);

    std::vector<TItem>& Items(TGenerateKind Kind) { return FLists[size_t(Kind)]; }
    const std::vector<TItem>& Items(TGenerateKind Kind) const { return FLists[size_t(Kind)]; }
    int SelectedCount(TGenerateKind Kind) const;
    void SelectAll(bool State);
    // The selected objects of every list, in list order, as the scripter's input.
    void Fill(TScripter& Scripter) const;

    static QString Caption(TGenerateKind Kind); // "Tables", "Views", ...

private:
    std::array<std::vector<TItem>, GenerateKindCount> FLists;
};
