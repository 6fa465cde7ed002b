/*
 * Keeps a view's model data: the query text, the documented columns and their XML and DDL forms. A
 * view column is stored as a COLUMN element with its comment, and the view's columns are a
 * collection inside the view's DATA element. The column list can be rebuilt from the query's
 * SELECT list, which drops every comment. DDL generation fills the view's script macros through
 * ScriptValue.
 */
#include "DbView.h"

#include "DDL.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

namespace {
const QString kColumn = QStringLiteral("COLUMN");
const QString kColumns = QStringLiteral("COLUMNS");
const QString kComments = QStringLiteral("COMMENTS");
const QString kSQL = QStringLiteral("SQL");
} // namespace

// ---------------------------------------------------------------------------------------------------
// TDbViewColumn, TDbViewColumns

void TDbViewColumn::ReadXML(const TXMLNode& Node) {
    TDataObject::ReadXML(Node);
    // A missing COMMENTS element clears the comment rather than keeping the previous one.
    FComment = Node.ReadString(kComments, QString());
}

void TDbViewColumn::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(kColumn);
    TDataObject::WriteXML(*element);
    element->WriteString(kComments, FComment);
}

TDbViewColumns::TDbViewColumns(TInterfaceControl* ADesigner)
    : TDataCollection(ADesigner, kColumns, kColumn, &NewDataObject<TDbViewColumn>) {}

bool TDbViewColumns::Accepts(const TInterfaceObject& AObject) const {
    return dynamic_cast<const TDbViewColumn*>(&AObject) != nullptr;
}

// The collection creates and owns the item; name and comment are set only after the item exists,
// so a caller always gets a fully set column.
TDbViewColumn* TDbViewColumns::AddColumn(const QString& AName, const QString& AComment) {
    auto* column = static_cast<TDbViewColumn*>(CreateItem());
    column->SetName(AName);
    column->FComment = AComment;
    return column;
}

// ---------------------------------------------------------------------------------------------------
// TViewData

TViewData::TViewData(TInterfaceControl* ADesigner) : FColumns(ADesigner) {
    // Default name until a stored or user-given name replaces it.
    FName = QStringLiteral("VIEW");
}

void TViewData::SQLExtractColumns() {
    // Clearing first means every comment written for the old columns is lost, even for a column
    // that keeps its name.
    FColumns.Clear();
    // The global qualifier reaches the free parser function, which this member hides by having the
    // same name.
    for (const QString& name : ::SQLExtractColumns(FSQL))
        FColumns.AddColumn(name, QString());
}

QString TViewData::ScriptValue(const QString& Tag) const {
    if (Tag == u"VIEW_NAME") return ScriptName();
    if (Tag == u"VIEW_CODE") {
        // Trailing whitespace is trimmed before the macros are replaced. For a view named "S.V",
        // "%VIEW_NAME%" becomes the full script name and "%VIEW_NP%" and "%VIEW_SP%" become its
        // object and schema parts.
        QString code = TrimTrailing(FSQL);
        code = ReplaceText(code, QStringLiteral("%VIEW_NAME%"), ScriptName());
        code = ReplaceText(code, QStringLiteral("%VIEW_NP%"), ScriptObjectName());
        return ReplaceText(code, QStringLiteral("%VIEW_SP%"), ScriptSchemaName());
    }
    if (Tag == u"COMMENTS") return TrimTrailing(FComment);
    return TObjectData::ScriptValue(Tag);
}

void TViewData::GenerateDDL(TDDL& Target) const {
    // Without a designer no schema is passed. The comment statement is asked for only when the
    // comment is not blank.
    GenerateKindDDL(
        Designer() ? Designer()->Schema() : nullptr,
        [this](const QString& script) { return ParseDDL(script, false); }, Target, QStringLiteral("VIEW"),
        !FComment.trimmed().isEmpty());
}

void TViewData::ReadXML(const TXMLNode& Node, bool ReadID) {
    TObjectData::ReadXML(Node, ReadID);
    // An absent SQL element keeps the current query, so a view read from an old file keeps its
    // default.
    FSQL = Node.ReadString(kSQL, FSQL);
    FColumns.ReadXML(Node);
}

void TViewData::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(XMLTag);
    TObjectData::WriteXML(*element);
    element->WriteString(kSQL, FSQL);
    // The columns go inside the view's own element, where ReadXML looks for them when it is given
    // that element.
    FColumns.WriteXML(*element);
}
