// The view's box on a page: a caption and the view's documented columns; the model data is the
// shared TViewData. The page's object list owns the box.
#pragma once

#include "CaptionBox.h"
#include "DbUtils.h"
#include "model/DbView.h"

class TDbView : public TCaptionBox {
public:
    TDbView();

    QString TypeName() const override { return QStringLiteral("View"); }
    int ImageIndex() const override { return 6; }
    TObjectDataList* DataList() const override;
    TViewData* ViewData() const { return static_cast<TViewData*>(Data()); }
    // Views share one name space with tables, relationships and other views.
    bool CompareName(const TDesignObject& AObject) const override;
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;

    void SetDefaultStyle() override;
    // Rows: the header, then the columns (when the model shows them) or two blank rows.
    void CalcBounds(const TTextMeasurer& Measurer) override;
    const DbUtils::TTextList& TextList() const { return FTextList; }
    // A rounded box: shadow, fill and border, the rows clipped to it, the border again over them.
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;

    void WriteXML(TXMLNode& Node) const override; // appends "VIEW" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool GenerateFlag() const override { return FGenerateDB; }
    bool FGenerateDB = true;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbView>(); }

private:
    DbUtils::TTextList FTextList;
};
