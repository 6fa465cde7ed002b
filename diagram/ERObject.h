// Design objects: everything drawn on a diagram page. TDesignObject is the base of all
// kinds, TBoxObject of the rectangular ones; TDesignObjectList owns the objects of one page in z-order.
// Geometry is in page pixels (unzoomed, origin at the page's top-left corner) as QPoint and QRect,
// where a rectangle's Right is left() + width() (exclusive), as the file format's rectangles have it.
// Painting is the canvas's; here objects only measure (CalcBounds with a TTextMeasurer).
#pragma once

#include "model/FontData.h"
#include "model/InterfaceObject.h"
#include "model/ObjectData.h"

#include <QFlags>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TCanvasController;
class TDesignObject;
class TDesignObjectList;
class TDesignPage;
class TDesignPages;
class TModel;
class TTextMeasurer;

// ---------------------------------------------------------------------------------------------------
// Kinds, states and styles

enum class TDesignObjectType : std::uint8_t {
    dotTable = 0,
    dotNote = 1,
    dotGroupBox = 2,
    dotRelationship = 3,
    dotStamp = 4,
    dotView = 5,
    dotImage = 6,
    dotRoutineGroup = 7,
    dotBezier = 8,
    dotShape = 9,
};
constexpr int DesignObjectTypeCount = 10;

// A set of kinds: bit n for ordinal n.
using TDesignObjectTypes = std::uint32_t;
constexpr TDesignObjectTypes TypeBit(TDesignObjectType AType) {
    return TDesignObjectTypes(1) << unsigned(AType);
}
constexpr TDesignObjectTypes dotsTables = 1;
constexpr TDesignObjectTypes dotsViews = 32;
constexpr TDesignObjectTypes dotsRoutineGroups = 128;
constexpr TDesignObjectTypes dotsModelObjects = 169; // tables, relationships, views, routine groups
constexpr TDesignObjectTypes dotsAll = 0x3FF;

// The XML element ("TABLE", "NOTE" ...) and the TypeName ("Table", "Note" ...) of each kind.
QString DesignObjectXMLTag(TDesignObjectType AType);
QString DesignObjectTypeName(TDesignObjectType AType);
// The kind whose XML element is Tag (any case); false for other names.
std::optional<TDesignObjectType> DesignObjectTypeOfTag(QStringView Tag);

enum class TDesignObjectStyle : std::uint8_t {
    osAutoSize = 0x1,   // computes its own size when measured; a size of 0 asks for the optimal size
    osSyncObject = 0x2, // a model object: shared data, an object ID, always on the main page
    osNameless = 0x4,   // takes part in no name-uniqueness check
};
Q_DECLARE_FLAGS(TDesignObjectStyles, TDesignObjectStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDesignObjectStyles)

enum class TGetRelationshipType : std::uint8_t { grALL, grPAGE };

// ---------------------------------------------------------------------------------------------------
// Points and records

// One handle point of a design object, in page coordinates.
struct TDrawPoint {
    int X = 0;
    int Y = 0;
    bool Visible = true; // only visible points get selection handles
    QPoint XY() const { return QPoint(X, Y); }
};

// The ordered, owning list of an object's handle points. Points keep their address while they are in
// the list, so objects may hold pointers to their own points.
class TDrawPoints {
public:
    int Count() const { return int(FItems.size()); }
    TDrawPoint* Item(int index) const { return FItems[size_t(index)].get(); }
    TDrawPoint* Add(int X, int Y);
    TDrawPoint* Insert(int index, int X, int Y);
    int IndexOf(const TDrawPoint* APoint) const;
    void Delete(int index);
    void Clear();

private:
    std::vector<std::unique_ptr<TDrawPoint>> FItems;
};

enum TPaintFlag : unsigned {
    pfPrint = 1,
    pfExport = 2,
    pfScreen = 4,
    pfGrid = 8,
    pfThumbnail = 16,
    pfVector = 32, // vector output (SVG, PDF): text is written whole, as real text
};

