// The routine-group box: identity and name rules, its XML and format, its rows and footer.
#include "DbRoutineGroupBox.h"

#include "BoxRows.h"
#include "Render.h"

#include "TextMeasurer.h"
#include "foundation/StrUtils.h"
#include "foundation/XMLFields.h"
#include "model/Model.h"
#include <QPainter>

namespace {
const QString kCollapsed = QStringLiteral("COLLAPSED");
const QString kGenDDL = QStringLiteral("GEN_DDL");
// One table drives the footer colours: the constructor and SetDefaultStyle reset them from it, and
// the format writes and reads them under these element names. The defaults and XML names therefore
// stay in step.
const TXMLField<TDbRoutineGroup> kFooter[] = {
    {"FOOTERTEXTCOLOR", &TDbRoutineGroup::FFooterTextColor, clGray, TXMLFieldKind::Color},
    {"FOOTERFILLCOLOR", &TDbRoutineGroup::FFooterFillColor, clWhite, TXMLFieldKind::Color},
};
} // namespace

TDbRoutineGroup::TDbRoutineGroup() : TCaptionBox(TDesignObjectType::dotRoutineGroup) {
    ResetFields<TDbRoutineGroup>(*this, kFooter);
    SetObjectStyle(ObjectStyle() | TDesignObjectStyle::osSyncObject);
    // A starting size only: CalcBounds rebuilds the rows and fits the box. Its minimum width is
    // also 100.
    SetBoundsRect(QRect(0, 0, 100, 20));
}

TObjectDataList* TDbRoutineGroup::DataList() const {
    const TInterfaceControl* designer = Designer();
    // With no designer there is no data list, so callers get null.
    return designer ? designer->RoutineGroupDataList() : nullptr;
}

QString TDbRoutineGroup::BrowserText() const {
    const TRoutineGroupData* data = RoutineGroupData();
    // A group without data shows index 0. The C locale prints the bare digits whatever the user's
    // locale, e.g. "Sales: 3".
    return GetName() + QStringLiteral(": ") + QLocale::c().toString(data ? data->FExportIndex : 0);
}

void TDbRoutineGroup::VisitUniqueNames(const TNameVisitor& Visit) const {
    // A group without data offers no names.
    if (const TRoutineGroupData* data = RoutineGroupData())
        for (int i = 0; i < data->FRoutines.Count(); ++i)
            data->FRoutines.Item(i)->VisitUniqueNames(Visit);
}

bool TDbRoutineGroup::CompareName(const TDesignObject& AObject) const {
    // Objects outside the table name space fall back to the box comparison.
    if (!InTableNameSpace(AObject)) return TBoxObject::CompareName(AObject);
    const TRoutineGroupData* data = RoutineGroupData();
    // Without data there are no routines, so nothing clashes.
    if (!data) return false;
    const QString name = AObject.CheckName();
    for (int i = 0; i < data->FRoutines.Count(); ++i)
        if (SameText(data->FRoutines.Item(i)->GetName(), name)) return true;
    return false;
}

void TDbRoutineGroup::SetDefaultStyle() {
    FFontData.clear();
    // Besides the format, this also expands the group and turns DDL generation back on.
    FCollapsed = false;
    FGenerateDB = true;
    ResetCaptionFormat();
    ResetFields<TDbRoutineGroup>(*this, kFooter);
}

