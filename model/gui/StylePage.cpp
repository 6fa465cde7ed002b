/*
 * Builds the Style page one form row at a time. Each Add method creates a control bound by
 * reference to a field the caller owns, so that field must outlive the page, and a connected
 * lambda writes every change into it at once. Colours are TColor values with red in the low byte
 * and blue in the third byte; system colours are resolved before they are converted to QColor. A
 * font is kept as a font-data string, and an empty string means the page's own font. Both dialogs
 * are reached only through ChooseColor and ChooseFont, which the constructor sets.
 */
#include "StylePage.h"

#include "model/FontData.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The swatch icon is redrawn after each choice, so the button always shows the field's current
// colour.
void ShowColor(QPushButton& Button, TColor Color) {
    QPixmap swatch(32, 14);
    swatch.fill(TStylePage::ToQColor(Color));
    Button.setIcon(QIcon(swatch));
}

// Any letter other than 'B' or 'I' shows as "Underline".
QString StyleWord(QChar Letter) {
    switch (Letter.toLatin1()) {
    case 'B':
        return QStringLiteral("Bold");
    case 'I':
        return QStringLiteral("Italic");
    default:
        break;
    }
    return QStringLiteral("Underline");
}

} // namespace

TStylePage::TStylePage(QWidget* Parent) : QWidget(Parent), FForm(new QFormLayout(this)) {
    // The colour dialog returns an invalid colour when cancelled, which becomes nullopt.
    ChooseColor = [this](const QString& Caption, TColor Current) -> std::optional<TColor> {
        const QColor chosen = QColorDialog::getColor(ToQColor(Current), this, Caption);
        return chosen.isValid() ? std::optional<TColor>(FromQColor(chosen)) : std::nullopt;
    };
    ChooseFont = [this](const QFont& Current) -> std::optional<QFont> {
        bool ok = false;
        // ok stays false when the dialog is cancelled. Only scalable fonts are offered.
        const QFont font = QFontDialog::getFont(&ok, Current, this, QString(), QFontDialog::ScalableFonts);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
}

QColor TStylePage::ToQColor(TColor Color) {
    const TColor c = ResolveSystemColor(Color);
    // Example: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor TStylePage::FromQColor(const QColor& Color) {
    // The reverse packing; alpha is dropped and the high byte stays zero.
    return TColor(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}

void TStylePage::AddColor(const QString& Caption, TColor& Field) {
    auto* button = new QPushButton(this);
    button->setAccessibleName(Caption);
    // The object name lets ColorButton find the button by its caption; two colours with the same
    // caption on one page would make that lookup ambiguous.
    button->setObjectName(Caption);
    button->setIconSize(QSize(48, 16));
    button->setFixedWidth(96);
    ShowColor(*button, Field);
    // Field is captured by reference, so it is written whenever the button is clicked for as long
    // as the page lives.
    connect(button, &QPushButton::clicked, this, [this, button, &Field, Caption] {
        // A cancelled dialog leaves both the field and the swatch unchanged.
        if (const std::optional<TColor> chosen = ChooseColor(Caption, Field)) {
            Field = *chosen;
            ShowColor(*button, Field);
        }
    });
    FForm->addRow(Caption, button);
}

QPushButton* TStylePage::ColorButton(const QString& Caption) const {
    return findChild<QPushButton*>(Caption);
}

void TStylePage::AddFont(QString& FontData) {
    auto* box = new QGroupBox(QStringLiteral(" Font "), this);
    FSample = new QLabel(box);
    FSample->setAlignment(Qt::AlignCenter);
    FSample->setMinimumHeight(40);
    FSample->setFrameShape(QFrame::StyledPanel);
    auto* change = new QPushButton(QStringLiteral("Change..."), box);
    change->setAccessibleName(QStringLiteral("Change font"));
    auto* fallback = new QPushButton(QStringLiteral("Default"), box);
    fallback->setAccessibleName(QStringLiteral("Default font"));
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(FSample, 1);
    layout->addWidget(change);
    layout->addWidget(fallback);
    connect(change, &QPushButton::clicked, this, [this, &FontData] {
        // The dialog opens on the sample's current font, which is the page font while FontData is
        // empty.
        const std::optional<QFont> font = ChooseFont(FSample->font());
        if (!font) return;
        // Starts from the stored data, so any TFontData fields not set below keep their values.
        TFontData data = ParseFontData(FontData);
        data.Name = font->family();
        // pointSize is -1 for a font sized in pixels; the previous size is kept then.
        if (font->pointSize() > 0) data.Size = font->pointSize();
        data.Height = 0; // from the size
        data.Bold = font->bold();
        data.Italic = font->italic();
        data.Underline = font->underline();
        data.StrikeOut = font->strikeOut();
        FontData = FontDataToStr(data);
        ShowFont(FontData);
    });
    connect(fallback, &QPushButton::clicked, this, [this, &FontData] {
        // An empty string returns the box to the page's font.
        FontData.clear();
        ShowFont(FontData);
    });
    ShowFont(FontData);
    FForm->addRow(box);
}

void TStylePage::ShowFont(const QString& FontData) {
    QFont font = this->font();
    if (!FontData.isEmpty()) {
        const TFontData data = ParseFontData(FontData);
        font = QFont(data.Name);
        // A stored size below 1, such as 0, is shown as 1 point, because setPointSize needs a
        // positive size.
        font.setPointSize(std::max(1, data.Size));
        font.setBold(data.Bold);
        font.setItalic(data.Italic);
        font.setUnderline(data.Underline);
        font.setStrikeOut(data.StrikeOut);
    }
    FSample->setFont(font);
    FSample->setText(FontData.isEmpty() ? QStringLiteral("Default") : QStringLiteral("Example"));
}

void TStylePage::AddGradient(int& Gradient) {
    AddChoice(
        QStringLiteral("Gradient"), Gradient,
        {QStringLiteral("-- NONE --"), QStringLiteral("Left to right"), QStringLiteral("Top to bottom")});
}

void TStylePage::AddChoice(const QString& Caption, int& Field, const QStringList& Items) {
    auto* combo = new QComboBox(this);
    combo->setAccessibleName(Caption);
    combo->addItems(Items);
    // A stored index out of range shows the nearest item: Field 5 with three items selects index
    // 2. Field itself is only written when the user picks an item.
    combo->setCurrentIndex(std::clamp(Field, 0, int(Items.size()) - 1));
    connect(combo, &QComboBox::currentIndexChanged, this, [&Field](int Index) { Field = Index; });
    FForm->addRow(Caption, combo);
}

void TStylePage::AddTextStyle(const QString& Caption, QString& Field, const QString& Letters) {
    auto* row = new QHBoxLayout;
    std::vector<std::pair<QCheckBox*, QChar>> boxes;
    for (const QChar letter : Letters) {
        auto* box = new QCheckBox(StyleWord(letter), this);
        // The initial state is matched case-insensitively, so "b" in Field checks the Bold box.
        box->setChecked(Field.contains(letter, Qt::CaseInsensitive));
        boxes.emplace_back(box, letter);
        row->addWidget(box);
    }
    row->addStretch();
    for (const auto& [box, letter] : boxes)
        connect(box, &QCheckBox::toggled, this, [boxes, &Field] {
            // The letters in their fixed order, rebuilt from the boxes.
            Field.clear();
            for (const auto& [b, l] : boxes)
                if (b->isChecked()) Field += l;
        });
    FForm->addRow(Caption, row);
}

void TStylePage::AddWidget(QWidget* Widget) {
    // The page becomes the widget's parent, so the page owns it.
    Widget->setParent(this);
    FForm->addRow(Widget);
}

void TStylePage::AddRow(const QString& Caption, QWidget* Widget) {
    Widget->setParent(this);
    // A caption is used as the accessible name only when the widget has none of its own.
    if (Widget->accessibleName().isEmpty()) Widget->setAccessibleName(Caption);
    FForm->addRow(Caption, Widget);
}

// Rows appear in the order of these calls: caption settings first, then body colours, the footer
// colours only with Footer, and the font box last.
void AddCaptionBoxStyle(TStylePage& Page, TCaptionBoxStyle& Style, bool Footer) {
    Page.AddColor(QStringLiteral("Caption Text"), Style.HdrTextColor);
    Page.AddColor(QStringLiteral("Caption Fill"), Style.HdrFillColor);
    Page.AddGradient(Style.HdrGradient);
    Page.AddColor(QStringLiteral("Gradient Color"), Style.HdrGradientColor);
    Page.AddTextStyle(QStringLiteral("Caption Font"), Style.HdrTextStyle, QStringLiteral("BI"));
    Page.AddColor(QStringLiteral("Text"), Style.TextColor);
    Page.AddColor(QStringLiteral("Background"), Style.FillColor);
    Page.AddColor(QStringLiteral("Border color"), Style.BorderColor);
    if (Footer) {
        Page.AddColor(QStringLiteral("Footer Text"), Style.FooterTextColor);
        Page.AddColor(QStringLiteral("Footer Fill"), Style.FooterFillColor);
    }
    Page.AddFont(Style.FontData);
}