// The context of one paint pass (given to the canvas's drawing) and its zoom mapping.
struct TCanvasInfo {
    int OffsetX = 0;
    int OffsetY = 0;
    double ZoomFact = 100; // percent
    int SelCount = 0;
    bool ObjectShadow = false;
    TColor ObjectShadowColor = clNone;
    unsigned PaintFlags = 0;
    QRect ClipRect;         // the device area being painted; objects outside it are skipped
    bool Satellite = false; // the canvas is in satellite mode: selected tables show a frame

    // (OffsetX + trunc(x * ZoomFact / 100), OffsetY + trunc(y * ZoomFact / 100)).
    QPoint ToDevice(QPoint P) const;
    // Corner by corner.
    QRect ToDevice(const QRect& R) const;
    // max(1, trunc(ZoomFact / 100)) when printing, else 1.
    int PenWidth() const;
    // Whether a device rectangle meets the clip rectangle (always, without one).
    bool Visible(const QRect& DeviceRect) const;
};

// What part of an object a hit met: a connector's segment (the index of its first point) and a
// relationship's label (0 parent role, 1 child role, 2 caption); -1 for none.
struct THitPart {
    int Segment = -1;
    int Label = -1;
};

// One step of a drag.
struct TMoveInfo {
    int DeltaX = 0;
    int DeltaY = 0;
    QPoint LastPoint;
    QRect PageBounds;
    bool Moving = false;
    int SelCount = 0; // filled in by the page for each step
    // The interaction of the drag under way, filled in by the page for each step: none for a move
    // that is no drag, in which nothing counts as dragged.
    const TCanvasController* Drag = nullptr;
    bool Dragged(const TDesignObject& AObject) const;
};

// How aligning moves a box along one axis: to the reference rectangle's start (left / top), centre
// or end (right / bottom), or onto the grid.
enum class TAlignMode : std::uint8_t { None, Start, Center, End, Grid };

struct TAlignInfo {
    QRect RefRect; // filled in by the page
    TAlignMode VertAlign = TAlignMode::None;
    TAlignMode HorzAlign = TAlignMode::None;
    int GridX = 20;
    int GridY = 20;
    // As TMoveInfo::Drag, when the dragged objects snap to the grid at the drop.
    const TCanvasController* Drag = nullptr;
};

// How resizing sets a box's width or height: to the smallest or largest of the selected boxes, or to
// the box's optimal size.
enum class TResizeMode : std::uint8_t { None, Smallest, Largest, Optimal };

struct TResizeInfo {
    TResizeMode WidthMode = TResizeMode::None;
    TResizeMode HeightMode = TResizeMode::None;
    int MinWidth = 0; // filled in by the page from the selected boxes
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

// Geometry helpers with the file format's rectangle semantics (Right and Bottom exclusive, no normalisation).
namespace ERGeometry {
inline int Right(const QRect& R) {
    return R.left() + R.width();
}
inline int Bottom(const QRect& R) {
    return R.top() + R.height();
}
// A rectangle from its four edges (Right and Bottom exclusive).
inline QRect FromEdges(int L, int T, int R, int B) {
    return QRect(L, T, R - L, B - T);
}
// Empty: no positive width or no positive height.
inline bool IsEmpty(const QRect& R) {
    return R.width() <= 0 || R.height() <= 0;
}
// Half-open test: L <= x < R and T <= y < B.
bool PtInRect(const QRect& R, QPoint P);
// Whether the two rectangles share a non-empty area.
bool Intersects(const QRect& A, const QRect& B);
// The smallest rectangle holding both; an empty rectangle counts as nothing (the other is returned).
QRect UnionRect(const QRect& A, const QRect& B);
// snap(a, b): the multiple of b nearest to a, a tie rounding up (b <= 0 gives a).
int Snap(int A, int B);
} // namespace ERGeometry

// ---------------------------------------------------------------------------------------------------
// TDesignObject

// Base of every design object. Created through a TDesignObjectList (which owns it):
// List.CreateObject<TKind>() joins the list and then applies SetDefaultStyle. A model object
// (DataList() not none) shares one TObjectData with every other object of the same ObjectID.
class TDesignObject : public TInterfaceObject {
public:
    ~TDesignObject() override;

