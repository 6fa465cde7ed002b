// The model import operations of reverse engineering: a catalog table, foreign key, view, routine,
// sequence, generator or domain read from a database becomes (or updates) the model object of its
// kind. They live above both the model and the catalog readers, which do not know each other.
#pragma once

#include "database/CatalogObjects.h"
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TCheckConstraint;
class TDomain;
class TRelationshipData;
class TRoutine;
class TRoutineGroupData;
class TRoutines;
class TSchema;
class TSequence;
class TTableData;
class TViewData;
struct TCatalogColumn;
struct TCatalogDomain;
struct TCatalogForeignKey;
struct TCatalogRoutine;
struct TCatalogSequence;
struct TCatalogTable;
struct TCatalogView;

// What the table import takes over besides columns and comments.
struct TTableImportOptions {
    bool Indexes = true;
    bool CheckConstraints = true;
    bool Triggers = true;
};

using TImportLog = std::function<void(const QString&)>;

// Columns, keys, check constraints and triggers become the catalog's; those without a counterpart go.
// A property that the column's type cannot hold is reported through Log, not dropped silently.
void ImportCatalogTable(TTableData& Table, const TCatalogTable& Catalog, const TTableImportOptions& Options,
                        const TImportLog& Log);
// Name, columns, parent key and (where the model's system has them) the rules. Tables are connected
// by the caller.
void ImportCatalogForeignKey(TRelationshipData& Relation, const TCatalogForeignKey& Catalog,
                             const TSchema* Schema);
// A parent key that names the parent's primary key becomes "PRIMARY KEY"; a blank one is found among
// the parent's keys by its column set. Needs the relationship connected to its parent.
void ResolveImportedParentKey(TRelationshipData& Relation);
void ImportCatalogView(TViewData& View, const TCatalogView& Catalog, bool ExtractColumns);
void ImportCatalogRoutine(TRoutineGroupData& Group, const TCatalogRoutine& Catalog);
void ImportCatalogSequence(TSequence& Sequence, const TCatalogSequence& Catalog, bool Generator,
                           const TImportLog& Log);
void ImportCatalogDomain(TDomain& Domain, const TCatalogDomain& Catalog, const TImportLog& Log);

// Routines that views, column defaults, checks or domains call (an aggregate, a function that finds the
// current user), and the routines those call in turn, are made global: the script creates global
// routines before the domains, tables and views.
void MarkRoutinesUsedByObjects(const std::vector<TRoutine*>& Routines, const QStringList& Scripts);

// What the tables and domains hold that may call a routine: defaults, checks and index expressions.
QStringList TableAndDomainExpressions(const std::vector<const TCatalogTable*>& Tables,
                                      const std::vector<const TCatalogDomain*>& Domains);

// The routines in an order in which each comes after those it calls (as far as calls do not go round).
void OrderRoutinesByUse(TRoutines& Routines);

// The sequence an auto-increment column's default draws from ("nextval('s')"), which the column owns;
// none for other columns. An unqualified name has an empty schema.
std::optional<TObjectName> OwnedSequenceOf(const TCatalogColumn& Column);

// The query of a CREATE VIEW statement: the text after the head ("CREATE [OR REPLACE] [MATERIALIZED]
// VIEW name [(columns)] AS"), without a closing semicolon; the text as it is when it has no such head.
QString ViewQueryOfScript(const QString& Script);
