/*
 * Keeps a table's index keys: its primary key, unique constraints or indexes, and plain indexes.
 * Each key holds its columns in three parallel lists (name, ASC or DESC order, key length), and
 * every method that changes one list changes the other two at the same position. TIndexKeys
 * creates keys from name masks and the schema's default options, and carries column renames and
 * removals into every key. It moves the primary key's column set to and from the columns'
 * primary-key flags, and keeps one generated index for each relationship that asks for one. DDL
 * comes from the key's ScriptValue tags.
 */
#include "IndexKey.h"

#include "Column.h"
#include "DDL.h"
#include "DbRelation.h"
#include "DbTable.h"
#include "Model.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/XMLFields.h"

#include <QLocale>
#include <algorithm>

namespace {

// Order values as stored in the order list; readers compare them ignoring case.
const QString kAsc = QStringLiteral("ASC");
const QString kDesc = QStringLiteral("DESC");

// The plain elements before and after the column lists, in file order.
const TXMLField<TIndexKey> kHead[] = {
    {"PRIMARY", &TIndexKey::FPrimary, false},
    {"UNIQUE", &TIndexKey::FUnique, false},
    {"CONSTRAINT", &TIndexKey::FConstraint, false},
    {"INDEXTYPE", &TIndexKey::FIndexType, QString()},
};
// Written and read after the column lists and options, as WriteXML and ReadXML do.
const TXMLField<TIndexKey> kTail[] = {
    {"STORAGE", &TIndexKey::FStorage, QString()},
    {"COMMENTS", &TIndexKey::FComment, QString()},
};

bool SameColumnSet(const QStringList& A, const QStringList& B) {
    // The sets are equal ignoring case and order: {A,B} matches {b,a}. With lists of equal size,
    // {A,A} against {A,B} fails because B is missing from the first list.
    if (A.size() != B.size()) return false;
    const auto contains = [](const QStringList& list, const QString& name) {
        return std::any_of(list.begin(), list.end(), [&](const QString& s) { return SameText(s, name); });
    };
    return std::all_of(A.begin(), A.end(), [&](const QString& s) { return contains(B, s); }) &&
           std::all_of(B.begin(), B.end(), [&](const QString& s) { return contains(A, s); });
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TIndexKey: columns

QString TIndexKey::KeyType() const {
    // The primary flag outranks unique, and unique outranks the index type. A unique key that is
    // not a constraint reads "UNIQUE INDEX", and a plain key with no type reads "DEFAULT INDEX".
    if (FPrimary) return QStringLiteral("PRIMARY KEY");
    if (FUnique) return FConstraint ? QStringLiteral("UNIQUE CONSTRAINT") : QStringLiteral("UNIQUE INDEX");
    return FIndexType.isEmpty() ? QStringLiteral("DEFAULT INDEX") : FIndexType + QStringLiteral(" INDEX");
}

int TIndexKey::IndexOfColumn(const QString& Name) const {
    // The first match ignoring case; -1 when the column is absent.
    for (int i = 0; i < FColumns.size(); ++i)
        if (SameText(FColumns[i], Name)) return i;
    return -1;
}

void TIndexKey::AddColumn(const QString& Name, bool Descending) {
    // All three lists grow together; a new column has an empty length.
    FColumns << Name;
    FKeyOrder << (Descending ? kDesc : kAsc);
    FKeyLength << QString();
}

void TIndexKey::SetKeyOrder(int Index, bool Descending) {
    // An index outside the list is ignored without any error.
    if (Index >= 0 && Index < FKeyOrder.size()) FKeyOrder[Index] = Descending ? kDesc : kAsc;
}

void TIndexKey::SetKeyLength(int Index, const QString& Length) {
    if (Index >= 0 && Index < FKeyLength.size()) FKeyLength[Index] = Length;
}

void TIndexKey::ClearColumns() {
    FColumns.clear();
    FKeyOrder.clear();
    FKeyLength.clear();
}

void TIndexKey::RemoveColumn(const QString& Name) {
    // Walking backwards lets removeAt run without skipping the entry after a removed one. Every
    // entry with that name goes, duplicates included.
    for (int i = int(FColumns.size()) - 1; i >= 0; --i) {
        if (!SameText(FColumns[i], Name)) continue;
        FColumns.removeAt(i);
        FKeyOrder.removeAt(i);
        FKeyLength.removeAt(i);
    }
}

void TIndexKey::RenameColumn(const QString& OldName, const QString& NewName) {
    // Only names change; order and length stay at their positions.
    for (QString& column : FColumns)
        if (SameText(column, OldName)) column = NewName;
}

void TIndexKey::CopyColumns(const QStringList& Items) {
    // The list is rebuilt in three passes: add missing columns, drop unwanted ones, then reorder
    // to follow Items. For a key [A DESC, B] and Items [C, A], adding gives [A, B, C], dropping
    // gives [A, C], and reordering gives [C ASC, A DESC], so A keeps its order and length.
    for (const QString& item : Items)
        if (!ContainsColumn(item)) AddColumn(item, false);
    // Backwards for the same reason as in RemoveColumn.
    for (int i = int(FColumns.size()) - 1; i >= 0; --i) {
        const bool wanted = std::any_of(Items.begin(), Items.end(),
                                        [&](const QString& s) { return SameText(s, FColumns[i]); });
        if (wanted) continue;
        FColumns.removeAt(i);
        FKeyOrder.removeAt(i);
        FKeyLength.removeAt(i);
    }
    QStringList columns, order, length;
    for (const QString& item : Items) {
        const int at = IndexOfColumn(item);
        if (at < 0 || columns.contains(FColumns[at])) continue; // a name given twice is kept once
        columns << FColumns[at];
        order << FKeyOrder[at];
        length << FKeyLength[at];
    }
    FColumns = columns;
    FKeyOrder = order;
    FKeyLength = length;
}

QString TIndexKey::ColumnOrderText() const {
    const TInterfaceControl* designer = Designer();
    // Lengths are shown only when the schema supports key lengths, and every column shows its
    // order, e.g. "NAME(10) ASC, ID DESC".
    const bool keyLength = designer && designer->Schema() && designer->Schema()->FIndexKeyLength;
    QStringList parts;
    for (int i = 0; i < FColumns.size(); ++i) {
        QString part = FColumns[i];
        if (keyLength && !FKeyLength[i].isEmpty()) part += u'(' + FKeyLength[i] + u')';
        parts << part + u' ' + FKeyOrder[i];
    }
    return parts.join(QStringLiteral(", "));
}

QString TIndexKey::GetIndexOrderType() const {
    // One value for the whole index: DESC when any column is descending, otherwise empty.
    return std::any_of(FKeyOrder.begin(), FKeyOrder.end(),
                       [](const QString& s) { return SameText(s, kDesc); })
               ? kDesc
               : QString();
}

// ---------------------------------------------------------------------------------------------------
// TIndexKey: script values

bool TIndexKey::IsExpression(const QString& Item) const {
    const TTableData* table = TableData();
    // A real column of the table is never an expression, whatever its characters. Without table
    // data only the character test below decides.
    if (table && table->Columns()->ColumnByName(Item)) return false;
    // Any character other than a letter, digit, "_", "$", "#" or space marks an expression, so
    // "UPPER(NAME)" is left unquoted.
    return std::any_of(Item.begin(), Item.end(), [](QChar c) {
        return !(c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u' ' || c == u'#');
    });
}

QString TIndexKey::KeyColumnList() const {
    const TInterfaceControl* designer = Designer();
    const TSchema* schema = designer ? designer->Schema() : nullptr;
    // With no designer names are quoted by default. With no schema every item is written as it
    // stands.
    const bool quote = designer ? designer->QuoteNames() : true;
    QStringList parts;
    for (int i = 0; i < FColumns.size(); ++i) {
        QString part =
            !schema || IsExpression(FColumns[i]) ? FColumns[i] : schema->NameQuote(FColumns[i], quote);
        // Length and DESC are added only where the schema supports them. ASC is never written,
        // being the default.
        if (schema && schema->FIndexKeyLength && !FKeyLength[i].isEmpty())
            part += u'(' + FKeyLength[i] + u')';
        if (schema && schema->FIndexKeyOrder && SameText(FKeyOrder[i], kDesc))
            part += QStringLiteral(" DESC");
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

QString TIndexKey::ScriptValue(const QString& Tag) const {
    const TInterfaceControl* designer = Designer();
    const TSchema* schema = designer ? designer->Schema() : nullptr;
    if (Tag == u"INDEX_NAME" || Tag == u"CONSTRAINT_NAME") return FormatObjectName();
    if (Tag == u"INDEX_COLUMNS") return KeyColumnList();
    if (Tag == u"CONSTRAINT_COLUMNS") {
        // Constraints carry key order and lengths only where the schema allows; otherwise they
        // list plain quoted names.
        if (schema && schema->FConstraintKeyOrder) return KeyColumnList();
        return schema ? schema->NameQuoteStrings(FColumns, designer->QuoteNames()) : FColumns.join(u", ");
    }
    // A unique index that is not a constraint writes UNIQUE in place of its access method.
    if (Tag == u"INDEX_TYPE") return FUnique && !FConstraint ? QStringLiteral("UNIQUE") : FIndexType;
    // INDEX_TYPE cannot say both; systems that write uniqueness and access method apart need these.
    if (Tag == u"INDEX_UNIQUE") return FUnique && !FConstraint ? QStringLiteral("UNIQUE") : QString();
    if (Tag == u"INDEX_METHOD") return FIndexType;
    if (Tag == u"INDEX_SORT") return GetIndexOrderType();
    if (Tag == u"STORAGE") return FStorage;
    if (Tag == u"COMMENTS") return TrimTrailing(FComment);
    if (Tag == u"TABLE_NAME" || Tag == u"U_TABLE_SP" || Tag == u"U_TABLE_NP") return TableScriptValue(Tag);
    // Options are stored as "NAME=value". A schema index option that the key does not set gives an
    // empty value and does not fall through to the base class.
    if (schema && schema->IsIndexOption(Tag)) {
        for (const QString& option : FOptions) {
            const qsizetype eq = option.indexOf(u'=');
            if (eq >= 0 && SameText(QStringView(option).left(eq), Tag)) return option.mid(eq + 1);
        }
        return QString();
    }
    return TTableObject::ScriptValue(Tag);
}

// ---------------------------------------------------------------------------------------------------
// TIndexKey: persistence

// The order and length lists are brought to the length of the column list whatever the file holds:
// every user of a key indexes the three lists together.
TIndexKey::TIndexKey() {
    // Every field listed in the two tables starts at its default, and ReadXML keeps those defaults
    // for absent elements.
    ResetFields<TIndexKey>(*this, kHead);
    ResetFields<TIndexKey>(*this, kTail);
}

void TIndexKey::ReadXML(const TXMLNode& Node) {
    TTableObject::ReadXML(Node);
    ReadNameMask(Node);
    ReadFields<TIndexKey>(*this, Node, kHead);
    // An absent list keeps the key's current value rather than clearing it.
    FColumns = FromCommaText(Node.ReadString(u"COLUMNS", ToCommaText(FColumns)));
    FKeyOrder = FromCommaText(Node.ReadString(u"KEYORDER", ToCommaText(FKeyOrder)));
    FKeyLength = FromCommaText(Node.ReadString(u"KEYLENGTH", ToCommaText(FKeyLength)));
    FOptions = FromCommaText(Node.ReadString(u"OPTIONS", QString()));
    ReadFields<TIndexKey>(*this, Node, kTail);
    bool ok = false;
    // RELID is taken only when it parses as an integer; otherwise the current relationship id
    // stays.
    const qint64 id = QLocale::c().toLongLong(Node.ReadString(u"RELID", QString()), &ok);
    if (ok) FRelationshipID = id;

    // A column list made only of blank names counts as no columns.
    if (std::all_of(FColumns.begin(), FColumns.end(), [](const QString& s) { return s.trimmed().isEmpty(); }))
        FColumns.clear();
    const qsizetype n = FColumns.size();
    // Short lists are padded and long ones cut to the column count. For three columns, KEYORDER
    // "DESC" becomes [DESC, ASC, ASC].
    while (FKeyOrder.size() < n)
        FKeyOrder << kAsc;
    while (FKeyLength.size() < n)
        FKeyLength << QString();
    FKeyOrder.resize(n);
    FKeyLength.resize(n);
}

void TIndexKey::WriteXML(TXMLNode& Node) const {
    TXMLNode& node = *Node.AddChild(QStringLiteral("INDEXKEY"));
    TTableObject::WriteXML(node);
    WriteNameMask(node);
    WriteFields<TIndexKey>(*this, node, kHead);
    node.WriteString(QStringLiteral("COLUMNS"), ToCommaText(FColumns));
    node.WriteString(QStringLiteral("KEYORDER"), ToCommaText(FKeyOrder));
    node.WriteString(QStringLiteral("KEYLENGTH"), ToCommaText(FKeyLength));
    node.WriteString(QStringLiteral("OPTIONS"), ToCommaText(FOptions));
    WriteFields<TIndexKey>(*this, node, kTail);
    // RELID is always written, as 0 for a key that belongs to no relationship.
    node.WriteString(QStringLiteral("RELID"), QString::number(FRelationshipID));
}

// ---------------------------------------------------------------------------------------------------
// TIndexKeys

TIndexKeys::TIndexKeys(TTableData& ATableData)
    : TTableCollection(ATableData, QStringLiteral("INDEXKEYS"), QStringLiteral("INDEXKEY"),
                       NewDataObject<TIndexKey>) {}

TIndexKey* TIndexKeys::NewKey(const QString& Mask) {
    // Designer() must be set here, as it is dereferenced without a check. New keys take the
    // schema's default index options.
    auto* key = static_cast<TIndexKey*>(CreateItem());
    key->SetNameMask(Mask);
    if (const TSchema* schema = Designer()->Schema()) key->FOptions = schema->GetIndexOptions();
    return key;
}

TIndexKey* TIndexKeys::CreateIndex() {
    const TModel* model = Designer()->Model();
    // Without a model the fallback template is used.
    return NewKey(GenerateNameMask(model ? model->FIndexKeyNameTPL : QStringLiteral("IX_%TABLE_NP%"), 1));
}

TIndexKey* TIndexKeys::CreatePrimaryKeyConstraint() {
    const TModel* model = Designer()->Model();
    TIndexKey* key = NewKey(model ? model->FPKConstraintNameTPL : QStringLiteral("PK_%TABLE_NP%"));
    key->DefinePrimaryKey();
    return key;
}

TIndexKey* TIndexKeys::LocatePrimaryKey() const {
    // The first key flagged primary.
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->FPrimary) return Item(i);
    return nullptr;
}

TIndexKey* TIndexKeys::LocateKey(const QString& AName) const {
    // The primary key is never returned here, even when its name matches.
    for (int i = 0; i < Count(); ++i)
        if (!Item(i)->FPrimary && SameText(Item(i)->GetName(), AName)) return Item(i);
    return nullptr;
}

TIndexKey* TIndexKeys::GetRelationshipIndex(std::int64_t AObjectID) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->FRelationshipID == AObjectID) return Item(i);
    return nullptr;
}

void TIndexKeys::RemoveColumn(const QString& Name) {
    for (int i = 0; i < Count(); ++i)
        Item(i)->RemoveColumn(Name);
}

void TIndexKeys::RenameColumn(const QString& OldName, const QString& NewName) {
    for (int i = 0; i < Count(); ++i)
        Item(i)->RenameColumn(OldName, NewName);
}

bool TIndexKeys::ContainsColumn(const QString& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->ContainsColumn(Name)) return true;
    return false;
}

