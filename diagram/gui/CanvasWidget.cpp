/*
 * Adapts a Qt scroll area to TDesignerCanvas. Each viewport event is passed to the canvas inside
 * GuardedCall, and the canvas's signals drive repainting, the scroll bars, the cursor, the delayed
 * hint and the connect caption. The canvas owns the scroll position: SyncScrollBars copies it onto
 * the bars, and scrollContentsBy copies a move of a bar back. FSyncingScrollBars stops the two
 * from echoing each other.
 */
#include "CanvasWidget.h"

#include "foundation/GuardedCall.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Arrow, and any value not listed, falls through to the arrow cursor.
Qt::CursorShape CursorShape(TCanvasCursor Cursor) {
    switch (Cursor) {
    case TCanvasCursor::Insert:
        return Qt::CrossCursor;
    case TCanvasCursor::Zoom:
        return Qt::SizeAllCursor;
    case TCanvasCursor::Pan:
        return Qt::OpenHandCursor;
    case TCanvasCursor::Satellite:
        return Qt::PointingHandCursor;
    case TCanvasCursor::SizeDiagonal:
        return Qt::SizeFDiagCursor;
    case TCanvasCursor::SizeAntiDiagonal:
        return Qt::SizeBDiagCursor;
    case TCanvasCursor::SizeHorizontal:
        return Qt::SizeHorCursor;
    case TCanvasCursor::SizeVertical:
        return Qt::SizeVerCursor;
    case TCanvasCursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

CanvasWidget::CanvasWidget(TDbDesigner& Document, const TTextMeasurer& Measurer, QWidget* Parent)
    : QAbstractScrollArea(Parent), FCanvas(std::make_unique<TDesignerCanvas>(Document, Measurer)) {
    setFocusPolicy(Qt::StrongFocus);
    // Moves with no button held must arrive too, because the tool cursor and the hint follow the
    // resting mouse.
    viewport()->setMouseTracking(true);
    // The canvas paints the whole viewport, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    horizontalScrollBar()->setSingleStep(TDesignerCanvas::ScrollStep);
    verticalScrollBar()->setSingleStep(TDesignerCanvas::ScrollStep);

    // With the ToolTip flag the label is a window of its own, so it is placed in screen
    // coordinates and may reach past the canvas.
    FHint = new QLabel(this, Qt::ToolTip);
    FHint->setTextFormat(Qt::RichText);
    FHint->setMargin(6);
    FHint->hide();
    FHintTimer.setSingleShot(true);
    FHintTimer.setInterval(HintDelayMs);
    connect(&FHintTimer, &QTimer::timeout, this, [this] { GuardedCall("hint", [this] { ShowHint(); }); });

    FConnectCaption = new QLabel(viewport());
    QFont bold = FConnectCaption->font();
    bold.setBold(true);
    FConnectCaption->setFont(bold);
    FConnectCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    FConnectCaption->hide();

    TDesignerCanvas& canvas = *FCanvas;
    connect(&canvas, &TDesignerCanvas::repaintRequested, viewport(), qOverload<>(&QWidget::update));
    connect(&canvas, &TDesignerCanvas::scrollChanged, this, &CanvasWidget::SyncScrollBars);
    connect(&canvas, &TDesignerCanvas::zoomChanged, this, &CanvasWidget::SyncScrollBars);
    connect(&canvas, &TDesignerCanvas::pageChanged, this, &CanvasWidget::SyncScrollBars);
    // A tool change shows its cursor at once, without waiting for the mouse to move: the global
    // cursor position is mapped into the viewport.
    connect(&canvas, &TDesignerCanvas::modeChanged, this,
            [this] { UpdateCursor(viewport()->mapFromGlobal(QCursor::pos())); });
    connect(&canvas, &TDesignerCanvas::popupRequested, this, [this](TDesignObject* Object, QPoint P) {
        Q_EMIT contextMenuRequested(Object, viewport()->mapToGlobal(P));
    });
    connect(&canvas, &TDesignerCanvas::editRequested, this, &CanvasWidget::editRequested);
    connect(&canvas, &TDesignerCanvas::hintRequested, this,
            [this](QPoint P, const QString& Title, const QString& Text, const QString& ParentName,
                   const QString& ChildName) {
                QString html =
                    QStringLiteral("<b>%1</b><br>%2").arg(Title.toHtmlEscaped(), Text.toHtmlEscaped());
                if (!ParentName.isEmpty())
                    html += QStringLiteral("<br>Parent Table: %1").arg(ParentName.toHtmlEscaped());
                if (!ChildName.isEmpty())
                    html += QStringLiteral("<br>Child Table: %1").arg(ChildName.toHtmlEscaped());
                FHintText = html;
                FHintPos = viewport()->mapToGlobal(P);
                // Each new text restarts the timer, so the hint appears HintDelayMs after the last
                // change. A request that repeats the text last shown does not start it.
                if (FHintText != FShownHintText) FHintTimer.start();
            });
    connect(&canvas, &TDesignerCanvas::hintHidden, this, [this] {
        FHintTimer.stop();
        FHint->hide();
        FHintText.clear();
    });
    connect(&canvas, &TDesignerCanvas::connectCaptionChanged, this, [this](QPoint P, const QString& Text) {
        // An empty text hides the caption; otherwise the label is sized to its text and moved to P
        // in viewport coordinates.
        FConnectCaption->setVisible(!Text.isEmpty());
        FConnectCaption->setText(Text);
        FConnectCaption->adjustSize();
        FConnectCaption->move(P);
    });
}

CanvasWidget::~CanvasWidget() = default;

void CanvasWidget::ShowHint() {
    if (FHintText.isEmpty()) return;
    FHint->setText(FHintText);
    FHint->adjustSize();
    FHint->move(FHintPos);
    FHint->show();
    FShownHintText = FHintText;
}

void CanvasWidget::SyncScrollBars() {
    // Setting range and value below makes the bars call scrollContentsBy. The flag keeps that call
    // from writing the same position back into the canvas.
    FSyncingScrollBars = true;
    const auto sync = [](QScrollBar* Bar, int Range, int Position, int Page) {
        // A negative range from the canvas hides the bar. The bar's own range never drops below 0.
        Bar->setVisible(Range >= 0);
        Bar->setRange(0, std::max(0, Range));
        Bar->setPageStep(Page);
        Bar->setValue(Position);
    };
    sync(horizontalScrollBar(), FCanvas->HorzScrollRange(), FCanvas->ScrollPosition().x(),
         viewport()->width());
    sync(verticalScrollBar(), FCanvas->VertScrollRange(), FCanvas->ScrollPosition().y(),
         viewport()->height());
    FSyncingScrollBars = false;
}

// DX and DY are not used: the two bar values are read as the new absolute scroll position.
void CanvasWidget::scrollContentsBy(int, int) {
    if (FSyncingScrollBars) return;
    GuardedCall("scroll", [this] {
        FCanvas->SetScrollPosition(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    });
}

void CanvasWidget::UpdateCursor(QPoint P) {
    viewport()->setCursor(CursorShape(FCanvas->CursorAt(P)));
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    GuardedCall("paint", [this] {
        // Asked at every paint: the window may have moved to a screen of another pixel density.
        FCanvas->SetDevicePixelRatio(viewport()->devicePixelRatioF());
        QPainter painter(viewport());
        FCanvas->PaintTo(painter);
    });
}

void CanvasWidget::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    GuardedCall("resize", [this] {
        FCanvas->SetClientSize(viewport()->size());
        SyncScrollBars();
    });
}

void CanvasWidget::mousePressEvent(QMouseEvent* Event) {
    // The press takes keyboard focus before the canvas sees it, so the key events that follow
    // reach this widget.
    setFocus(Qt::MouseFocusReason);
    GuardedCall("mouse press", [&] {
        FCanvas->MouseDown(Event->button(), Event->modifiers(), Event->position().toPoint());
    });
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* Event) {
    GuardedCall("mouse move", [&] {
        const QPoint p = Event->position().toPoint();
        FCanvas->MouseMove(Event->buttons(), Event->modifiers(), p);
        // The cursor is updated only while no button is held, so it is left alone during a drag.
        if (Event->buttons() == Qt::NoButton) UpdateCursor(p);
    });
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* Event) {
    GuardedCall("mouse release",
                [&] { FCanvas->MouseUp(Event->button(), Event->modifiers(), Event->position().toPoint()); });
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    GuardedCall("double click", [&] { FCanvas->DoubleClick(Event->position().toPoint()); });
}

void CanvasWidget::wheelEvent(QWheelEvent* Event) {
    // A sideways turn (or a sideways touchpad stroke) scrolls sideways, as Shift with the wheel does.
    const QPoint angle = Event->angleDelta();
    // For example, angleDelta (120, 0) counts as sideways and passes 120 with Shift added. (0,
    // -120) stays vertical and passes -120.
    const bool sideways = angle.y() == 0 && angle.x() != 0;
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() | (sideways ? Qt::ShiftModifier : Qt::NoModifier);
    GuardedCall("wheel", [&] {
        FCanvas->Wheel(sideways ? angle.x() : angle.y(), modifiers, Event->position().toPoint());
    });
    // The event is accepted whatever the canvas did with it, so the wheel never reaches a parent
    // widget.
    Event->accept();
}

void CanvasWidget::keyPressEvent(QKeyEvent* Event) {
    bool used = false;
    GuardedCall("key",
                [&] { used = FCanvas->KeyDown(Event->key(), Event->modifiers(), Event->isAutoRepeat()); });
    // Keys the canvas does not use go to the scroll area, which scrolls with the arrow and page
    // keys.
    if (!used) QAbstractScrollArea::keyPressEvent(Event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* Event) {
    bool used = false;
    GuardedCall("key", [&] { used = FCanvas->KeyUp(Event->key(), Event->isAutoRepeat()); });
    if (!used) QAbstractScrollArea::keyReleaseEvent(Event);
}

void CanvasWidget::enterEvent(QEnterEvent*) {
    GuardedCall("enter", [this] { FCanvas->MouseEnter(); });
}

void CanvasWidget::leaveEvent(QEvent*) {
    GuardedCall("leave", [this] { FCanvas->MouseLeave(); });
}

void CanvasWidget::focusOutEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusOutEvent(Event);
    // On losing focus, a pending hint is cancelled and a shown one is hidden.
    FHintTimer.stop();
    FHint->hide();
}
