/*
 * Builds one dialog with two columns of radio buttons for both the Align and the Resize commands.
 * TfrmAxisChoice lays out one captioned button group per axis and sets each button's id to its
 * index. The subclasses only pass their captions and cast the chosen ids to TAlignMode or
 * TResizeMode. The order of the items therefore has to match the order of those enum values.
 */
#include "frmAlignResize.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmAxisChoice::TfrmAxisChoice(const QString& Title, const QString& First, const QString& Second,
                               const QStringList& Items1, const QStringList& Items2, QWidget* Parent)
    : QDialog(Parent) {
    setWindowTitle(Title);
    setAccessibleName(Title);
    auto* groups = new QHBoxLayout;
    const QString captions[] = {First, Second};
    const QStringList* items[] = {&Items1, &Items2};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(captions[g], this);
        box->setAccessibleName(captions[g]);
        auto* column = new QVBoxLayout(box);
        FGroups[g] = new QButtonGroup(box);
        for (int i = 0; i < items[g]->size(); ++i) {
            auto* radio = new QRadioButton(items[g]->at(i), box);
            // The name joins group caption and item, for example "Horizontal Center" and "Vertical
            // Center", so the two Center buttons have different names.
            radio->setAccessibleName(captions[g] + QLatin1Char(' ') + items[g]->at(i));
            FGroups[g]->addButton(radio, i);
            column->addWidget(radio);
        }
        // Each item list needs at least one entry, because button(0) is dereferenced here.
        FGroups[g]->button(0)->setChecked(true);
        column->addStretch();
        groups->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
}

int TfrmAxisChoice::Choice(int Group) const {
    // checkedId is -1 when no button is checked; max turns that into 0, the first item. Group must
    // be 0 or 1.
    return std::max(0, FGroups[Group]->checkedId());
}

void TfrmAxisChoice::SetChoice(int Group, int Item) {
    // An Item with no button is ignored, and the earlier choice stays.
    if (QAbstractButton* button = FGroups[Group]->button(Item)) button->setChecked(true);
}

TfrmAlign::TfrmAlign(QWidget* Parent)
    : TfrmAxisChoice(QStringLiteral("Align"), QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                     {QStringLiteral("No Change"), QStringLiteral("Left"), QStringLiteral("Center"),
                      QStringLiteral("Right")},
                     {QStringLiteral("No Change"), QStringLiteral("Top"), QStringLiteral("Center"),
                      QStringLiteral("Bottom")},
                     Parent) {
    setObjectName(QStringLiteral("ALIGN_DIALOG"));
}

TAlignInfo TfrmAlign::AlignInfo() const {
    TAlignInfo info;
    // For example, item 2 ("Center") becomes TAlignMode(2).
    info.HorzAlign = TAlignMode(Choice(0));
    info.VertAlign = TAlignMode(Choice(1));
    return info;
}

TfrmResize::TfrmResize(QWidget* Parent)
    : TfrmAxisChoice(QStringLiteral("Resize"), QStringLiteral("Width"), QStringLiteral("Height"),
                     {QStringLiteral("No Change"), QStringLiteral("Shrink to smallest"),
                      QStringLiteral("Grow to largest"), QStringLiteral("Calculate optimal size")},
                     {QStringLiteral("No Change"), QStringLiteral("Shrink to smallest"),
                      QStringLiteral("Grow to largest"), QStringLiteral("Calculate optimal size")},
                     Parent) {
    setObjectName(QStringLiteral("RESIZE_DIALOG"));
}

TResizeInfo TfrmResize::ResizeInfo() const {
    TResizeInfo info;
    // Both axes offer the same four items, so index 3 gives TResizeMode(3) for width and height
    // alike.
    info.WidthMode = TResizeMode(Choice(0));
    info.HeightMode = TResizeMode(Choice(1));
    return info;
}
