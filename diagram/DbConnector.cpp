#include "DbConnector.h"

#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <QLocale>
#include <algorithm>
#include <vector>

using namespace ERGeometry;

namespace {
const QString kPoints = QStringLiteral("POINTS");

TBoxObject* BoxOfID(const TDesignObjectList* List, std::int64_t ID) {
    return List ? dynamic_cast<TBoxObject*>(List->GetObjectID(ID)) : nullptr;
}

// An empty trimmed name finds nothing.
TDesignObject* TableByName(const TDesignObjectList& List, const QString& Name) {
    const QString name = Name.trimmed();
    return name.isEmpty() ? nullptr : List.GetObjectByName(name, dotsTables);
}
} // namespace

QString DrawPointsToText(const TDrawPoints& Points) {
    QString text;
    const QLocale c = QLocale::c();
    for (int i = 0; i < Points.Count(); ++i)
        text += c.toString(Points.Item(i)->X) + u';' + c.toString(Points.Item(i)->Y) + u';';
    return text;
}

void DrawPointsFromText(TDrawPoints& Points, const QString& Text) {
    const QList<QStringView> values = QStringView(Text).trimmed().split(u';');
    // A closing ";" leaves one empty piece at the end; an odd count leaves an x without its y.
    qsizetype count = values.size();
    if (count > 0 && values.back().trimmed().isEmpty()) --count;
    const auto number = [&](qsizetype i) {
        bool ok = false;
        const int value = i < count ? QLocale::c().toInt(values[i].trimmed(), &ok) : 0;
        if (!ok)
            throw EntivaError(QStringLiteral("Invalid route points \"%1\": \"%2\" is not a number")
                                  .arg(Text, i < count ? values[i].toString() : QString()));
        return value;
    };
    std::vector<QPoint> read;
    for (qsizetype i = 0; i < count; i += 2) {
        const int x = number(i);
        read.emplace_back(x, number(i + 1));
    }
    Points.Clear();
    for (const QPoint& p : read)
        Points.Add(p.x(), p.y());
}

TBoxObject* TDbConnector::Source() const {
    return BoxOfID(ObjectList(), SourceObjectID());
}

TBoxObject* TDbConnector::Target() const {
    return BoxOfID(ObjectList(), TargetObjectID());
}

bool TDbConnector::Valid() const {
    return Source() && Target();
}

QRect TDbConnector::GetBoundsRect() const {
    if (FDrawPoints.Count() == 0) return QRect();
    int l = FDrawPoints.Item(0)->X, t = FDrawPoints.Item(0)->Y, r = l, b = t;
    for (int i = 1; i < FDrawPoints.Count(); ++i) {
        const TDrawPoint* p = FDrawPoints.Item(i);
        l = std::min(l, p->X);
        t = std::min(t, p->Y);
        r = std::max(r, p->X);
        b = std::max(b, p->Y);
    }
    return FromEdges(l - 1, t - 1, r + 1, b + 1);
}

void TDbConnector::MoveOffset(int X, int Y) {
    for (int i = 0; i < FDrawPoints.Count(); ++i) {
        FDrawPoints.Item(i)->X += X;
        FDrawPoints.Item(i)->Y += Y;
    }
}

bool TDbConnector::Intersect(const QRect& R) const {
    for (int i = 0; i + 1 < FDrawPoints.Count(); ++i) {
        const TDrawPoint* a = FDrawPoints.Item(i);
        const TDrawPoint* b = FDrawPoints.Item(i + 1);
        const QRect segment = a->X == b->X
                                  ? FromEdges(a->X - 1, std::min(a->Y, b->Y), a->X + 1, std::max(a->Y, b->Y))
                                  : FromEdges(std::min(a->X, b->X), a->Y - 1, std::max(a->X, b->X), a->Y + 1);
        if (Intersects(segment, R)) return true;
    }
    return false;
}

void TDbConnector::ConnectByName(TDesignObjectList& List) {
    if (!Source())
        if (const TDesignObject* table = TableByName(List, SourceName)) SetSourceObjectID(table->ObjectID());
    if (!Target())
        if (const TDesignObject* table = TableByName(List, TargetName)) SetTargetObjectID(table->ObjectID());
}

void TDbConnector::WriteXML(TXMLNode& Node) const {
    TDesignObject::WriteXML(Node);
    Node.WriteString(kPoints, DrawPointsToText(FDrawPoints));
}

void TDbConnector::ReadXML(const TXMLNode& Node) {
    TDesignObject::ReadXML(Node);
    DrawPointsFromText(FDrawPoints, Node.ReadString(kPoints, QString()));
}
