// A picture on a page, kept inside the model file as the hexadecimal text of its JPEG bytes; drawn
// stretched into its box, or as a hatched placeholder while it has no picture. The page's object list
// owns it.
#pragma once

#include "ERObject.h"

#include <QImage>

class TDbImage : public TBoxObject {
public:
    TDbImage();

    QString TypeName() const override { return QStringLiteral("Image"); }
    int ImageIndex() const override { return 17; }
    // An image has no format besides its font.
    void SetDefaultStyle() override {}

    const QImage& Picture() const { return FJPEGImage; }
    const QString& ImageData() const { return FImageData; }
    // A new picture: the box takes its size and the data becomes the picture saved as JPEG.
    void SetPicture(const QImage& Picture);

    // At least 24 x 24 (the picture's size where the box has none); 100 x 100 while empty.
    void CalcBounds(const TTextMeasurer& Measurer) override;
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;

    // IMAGEDATA, the box part, the format. Data that does not decode leaves the picture empty and is
    // written back as it was read, so that nothing of the user's picture is lost.
    void WriteXML(TXMLNode& Node) const override; // appends "IMAGE" under Node
    void ReadXML(const TXMLNode& Node) override;

    // The JPEG bytes as text: two upper-case hexadecimal digits per byte.
    static QString BytesToHex(const QByteArray& Bytes);
    // The bytes of Text up to its first pair that is not two hexadecimal digits.
    static QByteArray HexToBytes(const QString& Text);

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbImage>(); }

private:
    QImage FJPEGImage;
    QString FImageData;
};
