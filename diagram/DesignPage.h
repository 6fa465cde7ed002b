// Diagram pages: TDesignPage holds the design objects of one page; TDesignPages, owned by the
// document, holds the pages and the canvas controller that keeps their selection and drag state. Page 0, the
// main page, holds every model object of the document; other pages show a subset, each appearance sharing its
// data by object ID.
#pragma once

#include "CanvasController.h"
#include "ERObject.h"
#include "foundation/XMLFields.h"
#include "model/Model.h"

#include <QPoint>
#include <QStringList>
#include <array>
#include <functional>
#include <span>
#include <unordered_set>

class TTextMeasurer;

enum class TPrintOrientation : std::uint8_t { poPortrait = 0, poLandscape = 1 };

class TDesignPage : public TBaseObject {
public:
    explicit TDesignPage(TDesignPages* AOwner);
    ~TDesignPage() override;

    TDesignPages* Pages() const;
    TInterfaceControl* Designer() const;

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    int PageID() const { return FPageID; }
    void SetPageID(int Value) { FPageID = Value; }
    TColor PageColor() const { return FPageColor; }
    void SetPageColor(TColor Value) { FPageColor = Value; }
    const QString& FontData() const { return FFontData; }
    void SetFontData(const QString& Value) { FFontData = Value; }
    bool ObjectShadow() const { return FObjectShadow; }
    void SetObjectShadow(bool Value) { FObjectShadow = Value; }
    TColor ObjectShadowColor() const { return FObjectShadowColor; }
    void SetObjectShadowColor(TColor Value) { FObjectShadowColor = Value; }
    QPoint TopLeft() const { return FTopLeft; }
    int PageWidth() const { return FPageWidth; }
    int PageHeight() const { return FPageHeight; }
    int ZoomIndex() const { return FZoomIndex; }
    const QString& Comment() const { return FComment; }
    void SetComment(const QString& Value) { FComment = Value; }
    double PrintScale() const { return FPrintScale; }
    void SetPrintScale(double Value) { FPrintScale = Value; }
    TPrintOrientation PrintOrientation() const { return FPrintOrientation; }
    void SetPrintOrientation(TPrintOrientation Value) { FPrintOrientation = Value; }
    bool ZoomToFit = false;

    TDesignObjectList& ObjectList() const { return *FObjectList; }
    // The copies painted while a drag is under way; none at other times.
    TDesignObjectList* StaticObjectList() const { return Controller().StaticObjectList(*this); }

    // Page size 6000 x 4500, zoom step 3, empty selection, no objects.
    void Clear();
    bool MainPage() const { return FPageID == 0; }
    bool DefaultPage() const;

    // --- selection, kept by the canvas controller (selection order; the last is the "selected object")
    const std::vector<TDesignObject*>& Selected() const { return Controller().Selection(*this); }
    // Nothing for an object not on this page; none with State true selects all, with false clears.
    void Select(TDesignObject* AObject, bool State) { Controller().Select(*this, AObject, State); }
    void ClearSelected() { Controller().ClearSelection(*this); }
    bool IsSelected(const TDesignObject& AObject) const { return Controller().IsSelected(AObject); }
    // Whether AObject follows the drag under way (it was selected when the drag began).
    bool IsDragging(const TDesignObject& AObject) const { return Controller().IsDragging(AObject); }
    int SelCount() const { return int(Selected().size()); }
    TDesignObject* GetSelectedObject() const { return Selected().empty() ? nullptr : Selected().back(); }
    bool ObjectTypeSelected(TDesignObjectType AType) const;

    // --- finding objects
    // Hit test with (X, Y) in device pixels relative to the page origin (the controller's).
    TDesignObject* GetObject(int X, int Y, double ZoomFact) const {
        return Controller().ObjectAt(*this, X, Y, ZoomFact);
    }
    // Without ID: AObject itself when it is on this page; with ID: this page's object of that ID.
    TDesignObject* LocateObject(const TDesignObject* AObject) const;
    TDesignObject* GetObjectByName(const QString& AName, TDesignObjectType AType) const;
    TDesignObject* GetTableByName(const QString& AName) const;
    TDesignObject* GetViewByName(const QString& AName) const;
    // (name, object) of the tables / views in list order.
    std::vector<std::pair<QString, TDesignObject*>> GetTables() const;
    std::vector<std::pair<QString, TDesignObject*>> GetViews() const;
    // Distinct non-empty trimmed schema names of the tables, then views, then routine groups.
    QStringList GetSchemata() const;
    // The model-wide names of the page's model objects.
    void VisitUniqueNames(const TNameVisitor& Visit) const;
    void CountUnique(const QString& AName, int& Count) const { VisitUniqueNames(NameCounter(AName, Count)); }

