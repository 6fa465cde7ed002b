/*
 * Builds the property dialogs of the annotation objects: notes and group boxes, stamps, images,
 * shapes and bezier lines. Each constructor copies the object's values into widgets, and its
 * colours and font into FColors, which the shared TStylePage rows edit in place. The constructor
 * changes nothing on the object; only WriteBack copies the widgets and FColors back into it.
 * LayOutPages hands each dialog's tab widget to TfrmEditorBase.
 */
#include "frmAnnotationEditors.h"

#include "diagram/DbBezierLine.h"
#include "diagram/DbGroupBox.h"
#include "diagram/DbImage.h"
#include "diagram/DbNote.h"
#include "diagram/DbShape.h"
#include "diagram/DbStamp.h"
#include "model/gui/StylePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Clamps Current into the list. With three items, a stored 5 selects index 2 and -1 selects 0, so
// an enum value out of range still opens the dialog.
QComboBox* Choices(const QStringList& Items, int Current, const QString& Name, QWidget* Parent) {
    auto* combo = new QComboBox(Parent);
    combo->setAccessibleName(Name);
    combo->addItems(Items);
    combo->setCurrentIndex(std::clamp(Current, 0, int(Items.size()) - 1));
    return combo;
}

QCheckBox* Check(const QString& Caption, bool Checked, QWidget* Parent) {
    auto* box = new QCheckBox(Caption, Parent);
    box->setChecked(Checked);
    return box;
}

