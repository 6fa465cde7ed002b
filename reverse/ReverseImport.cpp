// The model import operations of reverse engineering (see ReverseImport.h).
#include "ReverseImport.h"

#include "database/CatalogObjects.h"
#include "database/SqlText.h"
#include "dbms/DataTypeDefs.h"
#include "dbms/Schema.h"
#include "foundation/QualifiedName.h"
#include "foundation/StrUtils.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace {

// Writes each catalog property into Values where Fields has a field for it; the others are reported.
// Without fields (a type the schema does not define) the values are kept as read.
void WriteProperties(TInputFieldValues& Values, const TInputFields* Fields,
                     const TCatalogProperties& Properties, const QString& Where, const TImportLog& Log) {
    // For each property: with Fields, a name that has no field is dropped (logged only when its
    // value is not empty), and a value the field rejects is dropped with the default kept
    // (logged); everything else is written.
    for (const auto& [name, value] : Properties.Items()) {
        const TInputField* field = Fields ? Fields->FindField(name) : nullptr;
        if (Fields && !field) {
            if (!value.isEmpty())
                Log(QStringLiteral("%1: property %2 (%3) has no field in the data type, ignored")
                        .arg(Where, name, value));
            continue;
        }
        if (field && !value.isEmpty() && !field->AcceptsStoredValue(value)) {
            Log(QStringLiteral("%1: property %2 does not take the value \"%3\", default kept")
                    .arg(Where, name, value));
            continue;
        }
        // An empty value leaves the field at its default: a missing entry would script as "?NAME?".
        const QString stored = value.isEmpty() && field ? field->FDefaultValue : value;
        // An empty value for a known field is removed and then added back as an explicit empty
        // entry, so the name is still present in Values.
        if (stored.isEmpty() && field) {
            if (const int at = Values.IndexOfName(name); at >= 0) Values.Delete(at);
            Values.Add(name, stored);
        } else {
            // Without Fields every value is written as read, empty ones included.
            Values.Write(name, stored);
        }
    }
}

// The model's domain that a column was declared with: the database names the domain as the column's
// declared type.
TDomain* DomainOfColumn(const TTableData& Table, const TCatalogColumn& Catalog) {
    // The domain name is the declared type's text after its last dot: "public.money" gives
    // "money", and text without a dot is used whole. An empty name or a model without domains
    // gives none.
    TDomains* domains = Table.Designer()->Domains();
    const QString& declared = Catalog.FDeclaredType;
    const QString name = UnquoteIdentifier(declared.mid(declared.lastIndexOf(u'.') + 1).trimmed());
    return domains && !name.isEmpty() ? domains->LocateDomain(name) : nullptr;
}

// A column that owns the sequence its default draws from (PostgreSQL's serial) becomes the system's
// serial type, which creates and owns such a sequence again; its default is the type's then.
std::optional<QString> SerialTypeOf(const TSchema* Schema, const TCatalogColumn& Catalog) {
    // Each plain integer type is paired with the serial type that replaces it.
    static const std::pair<const char*, const char*> serials[] = {
        {"INTEGER", "SERIAL"}, {"INT", "SERIAL"}, {"BIGINT", "BIGSERIAL"}, {"SMALLINT", "SMALLSERIAL"}};
    // Only an auto-increment column whose default draws from a sequence (OwnedSequenceOf)
    // qualifies, and only when the schema defines the serial type. An INTEGER column with default
    // nextval('orders_id_seq'::regclass) gives SERIAL; a schema without SERIAL gives none.
    if (!Schema || !Catalog.FAutoIncrement || !OwnedSequenceOf(Catalog)) return std::nullopt;
    for (const auto& [type, serial] : serials)
        if (SameText(Catalog.FDataType, QString::fromLatin1(type)) &&
            Schema->DataTypeDefExists(QString::fromLatin1(serial)))
            return QString::fromLatin1(serial);
    return std::nullopt;
}

