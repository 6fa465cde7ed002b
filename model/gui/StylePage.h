// The "Style" page of the object editors: colour pickers, the font with its sample, the caption
// gradient and the caption's style letters. Every control writes at once into the field it was given,
// which belongs to a copy of the box's format that the caller stores into the box only on OK.
#pragma once

#include "foundation/StrUtils.h"

#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>

class QFormLayout;
class QLabel;
class QPushButton;

// The format of a caption box (views, routine groups) that its editor shows on "Style".
struct TCaptionBoxStyle {
    QString FontData; // empty: the page's font
    TColor TextColor = 0;
    TColor FillColor = 0;
    TColor BorderColor = 0;
    TColor HdrTextColor = 0;
    TColor HdrFillColor = 0;
    TColor HdrGradientColor = 0;
    int HdrGradient = 0;  // 0 none, 1 left to right, 2 top to bottom
    QString HdrTextStyle; // letters B, I
    TColor FooterTextColor = 0;
    TColor FooterFillColor = 0;
};

class TStylePage : public QWidget {
    Q_OBJECT
public:
    explicit TStylePage(QWidget* Parent);

    // How a colour and a font are chosen: the platform dialogs unless replaced (tests); none cancels.
    std::function<std::optional<TColor>(const QString& Caption, TColor Current)> ChooseColor;
    std::function<std::optional<QFont>(const QFont& Current)> ChooseFont;

    void AddColor(const QString& Caption, TColor& Field);
    // " Font ": the sample ("Example", or "Default" for the page's font), "Change..." and "Default".
    void AddFont(QString& FontData);
    // "Gradient": "-- NONE --", "Left to right", "Top to bottom".
    void AddGradient(int& Gradient);
    // A drop-down of Items whose index is kept in Field.
    void AddChoice(const QString& Caption, int& Field, const QStringList& Items);
    // One check box per letter of Letters ("B" Bold, "I" Italic, "U" Underline), kept in Field.
    void AddTextStyle(const QString& Caption, QString& Field, const QString& Letters);
    void AddWidget(QWidget* Widget);
    // A captioned row of the page's form.
    void AddRow(const QString& Caption, QWidget* Widget);
    // The colour button of Caption (tests and keyboard users).
    QPushButton* ColorButton(const QString& Caption) const;

    static QColor ToQColor(TColor Color);
    static TColor FromQColor(const QColor& Color);

private:
    void ShowFont(const QString& FontData);

    QFormLayout* FForm;
    QLabel* FSample = nullptr;
};

// The controls of a caption box's format; the footer colours with Footer (routine groups).
void AddCaptionBoxStyle(TStylePage& Page, TCaptionBoxStyle& Style, bool Footer = false);