// Column flags follow the primary key: all are cleared, then set for each key column that exists.
// Key names with no matching column are skipped. Without a primary key the flags are left as they
// are.
void TIndexKeys::UpdatePrimaryKeyColumns(TColumns& Columns) {
    const TIndexKey* key = LocatePrimaryKey();
    if (!key) return;
    for (int i = 0; i < Columns.Count(); ++i)
        Columns.Item(i)->SetPrimaryKey(false);
    for (const QString& name : key->Columns())
        if (TColumn* column = Columns.ColumnByName(name)) column->SetPrimaryKey(true);
    Columns.OrderPrimaryKeys();
}

void TIndexKeys::UpdatePrimaryKeyConstraint(const TColumns& Columns) {
    // The opposite direction: the key's columns are rebuilt from the flagged columns, keeping each
    // retained column's order and length.
    if (TIndexKey* key = LocatePrimaryKey()) key->CopyColumns(Columns.GetPrimaryKeyStrings());
}

void TIndexKeys::ResolveParentKey(TRelationshipData& Relationship) const {
    const QStringList& source = Relationship.SourceColumns();
    // The primary key is tried first, then the first unique non-primary key with the same column
    // set. When neither matches, FParentKey keeps its value.
    if (const TIndexKey* primary = LocatePrimaryKey(); primary && SameColumnSet(source, primary->Columns())) {
        Relationship.FParentKey = TRelationshipData::PrimaryKeyName;
        return;
    }
    for (int i = 0; i < Count(); ++i) {
        const TIndexKey* key = Item(i);
        if (key->FUnique && !key->FPrimary && SameColumnSet(source, key->Columns())) {
            Relationship.FParentKey = key->GetName();
            return;
        }
    }
}

