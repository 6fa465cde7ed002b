// entiva-cli csv-export and csv-import: the columns and keys of a model's tables as the semicolon-
// separated files of File > Import / Export, through the same code as the windows.
#include "CliArgs.h"
#include "Commands.h"
#include "SchemaFolder.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/TextMeasurer.h"
#include "exchange/CsvExchange.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"
#include "model/DbTable.h"

#include <array>

namespace {

// These option names are shared by both commands and by kCommonOptions, so a name changed here
// changes them everywhere.
const QString kColumns = QStringLiteral("--columns");
const QString kKeys = QStringLiteral("--keys");
const QString kTable = QStringLiteral("--table");
const QString kOut = QStringLiteral("-o");
// csv-export adds --table to these and csv-import adds -o, so neither command accepts the other's
// option.
const QSet<QString> kCommonOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                      kColumns, kKeys};

// Both commands handle the files in this order, Columns before Keys.
constexpr std::array<TCsvMode, 2> kModes = {TCsvMode::Columns, TCsvMode::Keys};

QString OptionOf(TCsvMode Mode) {
    return Mode == TCsvMode::Columns ? kColumns : kKeys;
}

// Exactly one positional argument, the model; the command name only goes into the message.
QString OneModel(const CliArgs& args, const char* command) {
    if (args.Positional().size() != 1)
        throw UsageError{QStringLiteral("%1 needs one model file").arg(QLatin1String(command))};
    return args.Positional().front();
}

// The main page's tables by name, or those --table names (qualified or by their own name).
std::vector<TTableData*> ChosenTables(const TDbDesigner& Designer, const QStringList& Names) {
    // Only tables on the main page can be exported, whatever other pages hold.
    const auto tables = CsvPageTables(*Designer.DesignPages()->MainPage());
    std::vector<TTableData*> chosen;
    if (Names.isEmpty()) {
        // With no --table, every main-page table is taken in the order CsvPageTables gives them.
        for (const auto& [name, table] : tables)
            chosen.push_back(table);
        return chosen;
    }
    for (const QString& name : Names) {
        TTableData* found = nullptr;
        for (const auto& [tableName, table] : tables)
            if (SameText(tableName, name) || (!found && SameText(table->ObjectName(), name))) found = table;
        if (!found) throw UsageError{QStringLiteral("no table \"%1\" on the main page").arg(name)};
        // A name given twice in --table adds the table twice.
        chosen.push_back(found);
    }
    return chosen;
}

} // namespace

int CsvExportCommand(const QStringList& argList) {
    QSet<QString> options = kCommonOptions;
    options.insert(kTable);
    const CliArgs args(argList, options, {});
    const QString fileName = OneModel(args, "csv-export");
    // --columns is required for export and --keys is optional, so the keys file is never written
    // alone.
    if (!args.Has(kColumns)) throw UsageError{QStringLiteral("csv-export needs --columns COLUMNS.csv")};
    const auto designer = LoadModel(args, fileName);
    const std::vector<TTableData*> tables = ChosenTables(*designer, args.Values(kTable));
    // Both files or neither.
    TFileSet files;
    // Each file is only queued here; nothing is on disk until Commit.
    for (const TCsvMode mode : kModes)
        if (args.Has(OptionOf(mode)))
            files.Add(args.Value(OptionOf(mode)), CsvExportText(mode, tables).toUtf8());
    files.Commit();
    return ExitOk;
}

int CsvImportCommand(const QStringList& argList) {
    QSet<QString> options = kCommonOptions;
    options.insert(kOut);
    const CliArgs args(argList, options, {});
    const QString fileName = OneModel(args, "csv-import");
    // Import needs at least one of the two files and an output model; the input model file is
    // never overwritten.
    if ((!args.Has(kColumns) && !args.Has(kKeys)) || !args.Has(kOut))
        throw UsageError{
            QStringLiteral("csv-import needs --columns COLUMNS.csv or --keys KEYS.csv, and -o OUT.ntm")};
    const auto designer = LoadModel(args, fileName);
    // Every file is read and its header checked before the model changes.
    std::vector<std::pair<TCsvMode, TTextDataSet>> files;
    for (const TCsvMode mode : kModes) {
        if (!args.Has(OptionOf(mode))) continue;
        const QString csvName = args.Value(OptionOf(mode));
        TTextDataSet data;
        data.Open(csvName);
        // A file with no records stops the command before the model is touched.
        if (data.RecordCount() == 0)
            throw EntivaError(QStringLiteral("%1: No data found to import...").arg(csvName));
        // Every field CsvFieldNames lists for the mode must be in the header row; extra columns
        // are allowed.
        for (const QString& field : CsvFieldNames(mode))
            if (data.FieldIndex(field) < 0)
                throw EntivaError(
                    QStringLiteral("%1: Field \"%2\" not found. First row must contain a field description.")
                        .arg(csvName, field));
        files.emplace_back(mode, std::move(data));
    }
    const TQtTextMeasurer measurer;
    // CsvImport works through a canvas, so one is built on the loaded model.
    TDesignerCanvas canvas(*designer, measurer);
    int skipped = 0;
    // The files are imported in kModes order, so a keys file is imported after a columns file
    // given in the same run.
    for (const auto& [mode, data] : files) {
        const TCsvImportResult result = CsvImport(*designer, canvas, mode, data);
        for (const QString& line : result.Log)
            Err(QStringLiteral("%1: %2").arg(data.FileName(), line));
        // Skipped rows are added up across both files. Any skip gives exit 1, but the model is
        // still saved.
        skipped += result.Skipped;
    }
    designer->SaveToFile(args.Value(kOut));
    return skipped > 0 ? ExitProblems : ExitOk;
}
