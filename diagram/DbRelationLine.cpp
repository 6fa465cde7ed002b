// The relationship line: identity, name rules, labels, its XML and format.
#include "DbRelationLine.h"

#include "CanvasController.h"
#include "DesignPage.h"
#include "RelationSymbols.h"
#include "Render.h"
#include "TextMeasurer.h"

#include "foundation/StrUtils.h"
#include "foundation/XMLFields.h"
#include "model/DDL.h"
#include "model/DbTable.h"

#include <QPainter>

using namespace ERGeometry;

namespace {
// Table names are written only while copying to the clipboard and read back when pasting.
const QString kSourceName = QStringLiteral("SOURCENAME");
const QString kTargetName = QStringLiteral("TARGETNAME");
const QString kGenDDL = QStringLiteral("GEN_DDL");
// The format elements in file order, after the font, with the defaults of a new relationship.
const TXMLField<TDbRelation> kFormat[] = {
    {"LINECOLOR", &TDbRelation::FLineColor, clBlack, TXMLFieldKind::Color},
    {"TEXTCOLOR", &TDbRelation::FTextColor, clBlack, TXMLFieldKind::Color},
};

// The element names of the caption, parent-role and child-role label offsets.
struct TOffsetTags {
    // The element names for one label's X and Y offsets.
    QString X, Y;
};
const TOffsetTags kCaptionOffset{QStringLiteral("CAPOFFSETX"), QStringLiteral("CAPOFFSETY")};
const TOffsetTags kSourceOffset{QStringLiteral("SLOFFSETX"), QStringLiteral("SLOFFSETY")};
const TOffsetTags kTargetOffset{QStringLiteral("TLOFFSETX"), QStringLiteral("TLOFFSETY")};

void WriteOffset(TXMLNode& Node, const TOffsetTags& Tags, const TDrawLabel& Label) {
    Node.WriteInteger(Tags.X, Label.Offset.x());
    Node.WriteInteger(Tags.Y, Label.Offset.y());
}

void ReadOffset(const TXMLNode& Node, const TOffsetTags& Tags, TDrawLabel& Label) {
    // A missing element reads as 0, meaning no offset from the place PlaceLabels computes.
    Label.Offset = QPoint(Node.ReadInteger(Tags.X, 0), Node.ReadInteger(Tags.Y, 0));
}
} // namespace

TDbRelation::TDbRelation() : TDbConnector(TDesignObjectType::dotRelationship, 1) {
    // Line and text colours start black, and osSyncObject is added to the base's style.
    ResetFields<TDbRelation>(*this, kFormat);
    SetObjectStyle(ObjectStyle() | TDesignObjectStyle::osSyncObject);
}

TObjectDataList* TDbRelation::DataList() const {
    const TInterfaceControl* designer = Designer();
    // Null when there is no designer.
    return designer ? designer->RelationshipDataList() : nullptr;
}

TTableData* TDbRelation::SourceTable() const {
    // This accessor and the ones below read through RelationshipData; with no data, the tables are
    // null and the ids are -1.
    const TRelationshipData* data = RelationshipData();
    return data ? data->SourceTable() : nullptr;
}

TTableData* TDbRelation::TargetTable() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->TargetTable() : nullptr;
}

std::int64_t TDbRelation::SourceObjectID() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->SourceID() : -1;
}

std::int64_t TDbRelation::TargetObjectID() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->TargetID() : -1;
}

void TDbRelation::SetSourceObjectID(std::int64_t Value) {
    // With no data, the setter does nothing.
    if (TRelationshipData* data = RelationshipData()) data->SetSourceID(Value);
}

void TDbRelation::SetTargetObjectID(std::int64_t Value) {
    if (TRelationshipData* data = RelationshipData()) data->SetTargetID(Value);
}

QString TDbRelation::CheckName() const {
    const TRelationshipData* data = RelationshipData();
    // With no data, the object's own name is used.
    return data ? data->CheckName() : GetName();
}

void TDbRelation::VisitUniqueNames(const TNameVisitor& Visit) const {
    // A relationship contributes one name, its check name.
    Visit(CheckName());
}

bool TDbRelation::CompareName(const TDesignObject& AObject) const {
    // True only for an object in the table name space whose check name matches by SameText.
    return InTableNameSpace(AObject) && SameText(AObject.CheckName(), CheckName());
}

