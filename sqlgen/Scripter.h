// DDL script generation: the statements of one object (TDDL) and the whole create and drop scripts of
// a selection of a model document's objects (TScripter), with the SELECT/INSERT/UPDATE/DELETE texts of
// one table. A scripter is made for one run; it refers to the document and its objects, owning neither.
#pragma once

#include "foundation/UnitConfig.h"
#include "model/DDL.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TDbDesigner;
class TDbTable;
class TDbView;
class TDesignPage;
struct TGenerateRun;
class TInterfaceObject;
class TRoutine;
class TSequence;
class TTableData;

class TSchema;

// One comment line of a script (the schema's comment delimiters, "--" when it has none) with CR LF.
QString ScriptCommentLine(const TSchema* Schema, const QString& Text);
// Text from a model inside a comment can neither end the comment nor open a nested one, nor break the
// line (after a line comment the next line would be SQL).
QString SafeCommentText(const TSchema* Schema, const QString& Text);

class TScripter {
public:
    TScripter(TDbDesigner& ADesigner, const TGenerateDatabaseConfig& AOptions);

    // The objects of a page as the generate window offers them, all selected: its tables and views
    // with the generate flag in page order, the routines of its generated routine groups in export
    // order, and the model's generators and sequences (each list holding its own kind only). Foreign
    // keys to tables outside the script are then left out (FOnlyInnerForeignKeys).
    void SelectPage(const TDesignPage& Page);

    void Clear();
    // Fills CreateSQL and DropSQL; raises when a template has an unclosed "{".
    void Generate();

    const QString& CreateSQL() const { return FCreateSQL; }
    const QString& DropSQL() const { return FDropSQL; }
    // What a reader of the script should know: unknown macros, failed type translations, foreign keys
    // moved out of CREATE TABLE by a reference cycle. One line each.
    const QStringList& Warnings() const { return FWarnings; }

    QString SelectStatement(const TTableData& Table) const;
    QString InsertStatement(const TTableData& Table) const;
    QString UpdateStatement(const TTableData& Table) const;
    QString DeleteStatement(const TTableData& Table) const;

    // The input of the run, in the order handed over (not owned).
    std::vector<TDbTable*> FTables;
    std::vector<TDbView*> FViews;
    std::vector<TRoutine*> FRoutines;
    std::vector<TSequence*> FGenerators;
    std::vector<TSequence*> FSequences;
    // The time the header shows.
    QDateTime FDate = QDateTime::currentDateTime();
    // Only the statements that create the model's objects: no model scripts and no tables' own scripts
    // before and after CREATE TABLE (a copy of the model built for comparing runs no free text).
    bool FObjectsOnly = false;
    // Leaves out the foreign keys whose parent table is not among FTables, with a warning each: a
    // script of part of a model then runs on a fresh database. Off, a single table's script shows all
    // of its foreign keys.
    bool FOnlyInnerForeignKeys = false;

    // The foreign keys of Tables (generated ones, with foreign keys on) whose parent table is not
    // among them: "NAME (CHILD -> PARENT)" each, in table order.
    static QStringList ForeignKeysOutside(const std::vector<TDbTable*>& Tables,
                                          const TGenerateDatabaseConfig& Options);

private:
    std::vector<TDbTable*> OrderTables();
    std::vector<const TDbView*> OrderViews() const;
    void AddObject(TDDL& Section, const TDDL& Object, const QString& ObjectName);
    void CheckDataTypes(const TTableData& Table);
    QString SchemaName() const; // the target system's display name
    // CREATE_SCHEMA for every schema that the tables, views and sequences name, in order of first use.
    QString CreateSchemasDDL(const std::vector<TDbTable*>& Tables) const;
    QString CommentLine(const QString& Text) const;
    QString ScriptHeader() const;
    void AppendSection(QString& Script, const QString& Name, const QString& Text) const;
    void ApplyPostScriptMacros();
    QString TableSQLName(const QString& Name) const;

    TDbDesigner& FDesigner;
    TGenerateDatabaseConfig FOptions; // as given, with the foreign-key form the schema can write
    TGenerateRun* FRun = nullptr;     // during Generate
    TDDL FDomainDDL;
    TDDL FGeneratorDDL;
    TDDL FSequenceDDL;
    TDDL FTableDDL;
    TDDL FIndexDDL;
    TDDL FForeignKeyDDL;
    TDDL FTriggerDDL;
    TDDL FViewDDL;
    TDDL FRoutineDDL;
    TDDL FGlobalRoutineDDL;
    TDDL FDDL;
    QString FCreateSQL;
    QString FDropSQL;
    QStringList FWarnings;
};
