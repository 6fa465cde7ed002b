/*
 * Shared painting helpers for diagram objects, built on QPainter. Text goes through a program-wide
 * font cache: FontEntry realises each TFontData once and keeps its metrics, its raw font and the
 * per-text character offsets, so DrawZoomStableText can place glyphs from unzoomed advances scaled
 * to the zoom. Row icons are SVG resources rendered into cached square images under a mutex. On an
 * SVG paint engine they are written instead as faint marker rectangles, which ShareSvgRowIcons
 * later rewrites in the finished SVG text into references to one embedded PNG definition per icon.
 * SetMaskMode must be followed by ResetMode, as DrawBoxShadow does.
 */
#include "Render.h"

#include "SvgPicture.h"
#include "TextMeasurer.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QRawFont>
#include <QSvgRenderer>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

// The icons are linked from a static library: their registration must be asked for by name.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace Render {

namespace {

// Name, Size, Height and style letters joined with '|', so fonts that differ in any of them get
// separate entries and separate realised QFonts.
QString FontKey(const TFontData& Font) {
    return Font.Name + u'|' + QString::number(Font.Size) + u'|' + QString::number(Font.Height) + u'|' +
           Font.StyleLetters();
}

// A font as painting realises it, with what each text drawn in it asks for.
struct TFontEntry {
    QFont Font;
    // Ascent and Descent are read once, when the entry is created; DrawZoomStableText centres text
    // on their sum.
    int Ascent = 0;
    int Descent = 0;
    // Built only on first need by CachedRawFont, since only the raster path of DrawZoomStableText
    // uses it.
    std::optional<QRawFont> Raw;
    // The advance of every character of a text at this size, summed up to each character.
    QHash<QString, std::vector<int>> Offsets;
};

// Painting runs on the GUI thread only; the caches live as long as the program. The last two fonts
// asked for are found without building their key: a box's rows alternate between the zoomed and the
// unzoomed font.
struct TFontCache {
    std::unordered_map<QString, TFontEntry> Fonts; // nodes stay put, so the pointers below stay valid
    // Pairs of font and entry for the two most recent misses; a null entry marks a slot not yet
    // filled, which FontEntry skips.
    std::array<std::pair<TFontData, TFontEntry*>, 2> Recent{};
    // The slot the next miss overwrites, cycling 0, 1, 0 and so on.
    size_t Next = 0;
    // Offset vectors held across all fonts together, the count that CharOffsets bounds.
    qsizetype OffsetCount = 0;
};

TFontCache& Cache() {
    static TFontCache cache;
    return cache;
}

// The recent slots are checked first, comparing the TFontData itself, so the key string is built
// only on a miss. A new map entry gets its realised font and metrics at once. Each miss is stored
// in the slot at Next, and a hit does not refresh its slot. Alternating between fonts A and B
// therefore fills both slots, and every later call hits.
TFontEntry& FontEntry(const TFontData& Font) {
    TFontCache& cache = Cache();
    for (const auto& [data, entry] : cache.Recent)
        if (entry && data == Font) return *entry;
    auto [it, added] = cache.Fonts.try_emplace(FontKey(Font));
    TFontEntry& entry = it->second;
    if (added) {
        entry.Font = RealFont(Font);
        const QFontMetrics metrics(entry.Font);
        entry.Ascent = metrics.ascent();
        entry.Descent = metrics.descent();
    }
    cache.Recent[cache.Next] = {Font, &entry};
    cache.Next = (cache.Next + 1) % cache.Recent.size();
    return entry;
}

// Builds the QRawFont on first use from the entry's realised font and keeps it in the entry for
// later calls.
const QRawFont& CachedRawFont(const TFontData& Font) {
    TFontEntry& entry = FontEntry(Font);
    if (!entry.Raw) entry.Raw = QRawFont::fromFont(entry.Font);
    return *entry.Raw;
}

// Offsets[i] is the unzoomed advance of the code points before point i; the last entry is the width.
const std::vector<int>& CharOffsets(const TFontData& Font, const QString& Text) {
    constexpr int MaxEntries = 200000; // a bound on memory for models with very many names
    TFontCache& cache = Cache();
    TFontEntry& entry = FontEntry(Font);
    auto it = entry.Offsets.constFind(Text);
    if (it != entry.Offsets.constEnd()) return *it;
    // Past the bound, the offsets of every font are dropped at once, not only this one's, and
    // counting restarts; the text is then measured afresh below.
    if (cache.OffsetCount > MaxEntries) {
        for (auto& [key, font] : cache.Fonts)
            font.Offsets.clear();
        cache.OffsetCount = 0;
    }
    const QFontMetrics metrics(entry.Font);
    std::vector<int> offsets{0};
    int sum = 0;
    // Each code point is measured on its own, so the spacing between neighbours ignores any
    // kerning of the pair. For "ab" with advances 7 and 6 the result is {0, 7, 13}.
    for (const char32_t point : Text.toUcs4()) {
        sum += metrics.horizontalAdvance(QString::fromUcs4(&point, 1));
        offsets.push_back(sum);
    }
    ++cache.OffsetCount;
    return *entry.Offsets.insert(Text, std::move(offsets));
}

} // namespace

