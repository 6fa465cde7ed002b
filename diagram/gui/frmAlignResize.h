// The "Align" and "Resize" dialogs of the Edit menu: two groups of choices each, one per axis, whose
// item index is the mode of the canvas's align or resize operation.
#pragma once

#include "diagram/ERObject.h"

#include <QDialog>

class QButtonGroup;

// Two captioned groups of radio buttons above OK and Cancel; the first item of each is chosen.
class TfrmAxisChoice : public QDialog {
    Q_OBJECT
public:
    // The chosen item of group 0 or 1.
    int Choice(int Group) const;
    void SetChoice(int Group, int Item);

protected:
    TfrmAxisChoice(const QString& Title, const QString& First, const QString& Second,
                   const QStringList& Items1, const QStringList& Items2, QWidget* Parent);

private:
    QButtonGroup* FGroups[2];
};

class TfrmAlign : public TfrmAxisChoice {
    Q_OBJECT
public:
    explicit TfrmAlign(QWidget* Parent = nullptr);
    // "Horizontal": "No Change", "Left", "Center", "Right"; "Vertical": "No Change", "Top", "Center",
    // "Bottom".
    TAlignInfo AlignInfo() const;
};

class TfrmResize : public TfrmAxisChoice {
    Q_OBJECT
public:
    explicit TfrmResize(QWidget* Parent = nullptr);
    // "Width" and "Height": "No Change", "Shrink to smallest", "Grow to largest", "Calculate optimal size".
    TResizeInfo ResizeInfo() const;
};
