/*
 * Gives a table column its data type, display line, script values and XML form, and gives the
 * column collection its key queries and foreign-key creation. A column's type is held in several
 * linked parts: the text FDataTypeDef plus either a domain (text "@name"), the schema's type
 * object with per-column field values, or neither. SetDataTypeDef is the one place that resets and
 * relinks these parts, so ReadXML, RemoveDomain and MapDataType call it first and then lay their
 * values over the defaults it leaves. The type getters defer to the domain whenever one is linked.
 */
#include "Column.h"

#include "DbTable.h"
#include "Domain.h"
#include "Model.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/UnitConfig.h"
#include "foundation/XML.h"

#include <algorithm>

namespace {

const QChar kFieldSeparator(8); // the row renderer aligns these as tab stops
const TInputFieldValues kNoValues;

} // namespace

// ---------------------------------------------------------------------------------------------------
// TColumn: type

void TColumn::SetDataTypeDef(const QString& Value) {
    // The new text is upper-cased before comparing. An unchanged type returns here and keeps its
    // values; every other path drops the old links and values first, so none of them outlive a
    // change of type.
    const QString value = Value.toUpper();
    if (SameText(value, FDataTypeDef)) return;
    FDomain = nullptr;
    FDataTypeDefObject = nullptr;
    FDataTypeDefValues.Clear();
    FDataTypeDef = value;
    const TInterfaceControl* designer = Designer();
    // A domain reference such as "@money" becomes "@MONEY" and LocateDomain looks up "MONEY". On a
    // match the text takes the domain's own name; with no match FDomain stays null and the
    // upper-cased text is kept.
    if (value.startsWith(u'@')) {
        TDomains* domains = designer ? designer->Domains() : nullptr;
        if (TDomain* domain = domains ? domains->LocateDomain(value.mid(1)) : nullptr) {
            FDomain = domain;
            FDataTypeDef = u'@' + domain->GetName();
        }
    } else if (designer && designer->Schema()) {
        // A type the schema defines starts from its input fields' default values, which ReadXML
        // and MapDataType may then overwrite.
        FDataTypeDefObject = designer->Schema()->GetDataTypeDef(value);
        if (FDataTypeDefObject)
            FDataTypeDefObject->FInputFields.GetDefaultValues(FDataTypeDefValues);
        else
            // A type the schema does not define is written as given: it may hold a quoted name or an
            // expression (Firebird's COMPUTED BY) whose letter case counts.
            FDataTypeDef = Value.trimmed();
    }
    // Serial types force the flag on, and types that cannot auto-increment force it off; any other
    // type keeps the flag it had.
    if (SerialType())
        FAutoIncrement = true;
    else if (!AllowAutoIncrement())
        FAutoIncrement = false;
}

// A linked domain supplies both the type object and the values, because SetDataTypeDef leaves a
// domain column's own type object null.
TDataTypeDef* TColumn::GetDataTypeDefObject() const {
    return FDomain ? FDomain->DataTypeDefObject() : FDataTypeDefObject;
}

const TInputFieldValues& TColumn::GetDataTypeDefValues() const {
    return FDomain ? FDomain->DataTypeDefValues() : FDataTypeDefValues;
}

const TInputFields* TColumn::GetDataTypeDefInputFields() const {
    const TDataTypeDef* def = GetDataTypeDefObject();
    return def ? &def->FInputFields : nullptr;
}

bool TColumn::SerialType() const {
    const TDataTypeDef* def = GetDataTypeDefObject();
    return def && def->IsSerial();
}

bool TColumn::AllowAutoIncrement() const {
    const TDataTypeDef* def = GetDataTypeDefObject();
    return def && def->IsAutoIncrement();
}

QString TColumn::GetNativeDataType() const {
    if (FDomain) return FDomain->GetNativeDataType();
    if (FDataTypeDefObject) return FDataTypeDefObject->Format(FDataTypeDefValues, TFormatType::ftTemplate);
    return FDataTypeDef;
}

// Only a column's own type object expands, so a domain column gives its "@name" text even when
// Expand is set.
QString TColumn::DataTypeText(bool Expand) const {
    if (Expand && FDataTypeDefObject)
        return FDataTypeDefObject->Format(FDataTypeDefValues, TFormatType::ftTemplate);
    return FDataTypeDef;
}

