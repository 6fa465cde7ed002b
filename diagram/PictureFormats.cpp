/*
 * Encodes a raster picture as GIF or as a placeable Windows metafile, building the whole file in
 * memory. For GIF, ToPalette maps the picture to at most 256 colours, EncodeGif writes the header,
 * a global colour table padded to a power of two and the image descriptor, and EncodeLzw
 * compresses the palette indices while TGifCodeWriter packs its codes into bits and sub-blocks.
 * For WMF, EncodeWmf builds a 24-bit bottom-up device-independent bitmap, wraps it in
 * window-setup, stretch and end records, and prefixes the placeable header with its checksum and
 * the standard header, which needs the largest record size. Multi-byte values are little-endian
 * through PutWord and PutDWord.
 */
#include "PictureFormats.h"

#include <QBuffer>
#include <QHash>
#include <algorithm>
#include <array>
#include <climits>
#include <unordered_map>
#include <vector>

namespace {

void PutWord(QByteArray& Out, quint16 Value) {
    // Low byte first: 0x1234 is written as 0x34, 0x12.
    Out.append(char(Value & 0xFF));
    Out.append(char(Value >> 8));
}

void PutDWord(QByteArray& Out, quint32 Value) {
    PutWord(Out, quint16(Value & 0xFFFF));
    PutWord(Out, quint16(Value >> 16));
}

// Variable-length LZW codes packed least significant bit first, in sub-blocks of at most 255 bytes.
class TGifCodeWriter {
public:
    explicit TGifCodeWriter(QByteArray& Out) : FOut(Out) {}
    void Put(int Code, int Bits) {
        // Code must fit in Bits bits. FBits stays below 8 between calls and Bits is at most 12, so
        // the accumulator holds at most 19 bits. Example: with 6 bits pending, a 3-bit code lands
        // in bits 6 to 8; one byte goes out and 1 bit stays pending.
        FAccumulator |= quint32(Code) << FBits;
        FBits += Bits;
        while (FBits >= 8) {
            Byte(char(FAccumulator & 0xFF));
            FAccumulator >>= 8;
            FBits -= 8;
        }
    }
    void Finish() {
        // Pending bits go out in a final byte whose unused high bits are zero; the zero-length
        // block then ends the data.
        if (FBits > 0) Byte(char(FAccumulator & 0xFF));
        if (!FBlock.isEmpty()) Flush();
        FOut.append(char(0)); // block terminator
    }

private:
    void Byte(char B) {
        FBlock.append(B);
        // 255 is the longest sub-block, since its length is stored in one byte.
        if (FBlock.size() == 255) Flush();
    }
    void Flush() {
        FOut.append(char(FBlock.size()));
        FOut.append(FBlock);
        FBlock.clear();
    }
    QByteArray& FOut;
    QByteArray FBlock;
    quint32 FAccumulator = 0;
    int FBits = 0;
};

void EncodeLzw(const std::vector<uchar>& Pixels, int MinCodeSize, QByteArray& Out) {
    // With MinCodeSize 2, clear is 4, end is 5, the first free code is 6 and codes start 3 bits
    // wide.
    const int clear = 1 << MinCodeSize, end = clear + 1;
    constexpr int MaxCode = 4095;
    TGifCodeWriter writer(Out);
    // Keys cannot collide: a prefix code is at most 4095 (12 bits) and sits above the 8-bit pixel.
    std::unordered_map<quint32, int> table; // (prefix code << 8 | byte) -> code
    int bits = MinCodeSize + 1, next = end + 1;
    // A clear code first, so decoding starts from a fresh table.
    writer.Put(clear, bits);
    // An empty picture is just clear and end.
    if (Pixels.empty()) {
        writer.Put(end, bits);
        writer.Finish();
        return;
    }
    int prefix = Pixels[0];
    for (size_t i = 1; i < Pixels.size(); ++i) {
        const quint32 key = (quint32(prefix) << 8) | Pixels[i];
        const auto it = table.find(key);
        // The string extended by this pixel is already known, so it keeps growing instead of being
        // emitted.
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        writer.Put(prefix, bits);
        if (next <= MaxCode) {
            table.emplace(key, next);
            // Width grows as soon as the new code no longer fits: with 3-bit codes, assigning code
            // 8 makes later codes 4 bits wide; the width never passes 12.
            if (next == (1 << bits) && bits < 12) ++bits;
            ++next;
        } else {
            // The table is full: a clear code in the current width resets the table, the width and
            // the next code to their starting values.
            writer.Put(clear, bits);
            table.clear();
            bits = MinCodeSize + 1;
            next = end + 1;
        }
        // The pixel that broke the match starts the next string.
        prefix = Pixels[i];
    }
    writer.Put(prefix, bits);
    writer.Put(end, bits);
    writer.Finish();
}

} // namespace

// At most 256 colours: all of them when there are no more, else the most frequent ones, every other
// colour taking the nearest of those (diagrams are a few plain colours and the shades of their text).
static QImage ToPalette(const QImage& Image) {
    // Reading 32-bit RGB gives one QRgb per pixel; forcing the alpha byte to opaque makes each
    // colour a single key.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xFF000000];
    }
    std::vector<std::pair<qint64, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(-it.value(), it.key());
    std::sort(byCount.begin(), byCount.end());
    QList<QRgb> palette;
    for (size_t i = 0; i < byCount.size() && i < 256; ++i)
        palette << byCount[i].second;
    QHash<QRgb, uchar> index;
    for (int i = 0; i < palette.size(); ++i)
        index.insert(palette[i], uchar(i));
    // Squared RGB distance; the strict comparison keeps the earliest, most frequent entry on a
    // tie.
    const auto nearest = [&](QRgb c) {
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < palette.size(); ++i) {
            const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                      db = qBlue(c) - qBlue(palette[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return uchar(best);
    };
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000;
            auto it = index.constFind(c);
            // A colour outside the palette is searched for once and then cached in index, so its
            // later pixels cost one hash lookup.
            if (it == index.constEnd()) it = index.insert(c, nearest(c));
            out[x] = *it;
        }
    }
    return indexed;
}

