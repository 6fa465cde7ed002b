// Column and key files (see CsvExchange.h).
#include "CsvExchange.h"

#include "CsvDataType.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/DocumentEdit.h"
#include "diagram/PageBounds.h"
#include "diagram/StyleSchemas.h"
#include "foundation/Errors.h"
#include "foundation/QualifiedName.h"
#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "model/IndexKey.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// These are the header names. CsvFieldNames gives the seven that a column file uses and the ten
// that a key file uses, each list in its column order.
const QString kSchema = QStringLiteral("SCHEMA_NAME");
const QString kTable = QStringLiteral("TABLE_NAME");
const QString kColumn = QStringLiteral("COLUMN_NAME");
const QString kDataType = QStringLiteral("DATA_TYPE");
const QString kNullable = QStringLiteral("NULLABLE");
const QString kPrimaryKey = QStringLiteral("PRIMARY_KEY");
const QString kDefault = QStringLiteral("DEFAULT_VALUE");
const QString kConstraint = QStringLiteral("CONSTRAINT_NAME");
const QString kConstraintType = QStringLiteral("CONSTRAINT_TYPE");
const QString kUnique = QStringLiteral("UNIQUE");
const QString kDirection = QStringLiteral("DIRECTION");
const QString kParentSchema = QStringLiteral("FK_SCHEMA_NAME");
const QString kParentTable = QStringLiteral("FK_TABLE_NAME");
const QString kParentColumn = QStringLiteral("FK_COLUMN_NAME");
// DEFAULT is the name of the column's input field value that holds its default value; it is both
// exported and imported under this name.
const QString kDefaultTag = QStringLiteral("DEFAULT");
const QString kUndoCaption = QStringLiteral("Import CSV File");

QString YesNo(bool Value) {
    return Value ? QStringLiteral("Y") : QStringLiteral("N");
}

// Only "Y", trimmed, counts as yes; an empty field or any other text counts as no.
bool IsYes(const QString& Value) {
    return SameText(Value.trimmed(), u"Y");
}

// ---------------------------------------------------------------------------------------------------
// Export

void ExportColumns(const TTableData& Table, QString& Text) {
    // Each column gives one line. NULLABLE is the opposite of Required, so a required column is
    // written as "N".
    const TColumns& columns = *Table.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumn& column = *columns.Item(i);
        Text += CsvLine({CsvQuoted(Table.SchemaName()), CsvQuoted(Table.ObjectName()),
                         CsvQuoted(column.GetName()), CsvQuoted(CsvDataTypeText(column)),
                         CsvQuoted(YesNo(!column.Required())), CsvQuoted(YesNo(column.PrimaryKey())),
                         CsvQuoted(column.DataTypeDefValues().GetValue(kDefaultTag))});
    }
}

QString KeyType(const TIndexKey& Key) {
    // The primary flag is tested first; among the other keys, a unique constraint is AK and
    // everything else is IX.
    if (Key.FPrimary) return QStringLiteral("PK");
    return Key.UniqueConstraint() ? QStringLiteral("AK") : QStringLiteral("IX");
}

void ExportKeys(const TTableData& Table, QString& Text) {
    const QString schema = CsvQuoted(Table.SchemaName()), table = CsvQuoted(Table.ObjectName());
    const TIndexKeys& keys = *Table.IndexKeys();
    for (int k = 0; k < keys.Count(); ++k) {
        const TIndexKey& key = *keys.Item(k);
        // The index a relationship generates comes back with its foreign key.
        if (key.FRelationshipID != 0) continue;
        // Each column of a key gives one line. KeyOrder().value(c) gives empty text when the key
        // lists fewer orders than columns.
        for (int c = 0; c < key.Columns().size(); ++c)
            Text += CsvLine({schema, table, CsvQuoted(key.GetName()), KeyType(key), YesNo(key.FUnique),
                             CsvQuoted(key.Columns()[c]), CsvQuoted(key.KeyOrder().value(c))});
    }
    // Each key column pair of a foreign key gives one line; UNIQUE and DIRECTION are left empty. A
    // relationship with no source table is not written.
    for (const TRelationshipData* relation : Table.GetForeignKeyConstraints()) {
        const TTableData* parent = relation->SourceTable();
        if (!parent) continue;
        for (int c = 0; c < relation->KeyCount(); ++c)
            Text += CsvLine({schema, table, CsvQuoted(relation->Name()), CsvQuoted(QStringLiteral("FK")),
                             QString(), CsvQuoted(relation->TargetColumns()[c]), QString(),
                             CsvQuoted(parent->SchemaName()), CsvQuoted(parent->ObjectName()),
                             CsvQuoted(relation->SourceColumns()[c])});
    }
}

