// The table box of a page: its format and its rows; the model data is the shared TTableData. The
// page's object list owns the box; the box owns its row list and rebuilds it in CalcBounds.
#pragma once

#include "DbUtils.h"
#include "ERObject.h"
#include "model/DbTable.h"

class TDbTable : public TBoxObject {
public:
    TDbTable();

    QString TypeName() const override { return QStringLiteral("Table"); }
    TObjectDataList* DataList() const override;
    TTableData* TableData() const { return static_cast<TTableData*>(Data()); }
    // Tables share one name space with relationships and views.
    bool CompareName(const TDesignObject& AObject) const override;
    // The table's name, then the names of its keys, triggers and check constraints.
    void VisitUniqueNames(const TNameVisitor& Visit) const override;
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;
    // The child side of foreign-key propagation.
    void Update() override;
    bool RenameColumn(const QString& OldName, const QString& NewName);
    void RegenerateRelationshipNames();

    void SetDefaultStyle() override;
    void CalcBounds(const TTextMeasurer& Measurer) override;
    const DbUtils::TTextList& TextList() const { return FTextList; }
    // Shadow, background, rows, border, and in satellite mode the highlight frame of a selected table.
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;
    // The rows of the named columns drawn highlighted, without shadow, and the highlight frame around.
    void HighlightKeys(QPainter& Painter, const TCanvasInfo& Info, const QStringList& Names);

    void WriteXML(TXMLNode& Node) const override; // appends "TABLE" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool GenerateFlag() const override { return FGenerateDB; }
    bool FGenerateDB = true;
    // The format; defaults and XML elements in DbTableBox.cpp's table.
    TColor FCaptionTextColor;
    TColor FCaptionFillColor;
    DbUtils::TGradient FCaptionGradient;
    TColor FCaptionGradientColor;
    DbUtils::TTextAlign FCaptionAlignment;
    TColor FBorderColor;
    TColor FBackgroundColor;
    TColor FDividerColor;
    TColor FColumnTextColor;
    TColor FPrimaryKeyTextColor;
    TColor FIndexKeyTextColor;
    TColor FForeignkeyTextColor;
    QString FHeaderTextStyle;
    QString FPrimaryKeyTextStyle;
    QString FIndexKeyTextStyle;
    QString FForeignKeyTextStyle;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbTable>(); }

private:
    void AddColumnRows(const TTableData& Data, const TModel& Model);
    void AddPartRows(const TTableData& Data, const TModel& Model);
    DbUtils::TTextItem* AddRow(const QString& Text, TColor Color, const QString& Style,
                               DbUtils::TRowIcon Icon);
    // A divider below the rows so far, before a group of rows that follows.
    void AddDivider();

    DbUtils::TTextList FTextList;
};