// Whether the database declared the type without a size that the system's type always writes (an
// unbounded character varying): the type's default size would then shorten the column when the model is
// generated, so the type stays as the database declared it.
bool LacksRequiredSize(const TDataTypeDef* Def, const TCatalogProperties& Properties) {
    if (!Def) return false;
    // True when a required integer field is written into the type's template as %NAME% and the
    // database gave no value for it: for a template TYPE(%N%) with a required field N and no N
    // read, the column would otherwise get N's default.
    for (int i = 0; i < Def->GetInputFieldCount(); ++i) {
        const TInputField& field = *Def->GetInputField(i);
        if (field.FRequired && field.FInputType == TInputType::ipInteger && !Def->FTemplate.isEmpty() &&
            Def->FTemplate.contains(u'%' + field.FName + u'%') && Properties.Value(field.FName).isEmpty())
            return true;
    }
    return false;
}

void ImportColumn(TColumn& Column, const TCatalogColumn& Catalog, const QString& Where,
                  const TImportLog& Log) {
    Column.SetAutoIncrement(Catalog.FAutoIncrement);
    const TSchema* schema = Column.Designer()->Schema();
    // The type is chosen in this order: a domain the declared type names (stored as "@" plus its
    // name), then the declared text for a type the schema lacks, then the serial type, then the
    // catalog's type name.
    if (TDomain* domain = DomainOfColumn(*Column.TableData(), Catalog))
        Column.SetDataTypeDef(u'@' + domain->GetName());
    else if (schema && !schema->DataTypeDefExists(Catalog.FDataType) && !Catalog.FDeclaredType.isEmpty())
        // A type the system's schema does not define stays as the database declared it, with its length.
        Column.SetDataTypeDef(Catalog.FDeclaredType);
    else
        Column.SetDataTypeDef(SerialTypeOf(schema, Catalog).value_or(Catalog.FDataType));
    // Domain columns are never checked here, since their type comes from the domain.
    const bool unsized = !Column.Domain() && !Catalog.FDeclaredType.isEmpty() &&
                         LacksRequiredSize(Column.GetDataTypeDefObject(), Catalog.FDataTypeProperties);
    if (unsized) {
        Log(QStringLiteral("%1: data type %2 has no length in the database, kept as declared")
                .arg(Where, Catalog.FDeclaredType));
        Column.SetDataTypeDef(Catalog.FDeclaredType);
    }
    // A type that decides auto-increment itself (serial) has set it; others keep the catalog's.
    if (!Column.SerialType() && Column.AllowAutoIncrement()) Column.SetAutoIncrement(Catalog.FAutoIncrement);
    Column.SetPrimaryKey(Catalog.FPrimaryKey);
    // A key column is always required, whatever the catalog says about NULL.
    Column.SetRequired(!Catalog.FNullable || Catalog.FPrimaryKey);
    if (Catalog.FPrimaryKey && Catalog.FNullable)
        Log(QStringLiteral(
                "%1: a key column that the database lets hold NULL; the model declares it NOT NULL")
                .arg(Where));
    // Logged only when no definition was found and the unsized case above has not already logged
    // the column.
    if (!unsized && !Column.Domain() && !Column.GetDataTypeDefObject() && !Catalog.FDataType.isEmpty())
        Log(QStringLiteral("%1: data type %2 is not defined for this database system, kept as declared")
                .arg(Where, Column.DataTypeDef()));
    // A domain column gets no fields, so its own few properties are written without checks against
    // the type.
    const TInputFields* fields = Column.Domain() ? nullptr : Column.GetDataTypeDefInputFields();
    TCatalogProperties properties = Catalog.FDataTypeProperties;
    // A serial column drops the read DEFAULT: the nextval default belongs to the serial type.
    if (Column.SerialType()) {
        TCatalogProperties own;
        for (const auto& [name, value] : properties.Items())
            if (name != u"DEFAULT") own.WriteString(name, value);
        properties = own;
    }
    // A domain column keeps only what the column adds to its domain.
    if (Column.Domain()) {
        TCatalogProperties own;
        for (const auto& [name, value] : properties.Items())
            if (name == u"DEFAULT" || name == u"COLLATE") own.WriteString(name, value);
        properties = own;
    }
    WriteProperties(Column.DataTypeDefValues(), fields, properties, Where, Log);
}