QByteArray EncodeGif(const QImage& Image) {
    const QImage indexed = ToPalette(Image);
    QList<QRgb> palette = indexed.colorTable();
    int depth = 1;
    // The smallest depth whose table holds the palette, at least 1: 5 colours give depth 3, and
    // the table is padded with black to 8 entries, as GIF tables are a power of two long.
    while ((1 << depth) < palette.size())
        ++depth;
    palette.resize(1 << depth, qRgb(0, 0, 0));
    const int w = indexed.width(), h = indexed.height();

    QByteArray out("GIF89a");
    // Width and height are 16-bit fields.
    PutWord(out, quint16(w));
    PutWord(out, quint16(h));
    // For depth 3 this byte is 0x80 | 0x20 | 0x02 = 0xA2.
    out.append(char(0x80 | ((depth - 1) << 4) | (depth - 1))); // global table, colour resolution, size
    out.append(char(0));                                       // background colour index
    out.append(char(0));                                       // pixel aspect ratio
    for (const QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2C)); // image descriptor
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, quint16(w));
    PutWord(out, quint16(h));
    // No local colour table, not interlaced.
    out.append(char(0));
    std::vector<uchar> pixels;
    // Rows are copied without scan-line padding, giving exactly w·h indices in order.
    pixels.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar* line = indexed.constScanLine(y);
        pixels.insert(pixels.end(), line, line + w);
    }
    // GIF's LZW minimum code size is at least 2, so a two-colour picture still uses 2.
    const int minCodeSize = std::max(2, depth);
    out.append(char(minCodeSize));
    EncodeLzw(pixels, minCodeSize, out);
    out.append(char(0x3B)); // trailer
    return out;
}

QByteArray EncodeWmf(const QImage& Image, int DotsPerInch) {
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // For w = 5 a row is 15 bytes, padded to 16.
    const int stride = (w * 3 + 3) & ~3; // DIB rows are padded to 4 bytes, bottom row first
    QByteArray dib;
    PutDWord(dib, 40); // BITMAPINFOHEADER
    PutDWord(dib, quint32(w));
    PutDWord(dib, quint32(h));
    PutWord(dib, 1);
    PutWord(dib, 24);
    PutDWord(dib, 0); // no compression
    PutDWord(dib, quint32(stride * h));
    PutDWord(dib, 3780); // 96 dpi in pixels per metre
    PutDWord(dib, 3780);
    PutDWord(dib, 0);
    PutDWord(dib, 0);
    // Last row first, as the positive height written above declares the rows bottom up.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        QByteArray row(stride, char(0));
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(line[3 * x + 2]); // BGR
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        dib.append(row);
    }

    QByteArray records;
    const auto record = [&](quint16 Function, const QByteArray& Params) {
        // Record size in 16-bit words: 3 for the size and function fields plus the parameters, so
        // parameters must be a whole number of words.
        PutDWord(records, quint32(3 + Params.size() / 2));
        PutWord(records, Function);
        records.append(Params);
    };
    QByteArray p;
    PutWord(p, 0); // window origin y, x
    PutWord(p, 0);
    record(0x020B, p); // SETWINDOWORG
    p.clear();
    PutWord(p, quint16(h)); // window extent y, x
    PutWord(p, quint16(w));
    record(0x020C, p); // SETWINDOWEXT
    p.clear();
    PutDWord(p, 0x00CC0020); // SRCCOPY
    PutWord(p, 0);           // DIB_RGB_COLORS
    for (const int v :
         {h, w, 0, 0, h, w, 0, 0}) // source height, width, y, x; destination height, width, y, x
        PutWord(p, quint16(v));
    p.append(dib);
    // Padding to whole words keeps the word count of the record exact.
    if (p.size() % 2) p.append(char(0));
    record(0x0F43, p);            // STRETCHDIB
    record(0x0000, QByteArray()); // end of file

    QByteArray out;
    // The placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    QByteArray placeable;
    PutDWord(placeable, 0x9AC6CDD7);
    PutWord(placeable, 0);
    for (const int v : {0, 0, w, h})
        PutWord(placeable, quint16(v));
    // The bounding box is in pixels with DotsPerInch units per inch, so a 960-pixel-wide picture
    // at 96 reads as 10 inches.
    PutWord(placeable, quint16(DotsPerInch));
    PutDWord(placeable, 0);
    quint16 checksum = 0;
    // XOR of the ten words before it.
    for (int i = 0; i < placeable.size(); i += 2)
        checksum ^= quint16(uchar(placeable[i]) | (uchar(placeable[i + 1]) << 8));
    PutWord(placeable, checksum);
    out.append(placeable);

    quint32 largest = 0;
    // Walks the records by their own size fields to find the largest, which the header stores;
    // every record is at least 3 words, so the walk always advances.
    for (int at = 0; at < records.size();) {
        const quint32 size = uchar(records[at]) | (uchar(records[at + 1]) << 8) |
                             (uchar(records[at + 2]) << 16) | (quint32(uchar(records[at + 3])) << 24);
        largest = std::max(largest, size);
        at += int(size * 2);
    }
    PutWord(out, 1); // in a file
    PutWord(out, 9); // header words
    PutWord(out, 0x0300);
    // File size in words: the 9 header words plus all records.
    PutDWord(out, quint32(9 + records.size() / 2));
    PutWord(out, 0); // objects
    PutDWord(out, largest);
    PutWord(out, 0);
    out.append(records);
    return out;
}
