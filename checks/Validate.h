// The validation writer: the message catalogue (identifier, variant, severity, text), the counts of
// hints, warnings and errors, and the display filter of the configuration. Model checks and model
// translation report through it.
#pragma once

#include "Writer.h"

#include <QSet>
#include <vector>

class TConfig;

enum class TValidateKind { Hint = 0, Warning = 1, Error = 2 };

// Two identifiers name two messages each (a translation message and a validation message); the
// variant tells them apart. Hiding an identifier in the configuration hides both.
struct TMessageId {
    int ID = 0;
    int Variant = 0;
};
inline constexpr TMessageId kGeneratorToSequence{708, 0};
inline constexpr TMessageId kSequenceToGenerator{709, 0};
inline constexpr TMessageId kNameTooLong{708, 1};
inline constexpr TMessageId kNoSchemaNames{709, 1};

struct TValidateItem {
    QString FText; // "%s" / "%d" placeholders, filled in order
    int FIndex = 0;
    int FVariant = 0;
    TValidateKind FKind = TValidateKind::Hint;
};

// Which findings are listed: hints and warnings may be hidden (they are counted all the same), as may
// single identifiers; errors are always listed.
struct TValidateFilter {
    bool ShowHints = true;
    bool ShowWarnings = true;
    QSet<int> HiddenIds;
    static TValidateFilter FromConfig(const TConfig& Config);
};

class TValidate : public TWriterObject {
public:
    static inline const QString HintCategory = QStringLiteral("Validate.hint");
    static inline const QString WarningCategory = QStringLiteral("Validate.warning");
    static inline const QString ErrorCategory = QStringLiteral("Validate.error");

    explicit TValidate(TValidateFilter AFilter = {});

    void Fmt(int ID, const QStringList& Args = {}) { Fmt(TMessageId{ID, 0}, Args); }
    void Fmt(TMessageId ID, const QStringList& Args = {});

    // The catalogue entry; none for an identifier and variant it does not hold.
    static const TValidateItem* FindItem(TMessageId ID);
    static const std::vector<TValidateItem>& Catalogue();
    // The text with the arguments put in.
    static QString FormatText(const QString& Text, const QStringList& Args);

    QString DisplayCaption() const override;
    int FHints = 0;
    int FWarnings = 0;
    int FErrors = 0;

private:
    TValidateFilter FFilter;
};

// "HINT", "WARNING" or "ERROR" for a line's category; the category itself for other lines.
QString SeverityWord(const QString& Category);
