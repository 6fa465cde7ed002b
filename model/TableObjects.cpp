/*
 * Implements the shared behaviour of a table's named parts, the trigger and check constraint
 * kinds, and the text helpers they use. Each part's name is derived from its name mask by the
 * owning table's FormatText, and is re-derived when the mask changes, when the part is read from
 * XML and when the table's name changes. Collections hand out free masks, reorder their items and
 * rewrite "[column]" references when a column is renamed or removed. Triggers and check
 * constraints load, save and reset their fields from one element table per kind, so defaults and
 * file order are kept together.
 */
#include "TableObjects.h"

#include "DDL.h"
#include "DbTable.h"
#include "Model.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/XMLFields.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Element names written by WriteNameMask and read back by ReadNameMask.
const QString kNameMask = QStringLiteral("NAMEMASK");
const QString kSystemName = QStringLiteral("SYSTEMNAME");
constexpr TXMLFieldKind kPlain = TXMLFieldKind::Plain;
constexpr TXMLMissing kTakeDefault = TXMLMissing::TakeDefault;

// The elements after NAMEMASK, in file order.
const TXMLField<TTrigger> kTriggerFields[] = {
    {"DESC", &TTrigger::FDesc, QString()},
    {"CODE", &TTrigger::FCode, QString()},
    {"AI_ENABLED", &TTrigger::FAI_Enabled, false},
    {"AI_COLUMN", &TTrigger::FAI_Column, QString()},
    {"AI_SEQUENCE", &TTrigger::FAI_Sequence, QString()},
    {"AI_USERDEFINED", &TTrigger::FAI_UserDefined, false},
    {"EXPORT", &TTrigger::FExportScript, true},
    {"COMMENTS", &TTrigger::FComment, QString(), kPlain, kTakeDefault},
};
// ResetFields, ReadFields and WriteFields all walk these entries, so the defaults, the element
// names and the order of written elements come from this one table.
const TXMLField<TCheckConstraint> kCheckConstraintFields[] = {
    {"CONDITION", &TCheckConstraint::FCondition, QString()},
    {"DESC", &TCheckConstraint::FDescription, QString()},
    {"COMMENTS", &TCheckConstraint::FComments, QString(), kPlain, kTakeDefault},
};

// Any character at or below a space, a comma or a double quote forces quoting: "a b" is quoted and
// "ab" is not. An empty item contains none of these, so it is never quoted here.
bool NeedsQuotes(const QString& Item) {
    return std::any_of(Item.begin(), Item.end(),
                       [](QChar c) { return c.unicode() <= u' ' || c == u',' || c == u'"'; });
}

// NUL counts too: a damaged list holding one must still be read to its end.
bool IsBlankOrControl(QChar c) {
    return c.unicode() <= u' ';
}

