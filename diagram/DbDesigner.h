// One open model document without its window: the model, domains, sequences, the shared data of the
// diagram objects, the pages and the to-do list, with .ntm load and save, whole-document undo and the
// in-process clipboard. Owns everything it holds; every failed load, restore or paste leaves it as it was.
// Every change goes through a TDocumentEdit (DocumentEdit.h), which keeps the undo history.
#pragma once

#include "DesignerControl.h"
#include "DocumentEdit.h"
#include "TodoList.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TDesignObject;
class TDesignPage;
class TDesignPages;
class TDomain;
class TDomains;
class TObjectData;
class TTableData;
class TObjectDataList;
class TSequence;
class TSequences;
class TTextMeasurer;
class TXMLDocument;
class TXMLNode;
class TClipboard;

// One object as an edit of TEditScope::Objects found it: model data (of one of the four data lists), by
// identifier, or a drawing on one page, by session identifier (an annotation has no identifier), with its
// text.
struct TObjectState {
    enum class TKind : std::uint8_t { Table, Relationship, View, RoutineGroup, Drawing };
    TKind Kind = TKind::Table;
    std::int64_t ID = 0;       // of a drawing, its data's (-1 for an annotation)
    int PageID = 0;            // of a drawing
    std::int64_t Session = -1; // of a drawing
    QString XML;
    QByteArray Packed; // XML while the step is kept in the history
};

// The steps of the undo history; the last is the most recent.
class TUndoList {
public:
    static constexpr int DefaultDepth = 100;
    struct TUndoObject {
        QString ID;  // the caption of the action
        QString XML; // the document before the action; with TEditScope::Objects empty unless the edit
                     // was widened
        int PageID = 0;
        TEditScope Scope = TEditScope::Document;
        std::vector<TObjectState> Objects; // TEditScope::Objects: put back after XML
        // TEditScope::Objects: every object of that page moved by Shift (ShiftPage); taking the step
        // back moves them by -Shift before the objects are put back.
        int ShiftPageID = 0;
        QPoint Shift;
        // TEditScope::Objects: the model's modified stamp before the action. The first change after a
        // load or a save stamps the model; the objects alone would not give the old stamp back.
        QDateTime DateModified;
    };

    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    QString CurrentAction() const { return FItems.empty() ? QString() : FItems.back().ID; }
    // Takes the last snapshot off the list; none when there is none.
    std::optional<TUndoObject> TakeLast();
    // The newest step; the oldest goes when the list is full.
    void Push(TUndoObject Item);
    int Depth() const { return FDepth; }
    void SetDepth(int Value);

private:
    // A step as kept: the snapshot packed, since a deep history of a big model's texts would hold
    // hundreds of megabytes.
    struct TPacked {
        QString ID;
        QByteArray XML;
        int PageID = 0;
        TEditScope Scope = TEditScope::Document;
        std::vector<TObjectState> Objects;
        int ShiftPageID = 0;
        QPoint Shift;
        QDateTime DateModified;
    };
    std::deque<TPacked> FItems;
    int FDepth = DefaultDepth;
};

// The version archive beside a model file: X.nta for X.ntm; Save As takes it along.
QString ArchiveName(const QString& FileName);

class TDbDesigner : public TDesignerControl {
public:
    static constexpr int CurrentFormatVersion = 20;

    explicit TDbDesigner(const TSchemaRegistry& ARegistry);
    TDbDesigner();
    ~TDbDesigner() override;

    // --- content
    TDomains* Domains() const override { return FContent.Domains.get(); }
    TSequences* Sequences() const override { return FContent.Sequences.get(); }
    TObjectDataList* TableDataList() const override { return FContent.Tables.get(); }
    TObjectDataList* RelationshipDataList() const override { return FContent.Relationships.get(); }
    TObjectDataList* ViewDataList() const override { return FContent.Views.get(); }
    TObjectDataList* RoutineGroupDataList() const override { return FContent.RoutineGroups.get(); }
    TDesignPages* DesignPages() const override { return FContent.Pages.get(); }
    TTodoList& TodoList() { return FContent.Todo; }