// A "more..." row is added only when routines remain hidden: a full list ends with its last routine.
void TDbRoutineGroup::CalcBounds(const TTextMeasurer& Measurer) {
    const TModel& model = BoxRows::ModelOf(*this);
    const TFontData font = Font2Canvas(100);
    // The rows are built again from scratch on every call, from the measurer, canvas font and
    // model.
    BoxRows::Prepare(FTextList, Measurer, font, model);

    QString caption = GetName();
    model.TrimDispName(caption);
    BoxRows::AddHeader(FTextList, caption, FHdrTextColor, FHdrTextStyle, FHdrFillColor, FHdrGradientColor,
                       FHdrGradient, FBorderColor);

    const TRoutineGroupData* data = RoutineGroupData();
    const int routineCount = data ? data->FRoutines.Count() : 0;
    if (!FCollapsed) {
        for (int i = 0; i < routineCount; ++i) {
            // A limit of 0 means no limit. With a limit of 3 and 5 routines, rows 0 to 2 are
            // added, and then "more..." at i == 3. With exactly 3 routines the loop ends first, so
            // no "more..." row appears.
            if (model.FMaxVisibleRows > 0 && i == model.FMaxVisibleRows) {
                BoxRows::AddRow(FTextList, QStringLiteral("more..."), FTextColor, FFillColor);
                break;
            }
            const TRoutine* routine = data->FRoutines.Item(i);
            // With schema names off, only the object part of the routine name is shown.
            QString name = model.FShowSchemaName ? routine->GetName() : routine->Object_Name();
            model.TrimDispName(name);
            DbUtils::TRowIcon icon = DbUtils::TRowIcon::riNone;
            // The icon tells exported from not exported routines, and it appears only when the
            // model shows object images.
            if (model.FObjectImages)
                icon = routine->FExportScript ? DbUtils::TRowIcon::riRoutineEnabled
                                              : DbUtils::TRowIcon::riRoutineDisabled;
            // The routine type, then the tab-stop separator, then the name.
            BoxRows::AddRow(FTextList, routine->FRoutineType + DbUtils::TabStopSeparator + name, FTextColor,
                            FFillColor, icon);
        }
    }
    FTextList.Measure(Measurer, font);

    // The count covers every routine, including those hidden by the limit or by collapsing.
    FFooter.FText = QStringLiteral("Routines: ") + QLocale::c().toString(routineCount);
    FFooter.FTextColor = FFooterTextColor;
    FFooter.FFillColor = FFooterFillColor;
    FFooter.FBorderColor = FBorderColor;
    FFooter.FMargin = FTextList.FLeftMargin;
    TFontData regular = font;
    // The footer is measured without style letters; Draw clears them the same way, so the measured
    // size matches the painted one.
    regular.SetStyleLetters(u"");
    FFooter.Measure(Measurer, regular);

    // The width is the wider of rows and footer plus 20, and at least 100. For example, rows 140
    // wide and a footer 90 wide give 160. The height stacks the rows and the footer.
    BoxRows::Fit(*this, std::max(100, std::max(FTextList.GetWidth(), FFooter.FSize.x()) + 20),
                 FTextList.GetHeight() + FFooter.FSize.y(), model.FObjectAutoSize);
}

void TDbRoutineGroup::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const QRect r = ZoomedBounds(Info);
    // A box outside the visible area is not painted.
    if (!Info.Visible(r)) return;
    Render::DrawBoxShadow(Painter, r, Info);
    Painter.fillRect(r, Render::ToQColor(FFillColor));
    TFontData font = Font2Canvas(100);
    FTextList.Draw(Painter, r, Info, font);
    font.SetStyleLetters(QString());
    FFooter.Draw(Painter, r, Info, font);
    Render::DrawFrame(Painter, r, FBorderColor, Info);
}

void TDbRoutineGroup::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    TBoxObject::WriteXML(*element);
    // Order: box part, COLLAPSED, GEN_DDL, then the format. ReadXML passes the current values as
    // defaults, so missing elements keep what the object already has.
    element->WriteBoolean(kCollapsed, FCollapsed);
    element->WriteBoolean(kGenDDL, FGenerateDB);
    WriteFormatXML(*element);
}

void TDbRoutineGroup::ReadXML(const TXMLNode& Node) {
    TBoxObject::ReadXML(Node);
    FCollapsed = Node.ReadBoolean(kCollapsed, FCollapsed);
    FGenerateDB = Node.ReadBoolean(kGenDDL, FGenerateDB);
    ReadFormatXML(Node);
}

void TDbRoutineGroup::WriteFormatXML(TXMLNode& Node) const {
    // Caption format, footer colours, border colour. ReadFormatXML reads them in the same order.
    WriteCaptionFormat(Node);
    WriteFields<TDbRoutineGroup>(*this, Node, kFooter);
    WriteBorderColor(Node);
}

void TDbRoutineGroup::ReadFormatXML(const TXMLNode& Node) {
    ReadCaptionFormat(Node);
    ReadFields<TDbRoutineGroup>(*this, Node, kFooter);
    ReadBorderColor(Node);
}
