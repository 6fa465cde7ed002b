// The table's DDL macros and the clauses they stand for (columns, keys, constraints, comments).
#include "DDL.h"
#include "DbRelation.h"
#include "DbTable.h"
#include "dbms/DataTypeDefs.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/UnitConfig.h"

namespace {

// Pieces of a clause list are joined by "," without blank: layout belongs to the template.
void AppendPiece(QString& List, const QString& Piece) {
    // A comma goes only between pieces, so one piece gives no comma and pieces "A", "B" give
    // "A,B".
    if (!List.isEmpty()) List += u',';
    List += Piece;
}

} // namespace

QString TTableData::ScriptTemplate(const QString& Key) const {
    // Without a schema every template is empty, so each clause built from it is empty too.
    const TSchema* schema = FDesigner->Schema();
    return schema ? schema->GetScriptTag(Key) : QString();
}

QString TTableData::ScriptValue(const QString& Tag) const {
    // These three name tags come from GetValue, ahead of every clause tag.
    if (Tag == u"TABLE_NAME" || Tag == u"U_TABLE_SP" || Tag == u"U_TABLE_NP") return GetValue(Tag);
    if (Tag == u"COLUMNS") return GetTableColumnsDDL();
    if (Tag == u"PRIMARYKEY") return GetPrimaryKeyDDL(QStringLiteral("TABLE_PRIMARYKEY"));
    if (Tag == u"DROP_PRIMARYKEY") return GetPrimaryKeyDropDDL(QStringLiteral("DROP_PRIMARYKEY"));
    if (Tag == u"UNIQUECONSTRAINTS") return GetTableUniqueConstraintsDDL();
    if (Tag == u"DROP_UNIQUECONSTRAINTS") return GetTableUniqueConstraintsDropDDL();
    if (Tag == u"CHECKCONSTRAINTS") return GetTableCheckConstraintsDDL();
    if (Tag == u"DROP_CHECKCONSTRAINTS") return GetTableCheckConstraintsDropDDL();
    if (Tag == u"FOREIGNKEYCONSTRAINTS") return GetTableForeignKeyConstraintsDDL();
    if (Tag == u"TABLE_COMMENT") return GetTableCommentDDL();
    if (Tag == u"TABLE_COLUMN_COMMENTS") return GetTableColumnCommentsDDL();
    if (Tag == u"STORAGE") return FormatScriptText(FStorage);
    if (Tag == u"BEFORECREATESCRIPT" || Tag == u"AFTERCREATESCRIPT") {
        const TGenerateRun* run = FDesigner->GenerateRun();
        // A run that generates objects only leaves out the before and after scripts.
        if (run && run->ObjectsOnly) return QString();
        return FormatScriptText(Tag == u"BEFORECREATESCRIPT" ? FScriptBeforeCreate : FScriptAfterCreate);
    }
    if (Tag == u"COMMENTS") return TrimTrailing(FComment);
    // Table variables are checked after the fixed tags, so a variable named COLUMNS never replaces
    // the column list.
    if (const std::optional<QString> variable = GetVariable(Tag)) return *variable;
    // Tags neither listed here nor defined as a variable fall through to the object's base values.
    return TObjectData::ScriptValue(Tag);
}

QString TTableData::GetTableColumnsDDL() const {
    // One template is fetched once and parsed for each column in collection order.
    const QString script = ScriptTemplate(QStringLiteral("TABLE_COLUMN"));
    QString list;
    for (int i = 0; i < FColumns->Count(); ++i)
        AppendPiece(list, TrimTrailing(FColumns->Item(i)->ParseDDL(script, false)));
    return list;
}

// Without a stored primary key the clause comes from a nameless key over the flagged columns, so
// templates keep the constraint name in an optional group. A key column whose auto-increment code
// declares the key itself (SQLite's PRIMARY KEY AUTOINCREMENT) leaves no clause: a second one fails.
QString TTableData::GetPrimaryKeyDDL(const QString& TemplateKey) const {
    // No flagged key column means no clause, even when a stored primary key exists.
    if (FColumns->PrimaryKeyCount() == 0) return QString();
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TColumn* column = FColumns->Item(i);
        if (column->PrimaryKey() && column->ScriptValue(QStringLiteral("AUTO_INCREMENT"))
                                        .contains(u"PRIMARY KEY", Qt::CaseInsensitive))
            return QString();
    }
    const QString script = ScriptTemplate(TemplateKey);
    // A stored key without columns would write "PRIMARY KEY ()": the flagged columns stand in for it.
    const TIndexKey* stored = FIndexKeys->LocatePrimaryKey();
    // A stored key with columns is used as it is, even if its columns differ from the flagged
    // ones.
    if (stored && !stored->Columns().isEmpty()) return stored->ParseDDL(script, false);
    // The transient collection only reads the table: it names no object and is dropped at once.
    TIndexKeys transient(const_cast<TTableData&>(*this));
    auto* key = static_cast<TIndexKey*>(transient.CreateItem());
    // The key is marked primary before its columns are added, which follow the order of
    // GetPrimaryKeyStrings.
    key->DefinePrimaryKey();
    for (const QString& name : FColumns->GetPrimaryKeyStrings())
        key->AddColumn(name, false);
    return key->ParseDDL(script, false);
}