void ImportColumns(TTableData& Table, const TCatalogTable& Catalog, const TImportLog& Log) {
    TColumns& columns = *Table.Columns();
    std::vector<TTableObject*> order;
    // A column already in the model is matched by name and updated; only a new column takes the
    // catalog's description, so an existing one keeps its own.
    for (const TCatalogColumn& c : Catalog.FColumns) {
        TColumn* column = columns.ColumnByName(c.FName);
        if (!column) {
            column = columns.CreateColumn(c.FName);
            column->FDescription = c.FDescription;
        }
        ImportColumn(*column, c, QStringLiteral("[column] %1.%2").arg(Table.Name(), c.FName), Log);
        order.push_back(column);
    }
    // Columns the catalog no longer lists are destroyed, walking backwards so that each removal
    // leaves the unvisited indexes in place.
    for (int i = columns.Count() - 1; i >= 0; --i)
        if (std::find(order.begin(), order.end(), columns.Item(i)) == order.end())
            columns.DestroyObject(columns.Item(i)->GetName());
    // The columns then follow the catalog's order, and OrderPrimaryKeys runs on that order.
    columns.Reorder(order);
    columns.OrderPrimaryKeys();
}

void ImportIndexes(TTableData& Table, const TCatalogTable& Catalog, const TImportLog& Log) {
    const TSchema* schema = Table.Designer()->Schema();
    TIndexKeys& keys = *Table.IndexKeys();
    std::vector<const TIndexKey*> kept;
    for (const TCatalogIndex& i : Catalog.FIndexes) {
        // Keys are matched by name like columns; only a new key takes the catalog's comment.
        auto* key = keys.LocateKey(i.FName);
        if (!key) {
            key = keys.CreateIndex();
            key->SetNameMask(i.FName);
            key->FComment = i.FComment;
        }
        key->FPrimary = i.FPrimary;
        key->FUnique = i.FUnique;
        key->FConstraint = i.FConstraint;
        key->FIndexType = i.FIndexType;
        key->FSystemNamed = i.FSystemNamed;
        key->ClearColumns();
        // Sort directions are used only when there is one per column. Columns (a, b) with orders
        // ("ASC", "DESC") make b descending; with no orders listed every column is ascending.
        const bool ordered = i.FKeyOrder.size() == i.FColumns.size();
        for (qsizetype c = 0; c < i.FColumns.size(); ++c)
            key->AddColumn(i.FColumns[c], ordered && SameText(i.FKeyOrder[c], u"DESC"));
        key->FOptions.clear();
        for (const QString& option : i.FOptions) {
            // An option is read as NAME=VALUE and kept only when the schema knows NAME; one left
            // out is logged as "NAME VALUE".
            const QString name = option.section(u'=', 0, 0);
            if (schema && schema->IsIndexOption(name))
                key->FOptions << option;
            else
                Log(QStringLiteral("[index] %1.%2: %3 cannot be said in this database system, left out")
                        .arg(Table.Name(), i.FName, name + u' ' + option.section(u'=', 1)));
        }
        kept.push_back(key);
    }
    // Keys not read are destroyed, so an empty catalog removes every key of the table.
    for (int i = keys.Count() - 1; i >= 0; --i)
        if (std::find(kept.begin(), kept.end(), keys.Item(i)) == kept.end())
            keys.DestroyObject(keys.Item(i)->GetName());
    // Key columns without an index read (indexes left out): the model still has its primary key.
    if (!keys.LocatePrimaryKey() && Table.Columns()->PrimaryKeyCount() > 0) {
        // The recreated key takes the name read for the primary key, when the catalog has one.
        TIndexKey* primary = keys.CreatePrimaryKeyConstraint();
        if (const TCatalogIndex* read = Catalog.GetPrimaryKey()) {
            primary->SetNameMask(read->FName);
            primary->FSystemNamed = read->FSystemNamed;
        }
        Table.UpdatePrimaryKeyConstraint();
    }
    // Keys are sorted after every change above.
    keys.SortItems();
}

