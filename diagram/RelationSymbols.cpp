/*
 * Computes the geometry of the symbol at one end of a relationship line for the chosen notation.
 * AttachSide picks the box side the line meets, FrameOf turns that side into an away axis and an
 * across axis, and Crowsfeet and Idef1x lay out their lines, circles and diamond in those axes, so
 * one layout serves all four sides. EndSymbol zooms the base lengths, fills a TEndSymbol and moves
 * LineEnd to where the line should stop so it meets the symbol instead of crossing it. Text
 * notations only place a label beside the end, sized through the caller's TextSize.
 */
#include "RelationSymbols.h"

#include "Render.h"

#include <cmath>

namespace {

// A frame at the end: a along the line away from the box, c across it.
struct TFrame {
    QPoint End;
    QPoint Away;   // unit vector away from the box
    QPoint Across; // unit vector across the line (down for horizontal lines, right for vertical ones)

    // Left side at End (100, 50): At(26, 0) is (74, 50), 26 pixels out from the box.
    QPoint At(int A, int C) const { return End + Away * A + Across * C; }
    // Normalized because a negative Away or Across would otherwise give an inverted rectangle.
    QRect Box(int A1, int C1, int A2, int C2) const { return QRect(At(A1, C1), At(A2, C2)).normalized(); }
};

TFrame FrameOf(TAttachSide Side, QPoint End) {
    switch (Side) {
    case TAttachSide::Left:
        return {End, QPoint(-1, 0), QPoint(0, 1)};
    case TAttachSide::Right:
        return {End, QPoint(1, 0), QPoint(0, 1)};
    case TAttachSide::Top:
        return {End, QPoint(0, -1), QPoint(1, 0)};
    case TAttachSide::Bottom:
    // None shares the Bottom frame; EndSymbol returns before framing when the side is None.
    case TAttachSide::None:
        break;
    }
    return {End, QPoint(0, 1), QPoint(1, 0)};
}

// The symbol text of an end; empty for notations without text there.
QString SymbolText(const TSymbolInput& In) {
    switch (In.Notation) {
    case TNotation::Cardinality:
        // A parent end is never many: a mandatory parent is exactly one.
        if (In.Parent) return In.Mandatory ? QStringLiteral("1") : QStringLiteral("0..1");
        return CardinalityText(In.Cardinality);
    case TNotation::ReferentialIntegrity:
        if (In.Parent) return QString();
        // A child end shows the update and delete rules as abbreviations joined by a colon.
        return TRelationshipData::RefIntAbbreviation(In.UpdateRule) + u':' +
               TRelationshipData::RefIntAbbreviation(In.DeleteRule);
    default:
        return QString();
    }
}

// Next to a square of side b at the near end of the area.
QRect TextBesideArea(TAttachSide Side, QPoint End, int B, QSize Size) {
    const int half = B / 2;
    QPoint topLeft;
    switch (Side) {
    case TAttachSide::Left:
        // The label's right edge stands B left of the end and its top half a square below it:
        // End.y + 6 for B 12.
        topLeft = QPoint(End.x() - B - Size.width(), End.y() - half + B);
        break;
    case TAttachSide::Top:
        topLeft = QPoint(End.x() - half - Size.width(), End.y() - B - Size.height());
        break;
    case TAttachSide::Right:
        topLeft = QPoint(End.x() + B, End.y() - half + B);
        break;
    default:
        topLeft = QPoint(End.x() - half - Size.width(), End.y() + B);
        break;
    }
    return QRect(topLeft, Size);
}

void Crowsfeet(const TSymbolInput& In, const TFrame& F, int L, int B, int E, TEndSymbol& S) {
    const int half = B / 2;
    // With B 12 and E 2 the corners stand 8 pixels either side of the end, at the box.
    const QPoint corner1 = F.At(0, -half - E), corner2 = F.At(0, B - half + E);
    if (In.Mandatory) {
        // Mandatory: the line runs the whole symbol length L to the box.
        S.Lines.emplace_back(F.At(L, 0), F.At(0, 0));
        if (In.Many) {
            // Many: two lines fan out from the axis at L - half (20 for L 26) to the corners at
            // the box.
            S.Lines.emplace_back(F.At(L - half, 0), corner1);
            S.Lines.emplace_back(F.At(L - half, 0), corner2);
        }
        // The crossing bar stands one pixel nearer the box than the fork's start: at 19 for L 26,
        // B 12.
        const int bar = L - (half + 1);
        S.Lines.emplace_back(F.At(bar, -half - E), F.At(bar, B - half + E));
        return;
    }
    // Optional: a circle of diameter B at the far end (14 to 26 out for L 26), and the line runs
    // from its near side to the box.
    S.Circles.push_back(F.Box(L - B, -half, L, B - half));
    S.Lines.emplace_back(F.At(L - B, 0), F.At(0, 0));
    if (In.Many) {
        const double r = B / 2.0;
        const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
        // The fork starts on the circle 30° off the axis on its near side: centre at L - r = 20,
        // so a = trunc(20 - 6·0.866) = 14 and c = trunc(6·0.5) = 3.
        const int a = int(std::trunc(L - r - r * c30));
        const int c = int(std::trunc(r * s30));
        S.Lines.emplace_back(F.At(a, -c), corner1);
        S.Lines.emplace_back(F.At(a, c), corner2);
    }
}

void Idef1x(const TSymbolInput& In, const TFrame& F, int L, int B, TEndSymbol& S,
            const std::function<QSize(const QString&)>& TextSize) {
    const int half = B / 2;
    if (In.Parent) {
        if (In.Mandatory) {
            // A mandatory parent gets no symbol, so the line reaches the box again.
            S.LineEnd = F.End;
            return;
        }
        // Optional parent: a diamond L long and B wide, from the box outward.
        S.Diamond = QPolygon({F.At(L, 0), F.At(L / 2, B - half), F.At(0, 0), F.At(L / 2, -half)});
        return;
    }
    // Child: a filled circle of diameter B touching the box, with the line continuing from its far
    // side.
    S.Circles.push_back(F.Box(0, -half, B, B - half));
    S.FilledCircles = true;
    S.Lines.emplace_back(F.At(B, 0), F.At(L, 0));
    switch (In.Cardinality) {
    case TCardinality::OneOrMore:
        S.Text = QStringLiteral("P");
        break;
    case TCardinality::ZeroOrOne:
        S.Text = QStringLiteral("Z");
        break;
    case TCardinality::ExactlyOne:
        S.Text = QStringLiteral("1");
        break;
    case TCardinality::ZeroOrMore:
        // Zero or more gets no letter.
        break;
    }
    if (S.Text.isEmpty()) return;
    // Just outside the circle, on the across side of the line.
    const QSize size = TextSize(S.Text);
    const QPoint anchor = F.At(B, B - half);
    QRect r(QPoint(0, 0), size);
    // The text extends away from the anchor on the Away side: on the Left side its right edge
    // meets the anchor, while for Top and Bottom Away.x is 0, so it extends right. Right side, End
    // (200, 50), B 12: the anchor (212, 56) is the text's top-left.
    r.moveLeft(F.Away.x() < 0 ? anchor.x() - size.width() : anchor.x());
    r.moveTop(F.Away.y() < 0 ? anchor.y() - size.height() : anchor.y());
    S.TextRect = r;
}

} // namespace