// ---------------------------------------------------------------------------------------------------
// Import

QString RecordNumber(int Number) {
    // The record number is padded to six digits, so 42 becomes "000042".
    return QStringLiteral("%1").arg(Number, 6, 10, QLatin1Char('0'));
}

// One import run over the main page; the caller holds the edit.
class TCsvImporter {
public:
    TCsvImporter(TDbDesigner& ADocument, const TTextDataSet& AData)
        : FPage(*ADocument.DesignPages()->MainPage()), FData(AData), FTypes(ADocument.Schema()) {
        // The main page's boxes are indexed by case-folded name. When two boxes share a name, the
        // first one on the page is kept.
        for (TDesignObject* object : FPage.ObjectList().GetObjectType(dotsTables))
            if (auto* box = static_cast<TDbTable*>(object); !FTables.contains(Key(box->GetName())))
                FTables.insert(Key(box->GetName()), box);
    }

    void RunColumns();
    void RunKeys();
    // The tables the import made, in the order it made them, and their relationships.
    const std::vector<TDesignObject*>& Created() const { return FCreated; }
    bool Changed() const { return FChanged; }
    TCsvImportResult Result;

private:
    // Case folding makes every table and relationship lookup ignore case.
    static QString Key(const QString& Name) { return Name.toCaseFolded(); }
    QString Field(int Index, const QString& Name) const { return FData.Field(Index, Name).trimmed(); }
    void Log(int Index, const QString& Text) {
        Result.Log << RecordNumber(FData.Record(Index).Number) + QStringLiteral(": ") + Text;
        // Every message logged counts one record as skipped.
        ++Result.Skipped;
    }
    // By the qualified name, else by the table's own name.
    TDbTable* FindTable(const QString& Schema, const QString& Table) const {
        // The qualified name is tried first. If it is not found, a box named only by the table
        // name is found for a record of any schema.
        if (TDbTable* box = FTables.value(Key(QualifiedName(Schema, Table)))) return box;
        return FTables.value(Key(Table));
    }
    TDbTable* CreateTable(const QString& Name) {
        auto* box = FPage.ObjectList().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(Name);
        // The new box is registered at once, so the same table's later records find it instead of
        // creating it again.
        FTables.insert(Key(Name), box);
        FCreated.push_back(box);
        ++Result.NewTables;
        return box;
    }
    // The first relationship into the child by that name, as a scan of the page's lines would find it.
    TDbRelation* FindRelation(std::int64_t Child, const QString& Name) {
        // The index is built only once, on first use. After that, relationships the import creates
        // are added to it in ImportForeignKey.
        if (!FRelationsIndexed) {
            FRelationsIndexed = true;
            for (TDesignObject* object :
                 FPage.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
                if (const QPair key{object->TargetObjectID(), Key(object->GetName())};
                    !FRelations.contains(key))
                    FRelations.insert(key, static_cast<TDbRelation*>(object));
        }
        // A child and name pair with no relationship gives nullptr.
        return FRelations.value({Child, Key(Name)});
    }
    void ImportColumn(int Index, TTableData& Table);
    void ImportKey(int Index);
    void ImportIndex(int Index, TTableData& Table, const QString& Type, const QString& Name);
    void ImportForeignKey(int Index, TDbTable& Child, const QString& Name);

    TDesignPage& FPage;
    const TTextDataSet& FData;
    TCsvDataTypes FTypes;
    QHash<QString, TDbTable*> FTables;
    std::vector<TDesignObject*> FCreated;
    std::vector<TTableData*> FTouched; // in the order first seen, with a set to look them up
    QSet<const TTableData*> FTouchedSet;
    // The page's relationships by child and name, made at the first foreign key record: a key file of
    // thousands of tables would otherwise scan every line of the page per record.
    QHash<QPair<std::int64_t, QString>, TDbRelation*> FRelations;
    bool FRelationsIndexed = false;
    QSet<const void*> FKeysSeen; // keys and relationships whose columns this import has begun
    bool FChanged = false;
};

void TCsvImporter::RunColumns() {
    for (int i = 0; i < FData.RecordCount(); ++i) {
        const QString schema = Field(i, kSchema), table = Field(i, kTable), column = Field(i, kColumn);
        // Records without a table or a column are logged and change nothing.
        if (table.isEmpty() || column.isEmpty()) {
            Log(i, table.isEmpty() ? QStringLiteral("Table name not specified")
                                   : QStringLiteral("Column name not specified"));
            continue;
        }
        TDbTable* box = FindTable(schema, table);
        if (!box) box = CreateTable(QualifiedName(schema, table));
        ImportColumn(i, *box->TableData());
        if (!FTouchedSet.contains(box->TableData())) {
            FTouchedSet.insert(box->TableData());
            FTouched.push_back(box->TableData());
        }
        FChanged = true;
    }
    // Primary keys are settled only after all records, so the constraint covers every marked
    // column of the table, not just those seen so far. A constraint is created only when some
    // column is marked and the table has none yet.
    for (TTableData* table : FTouched) {
        TIndexKeys& keys = *table->IndexKeys();
        if (table->Columns()->PrimaryKeyCount() > 0 && !keys.LocatePrimaryKey())
            keys.CreatePrimaryKeyConstraint();
        table->UpdatePrimaryKeyConstraint();
    }
}

void TCsvImporter::ImportColumn(int Index, TTableData& Table) {
    const QString name = Field(Index, kColumn);
    // An existing column with that name is reused, so importing again updates columns instead of
    // adding duplicates.
    TColumn* column = Table.Columns()->ColumnByName(name);
    if (!column) column = Table.Columns()->CreateColumn(name);
    const QString typeText = Field(Index, kDataType);
    // An unknown type is logged, but the column keeps the raw type text, and the remaining fields
    // are still imported.
    if (!FTypes.Apply(*column, typeText))
        Log(Index, QStringLiteral("Column \"%1\".\"%2\" refers to an invalid datatype: %3")
                       .arg(Table.Name(), name, typeText));
    // The default value is written even when the field is empty, which clears any earlier default.
    column->DataTypeDefValues().Write(kDefaultTag, Field(Index, kDefault));
    column->SetPrimaryKey(IsYes(Field(Index, kPrimaryKey)));
    column->SetRequired(!IsYes(Field(Index, kNullable)));
}

void TCsvImporter::RunKeys() {
    for (int i = 0; i < FData.RecordCount(); ++i)
        ImportKey(i);
    // The tables count their new foreign keys (and make their indexes) before they are drawn.
    FPage.Update();
}

void TCsvImporter::ImportKey(int Index) {
    const QString name = Field(Index, kConstraint);
    // The checks run in this order: constraint name, then destination table, then constraint type.
    // Each failure logs the record and stops there.
    if (name.isEmpty()) return Log(Index, QStringLiteral("Constraint name not specified"));
    const QString schema = Field(Index, kSchema), table = Field(Index, kTable);
    TDbTable* box = FindTable(schema, table);
    if (!box)
        return Log(Index,
                   QStringLiteral("Destination table not found: %1").arg(QualifiedName(schema, table)));
    // The type is upper-cased, so "fk" and "pk" are accepted too.
    const QString type = Field(Index, kConstraintType).toUpper();
    if (type == u"FK") return ImportForeignKey(Index, *box, name);
    if (type != u"PK" && type != u"IX" && type != u"AK")
        return Log(
            Index,
            QStringLiteral("Invalid constraint type specified: %1").arg(Field(Index, kConstraintType)));
    ImportIndex(Index, *box->TableData(), type, name);
}

void TCsvImporter::ImportIndex(int Index, TTableData& Table, const QString& Type, const QString& Name) {
    const QString columnName = Field(Index, kColumn);
    const TColumn* column = Table.Columns()->ColumnByName(columnName);
    if (!column)
        return Log(Index, QStringLiteral("Column \"%1\".\"%2\" not found").arg(Table.Name(), columnName));
    TIndexKeys& keys = *Table.IndexKeys();
    const bool primary = Type == u"PK";
    // The primary key is found as the table's primary key, whatever its name; other keys are found
    // by name. A missing key is created.
    TIndexKey* key = primary ? keys.LocatePrimaryKey() : keys.LocateKey(Name);
    if (!key) key = primary ? keys.CreatePrimaryKeyConstraint() : keys.CreateIndex();
    // The first record of a key in this run clears its columns, and later records append to them.
    // Three records for "IX_A" therefore leave exactly those three columns, in file order.
    if (!FKeysSeen.contains(key)) {
        FKeysSeen.insert(key);
        key->ClearColumns();
        // A name the server made up, coming back unchanged, stays the server's to make.
        if (key->GetName() != Name) key->FSystemNamed = false;
        key->SetNameMask(Name);
        if (!primary) {
            key->FConstraint = Type == u"AK";
            key->FUnique = IsYes(Field(Index, kUnique));
        }
    }
    // DESC, in any case, makes the column descending; any other direction makes it ascending.
    key->AddColumn(column->GetName(), SameText(Field(Index, kDirection), u"DESC"));
    // The columns' primary-key flags are brought up to date after every column is added.
    if (primary) Table.UpdatePrimaryKeyColumns();
    FChanged = true;
}

void TCsvImporter::ImportForeignKey(int Index, TDbTable& Child, const QString& Name) {
    const QString parentSchema = Field(Index, kParentSchema), parentTable = Field(Index, kParentTable);
    TDbTable* parent = FindTable(parentSchema, parentTable);
    if (!parent)
        return Log(
            Index,
            QStringLiteral("parent table not found: %1").arg(QualifiedName(parentSchema, parentTable)));
    TTableData& child = *Child.TableData();
    const QString childColumn = Field(Index, kColumn), parentColumn = Field(Index, kParentColumn);
    const TColumn* fk = child.Columns()->ColumnByName(childColumn);
    const TColumn* pk = parent->TableData()->Columns()->ColumnByName(parentColumn);
    if (!fk || !pk)
        return Log(Index, QStringLiteral("Column \"%1\".\"%2\" not found")
                              .arg(fk ? parent->GetName() : child.Name(), fk ? parentColumn : childColumn));
    TDbRelation* line = FindRelation(Child.ObjectID(), Name);
    // A relationship with this name into the child but from a different parent is refused; it is
    // not moved to the new parent.
    if (line && line->SourceObjectID() != parent->ObjectID())
        return Log(Index, QStringLiteral("Relationship \"%1\" has another parent table than %2")
                              .arg(Name, parent->GetName()));
    if (!line) {
        line = FPage.ObjectList().CreateObject<TDbRelation>();
        line->GenerateObjectID();
        line->SetSourceObjectID(parent->ObjectID());
        line->SetTargetObjectID(Child.ObjectID());
        line->RelationshipData()->SetName(Name);
        // The new line is registered under its child and name, so the key's later records add
        // their columns to it.
        FRelations.insert({Child.ObjectID(), Key(Name)}, line);
        FCreated.push_back(line);
    }
    TRelationshipData& data = *line->RelationshipData();
    // As with indexes, the first record of a relationship in this run replaces its key pairs, and
    // later records append to them.
    if (!FKeysSeen.contains(&data)) {
        FKeysSeen.insert(&data);
        data.ClearKeys();
        if (data.Name() != Name) data.FSystemNamed = false;
        data.SetName(Name);
    }
    data.AddKey(pk->GetName(), fk->GetName());
    // The parent key is cleared and found again after each pair is added, so it always matches the
    // full column list read so far; the mandatory flag is then worked out from the updated keys.
    data.FParentKey.clear();
    parent->TableData()->IndexKeys()->ResolveParentKey(data);
    data.UpdateMandatoryFlag();
    data.Update();
    FChanged = true;
}

bool HasFields(const TTextDataSet& Data, TCsvMode Mode, TCsvImportResult& Result) {
    // The check stops at the first missing field, logs that field and sets the HeaderMissing
    // status.
    for (const QString& name : CsvFieldNames(Mode))
        if (Data.FieldIndex(name) < 0) {
            Result.Log << QStringLiteral(
                              "Field \"%1\" not found. First row must contain a field description.")
                              .arg(name);
            Result.Status = TCsvImportResult::TStatus::HeaderMissing;
            return false;
        }
    return true;
}

} // namespace

