// The statements one object or one script section produces: create, drop and comment texts. Each model
// kind fills them from its schema's templates; the scripter only assembles them into whole scripts.
#pragma once

#include <QString>
#include <functional>

class TInterfaceObject;
class TSchema;

class TDDL {
public:
    void Clear();
    // With Comments the other's comment statements follow its create statements.
    void Append(const TDDL& Other, bool Comments);

    QString CreateDDL;
    QString DropDDL;
    QString CommentDDL;
};

// A generated statement that is not blank gets one empty line after it.
QString FinishStatement(const QString& Text);

// Expands one template of an object's kind with the object's macros.
using TExpandDDL = std::function<QString(const QString& Script)>;

// Target := CREATE_<Kind>, DROP_<Kind> and, when HasComment, COMMENT_<Kind> of Schema, each expanded
// and finished. Without a schema Target stays empty.
void GenerateKindDDL(const TSchema* Schema, const TExpandDDL& Expand, TDDL& Target, const QString& Kind,
                     bool HasComment);
// The same for a model object, with its document's schema and macros.
void GenerateObjectDDL(const TInterfaceObject& Object, TDDL& Target, const QString& Kind, bool HasComment);