    // --- z-order
    void BringToFront(TDesignObject* AObject);
    void SendToBack(TDesignObject* AObject);
    void SelectToFront();
    void SelectToBack();

    // --- editing
    // Frees the objects of this page (with every appearance on all pages for a model object when this
    // is the main page or RemoveAll is set), whether selected or not; what is freed leaves the selection.
    void DeleteObjects(std::vector<TDesignObject*> Objects, bool RemoveAll);
    // DeleteObjects of the selected objects; the selection is empty afterwards.
    void SelectDelete(bool RemoveAll);
    void SelectResetLabels();
    void SelectStraightenBezier();
    // A unique name, and on any page but the main page a copy of a model object on the main page.
    void RegisterObject(TDesignObject* AObject);
    // Moves every object of List here (pasting).
    void AppendObjects(TDesignObjectList& List);
    // Copies of the model objects of List whose IDs are not yet here; ObjectCount counts them. Returns
    // the page's object origin from before the copies arrived (for the designer's automatic layout).
    QRect CopyFromList(const std::vector<TDesignObject*>& List, int& ObjectCount);
    QRect CopyFromPage(const TDesignPage& Source, int& ObjectCount);
    void Update();

    // --- geometry
    void InitObjectBounds(const TTextMeasurer& Measurer);
    // InitObjectBounds for the objects of those identifiers or session identifiers alone (their data may
    // have changed: each is brought up to date first) and the lines that join them; without a measurer
    // only brought up to date.
    void MeasureObjects(const TTextMeasurer* Measurer, const std::unordered_set<std::int64_t>& IDs,
                        const std::unordered_set<std::int64_t>& Sessions = {});
    // Moves objects into positive coordinates and sets PageWidth / PageHeight (at least 6000 x 4500).
    void CalcPageBounds();
    // PageWidth / PageHeight from the objects as they stand.
    void CalcPageSize();
    QRect GetObjectOrigin() const;   // union of all bounds; (0, 0, 0, 0) for an empty page
    QRect GetSelectedOrigin() const; // union of the selected objects' bounds
    void AlignObjects(TAlignInfo& AlignInfo);
    void ResizeObjects(TResizeInfo& ResizeInfo);
    void SetDragging(bool Value) { Controller().SetDragging(*this, Value); }
    void DragMove(TMoveInfo& MoveInfo);
    void DragAlign(TAlignInfo& AlignInfo);
    void StoreViewInfo(int X, int Y, int AZoomIndex);

    // --- XML
    // Appends PAGE (PAGEINFO, then the objects) under Node.
    void WriteXML(TXMLNode& Node) const;
    // Given the PAGE element (none: Clear only).
    void ReadXML(const TXMLNode* Node);
    // Each selected object in selection order writes itself under Node.
    void WriteSelectXML(TXMLNode& Node) const;
    void ReadPageInfoXML(const TXMLNode& Node);
    void WritePageInfoXML(TXMLNode& Node) const;

private:
    void ReadInfoXML(const TXMLNode& Node);
    friend class TDesignObject;
    friend class TDesignPages;
    TCanvasController& Controller() const;
    std::vector<TDesignObject*> SelectedBoxes() const;
    // The plain elements of PAGEINFO with their defaults, in file order.
    static std::span<const TXMLField<TDesignPage>> InfoFields();

    TDesignPages* FPages; // the owner, known from construction on

    QString FName;
    int FPageID;
    TColor FPageColor;
    QString FFontData;
    bool FObjectShadow;
    TColor FObjectShadowColor;
    QPoint FTopLeft;
    int FPageWidth = 6000;
    int FPageHeight = 4500;
    int FZoomIndex = 3;
    QString FComment; // with the fields from FName on: InfoFields
    double FPrintScale = 1.0;
    TPrintOrientation FPrintOrientation = TPrintOrientation::poPortrait;
    std::unique_ptr<TDesignObjectList> FObjectList;
};

