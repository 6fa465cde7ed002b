/*
 * Gives the kind names and the direction marks of comparison items, and turns an item's source and
 * target objects into alter-script statements. TCompared wraps either a model object or a diagram
 * object's shared data, and sends naming, template expansion and comment generation to whichever
 * of the two is set. TCompareObject expands FObject1 for create and replace statements and
 * FObject2 for drop statements. TComparePrimaryKey asks the tables instead, because its own
 * objects are empty. Statements pass through AppendStatement, which trims trailing space and
 * finishes each statement the same way.
 */
#include "CompareObjects.h"

#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/UnitConfig.h"
#include "model/Column.h"
#include "model/DDL.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/InterfaceObject.h"
#include "model/ObjectData.h"

#include <array>

namespace {

// The lines (split at CR LF, CR or LF) that hold more than blanks, compared exactly.
QStringList SignificantLines(const QString& Text) {
    QStringList lines;
    qsizetype start = 0;
    // Keeps the text from start up to End as one line, unless that part holds only blanks.
    const auto take = [&](qsizetype End) {
        const QStringView line = QStringView(Text).mid(start, End - start);
        if (!line.trimmed().isEmpty()) lines << line.toString();
    };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        take(i);
        // CR LF counts as one break. For example, "a\r\n\r\nb" gives the lines "a" and "b".
        if (c == u'\r' && i + 1 < Text.size() && Text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    // Takes the text after the last break, or the whole text when there is none; an empty text
    // gives an empty list.
    take(Text.size());
    return lines;
}

void AppendStatement(QString& Script, const QString& Text) {
    Script += FinishStatement(TrimTrailing(Text));
}

} // namespace

QString CompareObjectTypeName(TCompareObjectType AType) {
    static const std::array<QString, 13> names = {
        QStringLiteral("Table"),
        QStringLiteral("Table Column"),
        QStringLiteral("Table Index"),
        QStringLiteral("Primary Key"),
        QStringLiteral("Unique Constraint"),
        QStringLiteral("Check Constraint"),
        QStringLiteral("Table Trigger"),
        QStringLiteral("Foreign Key Constraint"),
        QStringLiteral("Domain"),
        QStringLiteral("Sequence"),
        QStringLiteral("Generator"),
        QStringLiteral("View"),
        QStringLiteral("Routine"),
    };
    // Indexed by the enum's value, which runs from 0 to 12 in the same order as the names.
    return names[size_t(AType)];
}

QString CompareDirection(const QString& Current, const QString& Revision) {
    // Checked first, so two texts made only of blanks and breaks count as equal even when one of
    // them is empty.
    if (SignificantLines(Current) == SignificantLines(Revision)) return QStringLiteral("=");
    if (Current.isEmpty() && !Revision.isEmpty()) return QStringLiteral("<");
    if (!Current.isEmpty() && Revision.isEmpty()) return QStringLiteral(">");
    // Both texts are non-empty at this point, for example "CREATE t" and "create T". Only texts
    // that are equal but for letter case fall through to the empty result.
    if (Current.compare(Revision, Qt::CaseInsensitive) != 0) return QStringLiteral("<>");
    return QString();
}

QString TCompared::Name() const {
    // Prefers the model object; shared data is asked only when no object is set.
    if (FObject) return FObject->GetName();
    if (FData) return FData->Name();
    return QString();
}

QString TCompared::CommentDDL() const {
    TDDL ddl;
    // A column gets only its comment statement, from the schema's COMMENT_COLUMN template. It gets
    // one only when the column has a non-blank description and a designer with a schema; its full
    // DDL is never generated.
    if (const auto* column = dynamic_cast<const TColumn*>(FObject)) {
        const TSchema* schema = column->Designer() ? column->Designer()->Schema() : nullptr;
        if (!schema || column->FDescription.trimmed().isEmpty()) return QString();
        return FinishStatement(
            column->ParseDDL(schema->GetScriptTag(QStringLiteral("COMMENT_COLUMN")), false));
    }
    // Other objects generate their whole DDL, and only the comment part is kept. Data of any other
    // kind leaves the result empty.
    if (FObject)
        FObject->GenerateDDL(ddl);
    else if (const auto* table = dynamic_cast<const TTableData*>(FData))
        table->GenerateDDL(ddl);
    else if (const auto* view = dynamic_cast<const TViewData*>(FData))
        view->GenerateDDL(ddl);
    else if (const auto* relation = dynamic_cast<const TRelationshipData*>(FData))
        relation->GenerateDDL(ddl);
    return ddl.CommentDDL;
}

bool TCompared::SystemNamed() const {
    if (FObject) return FObject->SystemNamed();
    return FData && FData->SystemNamed();
}

QString TCompared::Expand(const TSchema& Schema, const QString& Key) const {
    const QString script = Schema.GetScriptTag(Key);
    if (FObject) return FObject->ParseDDL(script, false);
    if (FData) return FData->ParseDDL(script, false);
    return QString();
}

// For the source model, an object that only the source has (FObject1) is removed from it, and one
// that only the target has is created in it.
TCompareResultType TCompareObject::GetUpdateTypeNTV() const {
    if (FObject1 && FObject2) return TCompareResultType::crtReplace;
    return FObject1 ? TCompareResultType::crtRemove : TCompareResultType::crtCreate;
}

// The database update is the reverse: a source-only object is created in the target, and a
// target-only one is removed.
TCompareResultType TCompareObject::GetUpdateTypeDB() const {
    if (FObject1 && FObject2) return TCompareResultType::crtReplace;
    return FObject1 ? TCompareResultType::crtCreate : TCompareResultType::crtRemove;
}

QString TCompareObject::QualifiedName() const {
    // A table member takes the source table's name, or the target's when only the target has the
    // table. Tables themselves, and items without a table, keep the bare name.
    const TTableData* table = FSourceTBL ? FSourceTBL : FTargetTBL;
    if (!table || FObjectType == TCompareObjectType::cotTable) return FName;
    return table->Name() + u'.' + FName;
}

void TCompareObject::CreateDDL(const TSchema& Schema, const QString& Section, QString& Script) const {
    // Nothing to create when only the target has the object.
    if (GetUpdateTypeDB() == TCompareResultType::crtRemove) return;
    AppendStatement(Script, FObject1.Expand(Schema, Section));
    // A created object gets its comments as the create script gives them; a column altered in place
    // keeps its own.
    const TInterfaceControl* designer = FSourceTBL ? FSourceTBL->Designer() : nullptr;
    if (FObject1.Object()) designer = FObject1.Object()->Designer();
    if (FObject1.Data()) designer = FObject1.Data()->Designer();
    if (Section.startsWith(u"CREATE_") && designer && designer->GenerateOptions().Comments)
        Script += FObject1.CommentDDL();
}

void TCompareObject::DropDDL(const TSchema& Schema, const QString& Section, QString& Script) const {
    // Nothing to drop when only the source has the object.
    if (GetUpdateTypeDB() == TCompareResultType::crtCreate) return;
    AppendStatement(Script, FObject2.Expand(Schema, Section));
}

void TComparePrimaryKey::CreateDDL(const TSchema&, const QString& Section, QString& Script) const {
    // Ignores Schema and the item's objects; the source table builds the statement for Section.
    if (FSourceTBL) AppendStatement(Script, FSourceTBL->GetPrimaryKeyDDL(Section));
}

void TComparePrimaryKey::DropDDL(const TSchema&, const QString& Section, QString& Script) const {
    // Appended as the table returns it, without AppendStatement's trimming and finishing.
    if (FTargetTBL) Script += FTargetTBL->GetPrimaryKeyDropDDL(Section);
}