QString CsvModeText(TCsvMode Mode) {
    return Mode == TCsvMode::Columns ? QStringLiteral("Table columns")
                                     : QStringLiteral("Indexes and foreign keys");
}

const QStringList& CsvFieldNames(TCsvMode Mode) {
    static const QStringList columns = {kSchema,   kTable,      kColumn, kDataType,
                                        kNullable, kPrimaryKey, kDefault};
    static const QStringList keys = {kSchema, kTable,     kConstraint,   kConstraintType, kUnique,
                                     kColumn, kDirection, kParentSchema, kParentTable,    kParentColumn};
    return Mode == TCsvMode::Columns ? columns : keys;
}

std::vector<std::pair<QString, TTableData*>> CsvPageTables(const TDesignPage& Page) {
    std::vector<std::pair<QString, TTableData*>> tables;
    QSet<const TTableData*> seen;
    // A table shown in several boxes is listed only once. The stable sort by CompareText keeps
    // page order among tables with the same name.
    for (TDesignObject* object : Page.ObjectList().GetObjectType(dotsTables)) {
        TTableData* data = static_cast<TDbTable*>(object)->TableData();
        if (data && !seen.contains(data)) {
            seen.insert(data);
            tables.emplace_back(data->Name(), data);
        }
    }
    std::stable_sort(tables.begin(), tables.end(),
                     [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
    return tables;
}

QString CsvExportText(TCsvMode Mode, const std::vector<TTableData*>& Tables) {
    // An empty table list gives empty text, without even the header line.
    if (Tables.empty()) return QString();
    QString text = CsvLine(CsvFieldNames(Mode));
    for (const TTableData* table : Tables)
        Mode == TCsvMode::Columns ? ExportColumns(*table, text) : ExportKeys(*table, text);
    return text;
}

void CsvExportFile(TCsvMode Mode, const std::vector<TTableData*>& Tables, const QString& FileName) {
    WriteBytesFile(FileName, CsvExportText(Mode, Tables).toUtf8());
}

TCsvImportResult CsvImport(TDbDesigner& Document, TDesignerCanvas& Canvas, TCsvMode Mode,
                           const TTextDataSet& Data) {
    // Empty data throws before any edit is opened.
    if (Data.RecordCount() == 0) throw EntivaError(QStringLiteral("No data found to import..."));
    TCsvImportResult result;
    result.Log << QStringLiteral("Mode: %1").arg(CsvModeText(Mode))
               << QStringLiteral("Processing %1 CSV lines...").arg(Data.RecordCount());
    // A file without its header changes nothing: no undo step, the document not modified.
    if (!HasFields(Data, Mode, result)) return result;
    TDocumentEdit edit(Document, kUndoCaption);
    TDesignPage& page = *Document.DesignPages()->MainPage();
    Document.SetActivePage(&page);
    // The bounds of the existing objects are taken before the import, so PositionObjects can place
    // the new objects relative to the old ones.
    const QRect origin = PageObjectsBounds(page);
    TCsvImporter importer(Document, Data);
    Mode == TCsvMode::Columns ? importer.RunColumns() : importer.RunKeys();
    if (!importer.Changed()) {
        // Discard leaves no undo step when no record changed anything.
        edit.Discard();
    } else {
        // The page is updated before styles are applied and objects are positioned, so the new
        // objects have been brought up to date when they are styled and placed.
        page.Update();
        // New boxes and lines take the current style, as those of the designer's tools do.
        if (const TStyleSchemas* styles = Canvas.Styles())
            for (TDesignObject* object : importer.Created())
                styles->ApplyFormatXML(*object);
        Canvas.PositionObjects(page, importer.Created(), origin);
        edit.Commit();
    }
    // The importer's messages come after the "Mode" and "Processing" lines, and its counts are
    // copied into the result that is returned.
    const QStringList lines = importer.Result.Log;
    result.Log << lines << QStringLiteral("Import completed!");
    result.Skipped = importer.Result.Skipped;
    result.NewTables = importer.Result.NewTables;
    return result;
}