void TColumn::UpdateDomainName() {
    if (FDomain) FDataTypeDef = u'@' + FDomain->GetName();
}

void TColumn::RemoveDomain(const TDomain& ADomain) {
    if (FDomain != &ADomain) return;
    // Copied first because SetDataTypeDef below resets the values to the new type's defaults; this
    // copy is laid back over them afterwards.
    const TInputFieldValues values = ADomain.DataTypeDefValues();
    FDomain = nullptr;
    // Cleared so that SetDataTypeDef cannot take its early return on equal text, and the domain's
    // underlying type is looked up afresh.
    FDataTypeDef.clear();
    SetDataTypeDef(ADomain.DataTypeDef());
    FDataTypeDefValues = values;
}

// A serial parent column gives a plain integer child column through the schema's foreign-key type.
void TColumn::MapDataType(const TColumn& Source, bool ConvertDomain) {
    // values are the source's effective values (its domain's, for a domain column). copyValues
    // lays them over the new type's defaults and validates them, but only when this column has its
    // own type object.
    const TInputFieldValues& values = Source.GetDataTypeDefValues();
    const auto copyValues = [&] {
        if (!FDataTypeDefObject) return;
        FDataTypeDefValues = values;
        FDataTypeDefValues.Validate(FDataTypeDefObject->FInputFields);
    };
    // With ConvertDomain, a domain source gives its underlying type; otherwise the source's text
    // is reused, so "@NAME" links the same domain.
    SetDataTypeDef(Source.FDomain && ConvertDomain ? Source.FDomain->DataTypeDef() : Source.FDataTypeDef);
    copyValues();
    if (!FDataTypeDefObject) return;
    // If the mapped type names a different foreign-key type, the column is retyped once more. For
    // example, a type whose foreign-key type is INTEGER ends as INTEGER, and the source's values
    // are validated against INTEGER's fields.
    const QString foreignType = FDataTypeDefObject->FForeignKeyType.trimmed();
    if (foreignType.isEmpty() || SameText(foreignType, FDataTypeDef)) return;
    SetDataTypeDef(foreignType);
    copyValues();
}

void TColumn::SetPrimaryKey(bool Value) {
    FPrimaryKey = Value;
    if (Value) FRequired = true;
}

// ---------------------------------------------------------------------------------------------------
// TColumn: display

QString TColumn::BrowserText() const {
    QString text = FName + QStringLiteral(": ") + DataTypeText(true).toLower();
    if (ForeignKey()) text += QStringLiteral(" -FK");
    if (FRequired) text += QStringLiteral(" -NN");
    return text;
}

QString TColumn::DisplayText() const {
    const TInterfaceControl* designer = Designer();
    const TModel* model = designer ? designer->Model() : nullptr;
    // Nothing is shown when there is no model or when the display level is below Name.
    if (!model || !AtLeast(model->FDisplayLevel, TDisplayLevel::Name)) return QString();

    // The indicators are collected before the type but appended after it. Each visible PK or FK
    // indicator adds a separator even when it is empty for this column, so that rows line up on
    // tab stops; NN adds one only for a required column.
    QString indicators;
    if (model->FPKIndicatorVisible)
        indicators += kFieldSeparator + (FPrimaryKey ? model->FPKIndicator : QString());
    if (model->FFKIndicatorVisible)
        indicators += kFieldSeparator + (ForeignKey() ? model->FFKIndicator : QString());
    if (model->FNNIndicatorVisible && FRequired) indicators += kFieldSeparator + model->FNNIndicator;

    QString name = FName;
    model->TrimDispName(name);
    QString text = name;
    if (AtLeast(model->FDisplayLevel, TDisplayLevel::NameAndType)) {
        // The type is expanded only at the full-type level. A domain's "@" is dropped unless the
        // model shows the domain indicator, and any other type goes through the model's
        // letter-case setting.
        QString type = DataTypeText(AtLeast(model->FDisplayLevel, TDisplayLevel::NameAndFullType));
        if (type.startsWith(u'@')) {
            if (!model->FShowDomainIndicator) type.remove(0, 1);
        } else {
            model->LCaseDataType(type);
        }
        text += kFieldSeparator + type;
    }
    text += indicators;
    // The description, cut to 200 characters, is added only when the text so far is not blank.
    if (model->FTableColumnDescription && !text.trimmed().isEmpty() && !FDescription.isEmpty())
        text += kFieldSeparator + FDescription.left(200);
    return text;
}