    // --- identity and shared data
    std::int64_t ObjectID() const { return FObjectID; }
    std::int64_t GetID() const override { return FObjectID; }
    TObjectData* Data() const { return FObjectData; }
    // The designer's data list of this kind (tables, relationships, views, routine groups); none for
    // annotations. Must not depend on the object's state: it is asked before and after reading.
    virtual TObjectDataList* DataList() const { return nullptr; }
    // With a data list: a new ObjectID from the designer, and registration as a client of its data.
    void GenerateObjectID();
    // Leaves the present data (freed with its last client) and registers under AObjectID; without a
    // data list only the ID is stored. -1 leaves the data and registers nowhere.
    void SetObjectID(std::int64_t AObjectID);

    // --- name: with data, the shared data's name; else the local field (annotation kinds override)
    QString GetName() const override;
    void SetName(const QString& Value) override;
    virtual QString DesignerHint() const { return GetName(); }
    // Same kind and equal CheckName without regard to case.
    virtual bool CompareName(const TDesignObject& AObject) const;
    // Tables, relationships and views share one name space: AObject is of one of those kinds.
    static bool InTableNameSpace(const TDesignObject& AObject);

    // --- kind, layer, style, state
    TDesignObjectType ObjectType() const { return FObjectType; }
    int Level() const { return FLevel; }
    TDesignObjectStyles ObjectStyle() const { return FObjectStyle; }
    void SetObjectStyle(TDesignObjectStyles Value) { FObjectStyle = Value; }
    bool SyncObject() const { return FObjectStyle.testFlag(TDesignObjectStyle::osSyncObject); }
    bool Resized() const { return FResized; }
    void SetResized(bool Value) { FResized = Value; }
    TDrawPoints& DrawPoints() { return FDrawPoints; }
    const TDrawPoints& DrawPoints() const { return FDrawPoints; }

    // --- font
    const QString& FontData() const { return FFontData; }
    void SetFontData(const QString& Value) { FFontData = Value; }
    // The object's font data, or its page's when its own is empty (or the model's default page font
    // when it stands on no page).
    QString EffectiveFontData() const;
    // Font2Canvas without a canvas: the effective font with Height := min(-1, trunc(h * ZoomFact /
    // 100)) and Size 0, where h is the font's unzoomed height, returned through UnzoomedHeight.
    TFontData Font2Canvas(double ZoomFact, int* UnzoomedHeight = nullptr) const;

    // --- where it stands
    TDesignObjectList* ObjectList() const;
    TDesignPage* Page() const;    // the page whose (live or static) list holds it; none in a loose list
    TDesignPages* Pages() const;  // the page list of its page
    TModel* ModelOptions() const; // the document's model properties, none without a document
    bool OnMainPage() const override;

    // --- geometry (slots 21 to 50)
    virtual QRect GetBoundsRect() const { return QRect(); }
    virtual void SetBoundsRect(const QRect&) {}
    QRect BoundsRect() const { return GetBoundsRect(); }
    virtual bool Valid() const { return true; }
    virtual void Update() {}
    virtual void MoveDelta(int X, int Y) = 0;
    virtual void MoveOffset(int X, int Y) = 0;
    virtual void DoResize() {}
    // Computes the object's size (for osAutoSize kinds a size of 0 asks for the optimal one).
    virtual void CalcBounds(const TTextMeasurer&) {}
    // A connector's reaction to the move of a box it is attached to.
    virtual void NotifyMove(TDesignObject& AOwner, TMoveInfo& MoveInfo);
    virtual void AlignObject(TAlignInfo&) {}
    virtual void MoveObject(TMoveInfo&) {}
    virtual bool Intersect(const QRect& R) const = 0;
    virtual void AlignToGrid(int, int) {}
    // Each kind resets its colours and font to the defaults.
    virtual void SetDefaultStyle() = 0;

    // --- painting, with Info's zoom and offset (Render.h has the primitives)
    virtual void Draw(QPainter&, const TCanvasInfo&) const {}
    // The device rectangle of the bounds at Info's zoom and offset.
    QRect ZoomedBounds(const TCanvasInfo& Info) const { return Info.ToDevice(GetBoundsRect()); }

