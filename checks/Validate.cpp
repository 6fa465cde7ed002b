/*
 * Holds the fixed message catalogue and turns message identifiers into result lines. Fmt looks up
 * the identifier and variant, fills the text's placeholders from the arguments, and counts the
 * finding by its severity. It adds a line only when the filter lets it through; that filter is
 * fixed when the writer is built. The counts feed the caption, and SeverityWord maps the three
 * categories back to words.
 */
#include "Validate.h"

#include "foundation/UnitConfig.h"

namespace {

using K = TValidateKind;

// The catalogue in its documented order; the texts stand as they are, spelling included.
const std::vector<TValidateItem> kCatalogue = {
    {QStringLiteral("Domain not used by any table definition"), 1, 0, K::Hint},
    {QStringLiteral("Domain datatype %s mapped to %s"), 3, 0, K::Hint},
    {QStringLiteral("Domain datatype %s invalid (set to %s)"), 4, 0, K::Warning},
    {QStringLiteral("Domain is linked to an unknown datatype %s"), 2, 0, K::Error},
    {QStringLiteral("Column is linked to an unknown domain %s"), 101, 0, K::Error},
    {QStringLiteral("Column domain %s unknown (set to %s)"), 102, 0, K::Warning},
    {QStringLiteral("Column contains an unknown datatype %s"), 103, 0, K::Error},
    {QStringLiteral("Column datatype %s mapped to %s"), 104, 0, K::Hint},
    {QStringLiteral("Column datatype %s unknown (set to %s)"), 105, 0, K::Warning},
    {QStringLiteral("Column default %s is written for another database system (removed)"), 106, 0,
     K::Warning},
    {QStringLiteral("Index/key contains no reference columns (ignored)"), 202, 0, K::Hint},
    {QStringLiteral("Index type %s not supported (set to default)"), 203, 0, K::Warning},
    {QStringLiteral("Index sort order on column level not supported, set to %s"), 204, 0, K::Warning},
    {QStringLiteral("Key column \"%s\" of type %s needs a key length"), 205, 0, K::Error},
    {QStringLiteral("Key column \"%s\" of type %s cannot be keyed without a length (set to %s)"), 206, 0,
     K::Warning},
    {QStringLiteral("Key length %s set for index column \"%s\" of type %s"), 207, 0, K::Hint},
    {QStringLiteral("Trigger \"%s\" contains invalid column references"), 301, 0, K::Error},
    {QStringLiteral("Triggers not supported (removed)"), 302, 0, K::Warning},
    {QStringLiteral("Check trigger syntax"), 303, 0, K::Hint},
    {QStringLiteral("Trigger \"%s\" is generated in a different schema"), 304, 0, K::Warning},
    {QStringLiteral("Trigger \"%s\" is linked to an unknown generator \"%s\" (removed)"), 305, 0, K::Warning},
    {QStringLiteral("Trigger \"%s\" is linked to an unknown sequence \"%s\" (removed)"), 306, 0, K::Warning},
    {QStringLiteral("Trigger \"%s\" is not linked to an auto_increment object"), 307, 0, K::Error},
    {QStringLiteral("Trigger \"%s\" is linked to an unknown auto-increment column \"%s\" (removed)"), 308, 0,
     K::Warning},
    // Code in another system's dialect cannot be carried over; the translation keeps it, unexported.
    {QStringLiteral("Trigger \"%s\" is written for another database system (not generated)"), 309, 0,
     K::Warning},
    // A counter deleted or renamed outside the program leaves its name behind in the trigger.
    {QStringLiteral("Trigger \"%s\" draws from \"%s\", which is no sequence or generator of the model"), 310,
     0, K::Error},
    {QStringLiteral("Check constraint contains undefined columns"), 401, 0, K::Error},
    {QStringLiteral("Check constraints not supported (removed)"), 403, 0, K::Warning},
    {QStringLiteral("Check constraint syntax"), 404, 0, K::Hint},
    {QStringLiteral("Check constraints not supported by the database system (not generated)"), 405, 0,
     K::Warning},
    {QStringLiteral("Table contains no columns"), 502, 0, K::Error},
    {QStringLiteral("Before create script contains undefined columns"), 504, 0, K::Error},
    {QStringLiteral("After create script contains undefined columns"), 505, 0, K::Error},
    {QStringLiteral("Primary key constraint name not declared"), 507, 0, K::Hint},
    {QStringLiteral("Maxmimum number (%d) of auto-increment columns exceeded"), 508, 0, K::Warning},
    {QStringLiteral("Creating auto-increment trigger \"%s\" for table \"%s\""), 509, 0, K::Hint},
    {QStringLiteral("Updating auto-increment trigger code \"%s\" for table \"%s\""), 510, 0, K::Hint},
    {QStringLiteral("Deleting auto-increment trigger \"%s\" from table \"%s\""), 511, 0, K::Hint},
    {QStringLiteral("Storage clause of table \"%s\" is written for another database system (removed)"), 512,
     0, K::Warning},
    {QStringLiteral("Relationship contains no foreign key columns"), 601, 0, K::Error},
    {QStringLiteral("Foreign key column for parent column \"%s\" undefined"), 602, 0, K::Error},
    {QStringLiteral("Parent key context undefined or a non-unique key is used"), 603, 0, K::Error},
    {QStringLiteral("Foreign key datatypes don't match (%s - %s)"), 605, 0, K::Warning},
    {QStringLiteral("Foreign key update rule \"%s\" not supported (disabled)"), 606, 0, K::Warning},
    {QStringLiteral("Foreign key delete rule \"%s\" not supported (disabled)"), 607, 0, K::Warning},
    {QStringLiteral("No valid script found"), 701, 0, K::Error},
    {QStringLiteral("Views not supported (ignored)"), 702, 0, K::Hint},
    {QStringLiteral("Check view syntax"), 703, 0, K::Hint},
    {QStringLiteral("Routines not supported (removed)"), 704, 0, K::Warning},
    {QStringLiteral("Check routine syntax"), 705, 0, K::Hint},
    {QStringLiteral("Generators not supported (removed)"), 706, 0, K::Warning},
    {QStringLiteral("Sequences not supported (removed)"), 707, 0, K::Warning},
    {QStringLiteral("Generator \"%s\" converted to sequence"), 708, 0, K::Hint},
    {QStringLiteral("Sequence \"%s\" converted to generator"), 709, 0, K::Hint},
    {QStringLiteral("Name length exceeds maximum length (%s)"), 708, 1, K::Warning},
    {QStringLiteral("Schema names not supported"), 709, 1, K::Warning},
    {QStringLiteral("Object name not unique (found instances %s)"), 710, 0, K::Hint},
    {QStringLiteral("\"%s\" is a reserved word"), 711, 0, K::Warning},
    {QStringLiteral("Routine \"%s\" is written for another database system (not generated)"), 712, 0,
     K::Warning},
};

} // namespace

