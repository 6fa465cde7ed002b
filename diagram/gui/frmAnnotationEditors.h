// The editors of the annotation kinds: "Note" and "Groupbox" (name, text, placement of the lines,
// colours, border, font), "Stamp", "Image", "Shape" and "Bezier Line". Each works on a copy of the
// object's values and writes them into the object only on OK, so that Cancel leaves it untouched; the
// caller runs it inside the object's edit.
#pragma once

#include "model/gui/frmEditorBase.h"

#include "foundation/StrUtils.h"

#include <QImage>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDbBezierLine;
class TDbImage;
class TDbShape;
class TDbStamp;
class TStylePage;
class TTextBox;

// The colours and font of an annotation that its "Style" page edits.
struct TAnnotationColors {
    QString FontData;
    TColor TextColor = 0;
    TColor FillColor = 0;
    TColor BorderColor = 0;
    TColor LineColor = 0;
};

// Notes and group boxes. UniqueName gives the name the page would make of an entered one.
class TfrmTextBoxEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmTextBoxEditor(TTextBox& Box, std::function<QString(const QString&)> UniqueName,
                      const TEditorOptions& Options, QWidget* Parent = nullptr);
    TStylePage& Style() const { return *FStyle; }

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    TTextBox& FBox;
    bool FNote;
    std::function<QString(const QString&)> FUniqueName;
    TAnnotationColors FColors;
    QTabWidget* FPages;
    TStylePage* FStyle;
    QLineEdit* edName;
    QPlainTextEdit* edText;
    QComboBox* cbLayout;
    QComboBox* cbAlignment;
    QCheckBox* cbTransparent;
    QCheckBox* cbBorder;
    QCheckBox* cbRoundRect = nullptr;
};

class TfrmStampEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmStampEditor(TDbStamp& Stamp, const TEditorOptions& Options, QWidget* Parent = nullptr);
    TStylePage& Style() const { return *FStyle; }

protected:
    bool CheckInput() override { return true; }
    void WriteBack() override;

private:
    TDbStamp& FStamp;
    TAnnotationColors FColors;
    TStylePage* FStyle;
    QCheckBox* cbTransparent;
    QCheckBox* cbBorder;
    QCheckBox* cbRowLines;
    QSpinBox* seRowSpacing;
};

class TfrmImageEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmImageEditor(TDbImage& Image, const TEditorOptions& Options, QWidget* Parent = nullptr);
    // Where "Open" asks for the picture file: a file dialog unless replaced (tests); empty cancels.
    std::function<QString()> ChooseFile;
    // "Open": the picture of the chosen file into the preview; a file that is no picture says so.
    void OpenPicture();

protected:
    bool CheckInput() override { return true; }
    void WriteBack() override;

private:
    void ShowPreview();

    TDbImage& FImage;
    QImage FPicture; // a picture opened here; none keeps the image's own
    QLabel* FPreview;
};

class TfrmShapeEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmShapeEditor(TDbShape& Shape, const TEditorOptions& Options, QWidget* Parent = nullptr);
    TStylePage& Style() const { return *FStyle; }

protected:
    bool CheckInput() override { return true; }
    void WriteBack() override;

private:
    TDbShape& FShape;
    TAnnotationColors FColors;
    TStylePage* FStyle;
    std::vector<QPushButton*> FShapeButtons; // "Rectangle", "RoundRect", "Ellipse"
    QCheckBox* cbBorder;
    QCheckBox* cbTransparent;
    QSpinBox* seLineWidth;
};

class TfrmBezierEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmBezierEditor(TDbBezierLine& Line, const TEditorOptions& Options, QWidget* Parent = nullptr);
    TStylePage& Style() const { return *FStyle; }

protected:
    bool CheckInput() override { return true; }
    void WriteBack() override;

private:
    TDbBezierLine& FLine;
    TAnnotationColors FColors;
    TStylePage* FStyle;
    QSpinBox* seLineWidth;
    QCheckBox* cbArrow1;
    QCheckBox* cbArrow2;
    QCheckBox* cbNoCurves;
};