// ---------------------------------------------------------------------------------------------------
// TColumn: script values

// The domain's own statement carries the constraint unless domains are scripted as native types.
bool TColumn::DomainConstraintsApart(bool SchemaFlag) const {
    const TInterfaceControl* designer = Designer();
    // True only for a domain column whose schema flag puts this constraint on the domain and whose
    // domains are not scripted as native types.
    return FDomain && SchemaFlag && designer && !designer->GenerateOptions().NativeDomains;
}

QString TColumn::ExpandedType() const {
    const TInterfaceControl* designer = Designer();
    const TSchema* schema = designer ? designer->Schema() : nullptr;
    // When domains are in use and not scripted natively, the type is the domain's formatted name.
    // Otherwise it is the effective type object's script, or the raw text for a type the schema
    // does not define.
    if (FDomain && schema && schema->FUseDomains && !designer->GenerateOptions().NativeDomains)
        return schema->FormatName(FDomain->GetName(), designer->QuoteNames());
    const TDataTypeDef* def = GetDataTypeDefObject();
    return def ? ParseDDL(def->AsScript(), false) : FDataTypeDef;
}

QString TColumn::NotNullValue() const {
    const TInterfaceControl* designer = Designer();
    // Starts as "NULL" when the NULL keyword option is on, otherwise empty. A column that is not
    // required keeps this starting value unless its type forbids the constraint.
    QString value = designer && designer->GenerateOptions().NullKeyword ? QStringLiteral("NULL") : QString();
    if (const TDataTypeDef* def = GetDataTypeDefObject()) {
        if (!def->AllowNotNullConstraint())
            value.clear();
        else if (FRequired)
            value = QStringLiteral("NOT NULL");
    } else if (FRequired) {
        // A type the schema does not define (as a database declared it) cannot forbid the constraint.
        value = QStringLiteral("NOT NULL");
    }
    return value;
}

// A column changed in place states its nullability either way: the database's may be the other one.
QString TColumn::AlterNotNullValue() const {
    const TDataTypeDef* def = GetDataTypeDefObject();
    if (def && !def->AllowNotNullConstraint()) return QString();
    return FRequired ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL");
}

QString TColumn::ScriptValue(const QString& Tag) const {
    const TInterfaceControl* designer = Designer();
    const TSchema* schema = designer ? designer->Schema() : nullptr;
    const bool quote = designer ? designer->QuoteNames() : true;
    const auto quotedName = [&] { return schema ? schema->NameQuote(FName, quote) : FName; };
    if (Tag == u"COLUMN_NAME") return quotedName();
    if (Tag == u"U_TABLE_CN") return FName;
    if (Tag == u"DATA_TYPE") return ExpandedType();
    if (Tag == u"NOTNULL") return NotNullValue();
    if (Tag == u"ALTER_NOTNULL") return AlterNotNullValue();
    if (Tag == u"DEFAULT") {
        // A column may give its domain another default.
        if (FDomain && !FDataTypeDefValues.GetValue(Tag).isEmpty()) return FDataTypeDefValues.GetValue(Tag);
        // When the domain's own statement carries the default, the column scripts none. Otherwise
        // it takes the effective default (the domain's, for a domain column).
        if (schema && DomainConstraintsApart(schema->FDomainDefaultConstraint)) return QString();
        return EndLineComment(GetDataTypeDefValues().GetValue(QStringLiteral("DEFAULT")));
    }
    if (Tag == u"CHECK") {
        if (schema && DomainConstraintsApart(schema->FDomainCheckConstraint)) return QString();
        // The check text refers to VALUE, which is replaced by the column's name: "VALUE > 0" on
        // column PRICE becomes "PRICE > 0", quoted as NameQuote gives it.
        return EndLineComment(ReplaceWord(QStringLiteral("VALUE"), quotedName(),
                                          GetDataTypeDefValues().GetValue(QStringLiteral("CHECK"))));
    }
    if (Tag == u"AUTO_INCREMENT") {
        const TDataTypeDef* def = GetDataTypeDefObject();
        const TTableData* table = TableData();
        // Identity code is scripted only for a flagged column of an identity type. A table trigger
        // that already handles this column's auto-increment takes precedence, and then nothing is
        // scripted here.
        if (!schema || !FAutoIncrement || !def || !def->IsIdentity()) return QString();
        if (table && table->Triggers()->GetAutoIncrementTrigger(FName)) return QString();
        return ParseDDL(schema->FAutoIncrementIdentityCode, false);
    }
    if (Tag == u"COMMENTS") return TrimTrailing(FDescription);
    if (Tag == u"TABLE_NAME" || Tag == u"U_TABLE_SP" || Tag == u"U_TABLE_NP") return TableScriptValue(Tag);
    // Any other tag is looked up in the effective type values, then in the type's field defaults,
    // and only after that in the base class.
    const TInputFieldValues& values = GetDataTypeDefValues();
    if (values.IndexOfName(Tag) >= 0) return values.GetValue(Tag);
    // A field of the type that the stored values lack (a file written elsewhere, or by an older schema
    // file) scripts as a new column of that type would: with the field's default.
    if (const TInputFields* fields = GetDataTypeDefInputFields())
        if (const TInputField* field = fields->FindField(Tag)) return field->FDefaultValue;
    return TTableObject::ScriptValue(Tag);
}

