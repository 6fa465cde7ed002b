// A note on a page: free text with the model's field macros, in a box with a folded corner that grows
// to fit its text and never shrinks by itself. The page's object list owns it.
#pragma once

#include "TextBox.h"

class TDbNote : public TTextBox {
public:
    static inline const QString DefaultText = QStringLiteral("Enter your comments here...");

    TDbNote();

    QString TypeName() const override { return QStringLiteral("Note"); }
    int ImageIndex() const override { return 4; }
    void SetDefaultStyle() override;
    // A text that is blank becomes the default text.
    void SetText(const QString& Value);

    // The macros replaced, then the lines laid out (Annotations.h).
    void CalcBounds(const TTextMeasurer& Measurer) override;
    // The box with its dog-ear fold (a plain frame in the fill colour without border), then the lines.
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;

    void WriteXML(TXMLNode& Node) const override; // appends "NOTE" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbNote>(); }
};
