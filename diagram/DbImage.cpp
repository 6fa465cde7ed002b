/*
 * Stores a picture as the hexadecimal text of its JPEG bytes and draws it stretched into the
 * object's box. When there is no decoded picture, or a thumbnail is being painted, it draws a grey
 * placeholder instead, hatched except in thumbnails. SetPicture re-encodes a new picture to JPEG
 * and decodes those bytes back, so the image shown matches the bytes saved. ReadXML decodes text
 * through a process-wide cache shared by all images. FImageData is the form written to the file;
 * FJPEGImage is the form drawn.
 */
#include "DbImage.h"

#include "Render.h"
#include "foundation/XML.h"

#include <QBuffer>
#include <QCache>
#include <QMutex>
#include <QPainter>
#include <algorithm>

namespace {

const QString kImageData = QStringLiteral("IMAGEDATA");
constexpr int kMinSide = 24;
constexpr int kEmptySide = 100;
constexpr int kHatch = 8; // pixels between the hatching lines

// Returns the value of one hexadecimal digit in either case, or -1 for any other character.
int HexDigit(QChar C) {
    const char16_t c = C.unicode();
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The picture of a model's image data, decoded once: the canvas copies a page's objects for every drag
// and undo reads them anew, and a JPEG of a few hundred kilobytes takes milliseconds to decode. Null
// for data that does not decode.
QImage DecodeImageData(const QString& Data) {
    // The cache counts its cost in kilobytes, so this caps it at 64 MB of decoded pixels.
    constexpr int kCacheKilobytes = 64 * 1024;
    static QMutex mutex;
    static QCache<QString, QImage> cache(kCacheKilobytes);
    // The lock lets several threads use the static cache at once.
    const QMutexLocker lock(&mutex);
    if (const QImage* known = cache.object(Data)) return *known;
    auto picture = std::make_unique<QImage>(QImage::fromData(TDbImage::HexToBytes(Data), "JPEG"));
    // The result is copied before insert, because QCache takes ownership and may delete the object
    // at once when its cost exceeds the limit.
    const QImage result = *picture;
    // A cost of at least 1 keeps small or null images from being free. A null result is cached
    // too, so undecodable text is not decoded again.
    cache.insert(Data, picture.release(), std::max<qsizetype>(1, result.sizeInBytes() / 1024));
    return result;
}

} // namespace

TDbImage::TDbImage() : TBoxObject(TDesignObjectType::dotImage) {
    FObjectStyle |= TDesignObjectStyle::osNameless;
    // An empty image starts as a 100 x 100 box at the origin.
    SetBoundsRect(QRect(0, 0, kEmptySide, kEmptySide));
    FResized = false;
}

QString TDbImage::BytesToHex(const QByteArray& Bytes) {
    return QString::fromLatin1(Bytes.toHex().toUpper());
}

QByteArray TDbImage::HexToBytes(const QString& Text) {
    QByteArray bytes;
    bytes.reserve(Text.size() / 2);
    // Only whole pairs are read: an odd last character is dropped, and the first pair holding a
    // non-digit ends the bytes. For example, "4A1G" gives one byte.
    for (qsizetype i = 0; i + 1 < Text.size(); i += 2) {
        const int high = HexDigit(Text[i]), low = HexDigit(Text[i + 1]);
        if (high < 0 || low < 0) break;
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

void TDbImage::SetPicture(const QImage& Picture) {
    // JPEG has no transparency: what is transparent becomes white.
    QImage opaque(Picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, Picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    opaque.save(&buffer, "JPEG");
    FImageData = BytesToHex(bytes);
    FJPEGImage = QImage::fromData(bytes, "JPEG");
    // The box keeps its position and takes the picture's pixel size.
    SetBoundsRect(QRect(Left(), Top(), FJPEGImage.width(), FJPEGImage.height()));
}

void TDbImage::CalcBounds(const TTextMeasurer&) {
    int width = Width(), height = Height();
    if (FJPEGImage.isNull()) {
        width = std::max(width, kEmptySide);
        height = std::max(height, kEmptySide);
    } else {
        // A zero side takes the picture's size, and each side is at least 24. For example, width 0
        // with a picture 10 pixels wide gives 24.
        width = std::max(width == 0 ? FJPEGImage.width() : width, kMinSide);
        height = std::max(height == 0 ? FJPEGImage.height() : height, kMinSide);
    }
    // Bounds are set only when a side changed.
    if (width != Width() || height != Height()) SetBoundsRect(QRect(Left(), Top(), width, height));
}

void TDbImage::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    const bool thumbnail = Info.PaintFlags & pfThumbnail;
    // Thumbnails always show the plain placeholder, even when there is a picture.
    if (!FJPEGImage.isNull() && !thumbnail) {
        Painter.drawImage(r, FJPEGImage);
        return;
    }
    const QColor grey = Render::ToQColor(clGray);
    Painter.save();
    Painter.setPen(QPen(grey, Info.PenWidth()));
    Painter.setBrush(Render::ToQColor(RGBColor(192, 192, 192)));
    Painter.drawRect(r.adjusted(0, 0, -1, -1));
    if (!thumbnail) {
        // Back-diagonal hatching as lines, which vector pictures keep (they drop pattern brushes).
        Painter.setPen(QPen(grey, 1));
        const int w = r.width() - 1, h = r.height() - 1;
        // Each line is x + y = c clipped to the box. For example, with w = h = 23 and c = 30 the
        // line runs from (7, 23) to (23, 7).
        for (int c = kHatch; c < w + h; c += kHatch) {
            const int u1 = std::max(0, c - h), u2 = std::min(w, c);
            Painter.drawLine(r.left() + u1, r.top() + c - u1, r.left() + u2, r.top() + c - u2);
        }
    }
    Painter.restore();
}

void TDbImage::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    element->WriteString(kImageData, FImageData);
    TBoxObject::WriteXML(*element);
    WriteFormatXML(*element);
}

void TDbImage::ReadXML(const TXMLNode& Node) {
    const QString data = Node.ReadString(kImageData, FImageData);
    if (data.isEmpty()) {
        // An undo read in place may take the picture away again.
        FImageData.clear();
        FJPEGImage = QImage();
    } else if (data != FImageData || FJPEGImage.isNull()) {
        FImageData = data;
        FJPEGImage = DecodeImageData(data);
    }
    TBoxObject::ReadXML(Node);
    ReadFormatXML(Node);
}