struct TPageBookmark {
    QPoint TopLeft;
    int ZoomIndex = 0;
    int PageID = 0;
    bool Valid = false;
};

// Always five bookmarks, created invalid.
class TPageBookmarks {
public:
    TPageBookmark& operator[](int index) { return FItems[size_t(index)]; }
    int Count() const { return int(FItems.size()); }
    void ClearAll() { FItems = {}; }

private:
    std::array<TPageBookmark, 5> FItems;
};

// The ordered list of pages of one document; owns them. There is always a main page (ID 0).
class TDesignPages : public TBaseList {
public:
    explicit TDesignPages(TInterfaceControl* ADesigner);
    ~TDesignPages() override;

    TDesignPage* Item(int index) const { return static_cast<TDesignPage*>(TBaseList::Item(index)); }
    TInterfaceControl* Designer() const { return FDesigner; }
    TDesignPage* MainPage() const { return FMainPage; }

    // The measurer with which copies compute their bounds during a drag; none skips that. Not owned.
    const TTextMeasurer* Measurer() const { return FMeasurer; }
    void SetMeasurer(const TTextMeasurer* Value) { FMeasurer = Value; }
    // The largest print scale a page may read (the configuration's PrintScaleMax).
    double MaxPrintScale = 20;

    // The interaction state of the pages: selection, drag, click points, the current object.
    TCanvasController& Controller() const { return *FController; }
    // The current object of the designer (the canvas's): cleared when that object is freed.
    TDesignObject* Current() const { return FController->Current(); }
    void SetCurrent(TDesignObject* Value) { FController->SetCurrent(Value); }

    // Frees all pages (no main page afterwards).
    void Clear() override;
    // Clear, then a new main page.
    void Reset();
    // A new page with the smallest free ID >= 1, the model's default style and "New page <ID>".
    TDesignPage* CreatePage();
    TDesignPage* GetPage(int APageID) const;
    TDesignPage* GetStartupPage(int APageID) const;
    void SetDefaultPage(int APageID);
    void SetDefaultStyle(TDesignPage& APage) const;
    // By name (case-insensitive, locale-aware), the main page first.
    void SortPages();
    void UpdateAll();
    // A unique name for AObject among the objects of all pages (nothing for osNameless objects).
    void GenerateObjectName(TDesignObject& AObject) const;
    TDesignPage* GetObjectPage(const TDesignObject* AObject) const;
    TDesignObject* GetSessionObject(std::int64_t ID) const;
    void ConnectRelationships();
    void SetZoomToFit();
    // Largest object ID on any page (64-bit), 0 for none.
    std::int64_t GetMaxObjectID() const;
    // Whether an object of any page or a data block of the designer's lists carries AObjectID.
    bool ObjectIDInUse(std::int64_t AObjectID) const;
    // The designer's next ID that nothing uses yet.
    std::int64_t GenerateFreeID() const;

    // Appends PAGES with every page.
    void WriteXML(TXMLNode& Node) const;
    // Given the parent of PAGES. Reads the pages, guarantees a main page, repairs identity faults
    // (see Warnings), sorts and updates. On error: Reset and the error is passed on.
    void ReadXML(const TXMLNode& Node);
    // What the last ReadXML repaired, one line each.
    const QStringList& Warnings() const { return FWarnings; }
    void AddWarning(const QString& Text) { FWarnings.append(Text); }

    void SavePageInfo();
    void RestorePageInfo();

    TPageBookmarks Bookmarks;

private:
    friend class TDesignPage;
    friend class TDesignObject;
    TDesignPage* NewMainPage();
    void RepairPages();
    void RepairObjectIdentity();
    void RepairMainPageMembers();
    void RepairUndrawnData();
    void ReportBrokenConnectors();
    std::int64_t NextProvisionalID() { return --FProvisionalID; }

    TInterfaceControl* FDesigner;
    std::unique_ptr<TCanvasController> FController; // before the pages: they report to it as they go
    TDesignPage* FMainPage = nullptr;
    const TTextMeasurer* FMeasurer = nullptr;
    QString FPageInfoXML;
    QStringList FWarnings;
    std::int64_t FProvisionalID = -1; // IDs below -1 mark objects read without one, until repaired
};