QString TTableData::GetPrimaryKeyDropDDL(const QString& TemplateKey) const {
    const TIndexKey* key = FIndexKeys->LocatePrimaryKey();
    // No stored key, or one that isn't valid, gives no drop statement; unlike the create clause,
    // the flagged columns never stand in here.
    if (!key || !key->Valid()) return QString();
    return FinishStatement(TrimTrailing(key->ParseDDL(ScriptTemplate(TemplateKey), false)));
}

QString TTableData::GetTableUniqueConstraintsDDL() const {
    const QString script = ScriptTemplate(QStringLiteral("TABLE_UNIQUECONSTRAINT"));
    QString list;
    for (int i = 0; i < FIndexKeys->Count(); ++i)
        if (FIndexKeys->Item(i)->UniqueConstraint())
            AppendPiece(list, TrimTrailing(FIndexKeys->Item(i)->ParseDDL(script, false)));
    return list;
}

QString TTableData::GetTableUniqueConstraintsDropDDL() const {
    const QString script = ScriptTemplate(QStringLiteral("DROP_UNIQUECONSTRAINT"));
    QString text;
    for (int i = 0; i < FIndexKeys->Count(); ++i)
        if (FIndexKeys->Item(i)->UniqueConstraint())
            text += FinishStatement(TrimTrailing(FIndexKeys->Item(i)->ParseDDL(script, false)));
    return text;
}

QString TTableData::GetTableCheckConstraintsDDL() const {
    const QString script = ScriptTemplate(QStringLiteral("TABLE_CHECKCONSTRAINT"));
    QString list;
    for (int i = 0; i < FCheckConstraints->Count(); ++i)
        AppendPiece(list, TrimTrailing(FCheckConstraints->Item(i)->ParseDDL(script, false)));
    return list;
}

QString TTableData::GetTableCheckConstraintsDropDDL() const {
    const QString script = ScriptTemplate(QStringLiteral("DROP_CHECKCONSTRAINT"));
    QString text;
    for (int i = 0; i < FCheckConstraints->Count(); ++i)
        text += FinishStatement(TrimTrailing(FCheckConstraints->Item(i)->ParseDDL(script, false)));
    return text;
}

QString TTableData::GetTableForeignKeyConstraintsDDL() const {
    const TGenerateDatabaseConfig& options = FDesigner->GenerateOptions();
    // Both the foreign-key option and the in-table constraint option must be on, otherwise the
    // list is empty.
    if (!options.ForeignKeys || !options.TableFKConstraints) return QString();
    const QString script = ScriptTemplate(QStringLiteral("TABLE_FOREIGNKEYCONSTRAINT"));
    QString list;
    const TGenerateRun* run = FDesigner->GenerateRun();
    // A relationship is skipped when it isn't generated, or when the current run writes it as a
    // separate statement or leaves it out.
    for (const TRelationshipData* r : GetForeignKeyConstraints())
        if (r->GenerateDB() &&
            !(run && (run->SeparateForeignKeys.contains(r) || run->OmittedForeignKeys.contains(r))))
            AppendPiece(list, r->ParseDDL(script, false));
    return list;
}

QString TTableData::GetTableCommentDDL() const {
    // A blank comment gives no statement, so CommentDDL holds only column comments then.
    if (FComment.trimmed().isEmpty()) return QString();
    return FinishStatement(ParseDDL(ScriptTemplate(QStringLiteral("COMMENT_TABLE")), false));
}

QString TTableData::GetTableColumnCommentsDDL() const {
    const QString script = ScriptTemplate(QStringLiteral("COMMENT_COLUMN"));
    QString text;
    for (int i = 0; i < FColumns->Count(); ++i)
        if (!FColumns->Item(i)->FDescription.trimmed().isEmpty())
            text += FinishStatement(FColumns->Item(i)->ParseDDL(script, false));
    return text;
}

void TTableData::GenerateDDL(TDDL& Target) const {
    Target.Clear();
    // The create and drop statements each come from their template and are finished as single
    // statements.
    Target.CreateDDL = FinishStatement(ParseDDL(ScriptTemplate(QStringLiteral("CREATE_TABLE")), false));
    Target.DropDDL = FinishStatement(ParseDDL(ScriptTemplate(QStringLiteral("DROP_TABLE")), false));
    // The table comment comes first, then the column comments in column order.
    Target.CommentDDL = GetTableCommentDDL() + GetTableColumnCommentsDDL();
}
