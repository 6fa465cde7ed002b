// The names of model objects: "object" or "schema.object". A part that holds a dot, or begins with a
// double quote, is written in double quotes (its own quotes doubled), so that a dot inside a name stays
// in the name: "otherdb.victim" is one table name, sales."a.b" the table a.b of the schema sales. A
// name is otherwise kept exactly, blanks included.
#pragma once

#include <QString>

// The text before the separating dot, unquoted, or empty.
QString NameSchemaPart(const QString& Name);
// The text after the separating dot, or the whole name, unquoted.
QString NameObjectPart(const QString& Name);
// The name of Object in Schema (none when empty), each part quoted where it must be.
QString QualifiedName(const QString& Schema, const QString& Object);