// Truncates toward zero: 15 at 150 % is 22.5, giving 22, and -15 gives -22.
int Zoomed(int Length, double ZoomFact) {
    return int(std::trunc(Length * ZoomFact / 100.0));
}

int RoundEven(double Value) {
    return int(std::nearbyint(Value));
}

// Red sits in the low byte, then green, then blue: 0x804020 gives red 0x20, green 0x40 and blue
// 0x80.
QColor ToQColor(TColor Color) {
    if (Color == clNone) return Qt::transparent;
    const TColor c = ResolveSystemColor(Color);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont RealFont(const TFontData& Font) {
    return TQtTextMeasurer::RealFont(Font);
}

// The zoomed height goes into Height as a negative number, with Size cleared. A pixel height of 13
// at 50 % gives Height -6. At 5 % the result 0 is raised to -1, so the font never has a zero
// height.
TFontData ZoomedFont(const TFontData& Font, double ZoomFact) {
    TFontData zoomed = Font;
    zoomed.Size = 0;
    zoomed.Height = -std::max(1, Zoomed(Font.PixelHeight(), ZoomFact));
    return zoomed;
}

// At 20 % a 13-pixel font becomes 2 pixels and counts as unreadable.
bool TextReadable(const TFontData& Font, double ZoomFact) {
    return ZoomedFont(Font, ZoomFact).PixelHeight() >= MinReadablePixels;
}

void DrawZoomStableText(QPainter& Painter, const QRect& Box, const QString& Text, const TFontData& Font,
                        QColor Color, const TCanvasInfo& Info) {
    if (Text.isEmpty()) return;
    const TFontData zoomed = ZoomedFont(Font, Info.ZoomFact);
    if (zoomed.PixelHeight() < MinReadablePixels) return;
    const TFontEntry& entry = FontEntry(zoomed);
    const int textHeight = entry.Ascent + entry.Descent;
    // The offset is rounded half away from zero: a box 20 high and text 15 high give 3. Text
    // taller than the box starts at the box's top rather than above it.
    const int top = Box.top() + std::max(0, int(std::lround((Box.height() - textHeight) / 2.0)));
    const QFont& font = entry.Font;
    Painter.setPen(Color);
    if (Info.PaintFlags & pfVector) {
        if (Painter.font() != font) Painter.setFont(font); // each change opens a new group in SVG
        // The baseline is the centred top plus the ascent. TSvgPicture::DrawText is tried first,
        // and plain drawText is used when it returns false.
        const QPoint at(Box.left(), top + entry.Ascent);
        if (!TSvgPicture::DrawText(Painter, at, Text)) Painter.drawText(at, Text);
        return;
    }
    const QRawFont& raw = CachedRawFont(zoomed);
    // The offsets come from the unzoomed font while the glyphs come from the zoomed raw font, so
    // the spacing is the spacing at 100 % scaled, and the text keeps its proportions at every
    // zoom.
    const std::vector<int>& offsets = CharOffsets(Font, Text);
    const QList<quint32> glyphs = raw.glyphIndexesForString(Text);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // Positions relative to the run's origin, so that underline and strike-out span the text only.
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Capped at the last entry (the full width), so a glyph list longer than the code points
        // never reads past the offsets. With offsets {0, 7, 13} at 150 % the glyphs stand at 0, 10
        // and 19.
        const size_t at = std::min(size_t(i), offsets.size() - 1);
        positions << QPointF(Zoomed(offsets[at], Info.ZoomFact), 0);
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(font.underline());
    run.setStrikeOut(font.strikeOut());
    Painter.drawGlyphRun(QPointF(Box.left(), top + raw.ascent()), run);
}

void FillGradient(QPainter& Painter, const QRect& R, TColor A, TColor B, bool LeftToRight) {
    const QColor a = ToQColor(A), b = ToQColor(B);
    // Each channel is a + c * (b - a) / n in integer division, so the last column or line stays
    // one step short of B. Red from 0 to 255 across 4 columns gives 0, 63, 127 and 191.
    const auto mix = [&](int c, int n) {
        return QColor(a.red() + c * (b.red() - a.red()) / n, a.green() + c * (b.green() - a.green()) / n,
                      a.blue() + c * (b.blue() - a.blue()) / n);
    };
    // Columns 0 .. w - 1 (one column for an empty rectangle stays inside the rectangle's left edge).
    if (LeftToRight) {
        const int w = std::max(1, R.width());
        for (int c = 0; c < w; ++c)
            Painter.fillRect(QRect(R.left() + c, R.top(), 1, R.height()), mix(c, w));
    } else {
        const int h = std::max(1, R.height());
        for (int c = 0; c < h; ++c)
            Painter.fillRect(QRect(R.left(), R.top() + c, R.width(), 1), mix(c, h));
    }
}

void FillVectorGradient(QPainter& Painter, const QRect& R, TColor A, TColor B, bool LeftToRight) {
    // The end point lies at left + width or top + height, one pixel past R's last column or line,
    // so colour B is reached at R's outer edge.
    QLinearGradient gradient(R.topLeft(), LeftToRight ? QPoint(R.left() + R.width(), R.top())
                                                      : QPoint(R.left(), R.top() + R.height()));
    gradient.setColorAt(0, ToQColor(A));
    gradient.setColorAt(1, ToQColor(B));
    Painter.fillRect(R, gradient);
}

void DrawHandle(QPainter& Painter, QPoint P, QColor Fill) {
    // Covers P.x - 3 to P.x + 2 in each direction: an even size has no middle pixel, so P is the
    // fourth pixel from the left and from the top.
    const QRect r(P.x() - 3, P.y() - 3, 6, 6);
    Painter.fillRect(r, Fill);
    Painter.setPen(QPen(Qt::black, 1));
    Painter.setBrush(Qt::NoBrush);
    // Shrunk by one on the right and bottom because a one-pixel pen on a QRect outline reaches one
    // pixel past those edges; this keeps the outline on the 6 x 6 filled square.
    Painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void DrawHandles(QPainter& Painter, const TDrawPoints& Points, const TCanvasInfo& Info) {
    // A single selected object gets white handles; any other count gets green ones.
    const QColor fill = Info.SelCount == 1 ? QColor(Qt::white) : QColor(0, 255, 0);
    for (int i = 0; i < Points.Count(); ++i)
        if (Points.Item(i)->Visible) DrawHandle(Painter, Info.ToDevice(Points.Item(i)->XY()), fill);
}

QColor HighlightColor() {
    return QGuiApplication::palette().color(QPalette::Highlight);
}

void SetMaskMode(QPainter& Painter) {
    // The AND operation is set only on a raster engine; other engines keep their mode. The null
    // check covers a painter that has no engine.
    if (Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Raster)
        Painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
}

void ResetMode(QPainter& Painter) {
    // SourceOver is QPainter's default mode, so this undoes SetMaskMode.
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawBoxShadow(QPainter& Painter, const QRect& R, const TCanvasInfo& Info) {
    if (!Info.ObjectShadow) return;
    // Below 25 % zoom the width truncates to 0 and no shadow is drawn: at 24 %, 4 * 24 / 100 is
    // 0.96.
    const int d = Zoomed(4, Info.ZoomFact);
    if (d <= 0) return;
    const QColor color = ToQColor(Info.ObjectShadowColor);
    SetMaskMode(Painter);
    // At 100 % (d = 4), with R at 0,0 and 100 x 50, the right band covers x 100..103, y 4..53 and
    // the bottom band covers x 4..99, y 50..53. Together they form an L offset by d, and the two
    // bands never overlap.
    Painter.fillRect(QRect(R.left() + R.width(), R.top() + d, d, R.height()), color);
    Painter.fillRect(QRect(R.left() + d, R.top() + R.height(), R.width() - d, d), color);
    ResetMode(Painter);
}

void DrawFrame(QPainter& Painter, const QRect& R, TColor Color, const TCanvasInfo& Info) {
    // Square caps and mitre joins keep the corners sharp at pen widths above one.
    Painter.setPen(QPen(ToQColor(Color), Info.PenWidth(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(R.adjusted(0, 0, -1, -1));
}

void DrawHighlightFrame(QPainter& Painter, const QRect& R, const TCanvasInfo& Info) {
    // There are at least two rings at any zoom: 100 % gives 4, and 25 % gives 1, which is raised
    // to 2.
    const int n = std::max(2, Zoomed(4, Info.ZoomFact));
    Painter.setPen(QPen(HighlightColor(), 1));
    Painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i)
        Painter.drawRect(R.adjusted(-i, -i, i - 1, i - 1));
}

namespace {

// The icon's resource name, or nullptr for every other value. Callers also use this to tell
// whether an int names an icon at all.
const char* RowIconFile(DbUtils::TRowIcon Icon) {
    using DbUtils::TRowIcon;
    switch (Icon) {
    case TRowIcon::riColumn:
        return "table_column";
    case TRowIcon::riPrimaryKey:
        return "primary_key";
    case TRowIcon::riForeignKey:
        return "foreign_key";
    case TRowIcon::riPrimaryForeignKey:
        return "primary_foreign_key";
    case TRowIcon::riIndex:
        return "table_index";
    case TRowIcon::riPrimaryIndex:
        return "table_index_primary";
    case TRowIcon::riTrigger:
        return "table_trigger";
    case TRowIcon::riCheckConstraint:
        return "table_check_constraint";
    case TRowIcon::riViewColumn:
        return "view_column";
    case TRowIcon::riRoutineEnabled:
        return "routine_enabled";
    case TRowIcon::riRoutineDisabled:
        return "routine_disabled";
    default:
        return nullptr;
    }
}

// The icons' renderers and their pictures by size, shared by the screen and export threads.
struct TRowIconCache {
    // Guards both containers and every use of the renderers, since DrawRowIcon and SvgRowIconDef
    // may run on different threads.
    QMutex Mutex;
    std::map<int, std::unique_ptr<QSvgRenderer>> Renderers;
    QHash<QPair<int, int>, QImage> Pictures; // (icon, side in device pixels)

    QSvgRenderer* Renderer(DbUtils::TRowIcon Icon) {
        const char* file = RowIconFile(Icon);
        if (!file) return nullptr;
        std::unique_ptr<QSvgRenderer>& renderer = Renderers[int(Icon)];
        // Resources are registered before the first renderer loads a file from them. A renderer
        // whose file failed to load stays in the map, so later calls return null without loading
        // again.
        if (!renderer) {
            InitIconResources();
            renderer = std::make_unique<QSvgRenderer>(
                QStringLiteral(":/diagram/icons/%1.svg").arg(QLatin1String(file)));
        }
        return renderer->isValid() ? renderer.get() : nullptr;
    }
};

TRowIconCache& RowIcons() {
    static TRowIconCache cache;
    return cache;
}

} // namespace

void DrawRowIcon(QPainter& Painter, const QRect& R, DbUtils::TRowIcon Icon) {
    if (R.width() < MinReadablePixels || R.height() < MinReadablePixels) return; // a smudge, like text
    TRowIconCache& icons = RowIcons();
    QMutexLocker lock(&icons.Mutex);
    QSvgRenderer* renderer = icons.Renderer(Icon);
    if (!renderer) return;
    if (const QPaintEngine* engine = Painter.paintEngine(); engine && engine->type() == QPaintEngine::SVG) {
        // QMutex is not recursive, so keeping the lock while SvgRowIconDef locks it again would
        // deadlock.
        lock.unlock(); // the picture may ask for the icon's definition (SvgRowIconDef)
        // The blue channel carries the icon's number, and the alpha marks the rectangle as a
        // marker; ShareSvgRowIcons reads the number back as the fill's last two hex digits.
        Painter.fillRect(R, QColor(0, 0, int(Icon), SvgIconMarkerAlpha));
        return;
    }
    const qreal ratio = Painter.device() ? Painter.device()->devicePixelRatio() : 1.0;
    // The picture is square, with a side equal to the larger of R's sides in physical pixels,
    // rounded up: 16 x 14 at ratio 1.5 gives 24. drawImage then scales it into R.
    const int side = std::max(1, int(std::ceil(std::max(R.width(), R.height()) * ratio)));
    // Each picture is rendered once per icon and side while the lock is held, then reused for
    // every later box of that size.
    QImage& picture = icons.Pictures[qMakePair(int(Icon), side)];
    if (picture.isNull()) {
        picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer->render(&painter);
    }
    Painter.drawImage(R, picture);
}

namespace {

// The value of Name="..." at Pos (after blanks), Pos then past it; none when something else stands there.
std::optional<QByteArrayView> SvgAttribute(QByteArrayView Text, qsizetype& Pos, QByteArrayView Name) {
    // Blanks are skipped even when no attribute follows, so Pos may have moved on failure. Name
    // must be followed directly by =" with no blanks in between. For the text x="12" with Name x,
    // the value is 12 and Pos ends just past the closing quote.
    while (Pos < Text.size() &&
           (Text[Pos] == ' ' || Text[Pos] == '\n' || Text[Pos] == '\r' || Text[Pos] == '\t'))
        ++Pos;
    if (!Text.sliced(Pos).startsWith(Name) || !Text.sliced(Pos + Name.size()).startsWith("=\""))
        return std::nullopt;
    const qsizetype start = Pos + Name.size() + 2;
    const qsizetype end = Text.indexOf('"', start);
    // A value without a closing quote does not count as an attribute.
    if (end < 0) return std::nullopt;
    Pos = end + 1;
    return Text.sliced(start, end - start);
}

} // namespace

QByteArray SvgRowIconUse(int Icon, QByteArrayView X, QByteArrayView Y, QByteArrayView Width,
                         QByteArrayView Height) {
    // The marker's size divided by the icon's own size gives the scale that fits the shared
    // definition into the marker: a marker twice the icon's size scales by 2.
    const double side = DbUtils::RowIconSize;
    return "<use xlink:href=\"#row-icon-" + QByteArray::number(Icon) + "\" transform=\"translate(" +
           X.toByteArray() + ',' + Y.toByteArray() + ") scale(" +
           QByteArray::number(Width.toByteArray().toDouble() / side) + ',' +
           QByteArray::number(Height.toByteArray().toDouble() / side) + ")\"/>";
}

QByteArray SvgRowIconDef(int Icon) {
    // A value that names no icon gives no definition, and this is checked before the lock is
    // taken.
    if (!RowIconFile(DbUtils::TRowIcon(Icon))) return {};
    TRowIconCache& icons = RowIcons();
    const QMutexLocker lock(&icons.Mutex);
    QSvgRenderer* renderer = icons.Renderer(DbUtils::TRowIcon(Icon));
    if (!renderer) return {};
    // Drawn at four times its size, so that it stays sharp when the picture is enlarged.
    QImage picture(DbUtils::RowIconSize * 4, DbUtils::RowIconSize * 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The painter is closed at the end of this block, so the picture is finished before it is
        // saved.
        QPainter painter(&picture);
        renderer->render(&painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Declared at the icon's own size, so the four-times bitmap is shown scaled down. The id is
    // the one that SvgRowIconUse refers to.
    return "<image id=\"row-icon-" + QByteArray::number(Icon) + "\" width=\"" +
           QByteArray::number(DbUtils::RowIconSize) + "\" height=\"" +
           QByteArray::number(DbUtils::RowIconSize) + "\" xlink:href=\"data:image/png;base64," +
           png.toBase64() + "\"/>\n";
}

QByteArray ShareSvgRowIcons(const QByteArray& Svg) {
    // A marker as the SVG generator writes it: a group with the marker's fill, holding one rectangle.
    // The text is searched for the fill (a plain search: a page of 2000 tables makes 30 MB), and only
    // the rectangle that follows is read.
    static const QByteArray groupStart = "<g fill=\"#0000";
    // The marker's opacity is 1/255, about 0.0039, so its text begins with 0.00. The search finds
    // this text and then looks back for the group start and the colour.
    static const QByteArray opacity = "\" fill-opacity=\"0.00";
    const QByteArrayView text(Svg);
    QByteArray result;
    result.reserve(Svg.size());
    std::set<int> used;
    qsizetype at = 0;
    for (qsizetype found = Svg.indexOf(opacity); found >= 0; found = Svg.indexOf(opacity, found + 1)) {
        // The group would start two characters before the found text, those two being the icon's
        // hex digits. A match inside text already copied (before at), or one not preceded by the
        // group start, is skipped.
        const qsizetype group = found - groupStart.size() - 2;
        if (group < at || text.sliced(group, groupStart.size()) != groupStart) continue;
        bool ok = false;
        // The two hex digits are parsed as the icon: fill #00000a gives icon 10. A colour that
        // names no icon is left as it is.
        const int icon = text.sliced(found - 2, 2).toInt(&ok, 16);
        if (!ok || !RowIconFile(DbUtils::TRowIcon(icon))) continue;
        const qsizetype tagEnd = Svg.indexOf('>', found);
        // With no closing '>', nothing more can be rewritten; the rest of the text is copied
        // unchanged below.
        if (tagEnd < 0) break;
        qsizetype pos = tagEnd + 1;
        while (pos < text.size() && text[pos] != '<')
            ++pos;
        // Only a rectangle element that follows the group tag, after any text between them, is
        // taken.
        if (!text.sliced(pos).startsWith("<rect")) continue;
        pos += 5;
        // The attributes must stand in the order x, y, width, height, each read only when the one
        // before was found. Any other form leaves the marker as it is.
        const std::optional<QByteArrayView> x = SvgAttribute(text, pos, "x");
        const std::optional<QByteArrayView> y = x ? SvgAttribute(text, pos, "y") : std::nullopt;
        const std::optional<QByteArrayView> w = y ? SvgAttribute(text, pos, "width") : std::nullopt;
        const std::optional<QByteArrayView> h = w ? SvgAttribute(text, pos, "height") : std::nullopt;
        while (h && pos < text.size() && text[pos] == ' ')
            ++pos;
        if (!h || !text.sliced(pos).startsWith("/>")) continue;
        const qsizetype close = pos;
        used.insert(icon);
        // Copies everything up to and including the group tag, then writes the reference where the
        // rectangle stood. at moves past the rectangle's /> so the rectangle itself is dropped.
        result.append(Svg.constData() + at, tagEnd + 1 - at);
        result += '\n' + SvgRowIconUse(icon, *x, *y, *w, *h);
        at = close + 2;
    }
    if (used.empty()) return Svg;
    result.append(Svg.constData() + at, Svg.size() - at);

    QByteArray defs;
    // One definition per icon used, in ascending icon order because the set is sorted.
    for (const int icon : used)
        defs += SvgRowIconDef(icon);
    const qsizetype end = result.indexOf("</defs>");
    // The definitions go into an existing defs section, just before its end tag. Otherwise a new
    // section is opened right after the '>' that ends the svg start tag.
    if (end >= 0)
        result.insert(end, defs);
    else
        result.insert(result.indexOf('>', result.indexOf("<svg")) + 1, "\n<defs>\n" + defs + "</defs>");
    return result;
}

} // namespace Render