// ---------------------------------------------------------------------------------------------------
// TColumn: persistence

void TColumn::Assign(const TInterfaceObject& Source) {
    TTableObject::Assign(Source);
    if (const auto* column = dynamic_cast<const TColumn*>(&Source)) FForeignKeyCnt = column->FForeignKeyCnt;
}

// A primary-key column is required whatever the file says: key columns cannot hold NULL, and the
// scripts and foreign keys derived from the flag would otherwise disagree with the key.
void TColumn::ReadXML(const TXMLNode& Node) {
    TTableObject::ReadXML(Node);
    // The type must be set before PROPERTIES is read, because SetDataTypeDef clears the values and
    // fills in defaults that the file's values then overwrite. They are validated only against a
    // type the schema defines, so a domain or an undefined type keeps them as read.
    SetDataTypeDef(Node.ReadString(u"TYPE", QString()));
    // A domain column's own values are what it adds to its domain (a default of its own).
    if (const TXMLNode* properties = Node.Find(u"PROPERTIES")) {
        FDataTypeDefValues.ReadXML(*properties);
        if (FDataTypeDefObject) FDataTypeDefValues.Validate(FDataTypeDefObject->FInputFields);
    }
    FDescription = Node.ReadString(u"DESCRIPTION", QString());
    FPrimaryKey = Node.ReadBoolean(u"PRIMARYKEY", false);
    FRequired = Node.ReadBoolean(u"REQUIRED", false) || FPrimaryKey;
    // The file's auto-increment flag stands only where the type allows it, and it replaces
    // whatever SetDataTypeDef set.
    FAutoIncrement = Node.ReadBoolean(u"AUTOINCREMENT", false) && AllowAutoIncrement();
}

void TColumn::WriteXML(TXMLNode& Node) const {
    TXMLNode& node = *Node.AddChild(QStringLiteral("COLUMN"));
    TTableObject::WriteXML(node);
    node.WriteString(QStringLiteral("TYPE"), FDataTypeDef);
    // FULLTYPE is derived output only: it is written in script format for a type the schema
    // defines, and ReadXML here does not read it back.
    if (FDataTypeDefObject)
        node.WriteString(QStringLiteral("FULLTYPE"),
                         FDataTypeDefObject->Format(FDataTypeDefValues, TFormatType::ftScript));
    // A column of a domain that does not exist keeps the values it was read with, as one of a type the
    // schema does not define does: nothing can check them, and dropping them would lose data.
    if (!FDataTypeDef.startsWith(u'@') || FDataTypeDefValues.Count() > 0)
        FDataTypeDefValues.WriteXML(*node.AddChild(QStringLiteral("PROPERTIES")));
    node.WriteString(QStringLiteral("DESCRIPTION"), FDescription);
    node.WriteBoolean(QStringLiteral("PRIMARYKEY"), FPrimaryKey);
    node.WriteBoolean(QStringLiteral("REQUIRED"), FRequired);
    node.WriteBoolean(QStringLiteral("AUTOINCREMENT"), FAutoIncrement);
}

// ---------------------------------------------------------------------------------------------------
// TColumns

