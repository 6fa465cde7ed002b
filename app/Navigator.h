// The model navigator tool window: a thumbnail of the active page with the visible part of the canvas
// outlined. Pressing or dragging moves the canvas there; the wheel zooms the canvas one step.
#pragma once

#include <QDockWidget>
#include <QPointer>

class TfrmDesigner;

class TNavigator : public QDockWidget {
    Q_OBJECT
public:
    explicit TNavigator(QWidget* Parent = nullptr);
    void Bind(TfrmDesigner* Designer);
    TfrmDesigner* Designer() const { return FDesigner; }

private:
    class TView;
    QPointer<TfrmDesigner> FDesigner;
    TView* FView;
};