QString TDbRelation::ScriptValue(const QString& Tag) const {
    const TRelationshipData* data = RelationshipData();
    // Falls back to the connector's value when there is no data.
    return data ? data->ScriptValue(Tag) : TDbConnector::ScriptValue(Tag);
}

void TDbRelation::GenerateDDL(TDDL& Target) const {
    // The target is cleared first, so with no data it stays empty.
    Target.Clear();
    if (const TRelationshipData* data = RelationshipData()) data->GenerateDDL(Target);
}

bool TDbRelation::Identifying() const {
    const TRelationshipData* data = RelationshipData();
    // False when there is no data.
    return data && data->Identifying();
}

void TDbRelation::Update() {
    if (TRelationshipData* data = RelationshipData()) data->Update();
}

// Foreign-key columns the synchronisation creates take the flag, so that flag and columns agree and
// the next load reads the same flag back from them.
void TDbRelation::SyncForeignKey() {
    if (TRelationshipData* data = RelationshipData()) {
        // ApplyMandatoryFlag runs after SynchronizeParentKey, so the columns that call creates
        // exist and can take the flag.
        data->UpdateMandatoryFlag();
        data->SynchronizeParentKey();
        data->ApplyMandatoryFlag();
    }
}

void TDbRelation::ConnectByName(TDesignObjectList& List) {
    TDbConnector::ConnectByName(List);
    // After the base has linked the tables by name, the data's mandatory flag is updated.
    if (TRelationshipData* data = RelationshipData()) data->UpdateMandatoryFlag();
}

void TDbRelation::ResetLabels() {
    // Zero offsets put each label back where PlaceLabels places it.
    FSourceLabel.Offset = FTargetLabel.Offset = FCaption.Offset = QPoint();
}

// ---------------------------------------------------------------------------------------------------
// Labels

TDrawLabel& TDbRelation::Label(int Index) {
    // Index 0 is the parent-role label, 1 the child-role label, and any other index the caption.
    return Index == 0 ? FSourceLabel : Index == 1 ? FTargetLabel : FCaption;
}

const TDrawLabel& TDbRelation::Label(int Index) const {
    return Index == 0 ? FSourceLabel : Index == 1 ? FTargetLabel : FCaption;
}

void TDbRelation::CalcBounds(const TTextMeasurer& Measurer) {
    // std::exchange clears Relink, so the route is regenerated once per request.
    if (std::exchange(Relink, false)) GenerateLines();
    const TRelationshipData* data = RelationshipData();
    const TModel* model = ModelOptions();
    // Without model options, both the roles and the caption show.
    const bool roles = !model || model->FShowRelRole;
    const bool caption = !model || model->FShowRelCaption;
    FSourceLabel.Text = data ? data->FParentRole : QString();
    FTargetLabel.Text = data ? data->FChildRole : QString();
    // %REL_NAME% is replaced case-insensitively in a copy, so the data's caption text is
    // unchanged.
    FCaption.Text = data ? QString(data->FCaptionText)
                               .replace(QStringLiteral("%REL_NAME%"), GetName(), Qt::CaseInsensitive)
                         : QString();
    // A label shows only when its kind is enabled and its text is not blank.
    FSourceLabel.Visible = roles && !FSourceLabel.Text.trimmed().isEmpty();
    FTargetLabel.Visible = roles && !FTargetLabel.Text.trimmed().isEmpty();
    FCaption.Visible = caption && !FCaption.Text.trimmed().isEmpty();
    const TFontData font = Font2Canvas(100);
    // All three labels are measured even when hidden, with 12 pixels of width and 4 of height
    // added as padding. PlaceLabels needs these sizes, so it runs last.
    for (int i = 0; i < 3; ++i) {
        TDrawLabel& label = Label(i);
        label.TextWidth = Measurer.TextWidth(font, label.Text);
        label.Bounds.setSize(QSize(label.TextWidth + 12, Measurer.TextHeight(font, label.Text) + 4));
    }
    PlaceLabels();
}

