#include "TextMeasurer.h"

#include "foundation/Errors.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <cmath>

TTextMeasurer::~TTextMeasurer() = default;

int TTextMeasurer::TextWidth(const QString& FontData, const QString& Text) const {
    return TextWidth(ParseFontData(FontData), Text);
}

int TTextMeasurer::TextHeight(const QString& FontData, const QString& Text) const {
    return TextHeight(ParseFontData(FontData), Text);
}

// ---------------------------------------------------------------------------------------------------
// TFixedTextMeasurer

int TFixedTextMeasurer::TextWidth(const TFontData& Font, const QString& Text) const {
    return int(Text.size()) * (Font.Bold ? FBoldCharWidth : FCharWidth);
}

int TFixedTextMeasurer::TextHeight(const TFontData& Font, const QString&) const {
    return Font.PixelHeight() + FLineGap;
}

// ---------------------------------------------------------------------------------------------------
// TQtTextMeasurer

namespace {
const QString kFallbackFamily = QStringLiteral("DejaVu Sans");
const QString kDejaVuFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu");

// The DejaVu files are added to the application's fonts once, so that they are found even where
// fontconfig does not list them (a bare container, a private font configuration).
void EnsureDejaVu() {
    static const bool done = [] {
        if (!QFontDatabase::families().contains(kFallbackFamily, Qt::CaseInsensitive)) {
            const QDir dir(kDejaVuFolder);
            for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files))
                QFontDatabase::addApplicationFont(dir.filePath(file));
        }
        return true;
    }();
    Q_UNUSED(done);
}
} // namespace

struct TQtTextMeasurer::TImpl {
    QImage Image{1, 1, QImage::Format_ARGB32_Premultiplied};
    mutable QHash<QString, QFontMetrics> Metrics;

    TImpl() {
        // 96 dpi: 96 / 0.0254 dots per metre.
        Image.setDotsPerMeterX(3780);
        Image.setDotsPerMeterY(3780);
    }

    const QFontMetrics& MetricsOf(const TFontData& Font) const {
        const QString key = Font.Name + u'|' + QString::number(Font.Size) + u'|' +
                            QString::number(Font.Height) + u'|' + Font.StyleLetters();
        auto it = Metrics.constFind(key);
        if (it != Metrics.constEnd()) return *it;
        return *Metrics.insert(key, QFontMetrics(TQtTextMeasurer::RealFont(Font), &Image));
    }
};

QFont TQtTextMeasurer::RealFont(const TFontData& Font) {
    QFont font(ResolveFamily(Font.Name));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setBold(Font.Bold);
    font.setItalic(Font.Italic);
    font.setUnderline(Font.Underline);
    font.setStrikeOut(Font.StrikeOut);
    font.setPixelSize(std::max(1, Font.PixelHeight()));
    if (Font.Height > 0) {
        // A positive height is the cell height (ascent + descent): scale the em size to it.
        const QFontMetrics probe(font);
        const int cell = probe.ascent() + probe.descent();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(double(Font.Height) * Font.Height / cell))));
    }
    return font;
}

TQtTextMeasurer::TQtTextMeasurer() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EntivaError(QStringLiteral("Text measurement needs a running QGuiApplication"));
    EnsureDejaVu();
    FImpl = std::make_unique<TImpl>();
}

TQtTextMeasurer::~TQtTextMeasurer() = default;

int TQtTextMeasurer::TextWidth(const TFontData& Font, const QString& Text) const {
    return FImpl->MetricsOf(Font).horizontalAdvance(Text);
}

int TQtTextMeasurer::TextHeight(const TFontData& Font, const QString&) const {
    const QFontMetrics& metrics = FImpl->MetricsOf(Font);
    return metrics.ascent() + metrics.descent();
}

QString TQtTextMeasurer::ResolveFamily(const QString& Name) {
    EnsureDejaVu();
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QMutexLocker lock(&mutex);
    const QString key = Name.toLower();
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QString family = kFallbackFamily;
    for (const QString& installed : QFontDatabase::families())
        if (SameText(installed, Name.trimmed())) {
            family = installed;
            break;
        }
    cache.insert(key, family);
    return family;
}