    // --- hooks of the relationship, connector and annotation kinds; nothing in the base
    // Source / target object IDs of a connector (-1 for other kinds).
    virtual std::int64_t SourceObjectID() const { return -1; }
    virtual std::int64_t TargetObjectID() const { return -1; }
    // Connector: the route must be generated anew at the next CalcBounds (set on copies).
    virtual void SetRelink(bool) {}
    // Connector: re-route the lines after a box was resized.
    virtual void UpdateLines() {}
    // Connector: reconnect by stored source / target names (ConnectRelationships).
    virtual void ConnectByName(TDesignObjectList&) {}
    // Relationship: mandatory flag and foreign-key columns from the parent key (TDesignPages UpdateAll).
    virtual void SyncForeignKey() {}
    virtual void ResetLabels() {}
    virtual void StraightenLine() {}

    // --- XML. WriteXML / ReadXML are given the object's own element (a leaf kind appends it with
    // DesignObjectXMLTag under the parent first): SID, then for model objects OID and (outside files)
    // the inline data block. WriteFormatXML / ReadFormatXML: FONTDATA; kinds add their format.
    void WriteXML(TXMLNode& Node) const override;
    void ReadXML(const TXMLNode& Node) override;
    virtual void WriteFormatXML(TXMLNode& Node) const;
    virtual void ReadFormatXML(const TXMLNode& Node);
    // The FORMAT document of the style manager.
    QString GetFormatXML() const;
    void SetFormatXML(const QString& Text);

    // A copy of this object in AOwner (same class, assigned through XML: outside the clipboard state
    // it shares this object's ID and data); none for a kind without NewInstance.
    TDesignObject* CopyInstance(TDesignObjectList& AOwner) const;

protected:
    TDesignObject(TDesignObjectType AType, int ALevel);
    // Called by CopyInstance on the fresh copy after it was assigned (relationships set Relink).
    virtual void AfterCopy() {}

    TDrawPoints FDrawPoints;
    int FLevel;
    TDesignObjectStyles FObjectStyle = TDesignObjectStyle::osAutoSize;
    QString FFontData;
    bool FResized = false;

private:
    friend class TDesignObjectList;
    friend class TDesignPage;
    friend class TDesignPages;
    void Register(std::int64_t AObjectID);
    void Unregister();
    void ReadIdentity(const TXMLNode& Node);

    std::int64_t FObjectID = -1;
    TObjectData* FObjectData = nullptr;
    TObjectDataList* FRegisteredList = nullptr; // the list FObjectData belongs to (for the destructor)
    TDesignObjectType FObjectType;
    QString FName; // the name while there is no data (annotations without a name field of their own)
};

// ---------------------------------------------------------------------------------------------------
// TBoxObject

// Every rectangular design object: four corner points (the first four DrawPoints).
class TBoxObject : public TDesignObject {
public:
    int Left() const { return FTopLeft->X; }
    int Top() const { return FTopLeft->Y; }
    int Width() const { return FBottomRight->X - FTopLeft->X; }
    int Height() const { return FBottomRight->Y - FTopLeft->Y; }
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetWidth(int Value);
    void SetHeight(int Value);
    // left + width div 2 (division toward zero); likewise top.
    int CenterX() const { return Left() + Width() / 2; }
    int CenterY() const { return Top() + Height() / 2; }
    // The point of the last hit (kept by the canvas controller) when it lies within the bounds, else
    // the centre.
    QPoint GetClickPoint() const;
    QPoint ClickPoint() const;

    QRect GetBoundsRect() const override;
    // Corners from R, no normalisation; Resized when width or height changed.
    void SetBoundsRect(const QRect& R) override;
    void MoveDelta(int X, int Y) override;
    void MoveOffset(int X, int Y) override;
    bool Intersect(const QRect& R) const override;
    // When Resized: the connectors of the box on its page re-route; Resized is cleared in any case.
    void DoResize() override;
    void AlignObject(TAlignInfo& AlignInfo) override;
    // MoveDelta, then NotifyMove to every connector of the box on its page.
    void MoveObject(TMoveInfo& MoveInfo) override;
    virtual void ResizeObject(TResizeInfo& ResizeInfo);
    // The connectors whose source or target is this box: on the main page (grALL) or on the box's own
    // page (grPAGE). Not owned.
    virtual std::vector<TDesignObject*> GetRelations(TGetRelationshipType AMode) const;
    int GetRelationCount(TGetRelationshipType AMode) const { return int(GetRelations(AMode).size()); }

