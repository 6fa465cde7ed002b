// entiva-cli validate, translate, search and rename: the model-wide operations over a model file.
#include "CliArgs.h"
#include "Commands.h"
#include "SchemaFolder.h"

#include "checks/ModelTranslation.h"
#include "checks/ModelValidation.h"
#include "checks/RenameObjects.h"
#include "checks/Search.h"
#include "checks/Validate.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/StrUtils.h"
#include "foundation/UnitConfig.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Option names shared by several commands below.
const QString kSchemaDir = QStringLiteral("--schema-dir");
const QString kConfigDir = QStringLiteral("--config-dir");
const QString kOut = QStringLiteral("-o");

// Which findings are listed, from Config.ini when there is one.
TValidateFilter Filter(const CliArgs& args) {
    // Reads Config.ini from --config-dir, or else from the user's config directory. When that file
    // is missing, a default-constructed filter is used.
    TConfig config(args.Value(kConfigDir, UserConfigDir()));
    if (!QFileInfo::exists(config.GetFileName())) return {};
    config.ReadIni();
    return TValidateFilter::FromConfig(config);
}

// One tab-separated line holding the severity word, message number, object ID and text. Fields
// escapes control characters in each field, so a tab inside a field cannot split it.
QString MessageLine(const TWriterItem& item) {
    return Fields({SeverityWord(item.Category), QString::number(item.MessageID), item.ID, item.Argument});
}

QString OneModel(const CliArgs& args, const char* command) {
    if (args.Positional().size() != 1)
        throw UsageError{QStringLiteral("%1 needs one model file").arg(QLatin1String(command))};
    return args.Positional().front();
}

// Severity is lowercased for JSON. The three counts are the writer's own totals, not recounted
// from the messages.
QJsonObject ValidateJson(const TValidate& writer) {
    QJsonArray messages;
    for (const TWriterItem& item : writer.Items())
        messages.append(QJsonObject{{QStringLiteral("severity"), SeverityWord(item.Category).toLower()},
                                    {QStringLiteral("id"), item.MessageID},
                                    {QStringLiteral("object"), item.ID},
                                    {QStringLiteral("page"), item.PageName},
                                    {QStringLiteral("text"), item.Argument}});
    return {{QStringLiteral("messages"), messages},
            {QStringLiteral("hints"), writer.FHints},
            {QStringLiteral("warnings"), writer.FWarnings},
            {QStringLiteral("errors"), writer.FErrors}};
}

// Dashes and underscores become spaces before the case-insensitive comparison, so "foreign_key" is
// compared as "foreign key". "column" is an extra alias for TableColumn. The matching index is
// cast to TRenameKind, so RenameKindNames must stay in enum order.
std::optional<TRenameKind> RenameKindOf(const QString& text) {
    QString word = text.trimmed();
    word.replace(u'-', u' ').replace(u'_', u' ');
    if (SameText(word, u"column")) return TRenameKind::TableColumn;
    const QStringList& names = RenameKindNames();
    for (int i = 0; i < names.size(); ++i)
        if (SameText(names[i], word)) return TRenameKind(i);
    return std::nullopt;
}

} // namespace

// Exits with ExitProblems only when errors were found; hints and warnings alone give ExitOk.
int ValidateCommand(const QStringList& argList) {
    const CliArgs args(argList, {kSchemaDir, kConfigDir}, {QStringLiteral("--json")});
    const QString fileName = OneModel(args, "validate");
    const TValidateFilter filter = Filter(args);
    const auto designer = LoadModel(args, fileName);
    TValidate writer(filter);
    ValidateObjects(*designer, writer);
    // With --json only the JSON is written; otherwise each message line is followed by the trimmed
    // caption.
    if (args.Has(QStringLiteral("--json"))) {
        OutJson(QJsonDocument(ValidateJson(writer)).toJson(QJsonDocument::Indented));
    } else {
        for (const TWriterItem& item : writer.Items())
            Out(MessageLine(item));
        Out(writer.DisplayCaption().trimmed());
    }
    return writer.FErrors > 0 ? ExitProblems : ExitOk;
}

