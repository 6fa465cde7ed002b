// The side-by-side text view (see TextCompare.h).
#include "TextCompare.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Each wheel notch of 120 angle units scrolls six lines, or six columns when Shift is held.
constexpr int kWheelLines = 6;
const QColor kDifferent(192, 192, 192);
const QColor kNumber(128, 128, 128);

// "\r\n" is replaced before a lone "\r", so that one Windows line break gives one line and not
// two. Lines holding only whitespace are dropped from the top only, so an empty text gives an
// empty list, because its single empty piece is removed.
QStringList PreparedLines(const QString& Text) {
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    return lines;
}

} // namespace

// Worked example: an 8×16 cell, an 800×400 client and NumberWidth 16 give gutter max(16, 32) + 12
// = 44, 25 visible lines, w = 748, (93 / 2) − 4 = 42 characters per pane, FOffset1 48 and FOffset2
// 44 + 374 + 8 = 426.
TTextCompareLayout TTextCompareLayout::Compute(QSize CharSize, QSize Client, int NumberWidth) {
    TTextCompareLayout l;
    const int cw = std::max(1, CharSize.width());
    const int ch = std::max(1, CharSize.height());
    l.FGutterWidth = std::max(NumberWidth, 4 * cw) + 12;
    // Integer division leaves a partial last row out of the count; paintEvent still draws that
    // row.
    l.FVisibleLines = Client.height() / ch;
    const int w = Client.width() - l.FGutterWidth - 8;
    // A view narrower than its gutter shows no characters rather than a negative count.
    l.FCharsPerLine = std::max(0, (w / cw) / 2 - 4);
    l.FOffset1 = l.FGutterWidth + 4;
    // The second pane starts half the text width after the gutter; paintEvent draws the divider 4
    // pixels to its left.
    l.FOffset2 = l.FGutterWidth + w / 2 + 8;
    return l;
}

// Recalc runs on the empty buffers, so a layout and scroll ranges exist before the first Execute.
TTextCompare::TTextCompare(QWidget* Parent) : QAbstractScrollArea(Parent) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    // No automatic background is needed, because paintEvent fills the whole viewport from its own
    // buffer.
    viewport()->setAutoFillBackground(false);
    Recalc();
}

void TTextCompare::SetIdleColor(const QColor& Color) {
    FIdleColor = Color;
    viewport()->update();
}
void TTextCompare::SetGutterColor(const QColor& Color) {
    FGutterColor = Color;
    viewport()->update();
}
void TTextCompare::SetDividerColor(const QColor& Color) {
    FDividerColor = Color;
    viewport()->update();
}

void TTextCompare::Execute(const QString& Text1, const QString& Text2) {
    FBuf1 = PreparedLines(Text1);
    FBuf2 = PreparedLines(Text2);
    FLineCount = int(std::max(FBuf1.size(), FBuf2.size()));
    while (FBuf1.size() < FLineCount)
        FBuf1.append(QString());
    while (FBuf2.size() < FLineCount)
        FBuf2.append(QString());
    FLineLength = 0;
    for (int i = 0; i < FLineCount; ++i) {
        const qsizetype width = std::max(FBuf1[i].size(), FBuf2[i].size());
        FBuf1[i] = FBuf1[i].leftJustified(width);
        FBuf2[i] = FBuf2[i].leftJustified(width);
        FLineLength = std::max(FLineLength, int(width));
    }
    // Recalc comes first because the gutter width depends on the new line count and MaxLeft
    // depends on the new layout.
    Recalc();
    ScrollTo(0, 0);
}

void TTextCompare::Recalc() {
    const QFontMetrics metrics(font());
    FCharSize = QSize(std::max(1, metrics.averageCharWidth()), std::max(1, metrics.height()));
    // This is the width of the count itself; the gutter shows numbers from 0 up to count − 1, and
    // none of these is wider.
    const int numberWidth = metrics.horizontalAdvance(QString::number(FBuf1.size()));
    FLayout = TTextCompareLayout::Compute(FCharSize, viewport()->size(), numberWidth);
    UpdateScrollBars();
    viewport()->update();
    Q_EMIT layoutChanged();
}

// Horizontal scrolling stops where the last column fills the pane; for example, 100 columns with
// 42 per pane give 58.
int TTextCompare::MaxLeft() const {
    return std::max(0, FLineLength - FLayout.FCharsPerLine);
}

void TTextCompare::UpdateScrollBars() {
    // Setting the bars' values calls scrollContentsBy; the flag stops that call from scrolling
    // again with half-updated values.
    FSyncing = true;
    const int visible = FLayout.FVisibleLines;
    // The bar can go past the last line, for example 0..123 for 100 lines with 25 visible, but
    // ScrollTo brings any value back to at most 99 through scrollContentsBy.
    verticalScrollBar()->setRange(0, FLineCount < 2 ? visible : std::max(0, FLineCount + visible - 2));
    verticalScrollBar()->setPageStep(std::max(1, visible));
    horizontalScrollBar()->setRange(0, std::max(0, FLineLength - 1));
    horizontalScrollBar()->setPageStep(std::max(1, FLayout.FCharsPerLine));
    verticalScrollBar()->setValue(FTopLeft.y());
    horizontalScrollBar()->setValue(FTopLeft.x());
    FSyncing = false;
}

