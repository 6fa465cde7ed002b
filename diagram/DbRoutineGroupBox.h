// The routine-group box: a header, one row per routine (unless collapsed) and a footer band counting
// the routines. The page's object list owns the box; the box owns its rows and footer and rebuilds
// them in CalcBounds.
#pragma once

#include "CaptionBox.h"
#include "DbUtils.h"
#include "model/DbRoutineGroup.h"

class TDbRoutineGroup : public TCaptionBox {
public:
    TDbRoutineGroup();

    QString TypeName() const override { return QStringLiteral("RoutineGroup"); }
    int ImageIndex() const override { return 18; }
    TObjectDataList* DataList() const override;
    TRoutineGroupData* RoutineGroupData() const { return static_cast<TRoutineGroupData*>(Data()); }
    // The name, ": " and the export index.
    QString BrowserText() const override;
    // Only the group's routines count: the group's own name is no model-wide name.
    void VisitUniqueNames(const TNameVisitor& Visit) const override;
    // Against tables, relationships and views: a routine carries that object's name.
    bool CompareName(const TDesignObject& AObject) const override;

    void SetDefaultStyle() override;
    void CalcBounds(const TTextMeasurer& Measurer) override;
    // Shadow, fill, rows, the footer band at the bottom, border.
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;
    const DbUtils::TTextList& TextList() const { return FTextList; }
    const DbUtils::TFooter& Footer() const { return FFooter; }

    void WriteXML(TXMLNode& Node) const override; // appends "ROUTINEGROUP" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool FCollapsed = false; // the routine rows are hidden
    bool GenerateFlag() const override { return FGenerateDB; }
    bool FGenerateDB = true;
    TColor FFooterTextColor; // defaults in the footer table
    TColor FFooterFillColor;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override {
        return std::make_unique<TDbRoutineGroup>();
    }

private:
    DbUtils::TTextList FTextList;
    DbUtils::TFooter FFooter;
};
