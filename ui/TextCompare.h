// Two texts side by side, line i of the left beside line i of the right (paired by position, no
// alignment), lines that differ on a silver ground, line numbers in a gutter. Drawn into a back buffer;
// scrolled by keys, wheel and scroll bars.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QStringList>

// Where the parts of the view go for a character cell, a client size and a line count.
struct TTextCompareLayout {
    int FGutterWidth = 0;
    int FVisibleLines = 0;
    int FCharsPerLine = 0; // never below 0, however narrow the view
    int FOffset1 = 0;
    int FOffset2 = 0;

    // NumberWidth: the pixel width of the line count written as a number.
    static TTextCompareLayout Compute(QSize CharSize, QSize Client, int NumberWidth);
};

class TTextCompare : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TTextCompare(QWidget* Parent = nullptr);

    // Prepares and shows two texts (leading blank lines dropped, both buffers as long and each line pair
    // as wide as the longer); two empty texts clear the view.
    void Execute(const QString& Text1, const QString& Text2);

    const QStringList& Buf1() const { return FBuf1; }
    const QStringList& Buf2() const { return FBuf2; }
    int LineCount() const { return FLineCount; }
    int LineLength() const { return FLineLength; }
    bool LineDiffers(int Line) const { return FBuf1.value(Line) != FBuf2.value(Line); }
    QPoint TopLeft() const { return FTopLeft; }
    const TTextCompareLayout& Layout() const { return FLayout; }
    // The character cell in use (average character width, line height).
    QSize CharSize() const { return FCharSize; }

    void SetIdleColor(const QColor& Color);
    void SetGutterColor(const QColor& Color);
    void SetDividerColor(const QColor& Color);
    // Scrolls so that column X and line Y are the top left, each clamped to its range.
    void ScrollTo(int X, int Y);

Q_SIGNALS:
    // The gutter or the panes moved (the window's header follows them).
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void changeEvent(QEvent* Event) override;

private:
    void Recalc();
    void UpdateScrollBars();
    int MaxLeft() const;

    QStringList FBuf1;
    QStringList FBuf2;
    QPoint FTopLeft;
    QSize FCharSize;
    int FLineCount = 0;
    int FLineLength = 0;
    QColor FIdleColor{192, 192, 192};
    QColor FGutterColor{192, 192, 192};
    QColor FDividerColor{128, 128, 128};
    TTextCompareLayout FLayout;
    bool FSyncing = false; // scroll bars set from FTopLeft, not by the user
};
