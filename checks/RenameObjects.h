// Bulk rename: the objects of one kind whose names contain a text, each with its new name after a
// replace, prefix or append rule; the checks before applying (no empty name, no name taken twice
// within the object's own name space once every rename is done); and applying the renames as one
// undo step with the model's rename propagation (a column's new name reaches keys, code, scripts and
// relationships; a table's regenerates its relationships' names).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TDbDesigner;
class TInterfaceObject;
class TObjectData;
class TTableData;

enum class TRenameKind { Domain, Generator, Sequence, Table, TableColumn, Relationship, View, Routine };
enum class TRenameAction { Replace, Prefix, Append };

// The words of the dialog ("Domain", "Table Column" ...), in TRenameKind order.
const QStringList& RenameKindNames();
QString RenameKindName(TRenameKind Kind);

struct TRenameRule {
    TRenameKind Kind = TRenameKind::Table;
    QString Contains;
    TRenameAction Action = TRenameAction::Replace;
    QString Value;
    bool CaseSensitive = false; // drives both the contains test and the replacement
};

struct TRenameCandidate {
    QString Display; // the name, for a column "TABLE -> COLUMN"
    QString OldName;
    QString NewName;
    bool Selected = true;
    const void* Scope = nullptr;        // names must differ within one scope (a column's table ...)
    TInterfaceObject* Object = nullptr; // domains, counters, routines, columns
    TObjectData* Data = nullptr;        // tables, relationships, views
};

class TRenamePlanner {
public:
    explicit TRenamePlanner(TDbDesigner& ADesigner) : FDesigner(ADesigner) {}

    // Lists the objects of the rule's kind whose names contain its text, all selected, with their
    // new names. Raises "No search value specified" without a text.
    void Search(const TRenameRule& Rule);
    std::vector<TRenameCandidate>& Candidates() { return FCandidates; }
    const std::vector<TRenameCandidate>& Candidates() const { return FCandidates; }
    void SelectAll(bool Selected);

    // The first reason the selected renames cannot be applied; none when they can.
    std::optional<QString> Check() const;
    // Applies the selected renames as one undo step; raises with Check's message when they cannot be.
    void Apply();

    static QString NewName(const TRenameRule& Rule, const QString& Name);

private:
    // Every name of the scope of a candidate's kind, as it will be after the renames.
    QStringList NamesAfter(const void* Scope) const;
    void Collect();

    TDbDesigner& FDesigner;
    TRenameRule FRule;
    std::vector<TRenameCandidate> FCandidates;
    // Objects of the kind that the rule did not list still hold their names.
    std::vector<std::pair<const void*, QString>> FOthers;
};
