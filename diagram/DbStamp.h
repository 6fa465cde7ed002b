// A title stamp: six rows of the model's title, the page, author, copyright, database and modification
// date with version, exactly as large as its rows. The page's object list owns it.
#pragma once

#include "DbUtils.h"
#include "ERObject.h"

class TDbStamp : public TBoxObject {
public:
    TDbStamp();

    QString TypeName() const override { return QStringLiteral("Stamp"); }
    void SetDefaultStyle() override;

    // The rows from the model's fields, measured; the box takes their size.
    void CalcBounds(const TTextMeasurer& Measurer) override;
    const DbUtils::TTextList& TextList() const { return FTextList; }
    // Fill, rows, frame.
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;

    void WriteXML(TXMLNode& Node) const override; // appends "STAMP" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    TColor FTextColor = clBlack;
    TColor FFillColor = clWhite;
    bool FTransparent = false;
    TColor FBorderColor = clBlack;
    bool FBorderVisible = true;
    int FRowSpacing = 4; // pixels between rows at 100 %
    TColor FRowLineColor = clBlack;
    bool FRowLineVisible = false; // a line under each row but the last

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbStamp>(); }

private:
    DbUtils::TTextList FTextList;
};