void TIndexKeys::SynchronizeRelationships(const std::vector<TRelationshipData*>& Relations) {
    const auto relation = [&](std::int64_t id) -> TRelationshipData* {
        const auto it = std::find_if(Relations.begin(), Relations.end(),
                                     [id](const TRelationshipData* r) { return r->ID() == id; });
        return it == Relations.end() ? nullptr : *it;
    };
    // Backwards because Delete removes entries. A key whose relationship is absent from Relations,
    // or no longer wants an automatic index, is deleted; otherwise it follows the relationship's
    // target columns.
    for (int i = Count() - 1; i >= 0; --i) {
        TIndexKey* key = Item(i);
        // Keys with id 0 were not generated for a relationship and are never touched.
        if (key->FRelationshipID == 0) continue;
        const TRelationshipData* r = relation(key->FRelationshipID);
        if (r && r->FFKAutoIndex)
            key->CopyColumns(r->TargetColumns());
        else
            Delete(key);
    }
    const TModel* model = Designer()->Model();
    const QString prefix = model ? model->FIndexKeyNameTPL : QStringLiteral("IX_%TABLE_NP%");
    for (const TRelationshipData* r : Relations) {
        // A relationship that wants an index and has none gets a new key with an empty index type,
        // tied to it by its id.
        if (!r->FFKAutoIndex || GetRelationshipIndex(r->ID())) continue;
        TIndexKey* key = NewKey(GenerateNameMask(prefix, 1));
        key->FIndexType.clear();
        key->FRelationshipID = r->ID();
        key->CopyColumns(r->TargetColumns());
    }
    SortItems();
}

void TIndexKeys::SortItems() {
    std::vector<TTableObject*> order;
    for (int i = 0; i < Count(); ++i)
        order.push_back(Item(i));
    // A stable sort by SortIndex, then by name ignoring case; keys equal on both keep their
    // current order.
    std::stable_sort(order.begin(), order.end(), [](const TTableObject* a, const TTableObject* b) {
        const auto* ka = static_cast<const TIndexKey*>(a);
        const auto* kb = static_cast<const TIndexKey*>(b);
        if (ka->SortIndex() != kb->SortIndex()) return ka->SortIndex() < kb->SortIndex();
        return CompareText(ka->GetName(), kb->GetName()) < 0;
    });
    Reorder(order);
}

void TIndexKey::GenerateDDL(TDDL& Target) const {
    // Target is cleared first, so when Index() is false it stays empty.
    Target.Clear();
    if (Index()) GenerateObjectDDL(*this, Target, QStringLiteral("INDEX"), !FComment.trimmed().isEmpty());
}