// "ID" becomes "[ID]", the form in which code and conditions refer to columns.
QString Bracketed(const QString& Name) {
    return u'[' + Name + u']';
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Comma text and column references

QString ToCommaText(const QStringList& Items) {
    // A lone empty item would otherwise join to an empty text, which FromCommaText reads back as
    // no items at all. "\"\"" reads back as one empty item.
    if (Items.size() == 1 && Items.front().isEmpty()) return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(Items.size());
    for (const QString& item : Items) {
        if (!NeedsQuotes(item)) {
            parts << item;
            continue;
        }
        QString quoted = item;
        // An embedded quote is doubled, so a"b is written as "a""b".
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        parts << u'"' + quoted + u'"';
    }
    return parts.join(u',');
}

QStringList FromCommaText(const QString& Text) {
    QStringList result;
    const qsizetype n = Text.size();
    qsizetype i = 0;
    // Skips blanks and control characters, which separate items just as commas do.
    const auto skipBlanks = [&] {
        while (i < n && IsBlankOrControl(Text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quoted item runs to its closing quote, and commas and blanks inside it are kept. If
        // the closing quote is missing, the item takes the rest of the text.
        if (Text[i] == u'"') {
            ++i;
            while (i < n) {
                if (Text[i] == u'"') {
                    // A doubled quote inside quotes stands for one quote character and does not
                    // close the item.
                    if (i + 1 < n && Text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Text[i++];
            }
        } else {
            // An unquoted item stops at a blank, a control character or a comma. `a b,"c,d"`
            // therefore reads as a, b and c,d.
            while (i < n && Text[i].unicode() > u' ' && Text[i] != u',')
                item += Text[i++];
        }
        result << item;
        skipBlanks();
        if (i < n && Text[i] == u',') {
            // "a," gives a and an empty item, and "a,,b" gives a, an empty item and b. In "a, "
            // the comma is not last, so the trailing blanks are skipped and the result is just a.
            if (i + 1 == n) result << QString(); // a final comma ends with an empty item
            ++i;
            skipBlanks();
        }
    }
    return result;
}

// The search for "[Column]" ignores case.
bool ContainsColumnRef(const QString& Text, const QString& Column) {
    return Text.contains(Bracketed(Column), Qt::CaseInsensitive);
}

QString RenameColumnRef(const QString& Text, const QString& OldName, const QString& NewName) {
    return ReplaceText(Text, Bracketed(OldName), Bracketed(NewName));
}

QString RemoveColumnRef(const QString& Text, const QString& Column) {
    return ReplaceText(Text, Bracketed(Column), InvalidColumnRef);
}

// ---------------------------------------------------------------------------------------------------
// TTableObject

TTableCollection* TTableObject::Collection() const {
    // The owner is cast without a check. A null owner stays null, which lets TableData report that
    // the object has no table.
    return static_cast<TTableCollection*>(Owner());
}

TTableData* TTableObject::TableData() const {
    const TTableCollection* collection = Collection();
    return collection ? collection->TableData() : nullptr;
}

void TTableObject::ParentNameChanged() {
    // Without a table the name is left as it is.
    if (const TTableData* table = TableData()) FName = table->FormatText(FNameMask);
}

void TTableObject::SetNameMask(const QString& Value) {
    FNameMask = Value;
    ParentNameChanged();
}

// A name with no schema part takes the table's schema name, giving S.name for table schema S. If
// both are blank, only the object part is returned.
QString TTableObject::UniqueName() const {
    QString schema = NameSchemaPart(FName);
    if (schema.trimmed().isEmpty() && TableData()) schema = TableData()->SchemaName();
    const QString name = NameObjectPart(FName);
    return schema.trimmed().isEmpty() ? name : schema + u'.' + name;
}

QString TTableObject::TableScriptValue(const QString& Tag) const {
    if (const TTableData* table = TableData()) {
        // Only these three tags are answered by the table. Any other tag, or any tag when there is
        // no table, goes to the base.
        if (Tag == u"TABLE_NAME" || Tag == u"U_TABLE_SP" || Tag == u"U_TABLE_NP") return table->GetValue(Tag);
    }
    return TDataObject::ScriptValue(Tag);
}

QString TTableObject::FormatTableScript(const QString& Script) const {
    const TTableData* table = TableData();
    // Without a table the script is only trimmed.
    return table ? table->FormatScriptText(Script) : Script.trimmed();
}

QString TTableObject::FormatObjectName() const {
    const TInterfaceControl* designer = Designer();
    // Without a designer or a schema, the raw name is returned unquoted.
    if (!designer || !designer->Schema()) return FName;
    return designer->Schema()->FormatName(FName, designer->QuoteNames());
}

void TTableObject::ReadNameMask(const TXMLNode& Node) {
    // The mask defaults to the name that base ReadXML has just read, so an element without
    // NAMEMASK keeps that name as its mask. ParentNameChanged then re-derives the name from the
    // mask.
    FNameMask = Node.ReadString(kNameMask, FName);
    FSystemNamed = Node.ReadBoolean(kSystemName, false);
    ParentNameChanged();
}

void TTableObject::WriteNameMask(TXMLNode& Node) const {
    Node.WriteString(kNameMask, FNameMask);
    // Reading defaults SYSTEMNAME to false, so leaving it out when it is false still round-trips.
    if (FSystemNamed) Node.WriteBoolean(kSystemName, true);
}

// ---------------------------------------------------------------------------------------------------
// TTableCollection

TTableCollection::TTableCollection(TTableData& ATableData, QString AXMLID, QString AItemXMLID,
                                   TDataObjectType AType)
    : TDataCollection(ATableData.Designer(), std::move(AXMLID), std::move(AItemXMLID), AType),
      FTableData(ATableData) {}

void TTableCollection::ParentNameChanged() {
    // Each item expands its own mask again against the table's new name.
    for (int i = 0; i < Count(); ++i)
        Item(i)->ParentNameChanged();
}

TTableObject* TTableCollection::LocateNameMask(const QString& ANameMask) const {
    // Returns the first item whose mask matches under SameText, or null if none does.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->NameMask(), ANameMask)) return Item(i);
    return nullptr;
}

QString TTableCollection::GenerateNameMask(const QString& Prefix, int Index) const {
    // With Prefix CC_T and Index 1, if CC_T1 and CC_T2 are taken, CC_T3 is returned. Index 0 tries
    // the bare CC_T first.
    for (;; ++Index) {
        const QString mask = Index == 0 ? Prefix : Prefix + QString::number(Index);
        if (!LocateNameMask(mask)) return mask;
    }
}

void TTableCollection::BackupNames() {
    for (int i = 0; i < Count(); ++i)
        Item(i)->FOldName = Item(i)->GetName();
}

void TTableCollection::Reorder(const std::vector<TTableObject*>& Order) {
    // Only the count is checked here. A pointer that Extract cannot find is rejected below.
    if (int(Order.size()) != Count())
        throw std::invalid_argument("TTableCollection::Reorder: not a permutation of the items");
    // All items are extracted first and then re-adopted one by one, following the sequence of
    // Order.
    std::vector<std::unique_ptr<TInterfaceObject>> items;
    items.reserve(Order.size());
    for (TTableObject* object : Order) {
        std::unique_ptr<TInterfaceObject> item = Extract(object);
        if (!item) throw std::invalid_argument("TTableCollection::Reorder: not an item");
        items.push_back(std::move(item));
    }
    for (auto& item : items)
        Adopt(std::move(item));
}

TTableObject* TTableCollection::CreateMasked(const QString& Template, int FirstIndex) {
    // The mask is chosen before the item is created, so the new item does not compete with itself.
    // SetNameMask then names it.
    const QString mask = GenerateNameMask(Template, FirstIndex);
    auto* object = static_cast<TTableObject*>(CreateItem());
    object->SetNameMask(mask);
    return object;
}

// ---------------------------------------------------------------------------------------------------
// TTrigger

QString TTrigger::ScriptValue(const QString& Tag) const {
    if (Tag == u"TRIGGER_NAME") return FormatObjectName();
    if (Tag == u"COMMENTS") return TrimTrailing(FComment);
    // Any tag other than these three, including TRIGGER_CODE, is handled further on or passed to
    // the table macros.
    if (Tag != u"TRIGGER_CODE") return TableScriptValue(Tag);

    const TInterfaceControl* designer = Designer();
    const TSchema* schema = designer ? designer->Schema() : nullptr;
    const bool quote = designer ? designer->QuoteNames() : true;
    // The table's script formatting runs first, and the trigger's own macros are replaced
    // afterwards.
    QString code = FormatTableScript(FCode);
    code = ReplaceText(code, QStringLiteral("%TRIGGER_NAME%"), FormatObjectName());
    code = ReplaceText(code, QStringLiteral("%TRIGGER_NP%"),
                       schema ? schema->NameQuote(Object_Name(), quote) : Object_Name());
    code = ReplaceText(code, QStringLiteral("%TRIGGER_SP%"),
                       schema ? schema->NameQuote(Schema_Name(), quote) : Schema_Name());
    // Without a sequence, %AUTO_INCREMENT% becomes this marker, so the gap shows in the script. A
    // missing column leaves %AI_COLUMN% empty.
    QString sequence = QStringLiteral("*** UNKNOWN ***");
    if (!FAI_Sequence.trimmed().isEmpty())
        sequence = schema ? schema->FormatName(FAI_Sequence, quote) : FAI_Sequence;
    code = ReplaceText(code, QStringLiteral("%AUTO_INCREMENT%"), sequence);
    const QString column =
        FAI_Column.isEmpty() ? QString() : (schema ? schema->NameQuote(FAI_Column, quote) : FAI_Column);
    return ReplaceText(code, QStringLiteral("%AI_COLUMN%"), column);
}

TTrigger::TTrigger() {
    ResetFields<TTrigger>(*this, kTriggerFields);
}

void TTrigger::ReadXML(const TXMLNode& Node) {
    // The base must be read first, because ReadNameMask falls back to the name it read.
    TTableObject::ReadXML(Node);
    ReadNameMask(Node);
    ReadFields<TTrigger>(*this, Node, kTriggerFields);
}

void TTrigger::WriteXML(TXMLNode& Node) const {
    // Each trigger writes its own TRIGGER child under the node it is given.
    TXMLNode& node = *Node.AddChild(QStringLiteral("TRIGGER"));
    TTableObject::WriteXML(node);
    WriteNameMask(node);
    WriteFields<TTrigger>(*this, node, kTriggerFields);
}

TTriggers::TTriggers(TTableData& ATableData)
    : TTableCollection(ATableData, QStringLiteral("TRIGGERS"), QStringLiteral("TRIGGER"),
                       NewDataObject<TTrigger>) {}

TTrigger* TTriggers::CreateTrigger() {
    const TModel* model = Designer()->Model();
    // Without a model a fixed template is used. Numbering starts at 1 here, whereas auto-increment
    // triggers pass 0 and so try the bare template first.
    return static_cast<TTrigger*>(
        CreateMasked(model ? model->FTriggerNameTPL : QStringLiteral("TR_%TABLE_NP%")));
}

TTrigger* TTriggers::CreateAutoIncrementTrigger() {
    const TModel* model = Designer()->Model();
    return static_cast<TTrigger*>(
        CreateMasked(model ? model->FTriggerAutoIncNameTPL : QStringLiteral("TR_AI_%TABLE_NP%"), 0));
}

// A trigger that filled the removed column no longer fills any.
void TTriggers::RemoveColumn(const QString& Name) {
    for (int i = 0; i < Count(); ++i) {
        TTrigger* trigger = Item(i);
        trigger->FCode = RemoveColumnRef(trigger->FCode, Name);
        if (SameText(trigger->FAI_Column, Name)) trigger->FAI_Column.clear();
    }
}

void TTriggers::RenameColumn(const QString& OldName, const QString& NewName) {
    for (int i = 0; i < Count(); ++i) {
        TTrigger* trigger = Item(i);
        trigger->FCode = RenameColumnRef(trigger->FCode, OldName, NewName);
        // The auto-increment column follows the rename, matched under SameText.
        if (SameText(trigger->FAI_Column, OldName)) trigger->FAI_Column = NewName;
    }
}

bool TTriggers::ContainsColumn(const QString& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (ContainsColumnRef(Item(i)->FCode, Name) || SameText(Item(i)->FAI_Column, Name)) return true;
    return false;
}

TTrigger* TTriggers::GetAutoIncrementTrigger(const QString& AColumn) const {
    // Returns the first trigger whose auto-increment column matches; FAI_Enabled is not consulted.
    // An empty name matches the first trigger that has no column.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->FAI_Column, AColumn)) return Item(i);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// TCheckConstraint

QString TCheckConstraint::ScriptValue(const QString& Tag) const {
    if (Tag == u"CONSTRAINT_NAME") return FormatObjectName();
    // The condition is first formatted by the table and then passed to EndLineComment.
    if (Tag == u"CHECK") return EndLineComment(FormatTableScript(FCondition));
    if (Tag == u"COMMENTS") return TrimTrailing(FComments);
    return TableScriptValue(Tag);
}

TCheckConstraint::TCheckConstraint() {
    ResetFields<TCheckConstraint>(*this, kCheckConstraintFields);
}

void TCheckConstraint::ReadXML(const TXMLNode& Node) {
    TTableObject::ReadXML(Node);
    ReadNameMask(Node);
    ReadFields<TCheckConstraint>(*this, Node, kCheckConstraintFields);
}

void TCheckConstraint::WriteXML(TXMLNode& Node) const {
    TXMLNode& node = *Node.AddChild(QStringLiteral("CHECKCONSTRAINT"));
    TTableObject::WriteXML(node);
    WriteNameMask(node);
    WriteFields<TCheckConstraint>(*this, node, kCheckConstraintFields);
}

TCheckConstraints::TCheckConstraints(TTableData& ATableData)
    : TTableCollection(ATableData, QStringLiteral("CHECKCONSTRAINTS"), QStringLiteral("CHECKCONSTRAINT"),
                       NewDataObject<TCheckConstraint>) {}

TCheckConstraint* TCheckConstraints::CreateCheckConstraint() {
    const TModel* model = Designer()->Model();
    return static_cast<TCheckConstraint*>(
        CreateMasked(model ? model->FCCConstraintNameTPL : QStringLiteral("CC_%TABLE_NP%")));
}

void TCheckConstraints::RemoveColumn(const QString& Name) {
    for (int i = 0; i < Count(); ++i)
        Item(i)->FCondition = RemoveColumnRef(Item(i)->FCondition, Name);
}

void TCheckConstraints::RenameColumn(const QString& OldName, const QString& NewName) {
    for (int i = 0; i < Count(); ++i)
        Item(i)->FCondition = RenameColumnRef(Item(i)->FCondition, OldName, NewName);
}

bool TCheckConstraints::ContainsColumn(const QString& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (ContainsColumnRef(Item(i)->FCondition, Name)) return true;
    return false;
}

void TTrigger::GenerateDDL(TDDL& Target) const {
    // The comments flag is true only when FComment holds some non-blank text.
    GenerateObjectDDL(*this, Target, QStringLiteral("TRIGGER"), !FComment.trimmed().isEmpty());
}
