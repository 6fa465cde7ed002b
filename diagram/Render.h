// The painting primitives every drawn kind shares: colours, fonts as painting realises them, the
// zoom-stable text routine, gradient fills, selection handles and the row icons. Painting goes to a
// QPainter, whatever it paints on (the canvas's back buffer, an exported picture, a printer).
#pragma once

#include "DbUtils.h"
#include "ERObject.h"
#include "model/FontData.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

class QPainter;

namespace Render {

// A length of the page drawn at ZoomFact percent: trunc(Length * ZoomFact / 100).
int Zoomed(int Length, double ZoomFact);
// round(Value): halves go to the even neighbour (the default rounding mode).
int RoundEven(double Value);
// The colour of a TColor (red in the low byte); system colours resolved, clNone transparent.
QColor ToQColor(TColor Color);
// The font that painting and measuring realise for Font, at Font's pixel height.
QFont RealFont(const TFontData& Font);
// Font at the canvas zoom: its pixel height scaled (at least 1).
TFontData ZoomedFont(const TFontData& Font, double ZoomFact);

// Text shorter than this in device pixels is not drawn: it would show as a smudge, and skipping it
// keeps a zoomed-out page of thousands of boxes fast.
constexpr int MinReadablePixels = 3;
bool TextReadable(const TFontData& Font, double ZoomFact);

// Text laid out at the unzoomed size and placed at the zoom, so that it never reflows: character i
// stands at Box.left + trunc(advance of the characters before it at 100 % * zoom / 100), all on one
// line vertically centred in Box. Vector output (pfVector) writes each text whole, as real text.
void DrawZoomStableText(QPainter& Painter, const QRect& Box, const QString& Text, const TFontData& Font,
                        QColor Color, const TCanvasInfo& Info);

// Fills R from colour A to colour B: left to right one pixel column at a time, or top to bottom one
// line at a time, each channel interpolated in integers.
void FillGradient(QPainter& Painter, const QRect& R, TColor A, TColor B, bool LeftToRight);
// The same as one linear-gradient fill, for vector output (pfVector): a picture holds one shape where
// the raster form would put a strip per pixel column.
void FillVectorGradient(QPainter& Painter, const QRect& R, TColor A, TColor B, bool LeftToRight);

// A 6 x 6 sizing handle centred on P, filled with Fill and outlined in black.
void DrawHandle(QPainter& Painter, QPoint P, QColor Fill);
// The handles of every visible draw point of an object: white for a single selection, green else.
void DrawHandles(QPainter& Painter, const TDrawPoints& Points, const TCanvasInfo& Info);

// The highlight colour of the system's palette (selection frames).
QColor HighlightColor();

// Shadows combine with what lies beneath (the colour ANDed in) where the picture is a raster one; on
// vector output they are painted plainly. Restore the painter's mode with ResetMode.
void SetMaskMode(QPainter& Painter);
void ResetMode(QPainter& Painter);
// The table and routine-group shadow: a band trunc(4 * zoom / 100) wide right of and below R.
void DrawBoxShadow(QPainter& Painter, const QRect& R, const TCanvasInfo& Info);
// A frame in Color on the edges of R, with the canvas's pen width.
void DrawFrame(QPainter& Painter, const QRect& R, TColor Color, const TCanvasInfo& Info);
// max(2, trunc(4 * zoom / 100)) outlines in the highlight colour: the first on R, each next one larger by
// a pixel on every side.
void DrawHighlightFrame(QPainter& Painter, const QRect& R, const TCanvasInfo& Info);

// A row icon (built into the program as SVG) in R, as a picture rendered for R's size in device pixels,
// so that it is sharp at every zoom and on HiDPI screens. (As vector shapes, an SVG export of a large
// page would take half as long again and grow by two thirds.) Nothing for riNone and riIndexColumn,
// nor where the icon would be smaller than readable text.
// Into an SVG picture the icon goes as a marker (a rectangle of colour #0000nn, n the icon, at opacity
// SvgIconMarkerAlpha / 255) that ShareSvgRowIcons turns into a reference to one copy of the icon: a
// picture of each use would make a page of 2000 tables a third slower and much larger.
void DrawRowIcon(QPainter& Painter, const QRect& R, DbUtils::TRowIcon Icon);
constexpr int SvgIconMarkerAlpha = 1;
// The markers of an SVG picture made references to the icons, which its <defs> then hold once each.
QByteArray ShareSvgRowIcons(const QByteArray& Svg);
// The reference that stands for a marker rectangle (its attributes as written), and the icon's one copy
// among the definitions (nothing for a colour that is no icon): what ShareSvgRowIcons writes, for a
// picture that writes them itself (TSvgPicture::SetMarkers).
QByteArray SvgRowIconUse(int Icon, QByteArrayView X, QByteArrayView Y, QByteArrayView Width,
                         QByteArrayView Height);
QByteArray SvgRowIconDef(int Icon);

} // namespace Render