void TDbRelation::PlaceLabels() {
    constexpr int Gap = 4;
    const int n = FDrawPoints.Count();
    // The role labels beside the route's ends, by the side of the box the end attaches to.
    const auto placeRole = [&](TDrawLabel& Label, int End, int Neighbour, const TBoxObject* Box) {
        // With no points, the label stays where it is.
        if (n == 0) return;
        const QPoint p = FDrawPoints.Item(End)->XY();
        // The n >= 2 test keeps the neighbour index valid; with one point or no box, the side is
        // None.
        const TAttachSide side = n >= 2 && Box
                                     ? AttachSide(p, FDrawPoints.Item(Neighbour)->XY(), Box->GetBoundsRect())
                                     : TAttachSide::None;
        const int w = Label.Bounds.width(), h = Label.Bounds.height();
        switch (side) {
        // For example, with p = (100, 50), a 40 x 20 label on a left side goes to (56, 26), left
        // of and above the end.
        case TAttachSide::Left:
            Label.SetPosition(p.x() - w - Gap, p.y() - h - Gap);
            break;
        case TAttachSide::Top:
        // Top and right sides share one placement, right of and above the end.
        case TAttachSide::Right:
            Label.SetPosition(p.x() + Gap, p.y() - h - Gap);
            break;
        case TAttachSide::Bottom:
            Label.SetPosition(p.x() + Gap, p.y() + Gap);
            break;
        case TAttachSide::None:
            // With no side, the label's corner sits on the end point.
            Label.SetPosition(p.x(), p.y());
            break;
        }
    };
    placeRole(FSourceLabel, 0, 1, Source());
    placeRole(FTargetLabel, n - 1, n - 2, Target());
    // With fewer than two points, the caption goes to the only point, or to (0, 0).
    if (n < 2) {
        const QPoint p = n == 1 ? FDrawPoints.Item(0)->XY() : QPoint();
        FCaption.SetPosition(p.x(), p.y());
        return;
    }
    // The caption at the middle of the route: segment n div 2 - 1, or for an odd count the next one
    // when that is longer.
    int k = std::max(0, n / 2 - 1);
    const auto length = [this](int i) {
        const QPoint a = FDrawPoints.Item(i)->XY(), b = FDrawPoints.Item(i + 1)->XY();
        // The Manhattan distance, which equals the true length for horizontal and vertical
        // segments.
        return std::abs(b.x() - a.x()) + std::abs(b.y() - a.y());
    };
    // For example, 4 points (3 segments) give k = 1, and 5 points give k = 1, moved to 2 when
    // segment 2 is longer. The k + 2 < n test checks that segment k + 1 exists.
    if (n % 2 == 1 && k + 2 < n && length(k + 1) > length(k)) ++k;
    const QPoint a = FDrawPoints.Item(k)->XY(), b = FDrawPoints.Item(k + 1)->XY();
    const auto mid = [](int lo, int hi) {
        // Rounds toward the smaller coordinate whatever the order; for example, 10 and 3 give 6.
        return std::min(lo, hi) + (std::max(lo, hi) - std::min(lo, hi)) / 2;
    };
    const QPoint m(mid(a.x(), b.x()), mid(a.y(), b.y()));
    const int w = FCaption.Bounds.width(), h = FCaption.Bounds.height();
    // A vertical segment puts the caption to its right, centred vertically; any other segment puts
    // it centred above.
    if (a.x() == b.x())
        FCaption.SetPosition(m.x() + Gap, m.y() - h / 2);
    else
        FCaption.SetPosition(m.x() - w / 2, m.y() - h - Gap);
}

QRect TDbRelation::GetBoundsRect() const {
    // The line's box grows to include every visible label.
    QRect bounds = TDbConnector::GetBoundsRect();
    for (int i = 0; i < 3; ++i)
        if (Label(i).Visible) bounds = UnionRect(bounds, Label(i).EffectiveBounds());
    return bounds;
}

void TDbRelation::MoveObject(TMoveInfo& MoveInfo) {
    const TCanvasController::THit* hit = MoveInfo.Drag ? MoveInfo.Drag->LastHit(*this) : nullptr;
    // A drag that grabbed a label moves only that label's offset, and only when this object is the
    // one dragged; the route stays put.
    if (hit && hit->Part.Label >= 0) {
        if (MoveInfo.Dragged(*this))
            Label(hit->Part.Label).Offset += QPoint(MoveInfo.DeltaX, MoveInfo.DeltaY);
        return;
    }
    TDbConnector::MoveObject(MoveInfo);
}

void TDbRelation::MoveOffset(int X, int Y) {
    TDbConnector::MoveOffset(X, Y);
    // Label bounds move by the same amount as the line.
    for (int i = 0; i < 3; ++i)
        Label(i).Bounds.translate(X, Y);
}