// Each entry of the hidden-message list is trimmed and parsed as an integer, and one that is not a
// number is skipped without notice. Only the identifier is stored, so hiding 708 hides both of its
// variants.
TValidateFilter TValidateFilter::FromConfig(const TConfig& Config) {
    TValidateFilter filter;
    filter.ShowHints = Config.ShowHints;
    filter.ShowWarnings = Config.ShowWarnings;
    for (const QString& id : Config.ValidateMessages) {
        bool ok = false;
        const int number = id.trimmed().toInt(&ok);
        if (ok) filter.HiddenIds.insert(number);
    }
    return filter;
}

// The writer keeps the filter it is built with, and no member shown here replaces it, so a changed
// configuration only affects a writer built afterwards.
TValidate::TValidate(TValidateFilter AFilter)
    : TWriterObject(QStringLiteral("Validate"), QStringLiteral("Message")), FFilter(std::move(AFilter)) {}

// This is the same vector the lookups scan, given out read-only and in catalogue order.
const std::vector<TValidateItem>& TValidate::Catalogue() {
    return kCatalogue;
}

const TValidateItem* TValidate::FindItem(TMessageId ID) {
    for (const TValidateItem& item : kCatalogue)
        if (item.FIndex == ID.ID && item.FVariant == ID.Variant) return &item;
    return nullptr;
}

// Each "%s" or "%d" takes the next argument in order, and both receive the argument text as given.
// A placeholder without an argument becomes empty, surplus arguments are dropped, and a "%"
// followed by any other character is copied as is. Example: "Domain datatype %s mapped to %s" with
// {"INT", "INTEGER"} gives "Domain datatype INT mapped to INTEGER".
QString TValidate::FormatText(const QString& Text, const QStringList& Args) {
    QString result;
    int next = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'%' && i + 1 < Text.size() && (Text[i + 1] == u's' || Text[i + 1] == u'd')) {
            result += next < Args.size() ? Args[next] : QString();
            ++next;
            // This skips the placeholder's letter so it is not copied into the result.
            ++i;
        } else {
            result += Text[i];
        }
    }
    return result;
}

// The int overload reaches this with variant 0.
void TValidate::Fmt(TMessageId ID, const QStringList& Args) {
    const TValidateItem* item = FindItem(ID);
    // An identifier and variant missing from the catalogue still count as an error and are always
    // listed, with the fixed text "Unknown error" and message identifier 0.
    if (!item) {
        ++FErrors;
        AddResult(FId, ErrorCategory, QStringLiteral("Unknown error"));
        return;
    }
    // Each count rises before the filter is consulted, so hidden hints and warnings still appear
    // in the caption's totals.
    const bool shown = !FFilter.HiddenIds.contains(ID.ID);
    const QString text = FormatText(item->FText, Args);
    switch (item->FKind) {
    case TValidateKind::Hint:
        ++FHints;
        if (FFilter.ShowHints && shown) AddResult(FId, HintCategory, text, ID.ID);
        break;
    case TValidateKind::Warning:
        ++FWarnings;
        if (FFilter.ShowWarnings && shown) AddResult(FId, WarningCategory, text, ID.ID);
        break;
    // Errors ignore both the severity switches and the hidden identifiers.
    case TValidateKind::Error:
        ++FErrors;
        AddResult(FId, ErrorCategory, text, ID.ID);
        break;
    }
}

// The totals include findings the filter kept out of the list, so their sum can exceed Count().
QString TValidate::DisplayCaption() const {
    return QStringLiteral(" Validate: Hints %1  Warnings %2  Errors %3")
        .arg(FHints)
        .arg(FWarnings)
        .arg(FErrors);
}

// This compares against the three category constants, so lines with any other category pass
// through unchanged.
QString SeverityWord(const QString& Category) {
    if (Category == TValidate::HintCategory) return QStringLiteral("HINT");
    if (Category == TValidate::WarningCategory) return QStringLiteral("WARNING");
    if (Category == TValidate::ErrorCategory) return QStringLiteral("ERROR");
    return Category;
}