void TTextCompare::ScrollTo(int X, int Y) {
    // Both upper bounds are at least 0, so an empty view clamps to (0, 0) and std::clamp always
    // gets lo ≤ hi.
    FTopLeft = QPoint(std::clamp(X, 0, MaxLeft()), std::clamp(Y, 0, std::max(0, FLineCount - 1)));
    UpdateScrollBars();
    viewport()->update();
}

// The deltas are ignored; the position is read back from both bars and clamped by ScrollTo.
void TTextCompare::scrollContentsBy(int, int) {
    if (FSyncing) return;
    ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    setFocus();
}

void TTextCompare::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    Recalc();
    // The new width changes FCharsPerLine and so MaxLeft, so the current top left is clamped
    // again.
    ScrollTo(FTopLeft.x(), FTopLeft.y());
}

void TTextCompare::changeEvent(QEvent* Event) {
    QAbstractScrollArea::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) Recalc();
}

// Everything is painted into an image at the device pixel ratio and copied in one drawImage. The
// text uses the idle colour while the widget lacks focus, which is why the focus handlers repaint.
void TTextCompare::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    QImage buffer(viewport()->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(dpr);
    const QColor background = palette().color(QPalette::Base);
    const QColor text = hasFocus() ? palette().color(QPalette::Text) : FIdleColor;
    buffer.fill(background);
    {
        QPainter p(&buffer);
        p.setFont(font());
        const int width = viewport()->width();
        const int ch = FCharSize.height();
        p.fillRect(0, 0, FLayout.FGutterWidth, viewport()->height(), FGutterColor);
        // Using "<=" also draws the partly visible row under the last whole one.
        for (int row = 0; row <= FLayout.FVisibleLines; ++row) {
            const int line = FTopLeft.y() + row;
            if (line >= FLineCount) break;
            const QRect band(FLayout.FGutterWidth, row * ch, width - FLayout.FGutterWidth, ch);
            if (LineDiffers(line)) p.fillRect(band, kDifferent);
            p.setPen(kNumber);
            p.drawText(QRect(0, row * ch, FLayout.FGutterWidth - 4, ch), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(line));
            p.setPen(text);
            const int chars = FLayout.FCharsPerLine;
            p.drawText(QRect(FLayout.FOffset1, row * ch, chars * FCharSize.width() + 1, ch), Qt::AlignVCenter,
                       FBuf1[line].mid(FTopLeft.x(), chars));
            p.drawText(QRect(FLayout.FOffset2, row * ch, chars * FCharSize.width() + 1, ch), Qt::AlignVCenter,
                       FBuf2[line].mid(FTopLeft.x(), chars));
        }
        p.setPen(FDividerColor);
        p.drawLine(FLayout.FGutterWidth, 0, FLayout.FGutterWidth, viewport()->height());
        p.drawLine(FLayout.FOffset2 - 4, 0, FLayout.FOffset2 - 4, viewport()->height());
    }
    QPainter screen(viewport());
    screen.drawImage(0, 0, buffer);
}

void TTextCompare::keyPressEvent(QKeyEvent* Event) {
    const int x = FTopLeft.x();
    const int y = FTopLeft.y();
    switch (Event->key()) {
    case Qt::Key_PageUp:
        ScrollTo(x, y - FLayout.FVisibleLines);
        break;
    case Qt::Key_PageDown:
        ScrollTo(x, y + FLayout.FVisibleLines);
        break;
    case Qt::Key_Up:
        ScrollTo(x, y - 1);
        break;
    case Qt::Key_Down:
        ScrollTo(x, y + 1);
        break;
    case Qt::Key_Home:
        ScrollTo(0, y);
        break;
    case Qt::Key_End:
        ScrollTo(FLineLength, y);
        break; // clamped to the last column that fills the pane
    case Qt::Key_Left:
        ScrollTo(x - 1, y);
        break;
    case Qt::Key_Right:
        ScrollTo(x + 1, y);
        break;
    default:
        // Other keys go to the base class and return before accept, so they stay unaccepted unless
        // the base takes them.
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    Event->accept();
}

void TTextCompare::wheelEvent(QWheelEvent* Event) {
    // Deltas below 120, as from fine-grained touchpads, give 0 notches and do not scroll. A
    // positive delta of 240 moves up 12 lines.
    const int notches = Event->angleDelta().y() / 120;
    if (Event->modifiers() & Qt::ShiftModifier)
        ScrollTo(FTopLeft.x() - notches * kWheelLines, FTopLeft.y());
    else
        ScrollTo(FTopLeft.x(), FTopLeft.y() - notches * kWheelLines);
    Event->accept();
}

void TTextCompare::mousePressEvent(QMouseEvent* Event) {
    // Taking focus on a click switches the text from the idle colour to the palette's text colour.
    setFocus();
    QAbstractScrollArea::mousePressEvent(Event);
}

void TTextCompare::focusInEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusInEvent(Event);
    viewport()->update();
}

void TTextCompare::focusOutEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusOutEvent(Event);
    viewport()->update();
}