template <class TItem, class TCollection, class TSource, class Make, class Fill>
void ImportNamed(TCollection& Items, const TCatalogList<TSource>& Sources, Make MakeItem, Fill FillItem) {
    // An item already present by name is kept as it is: FillItem runs only for items created here,
    // so a check of the same name keeps its own condition.
    std::vector<const TItem*> kept;
    for (const TSource& s : Sources) {
        auto* item = static_cast<TItem*>(Items.LocateName(s.FName));
        if (!item) {
            item = MakeItem();
            item->SetNameMask(s.FName);
            FillItem(*item, s);
        }
        kept.push_back(item);
    }
    // Items with no source of their name are destroyed, walking backwards.
    for (int i = Items.Count() - 1; i >= 0; --i)
        if (std::find(kept.begin(), kept.end(), Items.Item(i)) == kept.end())
            Items.DestroyObject(Items.Item(i)->GetName());
}

} // namespace

std::optional<TObjectName> OwnedSequenceOf(const TCatalogColumn& Column) {
    // The whole default must be nextval('NAME') with an optional ::regclass; doubled quotes are
    // allowed inside NAME.
    static const QRegularExpression nextval(QStringLiteral("^nextval\\('((?:[^']|'')+)'(::regclass)?\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!Column.FAutoIncrement) return std::nullopt;
    const QRegularExpressionMatch m = nextval.match(Column.GetDefaultValue().trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // A name as the server quotes it: parts split at dots outside double quotes.
    const QString text = m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    QStringList parts;
    QString part;
    bool quoted = false;
    // A double quote toggles the quoted state, so a doubled "" inside a quoted name toggles twice
    // and changes nothing. "My.Schema".seq splits into My.Schema and seq.
    for (const QChar c : text) {
        if (c == u'"') quoted = !quoted;
        if (c == u'.' && !quoted) {
            parts << UnquoteIdentifier(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts << UnquoteIdentifier(part);
    // One part gives an object name with an empty first part; three or more parts keep only the
    // last two.
    if (parts.size() == 1) return TObjectName{QString(), parts[0], {}};
    return TObjectName{parts[parts.size() - 2], parts.last(), {}};
}

// An unnamed check written on a column comes back as the column's own CHECK, as the model wrote it:
// as a table constraint under a made-up name it would differ from the model in every comparison.
TCatalogTable WithColumnChecks(const TCatalogTable& Catalog, bool CheckConstraints) {
    TCatalogTable table = Catalog;
    // With checks turned off the copy is returned unchanged.
    if (!CheckConstraints) return table;
    // Walks backwards because Remove(i) shifts the later checks.
    for (int i = table.FCheckConstraints.Count() - 1; i >= 0; --i) {
        const TCatalogCheckConstraint& check = table.FCheckConstraints[i];
        if (check.FColumn.isEmpty()) continue;
        for (TCatalogColumn& column : table.FColumns)
            if (SameText(column.FName, check.FColumn) &&
                column.FDataTypeProperties.Value(QStringLiteral("CHECK")).isEmpty()) {
                column.FDataTypeProperties.WriteString(QStringLiteral("CHECK"), check.FDefinition);
                table.FCheckConstraints.Remove(i);
                break;
            }
    }
    return table;
}

void ImportCatalogTable(TTableData& Table, const TCatalogTable& Source, const TTableImportOptions& Options,
                        const TImportLog& Log) {
    const TTableData& constTable = Table;
    const TSchema* checkSchema = constTable.Designer()->Schema();
    // Column checks are folded in only when the schema takes check constraints and the options ask
    // for them.
    const TCatalogTable Catalog = WithColumnChecks(Source, checkSchema && checkSchema->FUseCheckConstraints &&
                                                               Options.CheckConstraints);
    Table.SetName(Catalog.FName.Qualified());
    Table.SetComment(Catalog.FComments);
    // Empty read options leave the table's storage as it was.
    if (!Catalog.FOptions.isEmpty()) Table.FStorage = Catalog.FOptions;
    ImportColumns(Table, Catalog, Log);
    // With indexes wanted, every index is read. Without them only the primary key is read, when
    // there is one. With neither, an empty catalog goes in, which removes every index key; the
    // primary key is then rebuilt from the key columns.
    if (Options.Indexes || Catalog.GetPrimaryKey()) {
        // Without indexes the primary key still comes: it is part of the table, not an index.
        TCatalogTable keysOnly;
        const TCatalogTable* source = &Catalog;
        if (!Options.Indexes) {
            if (const TCatalogIndex* primary = Catalog.GetPrimaryKey())
                keysOnly.FIndexes.Add(primary->FName) = *primary;
            source = &keysOnly;
        }
        ImportIndexes(Table, *source, Log);
    } else {
        ImportIndexes(Table, TCatalogTable(), Log);
    }
    const TSchema* schema = Table.Designer()->Schema();
    // Checks are logged and skipped only when the options ask for them and the schema takes none.
    if (schema && !schema->FUseCheckConstraints && Options.CheckConstraints)
        for (const TCatalogCheckConstraint& check : Catalog.FCheckConstraints)
            Log(QStringLiteral("[check] %1.%2 (%3): the model's database system takes no check constraints, "
                               "left out")
                    .arg(Table.Name(), check.FName, check.FDefinition));
    if (schema && schema->FUseCheckConstraints && Options.CheckConstraints)
        ImportNamed<TCheckConstraint>(
            *Table.CheckConstraints(), Catalog.FCheckConstraints,
            [&] { return Table.CheckConstraints()->CreateCheckConstraint(); },
            [](TCheckConstraint& c, const TCatalogCheckConstraint& s) {
                c.FCondition = s.FDefinition;
                c.FSystemNamed = s.FSystemNamed;
            });
    if (schema && schema->FUseTriggers && Options.Triggers)
        ImportNamed<TTrigger>(
            *Table.Triggers(), Catalog.FTriggers, [&] { return Table.Triggers()->CreateTrigger(); },
            [](TTrigger& t, const TCatalogTrigger& s) {
                t.FCode = s.FScript;
                t.FDesc = s.FDescription;
                t.FComment = s.FComment;
            });
}

void ImportCatalogForeignKey(TRelationshipData& Relation, const TCatalogForeignKey& Catalog,
                             const TSchema* Schema) {
    Relation.SetName(Catalog.FName);
    Relation.FSystemNamed = Catalog.FSystemNamed;
    Relation.FParentKey = Catalog.FParentKey;
    Relation.ClearKeys();
    // Pairs are made up to the shorter of the two column lists.
    for (qsizetype i = 0; i < Catalog.FSourceCols.size() && i < Catalog.FTargetCols.size(); ++i)
        Relation.AddKey(Catalog.FSourceCols[i], Catalog.FTargetCols[i]);
    // A foreign key read from the database never gets an index made for it automatically.
    Relation.FFKAutoIndex = false;
    // A rule is taken only when the schema lists it (ignoring case); otherwise the relation keeps
    // the rule it has. A rule missing from the list leaves the old one.
    const auto listed = [](const QStringList& Actions, const QString& Rule) {
        return !Rule.isEmpty() && Actions.contains(Rule, Qt::CaseInsensitive);
    };
    if (Schema && listed(Schema->FRefIntOnUpdate, Catalog.FUpdateRule))
        Relation.FUpdateRule = Catalog.FUpdateRule;
    if (Schema && listed(Schema->FRefIntOnDelete, Catalog.FDeleteRule))
        Relation.FDeleteRule = Catalog.FDeleteRule;
}

namespace {

// The model keeps a foreign key's pairs in the order of the parent's key, as loading a file puts them: a
// foreign key declared in another order is the same constraint, and compares equal so.
void OrderPairsByParentKey(TRelationshipData& Relation) {
    const TTableData* parent = Relation.SourceTable();
    // With no parent table or no key name the pairs stay as they are.
    if (!parent || Relation.FParentKey.isEmpty()) return;
    const QStringList keyColumns = parent->GetParentKeyColumns(Relation.FParentKey);
    if (keyColumns.size() != Relation.KeyCount()) return;
    std::vector<std::pair<QString, QString>> pairs;
    // The pairs are rebuilt in the key's order: key (id, ver) with pairs (ver, p_ver), (id, p_id)
    // becomes (id, p_id), (ver, p_ver). A key column with no pair leaves the order as it was.
    for (const QString& column : keyColumns) {
        const QStringList& sources = Relation.SourceColumns();
        const auto at = std::find_if(sources.begin(), sources.end(),
                                     [&column](const QString& c) { return SameText(c, column); });
        if (at == sources.end()) return;
        pairs.emplace_back(*at, Relation.TargetColumns()[at - sources.begin()]);
    }
    // The keys are rewritten only after every pair has been found.
    Relation.ClearKeys();
    for (const auto& [source, target] : pairs)
        Relation.AddKey(source, target);
}

} // namespace

void ResolveImportedParentKey(TRelationshipData& Relation) {
    // A non-blank name is kept when there is no parent, when it is the primary key name, or when
    // the parent has a key of that name.
    Relation.UpdateParentKey();
    if (!Relation.FParentKey.trimmed().isEmpty()) {
        const TTableData* parent = Relation.SourceTable();
        // A name that is no key of the parent (an index the catalog named) is resolved like a blank one.
        if (!parent || Relation.FParentKey == TRelationshipData::PrimaryKeyName ||
            parent->IndexKeys()->LocateKey(Relation.FParentKey))
            return OrderPairsByParentKey(Relation);
        Relation.FParentKey.clear();
    }
    // A blank or cleared name is chosen by the parent's index keys; the pairs are then ordered by
    // the key chosen.
    if (const TTableData* parent = Relation.SourceTable()) parent->IndexKeys()->ResolveParentKey(Relation);
    OrderPairsByParentKey(Relation);
}

QString ViewQueryOfScript(const QString& Script) {
    // Matches CREATE, OR REPLACE or OR ALTER, one table kind, and MySQL's ALGORITHM, DEFINER and
    // SQL SECURITY clauses, in this order, up to VIEW.
    static const QRegularExpression head(
        QStringLiteral(
            "^\\s*CREATE\\s+(OR\\s+(REPLACE|ALTER)\\s+)?((MATERIALIZED|RECURSIVE|TEMP|TEMPORARY)\\s+)?"
            "(ALGORITHM\\s*=\\s*\\w+\\s+)?(DEFINER\\s*=\\s*\\S+\\s+)?(SQL\\s+SECURITY\\s+\\w+\\s+)?VIEW\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(Script);
    // Without a matching header the whole trimmed script is taken as the query.
    QString query = Script.trimmed();
    if (match.hasMatch()) {
        // Past the name (quoted parts may hold blanks and dots) and an optional column list, to AS.
        qsizetype at = match.capturedEnd();
        // The name is skipped up to a blank or "(", quoted parts whole: in CREATE VIEW "my
        // view".v1 (a, b) AS ... the scan stops before " (a".
        while (at < Script.size()) {
            const QChar c = Script[at];
            if (c == u'"' || c == u'`' || c == u'[') {
                const QChar close = c == u'[' ? u']' : c;
                at = Script.indexOf(close, at + 1);
                // An unclosed quote gives the whole trimmed script.
                if (at < 0) return query;
                ++at;
            } else if (c.isSpace() || c == u'(') {
                break;
            } else {
                ++at;
            }
        }
        while (at < Script.size() && Script[at].isSpace())
            ++at;
        // A column list is skipped; at is moved past it.
        if (at < Script.size() && Script[at] == u'(') TakeParenthesised(Script, at, &at);
        // \G ties the match to at, so AS must come next after blanks; without it the query stays
        // the whole script.
        static const QRegularExpression as(QStringLiteral("\\G\\s*AS\\b\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = as.match(Script, at);
        if (m.hasMatch()) query = Script.mid(m.capturedEnd()).trimmed();
    }
    // Trailing semicolons go, "SELECT 1;;" giving "SELECT 1".
    while (query.endsWith(u';'))
        query = query.chopped(1).trimmed();
    return query;
}

void ImportCatalogView(TViewData& View, const TCatalogView& Catalog, bool ExtractColumns) {
    View.SetName(Catalog.FName.Qualified());
    View.FSQL = ViewQueryOfScript(Catalog.FScript);
    View.SetComment(Catalog.FDescription);
    // The columns the database lists; those of the query's select list where it lists none, or where
    // the user asked for them.
    if ((ExtractColumns || Catalog.FColumns.isEmpty()) && !View.FSQL.trimmed().isEmpty()) {
        View.SQLExtractColumns();
        return;
    }
    // A view read again keeps the comments written on its columns.
    QHash<QString, QString> comments;
    // Comments are keyed by lower-case name, so a column that only changed case keeps its comment.
    for (int i = 0; i < View.FColumns.Count(); ++i)
        comments.insert(View.FColumns.Item(i)->GetName().toLower(), View.FColumns.Item(i)->FComment);
    View.FColumns.Clear();
    for (const QString& column : Catalog.FColumns)
        View.FColumns.AddColumn(column, comments.value(column.toLower()));
}

void ImportCatalogRoutine(TRoutineGroupData& Group, const TCatalogRoutine& Catalog) {
    const QString name = Catalog.FName.Qualified();
    // A routine already in the group by its qualified name is updated; otherwise one is created.
    auto* routine = static_cast<TRoutine*>(Group.FRoutines.LocateName(name));
    if (!routine) {
        routine = static_cast<TRoutine*>(Group.FRoutines.CreateItem());
        routine->SetName(name);
    }
    routine->FCreateScript = Catalog.FScript;
    routine->FDescription = Catalog.FDescription;
    routine->FComments = Catalog.FDescription; // what the database keeps as the routine's comment
    routine->FRoutineType = Catalog.FRoutineType;
}

void ImportCatalogSequence(TSequence& Sequence, const TCatalogSequence& Catalog, bool Generator,
                           const TImportLog& Log) {
    Sequence.SetName(Catalog.FName.Qualified());
    // The same sequence import serves both kinds; Generator only sets the counter type and the log
    // prefix.
    Sequence.SetCounterType(Generator ? TCounterType::aitGenerator : TCounterType::aitSequence);
    Sequence.FDescription = Catalog.FDescription;
    Sequence.FComments = Catalog.FDescription;
    WriteProperties(Sequence.Properties(), Sequence.PropertyFields(), Catalog.FProperties,
                    (Generator ? QStringLiteral("[generator] ") : QStringLiteral("[sequence] ")) +
                        Sequence.GetName(),
                    Log);
}

void ImportCatalogDomain(TDomain& Domain, const TCatalogDomain& Catalog, const TImportLog& Log) {
    // Columns name their domain without its schema, as the database declares them.
    Domain.SetName(Catalog.FName.Name);
    Domain.SetDataTypeDef(Catalog.FDataType);
    const QString where = QStringLiteral("[domain] ") + Catalog.FName.Name;
    // As for columns: a type whose required size the database left out stays as declared.
    const bool unsized = !Catalog.FDeclaredType.isEmpty() &&
                         LacksRequiredSize(Domain.DataTypeDefObject(), Catalog.FProperties);
    if (unsized) {
        Log(QStringLiteral("%1: data type %2 has no length in the database, kept as declared")
                .arg(where, Catalog.FDeclaredType));
        Domain.SetDataTypeDef(Catalog.FDeclaredType);
    }
    Domain.FDescription = Catalog.FDescription;
    Domain.FComments = Catalog.FDescription;
    // The domain is required when the catalog says it takes no NULL.
    Domain.FRequired = !Catalog.FNullable;
    const TDataTypeDef* def = Domain.DataTypeDefObject();
    if (!def && !unsized)
        Log(QStringLiteral("%1: data type %2 is not defined for this database system")
                .arg(where, Catalog.FDataType));
    // With no type definition the properties are written unchecked.
    WriteProperties(Domain.DataTypeDefValues(), def ? &def->FInputFields : nullptr, Catalog.FProperties,
                    where, Log);
}

namespace {

// Whether Script names Routine (without its schema) as a whole word.
bool UsesRoutine(const QString& Script, const TRoutine& Routine) {
    // The name must stand alone, case ignored: "calc" matches "calc(1)" but not "calc_total" or
    // "$calc". escape makes special characters in the name match literally.
    const QString name = NameObjectPart(Routine.GetName());
    const QRegularExpression call(QStringLiteral("(?<![\\w$])") + QRegularExpression::escape(name) +
                                      QStringLiteral("(?![\\w$])"),
                                  QRegularExpression::CaseInsensitiveOption);
    return Script.contains(call);
}

} // namespace

QStringList TableAndDomainExpressions(const std::vector<const TCatalogTable*>& Tables,
                                      const std::vector<const TCatalogDomain*>& Domains) {
    QStringList expressions;
    // Only texts with "(" are collected: DEFAULT 0 is skipped, DEFAULT next_id() is kept.
    const auto add = [&expressions](const QString& Text) {
        if (Text.contains(u'(')) expressions << Text;
    };
    for (const TCatalogTable* table : Tables) {
        for (const TCatalogColumn& column : table->FColumns)
            add(column.FDataTypeProperties.Value(QStringLiteral("DEFAULT")));
        for (const TCatalogCheckConstraint& check : table->FCheckConstraints)
            add(check.FDefinition);
        for (const TCatalogIndex& index : table->FIndexes)
            for (const QString& column : index.FColumns)
                add(column);
    }
    for (const TCatalogDomain* domain : Domains) {
        add(domain->FProperties.Value(QStringLiteral("DEFAULT")));
        add(domain->FProperties.Value(QStringLiteral("CHECK")));
    }
    return expressions;
}

void MarkRoutinesUsedByObjects(const std::vector<TRoutine*>& Routines, const QStringList& Scripts) {
    QStringList callers = Scripts;
    // Repeats until a pass marks nothing. A routine one of the scripts names becomes global and
    // its own script joins the searched texts, so a routine called only by a marked routine is
    // found in a later pass. Routines global on entry are skipped and their scripts are not
    // searched.
    for (bool changed = true; changed;) {
        changed = false;
        for (TRoutine* routine : Routines) {
            if (routine->FScope == TRoutineScope::rsGlobal) continue;
            if (std::none_of(callers.begin(), callers.end(),
                             [&](const QString& s) { return UsesRoutine(s, *routine); }))
                continue;
            routine->FScope = TRoutineScope::rsGlobal;
            callers << routine->FCreateScript;
            changed = true;
        }
    }
}

void OrderRoutinesByUse(TRoutines& Routines) {
    // Each pass moves one routine behind the last routine it calls; a cycle of calls ends the passes.
    for (int pass = 0; pass < Routines.Count() * Routines.Count(); ++pass) {
        bool moved = false;
        for (int i = 0; i < Routines.Count() && !moved; ++i) {
            const TRoutine& routine = *Routines.Item(i);
            // Searching from the end moves a routine behind the last routine it calls: with [A, B]
            // and A calling B, A moves to the end, giving [B, A].
            for (int j = Routines.Count() - 1; j > i; --j)
                if (UsesRoutine(routine.FCreateScript, *Routines.Item(j)) &&
                    !UsesRoutine(Routines.Item(j)->FCreateScript, routine)) {
                    Routines.Move(i, j);
                    moved = true;
                    break;
                }
        }
        // A pass with no move means every routine already follows those it calls.
        if (!moved) return;
    }
}