// The value is clamped before it is set. For example, a row spacing of 40 shows as 25, and
// WriteBack saves it as 25.
QSpinBox* Spin(int Minimum, int Maximum, int Value, QWidget* Parent) {
    auto* spin = new QSpinBox(Parent);
    spin->setMaximumWidth(96);
    spin->setRange(Minimum, Maximum);
    spin->setValue(std::clamp(Value, Minimum, Maximum));
    return spin;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Note and group box

TfrmTextBoxEditor::TfrmTextBoxEditor(TTextBox& Box, std::function<QString(const QString&)> UniqueName,
                                     const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(Box.TypeName(), Options, Parent), FBox(Box),
      FNote(Box.ObjectType() == TDesignObjectType::dotNote), FUniqueName(std::move(UniqueName)),
      FPages(new QTabWidget(this)) {
    setObjectName(FNote ? QStringLiteral("NOTE_EDITOR") : QStringLiteral("GROUPBOX_EDITOR"));
    // FColors holds the colours and font while the dialog is open. The style page edits these
    // fields, and only WriteBack copies them to the box.
    FColors.FontData = Box.FontData();
    FColors.TextColor = Box.FTextColor;
    FColors.FillColor = Box.FFillColor;
    FColors.BorderColor = Box.FBorderColor;

    auto* general = new QWidget(FPages);
    edName = new QLineEdit(Box.GetName(), general);
    edName->setAccessibleName(QStringLiteral("Name"));
    edText = new QPlainTextEdit(Box.Text(), general);
    edText->setAccessibleName(QStringLiteral("Text"));
    edText->setTabChangesFocus(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edName);
    auto* layout = new QVBoxLayout(general);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Text"), general));
    layout->addWidget(edText, 1);
    // Only notes get the list of placeholder fields.
    if (FNote) {
        auto* fields = new QLabel(QStringLiteral("Fields: %TITLE% %AUTHOR% %DBMS% %COPYRIGHT% %VERSION% "
                                                 "%DATECREATED% %DATEMODIFIED% %PAGENAME%"),
                                  general);
        fields->setWordWrap(true);
        layout->addWidget(fields);
    }
    FPages->addTab(general, Box.TypeName());

    FStyle = new TStylePage(FPages);
    // The combo index is the enum value: Top, Center, Bottom for layout and Left, Right, Center
    // for alignment, in that order.
    cbLayout = Choices({QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")},
                       int(Box.FLayout), QStringLiteral("Layout"), FStyle);
    cbAlignment = Choices({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")},
                          int(Box.FAlignment), QStringLiteral("Alignment"), FStyle);
    FStyle->AddRow(QStringLiteral("Layout"), cbLayout);
    FStyle->AddRow(QStringLiteral("Alignment"), cbAlignment);
    cbTransparent = Check(QStringLiteral("Transparent background"), Box.FTransparent, FStyle);
    cbBorder = Check(QStringLiteral("Draw border"), Box.FBorderVisible, FStyle);
    FStyle->AddWidget(cbTransparent);
    FStyle->AddWidget(cbBorder);
    // Only group boxes have rounded corners. For a note cbRoundRect stays null, and WriteBack
    // makes the same cast before it reads the box.
    if (auto* group = dynamic_cast<TDbGroupBox*>(&Box)) {
        cbRoundRect = Check(QStringLiteral("Rounded corners"), group->FRoundRect, FStyle);
        FStyle->AddWidget(cbRoundRect);
    }
    FStyle->AddColor(QStringLiteral("Border color"), FColors.BorderColor);
    FStyle->AddColor(QStringLiteral("Text color"), FColors.TextColor);
    FStyle->AddColor(QStringLiteral("Background color"), FColors.FillColor);
    FStyle->AddFont(FColors.FontData);
    FPages->addTab(FStyle, QStringLiteral("Style"));
    LayOutPages(FPages);
    resize(480, 420);
}

// Refuses an empty name, and a name that FUniqueName returns changed. Without FUniqueName, only an
// empty name is refused.
bool TfrmTextBoxEditor::CheckInput() {
    const QString name = edName->text().trimmed();
    if (name.isEmpty()) {
        Fail(QStringLiteral("Name is a required field."), edName, FPages);
        return false;
    }
    // For example, if FUniqueName maps "Notes" to "Notes1", "Notes" is refused. A result of
    // "NOTES" counts as the same name, since the comparison ignores case.
    if (FUniqueName && !SameText(FUniqueName(name), name)) {
        Fail(QStringLiteral("Name \"%1\" already exists").arg(name), edName, FPages);
        return false;
    }
    return true;
}

void TfrmTextBoxEditor::WriteBack() {
    FBox.SetName(edName->text().trimmed());
    // Notes take their text through SetText; group boxes get FText set directly.
    if (auto* note = dynamic_cast<TDbNote*>(&FBox))
        note->SetText(edText->toPlainText());
    else
        FBox.FText = edText->toPlainText();
    // The combo indexes are cast straight to the enums, relying on the order the constructor
    // filled them in.
    FBox.FLayout = DisplayList::TLayout(cbLayout->currentIndex());
    FBox.FAlignment = DisplayList::TAlignment(cbAlignment->currentIndex());
    FBox.FTransparent = cbTransparent->isChecked();
    FBox.FBorderVisible = cbBorder->isChecked();
    if (auto* group = dynamic_cast<TDbGroupBox*>(&FBox)) group->FRoundRect = cbRoundRect->isChecked();
    FBox.FTextColor = FColors.TextColor;
    FBox.FFillColor = FColors.FillColor;
    FBox.FBorderColor = FColors.BorderColor;
    FBox.SetFontData(FColors.FontData);
}

// ---------------------------------------------------------------------------------------------------
// Stamp

TfrmStampEditor::TfrmStampEditor(TDbStamp& Stamp, const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Stamp"), Options, Parent), FStamp(Stamp) {
    setObjectName(QStringLiteral("STAMP_EDITOR"));
    FColors.FontData = Stamp.FontData();
    FColors.TextColor = Stamp.FTextColor;
    FColors.FillColor = Stamp.FFillColor;
    FColors.BorderColor = Stamp.FBorderColor;
    // LineColor carries the row line colour, which the "Row line color" row edits.
    FColors.LineColor = Stamp.FRowLineColor;
    // The stamp dialog has only a Style tab; its name and text are not edited here.
    auto* pages = new QTabWidget(this);
    FStyle = new TStylePage(pages);
    cbTransparent = Check(QStringLiteral("Transparent background"), Stamp.FTransparent, FStyle);
    cbBorder = Check(QStringLiteral("Draw border"), Stamp.FBorderVisible, FStyle);
    cbRowLines = Check(QStringLiteral("Row lines visible"), Stamp.FRowLineVisible, FStyle);
    seRowSpacing = Spin(0, 25, Stamp.FRowSpacing, FStyle);
    FStyle->AddWidget(cbTransparent);
    FStyle->AddWidget(cbBorder);
    FStyle->AddWidget(cbRowLines);
    FStyle->AddRow(QStringLiteral("Row spacing"), seRowSpacing);
    FStyle->AddColor(QStringLiteral("Border color"), FColors.BorderColor);
    FStyle->AddColor(QStringLiteral("Text color"), FColors.TextColor);
    FStyle->AddColor(QStringLiteral("Background color"), FColors.FillColor);
    FStyle->AddColor(QStringLiteral("Row line color"), FColors.LineColor);
    FStyle->AddFont(FColors.FontData);
    pages->addTab(FStyle, QStringLiteral("Style"));
    LayOutPages(pages);
    resize(420, 440);
}

void TfrmStampEditor::WriteBack() {
    FStamp.FTransparent = cbTransparent->isChecked();
    FStamp.FBorderVisible = cbBorder->isChecked();
    FStamp.FRowLineVisible = cbRowLines->isChecked();
    FStamp.FRowSpacing = seRowSpacing->value();
    FStamp.FBorderColor = FColors.BorderColor;
    FStamp.FTextColor = FColors.TextColor;
    FStamp.FFillColor = FColors.FillColor;
    FStamp.FRowLineColor = FColors.LineColor;
    FStamp.SetFontData(FColors.FontData);
}

// ---------------------------------------------------------------------------------------------------
// Image

TfrmImageEditor::TfrmImageEditor(TDbImage& Image, const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Image"), Options, Parent), FImage(Image) {
    setObjectName(QStringLiteral("IMAGE_EDITOR"));
    // The file chooser is a function member, so another chooser can be put in place of the file
    // dialog.
    ChooseFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Open"), QString(),
            QStringLiteral(
                "All Supported (*.jpg *.jpeg *.bmp *.png);;JPEG Image File (*.jpg);;JPEG Image File "
                "(*.jpeg);;Bitmaps (*.bmp);;PNG Image File (*.png)"));
    };
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    FPreview = new QLabel(page);
    FPreview->setAccessibleName(QStringLiteral("Preview"));
    FPreview->setAlignment(Qt::AlignCenter);
    // The minimum size also sets the room that ShowPreview scales pictures into.
    FPreview->setMinimumSize(240, 180);
    FPreview->setFrameShape(QFrame::StyledPanel);
    auto* open = new QPushButton(QStringLiteral("Open"), page);
    connect(open, &QPushButton::clicked, this, &TfrmImageEditor::OpenPicture);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FPreview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addStretch();
    layout->addLayout(buttons);
    pages->addTab(page, QStringLiteral("Image"));
    LayOutPages(pages);
    ShowPreview();
    resize(420, 360);
}

// Cancelling the chooser gives an empty name and changes nothing. A file that cannot be read keeps
// the previous picture and preview.
void TfrmImageEditor::OpenPicture() {
    const QString file = ChooseFile();
    if (file.isEmpty()) return;
    const QImage picture(file);
    if (picture.isNull()) {
        ShowMessage(QStringLiteral("\"%1\" holds no picture that can be read.").arg(file));
        return;
    }
    // The new picture stays in FPicture until WriteBack; until then the object keeps its old one.
    FPicture = picture;
    ShowPreview();
}

void TfrmImageEditor::ShowPreview() {
    // Shows the newly opened picture if there is one, else the object's current picture.
    const QImage& picture = FPicture.isNull() ? FImage.Picture() : FPicture;
    if (picture.isNull()) {
        FPreview->setText(QStringLiteral("No picture"));
        return;
    }
    // The room is the minimum size less 8 pixels, 232 by 172. A 1000 by 500 picture is scaled to
    // 232 by 116, keeping its aspect ratio, while a 100 by 100 one is shown at its own size.
    const QSize room = FPreview->minimumSize() - QSize(8, 8);
    const QImage shown = picture.width() > room.width() || picture.height() > room.height()
                             ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : picture;
    FPreview->setPixmap(QPixmap::fromImage(shown));
}

void TfrmImageEditor::WriteBack() {
    // If no picture was opened, the object keeps its own.
    if (!FPicture.isNull()) FImage.SetPicture(FPicture);
}

// ---------------------------------------------------------------------------------------------------
// Shape

TfrmShapeEditor::TfrmShapeEditor(TDbShape& Shape, const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Shape"), Options, Parent), FShape(Shape) {
    setObjectName(QStringLiteral("SHAPE_EDITOR"));
    FColors.FontData = Shape.FontData();
    FColors.FillColor = Shape.FFillColor;
    FColors.BorderColor = Shape.FBorderColor;
    auto* pages = new QTabWidget(this);
    FStyle = new TStylePage(pages);
    auto* kinds = new QWidget(FStyle);
    auto* row = new QHBoxLayout(kinds);
    row->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(kinds);
    // The buttons are appended in this order, so each one's index in FShapeButtons is its
    // TShapeType value. The QButtonGroup makes them exclusive.
    for (const char* caption : {"Rectangle", "RoundRect", "Ellipse"}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), kinds);
        button->setCheckable(true);
        group->addButton(button);
        row->addWidget(button);
        FShapeButtons.push_back(button);
    }
    // FShapeType must be 0, 1 or 2 here, since there are three buttons to index.
    FShapeButtons[size_t(Shape.FShapeType)]->setChecked(true);
    FStyle->AddRow(QStringLiteral("Shape"), kinds);
    cbBorder = Check(QStringLiteral("Draw border"), Shape.FBorderVisible, FStyle);
    cbTransparent = Check(QStringLiteral("Transparent background"), Shape.FTransparent, FStyle);
    seLineWidth = Spin(1, 9, Shape.FLineWidth, FStyle);
    FStyle->AddWidget(cbBorder);
    FStyle->AddWidget(cbTransparent);
    FStyle->AddRow(QStringLiteral("Border width"), seLineWidth);
    FStyle->AddColor(QStringLiteral("Background color"), FColors.FillColor);
    FStyle->AddColor(QStringLiteral("Border color"), FColors.BorderColor);
    pages->addTab(FStyle, QStringLiteral("Style"));
    LayOutPages(pages);
    resize(400, 320);
}

