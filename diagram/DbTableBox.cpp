// The table box: identity and name rules, its XML and format, and the rows it draws.
#include "DbTableBox.h"

#include "BoxRows.h"
#include "Render.h"

#include "TextMeasurer.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/XMLFields.h"
#include "model/DDL.h"
#include "model/DbRelation.h"
#include "model/Model.h"
#include <QPainter>

namespace {

using DbUtils::TGradient;
using DbUtils::TTextAlign;
constexpr TXMLFieldKind kColor = TXMLFieldKind::Color;

const QString kGenDDL = QStringLiteral("GEN_DDL");

// The format elements in file order, with the defaults of a new table.
const TXMLField<TDbTable> kFormat[] = {
    {"BACKCOLOR", &TDbTable::FBackgroundColor, clWhite, kColor},
    {"DIVCOLOR", &TDbTable::FDividerColor, clGray, kColor},
    {"CAPTEXTCOLOR", &TDbTable::FCaptionTextColor, clMaroon, kColor},
    {"CAPBACKCOLOR", &TDbTable::FCaptionFillColor, clWhite, kColor},
    {"CAPGRADIENTCOLOR", &TDbTable::FCaptionGradientColor, clWhite, kColor},
    {"CAPGRADIENT", &TDbTable::FCaptionGradient, TGradient::None},
    {"CAPALIGNMENT", &TDbTable::FCaptionAlignment, TTextAlign::Left},
    {"BORDERCOLOR", &TDbTable::FBorderColor, clBlack, kColor},
    {"CLTEXTCOLOR", &TDbTable::FColumnTextColor, clBlack, kColor},
    {"PKTEXTCOLOR", &TDbTable::FPrimaryKeyTextColor, clBlack, kColor},
    {"FKTEXTCOLOR", &TDbTable::FForeignkeyTextColor, clGreen, kColor},
    {"IXTEXTCOLOR", &TDbTable::FIndexKeyTextColor, clBlack, kColor},
    {"HDTEXTSTYLE", &TDbTable::FHeaderTextStyle, QStringLiteral("B")},
    {"PKTEXTSTYLE", &TDbTable::FPrimaryKeyTextStyle, QString()},
    {"FKTEXTSTYLE", &TDbTable::FForeignKeyTextStyle, QStringLiteral("U")},
    {"IXTEXTSTYLE", &TDbTable::FIndexKeyTextStyle, QStringLiteral("BI")},
};

// Table rows know bold, italic and underline; any other letter is ignored.
QString RowStyle(const QString& Letters) {
    QString style;
    for (const QChar c : {u'B', u'I', u'U'})
        if (Letters.contains(c)) style += c;
    return style;
}

} // namespace

TDbTable::TDbTable() : TBoxObject(TDesignObjectType::dotTable) {
    ResetFields<TDbTable>(*this, kFormat);
    SetObjectStyle(ObjectStyle() | TDesignObjectStyle::osSyncObject);
    // A starting size only; CalcBounds fits the box to its rows.
    SetBoundsRect(QRect(0, 0, 90, 60));
}

TObjectDataList* TDbTable::DataList() const {
    const TInterfaceControl* designer = Designer();
    // Null when there is no designer.
    return designer ? designer->TableDataList() : nullptr;
}

bool TDbTable::CompareName(const TDesignObject& AObject) const {
    // Names clash only inside the table name space, comparing both CheckName values with SameText.
    return InTableNameSpace(AObject) && SameText(AObject.CheckName(), CheckName());
}

void TDbTable::VisitUniqueNames(const TNameVisitor& Visit) const {
    // A box without table data falls back to the box's own names.
    if (const TTableData* data = TableData())
        data->VisitUniqueNames(Visit);
    else
        TBoxObject::VisitUniqueNames(Visit);
}

QString TDbTable::ScriptValue(const QString& Tag) const {
    const TTableData* data = TableData();
    // Without table data the box's own script value is used.
    return data ? data->ScriptValue(Tag) : TBoxObject::ScriptValue(Tag);
}

void TDbTable::GenerateDDL(TDDL& Target) const {
    // Without table data no DDL is produced.
    if (const TTableData* data = TableData()) data->GenerateDDL(Target);
}

void TDbTable::Update() {
    if (TTableData* data = TableData()) data->Update();
}

bool TDbTable::RenameColumn(const QString& OldName, const QString& NewName) {
    TTableData* data = TableData();
    // Returns false when the box has no table data.
    return data && data->RenameColumn(OldName, NewName);
}

