// Columns and keys of tables as semicolon-separated text: the column file (one record per column) and
// the key file (one record per key column: primary keys "PK", unique constraints "AK", indexes "IX",
// foreign keys "FK"). Export writes the records of chosen tables; import adds or updates tables,
// columns, keys and relationships on the main page as one undo step, logging what it skipped with the
// record's number ("000002: ...").
#pragma once

#include "TextDataSet.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class TDbDesigner;
class TDesignPage;
class TDesignerCanvas;
class TTableData;

enum class TCsvMode : std::uint8_t { Columns, Keys };

// "Table columns" and "Indexes and foreign keys": the entries of the "Process data" list.
QString CsvModeText(TCsvMode Mode);
// The field names of the mode's header line, in order.
const QStringList& CsvFieldNames(TCsvMode Mode);

// The tables of a page by name (as the selection lists show them), each once.
std::vector<std::pair<QString, TTableData*>> CsvPageTables(const TDesignPage& Page);

// The header line, then the records of every table in the order given; no tables give an empty text.
QString CsvExportText(TCsvMode Mode, const std::vector<TTableData*>& Tables);
// The text written as UTF-8, whole or not at all; raises EntivaError naming the file.
void CsvExportFile(TCsvMode Mode, const std::vector<TTableData*>& Tables, const QString& FileName);

struct TCsvImportResult {
    enum class TStatus : std::uint8_t { Completed, HeaderMissing };
    TStatus Status = TStatus::Completed;
    QStringList Log;
    int Skipped = 0; // records logged and left out (or, for an unknown data type, kept in part)
    int NewTables = 0;
};

// Runs a file's records into the document: a missing header field is logged and changes nothing;
// every other record either applies or is logged. Raises "No data found to import..." for a file
// without records. Canvas (whose document is Document) places the new tables after those on the main
// page as reverse engineering does.
TCsvImportResult CsvImport(TDbDesigner& Document, TDesignerCanvas& Canvas, TCsvMode Mode,
                           const TTextDataSet& Data);