void TfrmShapeEditor::WriteBack() {
    // The checked button's index becomes the shape type; the exclusive group leaves at most one
    // checked.
    for (size_t i = 0; i < FShapeButtons.size(); ++i)
        if (FShapeButtons[i]->isChecked()) FShape.FShapeType = TShapeType(i);
    FShape.FBorderVisible = cbBorder->isChecked();
    FShape.FTransparent = cbTransparent->isChecked();
    FShape.FLineWidth = seLineWidth->value();
    FShape.FFillColor = FColors.FillColor;
    FShape.FBorderColor = FColors.BorderColor;
}

// ---------------------------------------------------------------------------------------------------
// Bezier line

TfrmBezierEditor::TfrmBezierEditor(TDbBezierLine& Line, const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Bezier Line"), Options, Parent), FLine(Line) {
    setObjectName(QStringLiteral("BEZIER_EDITOR"));
    FColors.LineColor = Line.FLineColor;
    auto* pages = new QTabWidget(this);
    FStyle = new TStylePage(pages);
    FStyle->AddColor(QStringLiteral("Line color"), FColors.LineColor);
    // Line width is limited to 1 to 3. For example, a stored 5 is shown as 3 and saved as 3.
    seLineWidth = Spin(1, 3, Line.FLineWidth, FStyle);
    FStyle->AddRow(QStringLiteral("Line width"), seLineWidth);
    cbArrow1 = Check(QStringLiteral("Arrow at start"), Line.FArrow1, FStyle);
    cbArrow2 = Check(QStringLiteral("Arrow at end"), Line.FArrow2, FStyle);
    // "No curves" is read through DisableCurves and written back through SetDisableCurves, not
    // through a field.
    cbNoCurves = Check(QStringLiteral("No curves"), Line.DisableCurves(), FStyle);
    FStyle->AddWidget(cbArrow1);
    FStyle->AddWidget(cbArrow2);
    FStyle->AddWidget(cbNoCurves);
    pages->addTab(FStyle, QStringLiteral("Style"));
    LayOutPages(pages);
    resize(360, 260);
}

void TfrmBezierEditor::WriteBack() {
    FLine.FLineColor = FColors.LineColor;
    FLine.FLineWidth = seLineWidth->value();
    FLine.FArrow1 = cbArrow1->isChecked();
    FLine.FArrow2 = cbArrow2->isChecked();
    FLine.SetDisableCurves(cbNoCurves->isChecked());
}