void TDbTable::RegenerateRelationshipNames() {
    const TTableData* data = TableData();
    if (!data) return;
    // First the relationships in which this table is the parent, then its own foreign-key
    // constraints.
    for (TRelationshipData* r : data->GetPrimaryKeyRelations())
        r->RegenerateName();
    for (TRelationshipData* r : data->GetForeignKeyConstraints())
        if (r->SourceID() != r->TargetID()) r->RegenerateName(); // a self-relationship was done above
}

void TDbTable::SetDefaultStyle() {
    FFontData.clear(); // the page font
    FGenerateDB = true;
    ResetFields<TDbTable>(*this, kFormat);
}

// ---------------------------------------------------------------------------------------------------
// Rows

DbUtils::TTextItem* TDbTable::AddRow(const QString& Text, TColor Color, const QString& Style,
                                     DbUtils::TRowIcon Icon) {
    DbUtils::TTextItem* row = BoxRows::AddRow(FTextList, Text, Color, FBackgroundColor, Icon);
    row->FTextStyle = RowStyle(Style);
    return row;
}

void TDbTable::AddDivider() {
    // There is nothing to separate before the first row.
    if (FTextList.Count() == 0) return;
    DbUtils::TTextItem* last = FTextList.Item(FTextList.Count() - 1);
    // A line that is already set keeps its colour, so two dividers in a row draw one line.
    if (last->FDrawLine) return;
    last->FDrawLine = true;
    last->FLineColor = FDividerColor;
}

// A "more..." row is added only when columns remain hidden: a full list ends with its last column.
void TDbTable::AddColumnRows(const TTableData& Data, const TModel& Model) {
    using DbUtils::TRowIcon;
    // Only added rows count toward the limit. Columns skipped by the keys-only option do not use
    // it up. With a limit of 2 and keys only, the third key column is replaced by "more..." and
    // the list stops.
    int shown = 0;
    for (int i = 0; i < Data.Columns()->Count(); ++i) {
        const TColumn* column = Data.Columns()->Item(i);
        const bool pk = column->PrimaryKey();
        const bool fk = column->ForeignKey();
        if (Model.FKeysOnly && !pk && !fk) continue;
        if (Model.FMaxVisibleRows > 0 && shown == Model.FMaxVisibleRows) {
            AddRow(QStringLiteral("more..."), FColumnTextColor, QString(), TRowIcon::riNone);
            return;
        }
        TRowIcon icon = TRowIcon::riNone;
        if (Model.FObjectImages)
            icon = pk && fk ? TRowIcon::riPrimaryForeignKey
                   : pk     ? TRowIcon::riPrimaryKey
                   : fk     ? TRowIcon::riForeignKey
                            : TRowIcon::riColumn;
        DbUtils::TTextItem* row =
            pk   ? AddRow(column->DisplayText(), FPrimaryKeyTextColor, FPrimaryKeyTextStyle, icon)
            : fk ? AddRow(column->DisplayText(), FForeignkeyTextColor, FForeignKeyTextStyle, icon)
                 : AddRow(column->DisplayText(), FColumnTextColor, QString(), icon);
        // The raw column name lets HighlightKeys find this row by name.
        row->FRawName = column->GetName();
        ++shown;
    }
}

void TDbTable::AddPartRows(const TTableData& Data, const TModel& Model) {
    using DbUtils::TRowIcon;
    // Icons appear only when the model shows object images.
    const auto icon = [&](TRowIcon Icon) { return Model.FObjectImages ? Icon : TRowIcon::riNone; };
    const auto displayName = [&](const QString& Name) {
        // With schema names off, only NameObjectPart of the name is shown.
        QString text = Model.FShowSchemaName ? Name : NameObjectPart(Name);
        Model.TrimDispName(text);
        return text;
    };
    if (Model.FIndexes) {
        // The divider is set on the row before the section, and only when the section has entries.
        if (Data.IndexKeys()->Count() > 0) AddDivider();
        for (int i = 0; i < Data.IndexKeys()->Count(); ++i) {
            const TIndexKey* key = Data.IndexKeys()->Item(i);
            if (!key->Valid()) continue;
            AddRow(displayName(key->GetName()), FIndexKeyTextColor, FIndexKeyTextStyle,
                   icon(key->FPrimary ? TRowIcon::riPrimaryIndex : TRowIcon::riIndex));
            // With index columns on, each key is followed by one "- column" row per column.
            if (!Model.FIndexColumns) continue;
            for (QString column : key->Columns()) {
                Model.TrimDispName(column);
                AddRow(QStringLiteral("- ") + column, FIndexKeyTextColor, FIndexKeyTextStyle,
                       icon(TRowIcon::riIndexColumn));
            }
        }
    }
    if (Model.FShowTableCheckConstraints) {
        if (Data.CheckConstraints()->Count() > 0) AddDivider();
        for (int i = 0; i < Data.CheckConstraints()->Count(); ++i)
            AddRow(displayName(Data.CheckConstraints()->Item(i)->GetName()), FIndexKeyTextColor,
                   FIndexKeyTextStyle, icon(TRowIcon::riCheckConstraint));
    }
    if (Model.FShowTableTriggers) {
        if (Data.Triggers()->Count() > 0) AddDivider();
        for (int i = 0; i < Data.Triggers()->Count(); ++i)
            AddRow(displayName(Data.Triggers()->Item(i)->GetName()), FIndexKeyTextColor, FIndexKeyTextStyle,
                   icon(TRowIcon::riTrigger));
    }
}

