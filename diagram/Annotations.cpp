#include "Annotations.h"

#include "foundation/XML.h"

#include <QLocale>
#include <algorithm>

namespace {
const QString kName = QStringLiteral("NAME");
const QString kSID = QStringLiteral("SID");
const QString kOID = QStringLiteral("OID");
const QString kFontData = QStringLiteral("FONTDATA");
const QString kPoints = QStringLiteral("POINTS");
const QStringList kBoxElements{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("WIDTH"),
                               QStringLiteral("HEIGHT")};

bool IsModelKind(TDesignObjectType AType) {
    return TypeBit(AType) & dotsModelObjects;
}

bool HasName(TDesignObjectType AType) {
    using enum TDesignObjectType;
    return AType == dotNote || AType == dotGroupBox || AType == dotBezier;
}

// The modelled elements of a kind in the order its element has them.
QStringList DefaultOrder(TDesignObjectType AType) {
    if (IsModelKind(AType)) return {};
    QStringList order;
    if (HasName(AType)) order << kName;
    order << kSID;
    if (AType == TDesignObjectType::dotBezier)
        order << kPoints;
    else
        order << kBoxElements;
    order << kFontData;
    return order;
}

QStringList Modelled(TDesignObjectType AType) {
    QStringList names{kSID, kFontData};
    if (HasName(AType)) names << kName;
    if (IsModelKind(AType)) names << kOID;
    if (AType == TDesignObjectType::dotBezier)
        names << kPoints;
    else
        names << kBoxElements;
    return names;
}

// Reading a name from a model kind's element is not its name (that is in its data).
QString ReadName(const TXMLNode& Node, TDesignObjectType AType, const QString& Current) {
    return HasName(AType) ? Node.ReadString(kName, Current) : Current;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// TVerbatimElement

TVerbatimElement::TVerbatimElement() = default;
TVerbatimElement::~TVerbatimElement() = default;

void TVerbatimElement::CopyNode(const TXMLNode& Source, TXMLNode& Dest) {
    TXMLNode* copy = Dest.AddChild(Source.Name());
    copy->SetName(Source.Name());
    if (Source.Attribute()) copy->SetValue(Source.Value());
    for (const auto& child : Source)
        CopyNode(*child, *copy);
}

void TVerbatimElement::Read(const TXMLNode& Node, const QStringList& ModelledNames,
                            const QStringList& Order) {
    FEntries.clear();
    for (const auto& child : Node) {
        TEntry entry;
        if (ModelledNames.contains(child->Name(), Qt::CaseInsensitive)) {
            entry.Name = child->Name().toUpper();
            // A modelled element appears once in what the object writes.
            if (std::any_of(FEntries.begin(), FEntries.end(),
                            [&](const TEntry& e) { return !e.Copy && e.Name == entry.Name; }))
                continue;
        } else {
            entry.Copy = std::make_unique<TXMLNode>();
            CopyNode(*child, *entry.Copy);
        }
        FEntries.push_back(std::move(entry));
    }
    for (int k = 0; k < Order.size(); ++k) {
        auto named = [&](const QString& name) {
            return std::find_if(FEntries.begin(), FEntries.end(),
                                [&](const TEntry& e) { return !e.Copy && e.Name == name; });
        };
        if (named(Order[k]) != FEntries.end()) continue;
        auto at = k == 0 ? FEntries.begin() : named(Order[k - 1]);
        if (at != FEntries.end() && k > 0) ++at;
        TEntry entry;
        entry.Name = Order[k];
        FEntries.insert(at, std::move(entry));
    }
}

void TVerbatimElement::SetDefaultOrder(const QStringList& Order) {
    FEntries.clear();
    for (const QString& name : Order) {
        TEntry entry;
        entry.Name = name;
        FEntries.push_back(std::move(entry));
    }
}

// ---------------------------------------------------------------------------------------------------
// TVerbatimBox

TVerbatimBox::TVerbatimBox(TDesignObjectType AType)
    : TBoxObject(AType, AType == TDesignObjectType::dotGroupBox ? 0 : 1) {
    using enum TDesignObjectType;
    if (AType == dotGroupBox) FObjectStyle.setFlag(TDesignObjectStyle::osAutoSize, false);
    if (AType == dotStamp || AType == dotImage || AType == dotShape || IsModelKind(AType))
        FObjectStyle |= TDesignObjectStyle::osNameless;
    if (HasName(AType)) FName = DesignObjectTypeName(AType);
    if (AType == dotImage) SetBoundsRect(QRect(0, 0, 100, 100));
    FResized = false;
    FElement.SetDefaultOrder(DefaultOrder(AType));
}

TVerbatimBox::~TVerbatimBox() = default;

void TVerbatimBox::SetDefaultStyle() {
    FFontData.clear();
}

std::unique_ptr<TInterfaceObject> TVerbatimBox::NewInstance() const {
    return std::make_unique<TVerbatimBox>(ObjectType());
}

void TVerbatimBox::ReadXML(const TXMLNode& Node) {
    TBoxObject::ReadXML(Node);
    FName = ReadName(Node, ObjectType(), FName);
    FFontData = Node.ReadString(kFontData, FFontData);
    if (IsModelKind(ObjectType())) {
        bool ok = false;
        const qint64 id = QLocale::c().toLongLong(Node.ReadString(kOID, QString()).trimmed(), &ok);
        SetObjectID(ok ? id : -1);
    }
    FElement.Read(Node, Modelled(ObjectType()), DefaultOrder(ObjectType()));
}

void TVerbatimBox::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    FElement.Write(*element, [this](TXMLNode& E, const QString& Name) {
        if (Name == kSID)
            TInterfaceObject::WriteXML(E);
        else if (Name == kName)
            E.WriteString(kName, FName);
        else if (Name == kOID)
            E.WriteString(kOID, QString::number(ObjectID()));
        else if (Name == kFontData)
            E.WriteString(kFontData, FFontData);
        else if (Name == kBoxElements[0])
            E.WriteInteger(Name, Left());
        else if (Name == kBoxElements[1])
            E.WriteInteger(Name, Top());
        else if (Name == kBoxElements[2])
            E.WriteInteger(Name, Width());
        else if (Name == kBoxElements[3])
            E.WriteInteger(Name, Height());
    });
}

// ---------------------------------------------------------------------------------------------------
// TVerbatimLine

TVerbatimLine::TVerbatimLine() : TDesignObject(TDesignObjectType::dotBezier, 1) {
    FObjectStyle |= TDesignObjectStyle::osNameless;
    for (int i = 0; i < 4; ++i)
        FDrawPoints.Add(0, 0);
    FElement.SetDefaultOrder(DefaultOrder(TDesignObjectType::dotBezier));
}

TVerbatimLine::~TVerbatimLine() = default;

void TVerbatimLine::SetDefaultStyle() {
    FFontData.clear();
}

std::unique_ptr<TInterfaceObject> TVerbatimLine::NewInstance() const {
    return std::make_unique<TVerbatimLine>();
}

QRect TVerbatimLine::GetBoundsRect() const {
    int l = FDrawPoints.Item(0)->X, t = FDrawPoints.Item(0)->Y, r = l, b = t;
    for (int i = 1; i < FDrawPoints.Count(); ++i) {
        const TDrawPoint* p = FDrawPoints.Item(i);
        l = std::min(l, p->X);
        t = std::min(t, p->Y);
        r = std::max(r, p->X);
        b = std::max(b, p->Y);
    }
    return ERGeometry::FromEdges(l - 1, t - 1, r + 2, b + 2);
}

void TVerbatimLine::MoveDelta(int X, int Y) {
    for (int i = 0; i < FDrawPoints.Count(); ++i) {
        FDrawPoints.Item(i)->X += X;
        FDrawPoints.Item(i)->Y += Y;
    }
}

void TVerbatimLine::MoveOffset(int X, int Y) {
    MoveDelta(X, Y);
}

bool TVerbatimLine::Intersect(const QRect& R) const {
    return ERGeometry::Intersects(GetBoundsRect(), R);
}

void TVerbatimLine::ReadXML(const TXMLNode& Node) {
    TDesignObject::ReadXML(Node);
    FName = Node.ReadString(kName, FName);
    FFontData = Node.ReadString(kFontData, FFontData);
    if (const TXMLNode* points = Node.Find(kPoints)) {
        const QList<QStringView> values = QStringView(points->Value()).split(u';');
        for (int i = 0; i < 8; ++i) {
            const int v = i < values.size() ? StrToIntDef(values[i].trimmed(), 0) : 0;
            TDrawPoint* p = FDrawPoints.Item(i / 2);
            (i % 2 == 0 ? p->X : p->Y) = v;
        }
    }
    FElement.Read(Node, Modelled(ObjectType()), DefaultOrder(ObjectType()));
}

void TVerbatimLine::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    FElement.Write(*element, [this](TXMLNode& E, const QString& Name) {
        if (Name == kSID)
            TInterfaceObject::WriteXML(E);
        else if (Name == kName)
            E.WriteString(kName, FName);
        else if (Name == kFontData)
            E.WriteString(kFontData, FFontData);
        else if (Name == kPoints) {
            QStringList values;
            for (int i = 0; i < 4; ++i)
                values << QString::number(FDrawPoints.Item(i)->X) << QString::number(FDrawPoints.Item(i)->Y);
            E.WriteString(kPoints, values.join(u';'));
        }
    });
}