QString CardinalityText(TCardinality Cardinality) {
    switch (Cardinality) {
    case TCardinality::OneOrMore:
        return QStringLiteral("1..*");
    case TCardinality::ZeroOrOne:
        return QStringLiteral("0..1");
    case TCardinality::ExactlyOne:
        return QStringLiteral("1");
    case TCardinality::ZeroOrMore:
        break;
    }
    // ZeroOrMore, and any value outside the four cases, reads 0..*.
    return QStringLiteral("0..*");
}

TAttachSide AttachSide(QPoint End, QPoint Neighbour, const QRect& Box) {
    const int cx = Box.left() + Box.width() / 2, cy = Box.top() + Box.height() / 2;
    // A vertical segment (same x as its neighbour) meets the top or bottom, judged against the
    // box's centre; any other segment meets left or right. Box (0, 0, 100, 60), end (40, 0),
    // neighbour (40, -20): 0 < 30, so Top.
    if (End.x() == Neighbour.x()) return End.y() < cy ? TAttachSide::Top : TAttachSide::Bottom;
    return End.x() < cx ? TAttachSide::Left : TAttachSide::Right;
}

TEndSymbol EndSymbol(const TSymbolInput& In, const std::function<QSize(const QString&)>& TextSize) {
    TEndSymbol symbol;
    symbol.LineEnd = In.End;
    // Without notation or side the plain line ends at End.
    if (In.Notation == TNotation::None || In.Side == TAttachSide::None) return symbol;
    const int L = Render::Zoomed(In.Notation == TNotation::Crowsfeet ? 26 : 20, In.ZoomFact);
    const int B = Render::Zoomed(12, In.ZoomFact);
    const int E = Render::Zoomed(2, In.ZoomFact);
    const TFrame frame = FrameOf(In.Side, In.End);
    switch (In.Notation) {
    case TNotation::Crowsfeet:
        // The line stops at the symbol's far end, L out from the box; Idef1x may set it back to
        // End.
        symbol.LineEnd = frame.At(L, 0);
        Crowsfeet(In, frame, L, B, E, symbol);
        break;
    case TNotation::IDEF1X:
        symbol.LineEnd = frame.At(L, 0);
        Idef1x(In, frame, L, B, symbol, TextSize);
        break;
    case TNotation::Cardinality:
    case TNotation::ReferentialIntegrity:
        symbol.Text = SymbolText(In);
        if (!symbol.Text.isEmpty())
            symbol.TextRect = TextBesideArea(In.Side, In.End, B, TextSize(symbol.Text));
        break;
    case TNotation::None:
        break;
    }
    return symbol;
}