TColumns::TColumns(TTableData& ATableData)
    : TTableCollection(ATableData, QStringLiteral("COLUMNS"), QStringLiteral("COLUMN"),
                       NewDataObject<TColumn>) {}

std::vector<TColumn*> TColumns::GetPrimaryKeys() const {
    std::vector<TColumn*> list;
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->PrimaryKey()) list.push_back(Item(i));
    return list;
}

std::vector<TColumn*> TColumns::GetForeignKeys() const {
    std::vector<TColumn*> list;
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->ForeignKey()) list.push_back(Item(i));
    return list;
}

QStringList TColumns::GetPrimaryKeyStrings() const {
    QStringList names;
    for (const TColumn* column : GetPrimaryKeys())
        names << column->GetName();
    return names;
}

int TColumns::PrimaryKeyCount() const {
    return int(GetPrimaryKeys().size());
}

int TColumns::AutoIncCount() const {
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->AutoIncrement()) ++count;
    return count;
}

QStringList TColumns::ColumnNames() const {
    QStringList names;
    for (int i = 0; i < Count(); ++i)
        names << Item(i)->GetName();
    return names;
}

// False for an empty list; otherwise true only when every named column exists and is a key column.
bool TColumns::GetIdentifyingFlag(const QStringList& ColumnNames) const {
    return !ColumnNames.isEmpty() &&
           std::all_of(ColumnNames.begin(), ColumnNames.end(), [this](const QString& n) {
               const TColumn* column = ColumnByName(n);
               return column && column->PrimaryKey();
           });
}

// Unlike the identifying flag, an empty list gives true, because all_of holds over no elements; a
// missing column gives false.
bool TColumns::GetMandatoryFlag(const QStringList& ColumnNames) const {
    return std::all_of(ColumnNames.begin(), ColumnNames.end(), [this](const QString& n) {
        const TColumn* column = ColumnByName(n);
        return column && column->Required();
    });
}

void TColumns::SetMandatoryFlag(const QStringList& ColumnNames, bool Value) {
    // Key columns are skipped here so that they stay required, whereas SetMandatory below changes
    // them as well.
    for (const QString& name : ColumnNames)
        if (TColumn* column = ColumnByName(name); column && !column->PrimaryKey()) column->SetRequired(Value);
}

void TColumns::SetMandatory(const QStringList& ColumnNames, bool Value) {
    for (const QString& name : ColumnNames)
        if (TColumn* column = ColumnByName(name)) column->SetRequired(Value);
}

void TColumns::OrderPrimaryKeys() {
    // Runs only when the model asks for keys first. stable_partition keeps the order within each
    // group, so A, pkB, C, pkD becomes pkB, pkD, A, C.
    const TModel* model = Designer()->Model();
    if (!model || !model->FOrderPrimaryKey) return;
    std::vector<TTableObject*> order;
    for (int i = 0; i < Count(); ++i)
        order.push_back(Item(i));
    std::stable_partition(order.begin(), order.end(),
                          [](const TTableObject* c) { return static_cast<const TColumn*>(c)->PrimaryKey(); });
    Reorder(order);
}

void TColumns::ResetKeyState() {
    for (int i = 0; i < Count(); ++i)
        Item(i)->FForeignKeyCnt = 0;
}

void TColumns::UpdateDomainName() {
    for (int i = 0; i < Count(); ++i)
        Item(i)->UpdateDomainName();
}

void TColumns::RemoveDomain(const TDomain& ADomain) {
    for (int i = 0; i < Count(); ++i)
        Item(i)->RemoveDomain(ADomain);
}

TColumn* TColumns::CreateForeignKey(const TColumn& Source, const QString& Template, bool ConvertDomain,
                                    bool Reuse) {
    // The name comes from the template's COLUMN_NAME mask filled with the source's name. With
    // Reuse, an existing column of that name is returned unchanged, unless that column is the
    // source itself.
    const QString name = ExpandNameMask(Template, QStringLiteral("COLUMN_NAME"), Source.GetName());
    if (Reuse) {
        if (TColumn* existing = ColumnByName(name); existing && existing != &Source) return existing;
    }
    // The new column copies the source's Required flag and its mapped type, converting a domain to
    // its underlying type when ConvertDomain is set.
    TColumn* column = CreateColumn(GenerateName(name, 0));
    column->SetRequired(Source.Required());
    column->MapDataType(Source, ConvertDomain);
    return column;
}
