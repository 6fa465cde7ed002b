// The canvas window of a document: a scroll area whose viewport shows what TDesignerCanvas paints and
// forwards every mouse, wheel and key event to it, with the object hint, the connect caption and the
// cursor of each tool. The document window owns it; it owns its canvas.
#pragma once

#include "diagram/DesignerCanvas.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <memory>

class QLabel;
class TDbDesigner;
class TTextMeasurer;

class CanvasWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The hint shows after the mouse has rested this long on an object.
    static constexpr int HintDelayMs = 600;

    CanvasWidget(TDbDesigner& Document, const TTextMeasurer& Measurer, QWidget* Parent = nullptr);
    ~CanvasWidget() override;

    TDesignerCanvas& Canvas() const { return *FCanvas; }

Q_SIGNALS:
    // A right click in browse mode: the object under the mouse (or none) and the screen position.
    void contextMenuRequested(TDesignObject* Object, QPoint GlobalPos);
    void editRequested(TDesignObject* Object);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void scrollContentsBy(int DX, int DY) override;

private:
    void SyncScrollBars();
    void UpdateCursor(QPoint P);
    void ShowHint();

    std::unique_ptr<TDesignerCanvas> FCanvas;
    bool FSyncingScrollBars = false;
    QTimer FHintTimer;
    QLabel* FHint = nullptr;
    QLabel* FConnectCaption = nullptr;
    QString FHintText;
    QString FShownHintText;
    QPoint FHintPos;
};