bool TDbRelation::Intersect(const QRect& R) const {
    // Hits on the line are tested first, then hits on any visible label.
    if (TDbConnector::Intersect(R)) return true;
    for (int i = 0; i < 3; ++i)
        if (Label(i).Visible && Intersects(Label(i).EffectiveBounds(), R)) return true;
    return false;
}

bool TDbRelation::Dashed() const {
    const TModel* model = ModelOptions();
    // Dashed only when the model asks for it and the relationship is not identifying; without a
    // model, never dashed.
    return model && model->FDashLineNIR && !Identifying();
}

// ---------------------------------------------------------------------------------------------------
// Painting

namespace {

// Symbol texts: bold Verdana at a size of their own, so that they never depend on what was painted
// before.
constexpr int kSymbolTextPixels = 11;

TFontData SymbolFont(double ZoomFact) {
    // The font is built from a fixed Height of -11 instead of a point Size, then zoomed.
    TFontData font;
    font.Name = QStringLiteral("Verdana");
    font.Bold = true;
    font.Size = 0;
    font.Height = -kSymbolTextPixels;
    return Render::ZoomedFont(font, ZoomFact);
}

void PaintSymbol(QPainter& Painter, const TEndSymbol& Symbol, QColor Color, const TCanvasInfo& Info) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, !(Info.PaintFlags & pfPrint));
    Painter.setPen(QPen(Color, Info.PenWidth()));
    // Circles are filled only when the symbol asks for it; the diamond is always outlined.
    Painter.setBrush(Symbol.FilledCircles ? QBrush(Color) : QBrush(Qt::NoBrush));
    for (const QRect& circle : Symbol.Circles)
        Painter.drawEllipse(circle);
    Painter.setBrush(Qt::NoBrush);
    if (Symbol.Diamond) Painter.drawPolygon(*Symbol.Diamond);
    for (const QLine& line : Symbol.Lines)
        Painter.drawLine(line);
    // Restored before the text, so the antialiasing hint and the brush do not carry over to it.
    Painter.restore();
    if (Symbol.Text.isEmpty() || Symbol.TextRect.isNull()) return;
    const TFontData font = SymbolFont(Info.ZoomFact);
    // Text that would be smaller than readable after zooming is left out.
    if (font.PixelHeight() < Render::MinReadablePixels) return;
    Painter.setFont(Render::RealFont(font));
    Painter.setPen(Color);
    Painter.drawText(Symbol.TextRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Symbol.Text);
}

} // namespace

void TDbRelation::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const int n = FDrawPoints.Count();
    // A route needs two points, and the visibility test widens the box by one pixel on each side.
    if (n < 2 || !Info.Visible(ZoomedBounds(Info).adjusted(-1, -1, 1, 1))) return;
    const TRelationshipData* data = RelationshipData();
    const TModel* model = ModelOptions();
    // Crow's-foot is the notation when there is no model.
    const TNotation notation = model ? model->FNotation : TNotation::Crowsfeet;
    QPoint start = Info.ToDevice(FDrawPoints.Item(0)->XY());
    QPoint end = Info.ToDevice(FDrawPoints.Item(n - 1)->XY());
    const QColor color = Render::ToQColor(FLineColor);
    // Symbols need data and a notation, and are left out of thumbnails.
    if (!(Info.PaintFlags & pfThumbnail) && notation != TNotation::None && data) {
        const QFont font = Render::RealFont(SymbolFont(Info.ZoomFact));
        const QFontMetrics metrics(font);
        const auto textSize = [&](const QString& Text) { return metrics.size(Qt::TextSingleLine, Text); };
        const auto symbolAt = [&](int End, int Neighbour, const TBoxObject* Box, bool Parent) {
            TSymbolInput in;
            in.Notation = notation;
            in.Parent = Parent;
            in.ZoomFact = Info.ZoomFact;
            in.End = Info.ToDevice(FDrawPoints.Item(End)->XY());
            in.Side = Box ? AttachSide(FDrawPoints.Item(End)->XY(), FDrawPoints.Item(Neighbour)->XY(),
                                       Box->GetBoundsRect())
                          : TAttachSide::None;
            in.Cardinality = data->FCardinality;
            // The parent end takes the data's flag. The child end is mandatory for OneOrMore and
            // ExactlyOne, and many for ZeroOrMore and OneOrMore; the parent end is never many.
            in.Mandatory = Parent ? data->FParentMandatory
                                  : (data->FCardinality == TCardinality::OneOrMore ||
                                     data->FCardinality == TCardinality::ExactlyOne);
            in.Many = !Parent && (data->FCardinality == TCardinality::ZeroOrMore ||
                                  data->FCardinality == TCardinality::OneOrMore);
            in.UpdateRule = data->FUpdateRule;
            in.DeleteRule = data->FDeleteRule;
            return EndSymbol(in, textSize);
        };
        const TEndSymbol parent = symbolAt(0, 1, Source(), true);
        const TEndSymbol child = symbolAt(n - 1, n - 2, Target(), false);
        PaintSymbol(Painter, parent, color, Info);
        PaintSymbol(Painter, child, color, Info);
        // The route then runs between the symbols' LineEnd points instead of the raw end points.
        start = parent.LineEnd;
        end = child.LineEnd;
    }
    DrawRoute(Painter, Info, start, end);
    // Thumbnails get no labels.
    if (Info.PaintFlags & pfThumbnail) return;
    const TFontData font = Font2Canvas(100);
    for (int i = 0; i < 3; ++i) {
        const TDrawLabel& label = Label(i);
        if (!label.Visible) continue;
        QRect r = Info.ToDevice(label.EffectiveBounds());
        // Centres the zoomed text width in the label box; for example, a 60-pixel box with 40
        // pixels of text moves the text right by 10.
        r.moveLeft(r.left() + (r.width() - Render::Zoomed(label.TextWidth, Info.ZoomFact)) / 2);
        Render::DrawZoomStableText(Painter, r, label.Text, font, Render::ToQColor(FTextColor), Info);
    }
}