int TranslateCommand(const QStringList& argList) {
    const CliArgs args(argList, {kSchemaDir, kConfigDir, kOut, QStringLiteral("--to")}, {});
    const QString fileName = OneModel(args, "translate");
    if (!args.Has(QStringLiteral("--to")) || !args.Has(kOut))
        throw UsageError{QStringLiteral("translate needs --to SCHEMA_ID and -o OUT.ntm")};
    const auto designer = LoadModel(args, fileName);
    TSchema* dest = SchemaRegistry().FindSchema(args.Value(QStringLiteral("--to")));
    if (!dest)
        throw UsageError{
            QStringLiteral("no schema \"%1\" is loaded").arg(args.Value(QStringLiteral("--to")))};
    TValidate writer; // every message of the translation, whatever the configuration hides
    // Messages and caption go to stderr. The translated model is saved even after errors, and the
    // exit code then becomes ExitProblems.
    TranslateModel(*designer, *dest, writer);
    for (const TWriterItem& item : writer.Items())
        Err(MessageLine(item));
    Err(writer.DisplayCaption().trimmed());
    designer->SaveToFile(args.Value(kOut));
    return writer.FErrors > 0 ? ExitProblems : ExitOk;
}

int SearchCommand(const QStringList& argList) {
    const CliArgs args(argList, {kSchemaDir, kConfigDir},
                       {QStringLiteral("--case"), QStringLiteral("--word")});
    // Exactly two positionals: the model file first and the text last.
    if (args.Positional().size() != 2)
        throw UsageError{QStringLiteral("search needs a model file and a text")};
    const auto designer = LoadModel(args, args.Positional().front());
    TSearchObject search;
    search.FText = args.Positional().back();
    // Only an empty text is refused; a text of spaces is used as given, untrimmed.
    if (search.FText.isEmpty()) throw UsageError{QStringLiteral("search needs a text")};
    search.FCaseSensitive = args.Has(QStringLiteral("--case"));
    search.FWholeWordsOnly = args.Has(QStringLiteral("--word"));
    SearchObjects(*designer, search);
    for (const TWriterItem& item : search.Items())
        Out(Fields({item.Category, item.ID, item.PageName, item.Argument}));
    Out(search.DisplayCaption().trimmed());
    // The result is ExitOk even when nothing was found.
    return ExitOk;
}

int RenameCommand(const QStringList& argList) {
    const QString replace = QStringLiteral("--replace"), prefix = QStringLiteral("--prefix"),
                  append = QStringLiteral("--append");
    const CliArgs args(argList,
                       {kSchemaDir, kConfigDir, kOut, QStringLiteral("--kind"), QStringLiteral("--contains"),
                        replace, prefix, append},
                       {QStringLiteral("--case")});
    const QString fileName = OneModel(args, "rename");
    // Counts the actions given; exactly one of replace, prefix and append must be present.
    const int actions = int(args.Has(replace)) + int(args.Has(prefix)) + int(args.Has(append));
    if (!args.Has(QStringLiteral("--kind")) || !args.Has(QStringLiteral("--contains")) || actions != 1 ||
        !args.Has(kOut))
        throw UsageError{QStringLiteral("rename needs --kind KIND --contains TEXT, one of --replace, "
                                        "--prefix or --append, and -o OUT.ntm")};
    const std::optional<TRenameKind> kind = RenameKindOf(args.Value(QStringLiteral("--kind")));
    if (!kind)
        throw UsageError{
            QStringLiteral("unknown kind \"%1\" (one of: %2)")
                .arg(args.Value(QStringLiteral("--kind")), RenameKindNames().join(QStringLiteral(", ")))};
    TRenameRule rule;
    rule.Kind = *kind;
    rule.Contains = args.Value(QStringLiteral("--contains"));
    rule.CaseSensitive = args.Has(QStringLiteral("--case"));
    // The checks run in the order replace, prefix, append; the count above guarantees only one is
    // set.
    rule.Action = args.Has(replace)  ? TRenameAction::Replace
                  : args.Has(prefix) ? TRenameAction::Prefix
                                     : TRenameAction::Append;
    // The new text comes from the same option that chose the action.
    rule.Value = args.Value(args.Has(replace) ? replace : args.Has(prefix) ? prefix : append);

    const auto designer = LoadModel(args, fileName);
    TRenamePlanner planner(*designer);
    try {
        // An error from Search is turned into a usage error.
        planner.Search(rule);
    } catch (const EntivaError& e) {
        throw UsageError{e.message()};
    }
    // When Check reports a problem, nothing is applied or saved, and the problem is printed with
    // the file name.
    if (const std::optional<QString> problem = planner.Check()) {
        Err(QStringLiteral("%1: %2").arg(fileName, *problem));
        return ExitProblems;
    }
    // Prints the planned renames, old display and new name, before Apply changes the model.
    for (const TRenameCandidate& c : planner.Candidates())
        Out(Fields({c.Display, c.NewName}));
    planner.Apply();
    designer->SaveToFile(args.Value(kOut));
    return ExitOk;
}