void TDbTable::CalcBounds(const TTextMeasurer& Measurer) {
    const TModel& model = BoxRows::ModelOf(*this);
    const TFontData font = Font2Canvas(100);
    BoxRows::Prepare(FTextList, Measurer, font, model);

    QString caption = model.FShowSchemaName ? GetName() : Object_Name();
    model.TrimDispName(caption);
    DbUtils::TTextItem* header =
        BoxRows::AddHeader(FTextList, caption, FCaptionTextColor, RowStyle(FHeaderTextStyle),
                           FCaptionFillColor, FCaptionGradientColor, FCaptionGradient, FBorderColor);
    header->FAlignment = FCaptionAlignment;
    // The header gets its own alignment and 8 extra pixels of height.
    header->FExtraHeight = 8;

    if (const TTableData* data = TableData()) {
        // HideAll removes only the column rows. Index, check and trigger rows still follow their
        // own options.
        if (model.FDisplayLevel != TDisplayLevel::HideAll) AddColumnRows(*data, model);
        AddPartRows(*data, model);
    }
    // The header row always exists, so the list is never empty here. Clearing the last row's line
    // keeps a divider off the bottom frame.
    FTextList.Item(FTextList.Count() - 1)->FDrawLine = false;

    FTextList.Measure(Measurer, font);
    // Both sizes are padded, by 22 across and 2 down.
    int width = FTextList.GetWidth() + 22;
    int height = FTextList.GetHeight() + 2;
    // A box with only its header row is made at least 100 tall when auto-sizing.
    if (model.FObjectAutoSize && FTextList.Count() == 1) height = std::max(height, 100);
    BoxRows::Fit(*this, width, height, model.FObjectAutoSize);
}

// ---------------------------------------------------------------------------------------------------
// Painting

void TDbTable::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    Render::DrawBoxShadow(Painter, r, Info);
    Painter.fillRect(r, Render::ToQColor(FBackgroundColor));
    FTextList.Draw(Painter, r, Info, Font2Canvas(100));
    Render::DrawFrame(Painter, r, FBorderColor, Info);
}

void TDbTable::HighlightKeys(QPainter& Painter, const TCanvasInfo& Info, const QStringList& Names) {
    const QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    // Names without a matching row are ignored.
    for (const QString& name : Names)
        if (DbUtils::TTextItem* row = FTextList.GetRawItem(name)) row->FHighlight = true;
    TCanvasInfo plain = Info;
    // The highlighted repaint is drawn without a shadow.
    plain.ObjectShadow = false;
    Draw(Painter, plain);
    // The flags are cleared right after drawing, so the highlight lasts for this paint only.
    FTextList.ResetHighlight();
    Render::DrawHighlightFrame(Painter, r, Info);
}

// ---------------------------------------------------------------------------------------------------
// XML

void TDbTable::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    TBoxObject::WriteXML(*element);
    // Order: box part, GEN_DDL, then the format.
    element->WriteBoolean(kGenDDL, FGenerateDB);
    WriteFormatXML(*element);
}

void TDbTable::ReadXML(const TXMLNode& Node) {
    TBoxObject::ReadXML(Node);
    // A missing GEN_DDL keeps the current value.
    FGenerateDB = Node.ReadBoolean(kGenDDL, FGenerateDB);
    ReadFormatXML(Node);
}

void TDbTable::WriteFormatXML(TXMLNode& Node) const {
    TBoxObject::WriteFormatXML(Node);
    // The base format first, then the table's format elements in kFormat order.
    WriteFields<TDbTable>(*this, Node, kFormat);
}

void TDbTable::ReadFormatXML(const TXMLNode& Node) {
    TBoxObject::ReadFormatXML(Node);
    ReadFields<TDbTable>(*this, Node, kFormat);
}
