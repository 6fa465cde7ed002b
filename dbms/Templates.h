// The text template languages besides data type templates: name masks with substring modifiers,
// literal and whole-word replacement, table script substitution, and the per-schema catalogs of
// ready-made code snippets (.tpl files) that the code editors insert.
#pragma once

#include "foundation/QualifiedName.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TSchema;

// Expands every "%MacroName%" or "%MacroName:modifier%" token (name matched ignoring case) with Value;
// other tokens stay as written so that a later call can expand them. Modifiers: Ln (first n
// characters), Mf,c (c characters from position f), Rn (last n characters).
QString ExpandNameMask(const QString& Text, const QString& MacroName, const QString& Value);
// The object name masks of indexes, triggers, check constraints and new columns: TABLE_NP, TABLE_SP
// and TABLE_NAME of TableName. A mask without "%" is returned as it is; one with macros trimmed.
QString ExpandTableNameMask(const QString& Mask, const QString& TableName);

// Every occurrence of Pattern (ignoring case) replaced by Value, without rescanning inserted text.
QString ReplaceText(const QString& Text, const QString& Pattern, const QString& Value);
// Occurrences of Word (ignoring case) not touching a letter, digit or "_" replaced by Replacement.
QString ReplaceWord(const QString& Word, const QString& Replacement, const QString& Text);

// A create template without its "CONSTRAINT %CONSTRAINT_NAME%" clause (also in an optional group),
// for a constraint the server names itself; drop templates ("DROP CONSTRAINT ...") keep it.
QString WithoutConstraintName(const QString& Template);

// Comment and code texts taken from the model lose trailing blanks and control characters.
QString TrimTrailing(const QString& Text);
// A user's text set into a statement's line (a DEFAULT value, a CHECK condition): when it ends inside a
// "--" line comment (outside quotes), a line break is added after it, so that the comment cannot
// swallow the rest of the statement. Other texts are returned as they are.
QString EndLineComment(const QString& Text);
// User-written table texts (storage, create scripts, trigger code, check conditions): trimmed, then
// %TABLE_NAME%, %TABLE_NP%, %TABLE_SP% and every "[column]" replaced by the quoted names.
QString FormatScript(const QString& Script, const TSchema& Schema, const QString& TableName,
                     const QStringList& ColumnNames, bool Quote = true);

class TTemplateCatalog;
class TTemplateManager;

// One code snippet of a catalog; its catalog owns it.
class TTemplate {
public:
    TTemplate(TTemplateCatalog* AOwner, QString ADescription, QString ABody)
        : FDescription(std::move(ADescription)), FBody(std::move(ABody)), FOwner(AOwner) {}
    TTemplateCatalog* Owner() const { return FOwner; }

    QString FDescription;
    QString FBody; // may hold "#13"/"#10" line-break escapes

private:
    TTemplateCatalog* FOwner;
};

// The snippets of one category (VIEWS, TRIGGERS ...), in file order; its manager owns it.
class TTemplateCatalog {
public:
    TTemplateCatalog(TTemplateManager* AOwner, QString AName) : FName(std::move(AName)), FOwner(AOwner) {}
    const QString& Name() const { return FName; }
    TTemplateManager* Owner() const { return FOwner; }

    int Count() const { return int(FTemplates.size()); }
    TTemplate* Template(int index) const { return FTemplates[size_t(index)].get(); }
    std::vector<TTemplate*> GetTemplates() const;
    TTemplate* AddTemplate(const QString& Description, const QString& Body);
    void DeleteTemplate(TTemplate* ATemplate);
    // The template at From moves to index To; the others keep their order.
    void MoveTemplate(int From, int To);
    void SaveToFile() const; // saves the whole file through the manager

private:
    QString FName;
    TTemplateManager* FOwner;
    std::vector<std::unique_ptr<TTemplate>> FTemplates;
};

// The snippet catalogs of one schema, read from and written to one .tpl file; the schema owns it.
class TTemplateManager {
public:
    // A missing file gives an empty manager. A file that cannot be read or parsed raises, and the
    // manager keeps what it held before (also its file name, so a save cannot overwrite that file).
    void LoadFromFile(const QString& FileName);
    void SaveToFile() const;
    void Clear() { FCatList.clear(); }

    const QString& FileName() const { return FFileName; }
    int Count() const { return int(FCatList.size()); }
    TTemplateCatalog* Catalog(int index) const { return FCatList[size_t(index)].get(); }
    // The first catalog of that name (ignoring case); created empty when there is none.
    TTemplateCatalog* GetCatalog(const QString& CatName);

private:
    std::vector<std::unique_ptr<TTemplateCatalog>> FCatList;
    QString FFileName;
};
