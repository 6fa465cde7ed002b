// The view box: identity and name rules, its XML and format, and the rows it draws.
#include "DbViewBox.h"

#include "BoxRows.h"
#include "Render.h"

#include "foundation/StrUtils.h"
#include "foundation/XML.h"
#include "model/DDL.h"
#include <QPainter>
#include <QPainterPath>

namespace {
// The attribute for the generate flag, read and written next to the view's base data.
const QString kGenDDL = QStringLiteral("GEN_DDL");
// Views stand out from routine groups by their green caption.
constexpr TColor kHeaderTextColor = clGreen;
} // namespace

TDbView::TDbView() : TCaptionBox(TDesignObjectType::dotView) {
    FHdrTextColor = kHeaderTextColor;
    SetObjectStyle(TDesignObjectStyle::osSyncObject);
    // The size this box has until CalcBounds measures its rows.
    SetBoundsRect(QRect(0, 0, 100, 20));
}

TObjectDataList* TDbView::DataList() const {
    const TInterfaceControl* designer = Designer();
    // No designer means no data list.
    return designer ? designer->ViewDataList() : nullptr;
}

bool TDbView::CompareName(const TDesignObject& AObject) const {
    // The name comparison applies only within the table name space, and there it ignores case.
    return InTableNameSpace(AObject) && SameText(AObject.CheckName(), CheckName());
}

QString TDbView::ScriptValue(const QString& Tag) const {
    const TViewData* data = ViewData();
    // Without model data, the base class answers the tag.
    return data ? data->ScriptValue(Tag) : TBoxObject::ScriptValue(Tag);
}

void TDbView::SetDefaultStyle() {
    FFontData.clear();
    ResetCaptionFormat();
    // Set after ResetCaptionFormat, so that a reset caption keeps the green header of views.
    FHdrTextColor = kHeaderTextColor;
}

// A "more..." row is added only when columns remain hidden: a full list ends with its last column.
void TDbView::CalcBounds(const TTextMeasurer& Measurer) {
    const TModel& model = BoxRows::ModelOf(*this);
    // The font at 100 % serves for measuring here and for painting in Draw, so that the two agree.
    const TFontData font = Font2Canvas(100);
    BoxRows::Prepare(FTextList, Measurer, font, model);

    // The model decides whether the caption carries the schema; the model's trimming rule then
    // applies.
    QString caption = model.FShowSchemaName ? GetName() : Object_Name();
    model.TrimDispName(caption);
    BoxRows::AddHeader(FTextList, caption, FHdrTextColor, FHdrTextStyle, FHdrFillColor, FHdrGradientColor,
                       FHdrGradient, FBorderColor);

    const TViewData* data = ViewData();
    if (data && data->FColumns.Count() > 0 && model.FViewColumns) {
        const auto icon = model.FObjectImages ? DbUtils::TRowIcon::riViewColumn : DbUtils::TRowIcon::riNone;
        for (int i = 0; i < data->FColumns.Count(); ++i) {
            // Example: with a limit of 5 and 8 columns, rows 0 to 4 are shown, then "more..." and
            // the loop stops; with exactly 5 columns the loop ends before i reaches 5. A limit of
            // 0 shows every column.
            if (model.FMaxVisibleRows > 0 && i == model.FMaxVisibleRows) {
                BoxRows::AddRow(FTextList, QStringLiteral("more..."), FTextColor, FFillColor);
                break;
            }
            const TDbViewColumn* column = data->FColumns.Item(i);
            QString text = column->GetName();
            model.TrimDispName(text);
            if (model.FViewColumnDescription && !column->FComment.trimmed().isEmpty())
                text += DbUtils::TabStopSeparator + column->FComment.left(200);
            BoxRows::AddRow(FTextList, text, FTextColor, FFillColor, icon);
        }
    } else {
        // Two blank rows give a view without shown columns a body under its caption.
        BoxRows::AddRow(FTextList, QStringLiteral(" "), FTextColor, FFillColor);
        BoxRows::AddRow(FTextList, QStringLiteral(" "), FTextColor, FFillColor);
    }
    FTextList.Measure(Measurer, font);
    // At least 100 wide; otherwise the rows' width plus 20, and their height plus 2.
    BoxRows::Fit(*this, std::max(100, FTextList.GetWidth() + 20), FTextList.GetHeight() + 2,
                 model.FObjectAutoSize);
}

void TDbView::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    // A corner of size c rounds c pixels of each side: radius c / 2.
    const qreal radius = Render::Zoomed(10, Info.ZoomFact) / 2.0;
    const bool thumbnail = Info.PaintFlags & pfThumbnail;
    Painter.save();
    // Antialiasing for the screen only, not for print.
    Painter.setRenderHint(QPainter::Antialiasing, !(Info.PaintFlags & pfPrint));
    if (!thumbnail && Info.ObjectShadow) {
        const int d = Render::Zoomed(3, Info.ZoomFact);
        Render::SetMaskMode(Painter);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Render::ToQColor(Info.ObjectShadowColor));
        Painter.drawRoundedRect(r.translated(d, d), radius, radius);
        Render::ResetMode(Painter);
    }
    const QPen border(Render::ToQColor(FBorderColor), 1);
    Painter.setPen(border);
    Painter.setBrush(Render::ToQColor(FFillColor));
    // The half-pixel inset puts the 1-pixel border on pixel centres.
    Painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (!thumbnail) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(r), radius, radius);
        // Clipping to the rounded shape keeps the row fills out of the corners.
        Painter.setClipPath(clip, Qt::IntersectClip);
        FTextList.Draw(Painter, r, Info, Font2Canvas(100));
        Painter.setClipping(false);
    }
    Painter.setPen(border);
    Painter.setBrush(Qt::NoBrush);
    // The border is drawn a second time because the row fills painted over its inner edge.
    Painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    Painter.restore();
}

void TDbView::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    TBoxObject::WriteXML(*element);
    element->WriteBoolean(kGenDDL, FGenerateDB);
    WriteFormatXML(*element);
}

void TDbView::ReadXML(const TXMLNode& Node) {
    TBoxObject::ReadXML(Node);
    FGenerateDB = Node.ReadBoolean(kGenDDL, FGenerateDB);
    ReadFormatXML(Node);
}

void TDbView::WriteFormatXML(TXMLNode& Node) const {
    WriteCaptionFormat(Node);
    WriteBorderColor(Node);
}

void TDbView::ReadFormatXML(const TXMLNode& Node) {
    ReadCaptionFormat(Node);
    ReadBorderColor(Node);
}

void TDbView::GenerateDDL(TDDL& Target) const {
    // Cleared first, so a view without data yields empty DDL.
    Target.Clear();
    if (const TViewData* data = ViewData()) data->GenerateDDL(Target);
}