    std::int64_t GenerateID() override { return ++FLastObjectID; }
    bool NameIsUnique(const QString& CheckName, int& Count) override;
    // Every name that NameIsUnique counts, once for each object that holds it.
    void VisitUniqueNames(const TNameVisitor& Visit) const;
    // How many objects hold each name, under NameKey: one pass for a check of many names.
    QHash<QString, int> UniqueNameCounts() const;
    // The key of UniqueNameCounts for a name: names equal ignoring case have one key.
    static QString NameKey(const QString& Name) { return Name.toCaseFolded(); }

    // The page shown; the main page unless another was selected.
    TDesignPage* ActivePage() const;
    void SetActivePage(TDesignPage* APage);
    // The measurer that sizes the boxes; none leaves sizes as stored. Not owned.
    void SetMeasurer(const TTextMeasurer* AMeasurer);
    const TTextMeasurer* Measurer() const { return FMeasurer; }
    // Whether an edit is open: what it changes is measured when it commits.
    bool EditOpen() const { return FEditDepth > 0; }
    // Whether the page's objects were measured after anything could last change them (every change is
    // an edit, an undo or a load): a view told of a committed edit or a load need not measure again.
    bool BoundsCurrent(const TDesignPage& Page) const;
    // Measures the page's objects now (a view that shows it), after which its bounds are current.
    void MeasurePageNow(TDesignPage& Page);

    // --- files
    // Replaces the document with the file's content; raises and changes nothing on failure.
    void LoadFromFile(const QString& FileName);
    // Writes the document; an old-format file saved over itself is first kept as a backup, once the
    // new file is complete. ConfirmBackup is asked first (with the backup path); false cancels silently.
    void SaveToFile(const QString& FileName);
    std::function<bool(const QString& BackupName)> ConfirmBackup;
    // Told, inside an edit of the whole document and after its pages are measured, of the boxes of the
    // page shown whose size the edit changed (a table that an editor gave more columns), so that the
    // lines they now cover can go round them in the same undo step.
    std::function<void(TDesignPage& Page, const std::vector<TDesignObject*>& Resized)> BoxesResized;
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    int CurrentVersion() const { return FCurrentVersion; }
    // What the last load repaired, one line each.
    QStringList LoadWarnings() const;

    // The whole document as text (session IDs and data inline) and back; SetModelXML raises and
    // changes nothing on failure.
    QString GetModelXML();
    void SetModelXML(const QString& XML);
    // The selected objects of the active page, each with its data inline, under a root ENTIVA.
    // A whole document's text (as GetModelXML writes it) becomes the content as a load makes it: no
    // undo history, measured, the views told once. The file name and modified flag stay.
    void LoadFromXML(const QString& XML);
    QString GetSelectXML();

    // --- modified flag (modifiedChanged tells the views)
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    // --- undo and redo: the snapshots that edits (TDocumentEdit) keep
    // Undoes the last edit; nothing while an edit is open or when there is none.
    void RestoreUndo();
    // Puts a snapshot back with the page it showed; raises and changes nothing on failure.
    void RestoreXML(int PageID, const QString& XML);
    bool CanUndo() const { return FUndoList.Count() > 0; }
    QString UndoAction() const { return FUndoList.CurrentAction(); }
    void ClearUndoList() {
        FUndoList.Clear();
        FRedoList.Clear();
    }
    int UndoCount() const { return FUndoList.Count(); }
    // How many steps undo keeps (Options); at least one.
    void SetUndoDepth(int Steps);
    int UndoDepth() const { return FUndoList.Depth(); }
    // Inside an edit of TEditScope::Objects: keeps the object as it is now, once, so that the edit can
    // be taken back; nothing inside other edits (their snapshot has it). An object the step cannot find
    // again by identifier widens the edit instead.
    void WillChange(const TObjectData& Data);
    void WillChange(const TDesignObject& Drawing);
    // WillChange for a table's data and drawings, its relationships' and the tables they join: what a
    // table's editor changes, besides sequences and other tables' variables (which widen the edit).
    void WillChangeTable(const TTableData& Table);
    // WillChange for model data and every drawing of it.
    void WillChangeDrawn(const TObjectData& Data);
    // WillChange for drawings and the lines of their page that join them: what moving, aligning, resizing
    // or restyling them changes.
    void WillMove(const std::vector<TDesignObject*>& Drawings);
    // Moves every object of the page by (DX, DY), as the page's bounds do when something stands left of
    // or above its origin; an open edit of TEditScope::Objects keeps the move as such.
    void ShiftPage(TDesignPage& Page, int DX, int DY);
    // Shifts the page (ShiftPage) when something stands left of or above its origin, and sizes it.
    void FitPage(TDesignPage& Page);
    // The open edit of TEditScope::Objects is about to change more than it named: from now on it keeps
    // the whole document (TDocumentEdit::Widen).
    void WidenEdit();
    // Redoes the last step undone; nothing while an edit is open or when there is none. A new edit
    // forgets the steps undone.
    void RestoreRedo();
    bool CanRedo() const { return FRedoList.Count() > 0; }
    QString RedoAction() const { return FRedoList.CurrentAction(); }

