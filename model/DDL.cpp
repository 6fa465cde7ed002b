/*
 * Builds statement sets from schema templates and merges them; GenerateObjectDDL passes an
 * object's schema and its ParseDDL expansion to GenerateKindDDL.
 */
#include "DDL.h"

#include "InterfaceObject.h"
#include "dbms/Schema.h"

void TDDL::Clear() {
    CreateDDL.clear();
    DropDDL.clear();
    CommentDDL.clear();
}

void TDDL::Append(const TDDL& Other, bool Comments) {
    CreateDDL += Other.CreateDDL;
    // CommentDDL still collects the other's comment statements, whether or not they were also
    // added to the create text.
    if (Comments) CreateDDL += Other.CommentDDL;
    DropDDL += Other.DropDDL;
    CommentDDL += Other.CommentDDL;
}

QString FinishStatement(const QString& Text) {
    // A blank or whitespace-only expansion is returned unchanged, so it adds no empty lines.
    return Text.trimmed().isEmpty() ? Text : Text + QStringLiteral("\r\n\r\n");
}

void GenerateKindDDL(const TSchema* Schema, const TExpandDDL& Expand, TDDL& Target, const QString& Kind,
                     bool HasComment) {
    // Clearing first means that a missing schema, or HasComment being false, leaves no earlier
    // text behind.
    Target.Clear();
    if (!Schema) return;
    const auto statement = [&](const QString& Prefix) {
        return FinishStatement(Expand(Schema->GetScriptTag(Prefix + Kind)));
    };
    Target.CreateDDL = statement(QStringLiteral("CREATE_"));
    Target.DropDDL = statement(QStringLiteral("DROP_"));
    if (HasComment) Target.CommentDDL = statement(QStringLiteral("COMMENT_"));
}

void GenerateObjectDDL(const TInterfaceObject& Object, TDDL& Target, const QString& Kind, bool HasComment) {
    // Without a designer the schema is null, so Target ends up empty.
    const TInterfaceControl* designer = Object.Designer();
    GenerateKindDDL(
        designer ? designer->Schema() : nullptr,
        [&Object](const QString& script) { return Object.ParseDDL(script, false); }, Target, Kind,
        HasComment);
}
