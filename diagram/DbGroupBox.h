// A group box: a coloured, titled area beneath the other objects that shows a subject area of the
// diagram; at least 150 x 150, grown to fit its text. The page's object list owns it.
#pragma once

#include "TextBox.h"

class TDbGroupBox : public TTextBox {
public:
    TDbGroupBox();

    QString TypeName() const override { return QStringLiteral("Groupbox"); }
    int ImageIndex() const override { return 3; }
    void SetDefaultStyle() override;
    void SetText(const QString& Value) { FText = Value; }

    // The text as entered, laid out; at least 150 x 150.
    void CalcBounds(const TTextMeasurer& Measurer) override;
    // A rounded (or plain) rectangle, then the lines.
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;

    void WriteXML(TXMLNode& Node) const override; // appends "GROUPBOX" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool FRoundRect = true;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbGroupBox>(); }
};