void TDbRelation::SetDefaultStyle() {
    // Clears the font and resets both colours to black.
    FFontData.clear();
    ResetFields<TDbRelation>(*this, kFormat);
}

// A relationship whose tables are not linked (pasted, waiting for ConnectByName) passes on the names
// it was pasted with, so that copying it again keeps them.
void TDbRelation::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    TDbConnector::WriteXML(*element);
    const TInterfaceControl* designer = Designer();
    // Names are written only while the designer is in clipboard state: the linked table's name, or
    // the pasted name while the table is unlinked.
    if (designer && designer->DesignerState().testFlag(TDesignerState::dsClipboard)) {
        const TTableData* parent = SourceTable();
        const TTableData* child = TargetTable();
        element->WriteString(kSourceName, parent ? parent->Name() : SourceName);
        element->WriteString(kTargetName, child ? child->Name() : TargetName);
    }
    element->WriteBoolean(kGenDDL, FGenerateDB);
    WriteOffset(*element, kCaptionOffset, FCaption);
    WriteOffset(*element, kSourceOffset, FSourceLabel);
    WriteOffset(*element, kTargetOffset, FTargetLabel);
    WriteFormatXML(*element);
}

void TDbRelation::ReadXML(const TXMLNode& Node) {
    TDbConnector::ReadXML(Node);
    const TInterfaceControl* designer = Designer();
    const TDesignerStates state = designer ? designer->DesignerState() : TDesignerStates();
    // A paste, meaning clipboard state without restore, drops the ids and keeps the names for
    // ConnectByName; missing names read as empty.
    if (state.testFlag(TDesignerState::dsClipboard) && !state.testFlag(TDesignerState::dsRestoreXML)) {
        SetSourceObjectID(0);
        SetTargetObjectID(0);
        SourceName = Node.ReadString(kSourceName, QString());
        TargetName = Node.ReadString(kTargetName, QString());
    }
    // A missing GEN_DDL keeps the current setting, and missing offsets read as 0.
    FGenerateDB = Node.ReadBoolean(kGenDDL, FGenerateDB);
    ReadOffset(Node, kCaptionOffset, FCaption);
    ReadOffset(Node, kSourceOffset, FSourceLabel);
    ReadOffset(Node, kTargetOffset, FTargetLabel);
    ReadFormatXML(Node);
}

void TDbRelation::WriteFormatXML(TXMLNode& Node) const {
    // The base format is written first, then the two colours in kFormat's order; ReadFormatXML
    // reads in the same order.
    TDbConnector::WriteFormatXML(Node);
    WriteFields<TDbRelation>(*this, Node, kFormat);
}

void TDbRelation::ReadFormatXML(const TXMLNode& Node) {
    TDbConnector::ReadFormatXML(Node);
    ReadFields<TDbRelation>(*this, Node, kFormat);
}
