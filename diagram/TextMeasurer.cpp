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
    // Shaping a text is costly and boxes are measured again after every edit and undo: each font
    // keeps the widths it measured. The cache is emptied when it grows past this many texts.
    static constexpr qsizetype MaxCachedWidths = 200000;
    struct TFontCache {
        QFontMetrics Metrics;
        QHash<QString, int> Widths;
    };

    QImage Image{1, 1, QImage::Format_ARGB32_Premultiplied};
    mutable QHash<QString, TFontCache> Fonts;
    mutable qsizetype CachedWidths = 0;

    TImpl() {
        // 96 dpi: 96 / 0.0254 dots per metre.
        Image.setDotsPerMeterX(3780);
        Image.setDotsPerMeterY(3780);
    }

    // Boxes measure row after row in one font: the last font's cache is found without building a key.
    // Only CacheOf inserts into Fonts, so the pointer stays valid until it is set again here.
    mutable TFontData LastFont;
    mutable TFontCache* Last = nullptr;

    TFontCache& CacheOf(const TFontData& Font) const {
        if (Last && LastFont == Font) return *Last;
        const QString key = Font.Name + u'|' + QString::number(Font.Size) + u'|' +
                            QString::number(Font.Height) + u'|' + Font.StyleLetters();
        auto it = Fonts.find(key);
        if (it == Fonts.end())
            it = Fonts.insert(key, TFontCache{QFontMetrics(TQtTextMeasurer::RealFont(Font), &Image), {}});
        LastFont = Font;
        Last = &*it;
        return *Last;
    }

    int Width(const TFontData& Font, const QString& Text) const {
        TFontCache& cache = CacheOf(Font);
        auto it = cache.Widths.constFind(Text);
        if (it != cache.Widths.constEnd()) return *it;
        if (CachedWidths >= MaxCachedWidths) {
            for (TFontCache& font : Fonts)
                font.Widths.clear();
            CachedWidths = 0;
        }
        const int width = cache.Metrics.horizontalAdvance(Text);
        cache.Widths.insert(Text, width);
        ++CachedWidths;
        return width;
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
    return FImpl->Width(Font, Text);
}

int TQtTextMeasurer::TextHeight(const TFontData& Font, const QString&) const {
    const QFontMetrics& metrics = FImpl->CacheOf(Font).Metrics;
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