    // The common part, then X, Y, WIDTH, HEIGHT.
    void WriteXML(TXMLNode& Node) const override;
    void ReadXML(const TXMLNode& Node) override;

protected:
    TBoxObject(TDesignObjectType AType, int ALevel = 1);
    // X, Y, WIDTH, HEIGHT alone (for kinds whose element order puts other elements between).
    void WriteBoxXML(TXMLNode& Node) const;
    void ReadBoxXML(const TXMLNode& Node);

    TDrawPoint* FTopLeft;
    TDrawPoint* FBottomRight;
    TDrawPoint* FTopRight;
    TDrawPoint* FBottomLeft;
};

// ---------------------------------------------------------------------------------------------------
// TDesignObjectList

// The design objects of one page in z-order (first drawn first, last on top); owns them. A page's
// lists know their page (Page()); a loose list (clipboard, temporary copies) has none.
class TDesignObjectList : public TInterfaceCollection {
public:
    explicit TDesignObjectList(TInterfaceControl* ADesigner, TDesignPage* APage = nullptr);
    // The objects go while the list is whole (they ask it for their page as they are freed).
    ~TDesignObjectList() override;

    TDesignObject* Item(int index) const {
        return static_cast<TDesignObject*>(TInterfaceCollection::Item(index));
    }
    TDesignPage* Page() const { return FPage; }

    // A new object of kind T joins the list; then SetDefaultStyle.
    template <class T, class... Args> T* CreateObject(Args&&... args) {
        T* object = Add(std::unique_ptr<T>(new T(std::forward<Args>(args)...)));
        object->SetDefaultStyle();
        return object;
    }
    // A new object of the kind registered for XML element Tag; none for other names.
    TDesignObject* CreateObjectOfTag(QStringView Tag);
    // Moves AObject to the end / start of the list.
    void BringToFront(TDesignObject* AObject);
    void SendToBack(TDesignObject* AObject);

    // Clears the list; then one object per child of Node whose name belongs to a registered kind.
    void ReadXML(const TXMLNode& Node);
    // Every object writes itself under Node, in list order.
    void WriteXML(TXMLNode& Node) const;

    void ConnectRelationships();
    // Repeatedly frees the first object whose Valid is false.
    void RemoveInvalidObjects();
    // Largest object ID (64-bit; -1 counts as nothing), 0 for none.
    std::int64_t GetMaxObjectID() const;
    TDesignObject* GetObjectID(std::int64_t AObjectID) const;
    bool ContainsObjectID(std::int64_t AObjectID) const { return GetObjectID(AObjectID) != nullptr; }
    std::vector<TDesignObject*> GetObjectType(TDesignObjectTypes ATypes) const;
    std::vector<std::pair<QString, TDesignObject*>> GetObjectStrList(TDesignObjectTypes ATypes) const;
    // The connectors whose source or target is AObjectID.
    std::vector<TDesignObject*> GetRelationships(std::int64_t AObjectID) const;
    // First object of a kind in ATypes whose name equals AName without regard to case.
    TDesignObject* GetObjectByName(const QString& AName, TDesignObjectTypes ATypes) const;

protected:
    bool Accepts(const TInterfaceObject& AObject) const override;

private:
    TDesignPage* FPage;
    // Where each object ID was last seen (first occurrence). Entries are checked on use, so the list
    // never has to be told of changes: a stale one costs one scan, and the next look-up rebuilds.
    mutable QHash<std::int64_t, int> FIDIndex;
    mutable bool FIDIndexStale = true;
};

// ---------------------------------------------------------------------------------------------------
// Kinds by XML element

using TDesignObjectFactory = std::unique_ptr<TDesignObject> (*)();
template <class T> std::unique_ptr<TDesignObject> NewDesignObject() {
    return std::unique_ptr<TDesignObject>(new T());
}

// The class that reading creates for each kind's XML element (DesignObjectClasses.cpp); tests replace
// one through this function, which returns the factory it replaces.
TDesignObjectFactory RegisterDesignObjectClass(TDesignObjectType AType, TDesignObjectFactory AFactory);
TDesignObjectFactory DesignObjectClass(TDesignObjectType AType);
