/*
 * Shows a scaled thumbnail of the bound designer's active page in a dock window. The nested TView
 * paints a cached page image, rebuilt only when its pixel size changes or Invalidate drops it, and
 * outlines the canvas viewport over it. Presses and drags turn widget points into page points and
 * scroll the canvas. Bind makes scrolling and zooming only repaint, while document changes rebuild
 * the image.
 */
#include "Navigator.h"

#include "frmDesigner.h"

#include "diagram/DesignPage.h"
#include "diagram/PageExport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

class TNavigator::TView : public QWidget {
public:
    explicit TView(TNavigator& Owner) : QWidget(&Owner), FOwner(Owner) {
        setMinimumSize(80, 60);
        setAccessibleName(QStringLiteral("Page thumbnail"));
    }

    // The page's scale and origin inside the widget (centred horizontally).
    double Scale() const {
        const TDesignPage& page = Page();
        // The scale fits the whole page, and max(1, ...) keeps an empty page from dividing by
        // zero. Example: a 200x100 widget and a 2000x2000 page give min(0.1, 0.05) = 0.05. The
        // page is drawn at 100x100, with Origin x = (200 - 100) / 2 = 50.
        return std::min(double(width()) / std::max(1, page.PageWidth()),
                        double(height()) / std::max(1, page.PageHeight()));
    }
    QPoint Origin() const { return QPoint(int((width() - Page().PageWidth() * Scale()) / 2), 0); }
    TDesignPage& Page() const { return FOwner.FDesigner->Canvas().ActivePage(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        // Page() goes through FDesigner, so without a designer only the background is painted.
        if (!FOwner.FDesigner) return;
        const double scale = Scale();
        const QRect frame(Origin(), QSize(int(Page().PageWidth() * scale), int(Page().PageHeight() * scale)));
        // Painted at the screen's pixel density, so that it stays sharp on HiDPI screens.
        const qreal dpr = devicePixelRatioF();
        const QSize pixels = frame.size() * dpr;
        // Invalidate leaves a null image, so this test also rebuilds the image after every
        // Invalidate. An empty frame keeps the old image.
        if (FThumb.size() != pixels && !frame.isEmpty()) {
            FThumb = QImage(pixels, QImage::Format_RGB32);
            FThumb.fill(Qt::white);
            // The zoom is given in percent at device pixels. For example, scale 0.05 at ratio 2
            // gives 10.
            PageExport::PaintPage(FThumb, Page(), QRect(QPoint(), pixels), scale * 100 * dpr, pfThumbnail);
            FThumb.setDevicePixelRatio(dpr);
        }
        painter.drawImage(frame.topLeft(), FThumb);
        painter.setPen(Qt::black);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        // The viewport is in page coordinates, so it is scaled and offset the same way as the page
        // frame.
        const QRect view = FOwner.FDesigner->Canvas().GetViewPort();
        painter.setPen(QPen(palette().highlight(), 1));
        painter.drawRect(QRectF(frame.left() + view.left() * scale, frame.top() + view.top() * scale,
                                view.width() * scale, view.height() * scale));
    }
    void resizeEvent(QResizeEvent*) override { Invalidate(); }

public:
    // The page picture is painted again at the next paint.
    void Invalidate() {
        FThumb = QImage();
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* Event) override { MoveTo(Event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* Event) override {
        if (Event->buttons() & Qt::LeftButton) MoveTo(Event->position().toPoint());
    }
    void wheelEvent(QWheelEvent* Event) override {
        if (!FOwner.FDesigner) return;
        TDesignerCanvas& canvas = FOwner.FDesigner->Canvas();
        // The selection is cleared before each wheel zoom step.
        canvas.UnSelectAll();
        if (Event->angleDelta().y() > 0)
            canvas.ZoomIn();
        else
            canvas.ZoomOut();
    }

private:
    void MoveTo(QPoint P) {
        if (!FOwner.FDesigner) return;
        const double scale = Scale();
        // The widget point is made a page point by subtracting Origin and dividing by scale, then
        // ZoomFact / 100 turns it into a scroll position. Example: click (150, 40), origin (50, 0)
        // and scale 0.05 give page (2000, 800), and at zoom 50 the scroll position is (1000, 400).
        const QPoint page((P - Origin()) / scale);
        TDesignerCanvas& canvas = FOwner.FDesigner->Canvas();
        canvas.SetScrollPosition(
            QPoint(int(page.x() * canvas.ZoomFact() / 100), int(page.y() * canvas.ZoomFact() / 100)));
    }

    TNavigator& FOwner;
    QImage FThumb;
};

TNavigator::TNavigator(QWidget* Parent) : QDockWidget(QStringLiteral("Navigator"), Parent) {
    setObjectName(QStringLiteral("NAVIGATOR"));
    setAccessibleName(QStringLiteral("Navigator"));
    FView = new TView(*this);
    setWidget(FView);
}

void TNavigator::Bind(TfrmDesigner* Designer) {
    // FView is the context of every connection made below, so these two calls drop both the canvas
    // and the designer links of the old designer.
    if (FDesigner) FDesigner->Canvas().disconnect(FView);
    if (FDesigner) FDesigner->disconnect(FView);
    FDesigner = Designer;
    if (FDesigner) {
        // Scrolling and zooming only move the outline, so they repaint without rebuilding the
        // cached image.
        connect(&FDesigner->Canvas(), &TDesignerCanvas::scrollChanged, FView, [this] { FView->update(); });
        connect(&FDesigner->Canvas(), &TDesignerCanvas::zoomChanged, FView, [this] { FView->update(); });
        connect(FDesigner, &TfrmDesigner::changed, FView, [this] { FView->Invalidate(); });
    }
    FView->Invalidate();
}
