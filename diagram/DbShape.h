// A shape on a page: a rectangle, rounded rectangle or ellipse of at least 100 x 100 with a fill and a
// border of its own width. The page's object list owns it.
#pragma once

#include "ERObject.h"

enum class TShapeType : std::uint8_t { stRectangle = 0, stRoundRect = 1, stEllipse = 2 };

class TDbShape : public TBoxObject {
public:
    TDbShape();

    QString TypeName() const override { return QStringLiteral("Shape"); }
    int ImageIndex() const override { return 21; }
    QString BrowserText() const override { return TypeName(); }
    // The colours and border; the kind of shape stays what it is.
    void SetDefaultStyle() override;

    void CalcBounds(const TTextMeasurer& Measurer) override;
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;

    // The box part, the format, then SHAPETYPE (1 where it is missing).
    void WriteXML(TXMLNode& Node) const override; // appends "SHAPE" under Node
    void ReadXML(const TXMLNode& Node) override;
    // The format a style holds: colours, border and line width, but not the kind of shape, so that
    // applying a style never turns an ellipse into a rectangle.
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool FTransparent = false;
    TColor FFillColor = clWhite;
    TColor FBorderColor = clGray;
    bool FBorderVisible = true;
    int FLineWidth = 1; // border width in pixels, not zoomed
    TShapeType FShapeType = TShapeType::stRoundRect;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbShape>(); }
};