    // --- clipboard
    void CopyToClipboard();
    void CutToClipboard();
    // Pastes the diagram slot into the active page; raises (and adds no undo step) on failure.
    void PasteFromClipboard();
    bool CanPaste() const;
    // "Paste domain(s)" and "Paste Sequence(s)": each one undo step; Translate as TDomains takes it.
    std::vector<TDomain*> DomainsFromClipboard(const TClipboard& Slot,
                                               const std::function<void(TDomain&)>& Translate = {});
    std::vector<TSequence*> SequencesFromClipboard(const TClipboard& Slot);

private:
    friend class TDocumentEdit;

    // Everything a document holds besides its model properties.
    struct TContent {
        std::unique_ptr<TDomains> Domains;
        std::unique_ptr<TSequences> Sequences;
        std::unique_ptr<TObjectDataList> Tables;
        std::unique_ptr<TObjectDataList> Relationships;
        std::unique_ptr<TObjectDataList> Views;
        std::unique_ptr<TObjectDataList> RoutineGroups;
        std::unique_ptr<TDesignPages> Pages;
        TTodoList Todo;
    };
    TContent NewContent();
    static void FreeContent(TContent& Content);

    void WriteContent(TXMLNode& Root) const;
    // Reads into the present content, which is new and empty.
    void ReadContent(const TXMLNode& Root);
    // Checks what the content needs before anything is replaced.
    void CheckContent(const TXMLNode& Root) const;
    void ReplaceContent(const TXMLNode& Root);
    std::unique_ptr<TXMLDocument> UpgradeDocument(const QString& FileName, int Version) const;
    // Measure the pages whose bounds are not current.
    void RecalcBounds();
    void MeasurePage(TDesignPage& Page);
    int ActivePageID() const;

    TContent FContent;
    int FCurrentVersion = CurrentFormatVersion;
    QString FFileName;
    bool FModified = false;
    // Puts the newest snapshot of From back and keeps the state it replaces on To, as the step that
    // takes it back again.
    void StepBack(TUndoList& From, TUndoList& To);
    // TEditScope::Objects: the texts of objects as they are now, and putting texts back into the same
    // objects, after which their boxes (and the lines of those boxes) are measured again.
    TObjectState ObjectStateNow(const TObjectState& Key) const;
    void RestoreObjectStates(const std::vector<TObjectState>& States);
    void MeasureObjects(const std::vector<TObjectState>& States);
    TObjectDataList* DataListOf(TObjectState::TKind Kind) const;
    // Hands over the lines that join the boxes handed over: measuring a box that changed size moves them.
    void KeepLinesOfChangedBoxes();

    TUndoList FUndoList;
    TUndoList FRedoList;                          // the steps undone, the last undone newest
    int FEditDepth = 0;                           // edits open now (TDocumentEdit)
    TEditScope FEditScope = TEditScope::Document; // of the outermost open edit
    // TEditScope::Objects: the objects as they were, in the order they were handed over, and the whole
    // document as it was when the edit widened (empty until then).
    std::vector<TObjectState> FEditObjects;
    // Of the drawings of model objects handed over on the page shown.
    std::unordered_map<std::int64_t, QSize> FEditBoxSizes;
    QString FWideSnapshot;
    int FEditShiftPageID = 0;
    QPoint FEditShift;
    void MovePage(int PageID, QPoint Offset);
    std::int64_t FLastObjectID = 0;
    TDesignPage* FActivePage = nullptr;
    const TTextMeasurer* FMeasurer = nullptr;
    // Measured since the last edit opened or the content was replaced or restored.
    std::vector<const TDesignPage*> FMeasuredPages;
};
