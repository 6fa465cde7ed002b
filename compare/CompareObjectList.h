// The comparison of two model documents of the same DBMS schema: the current model (the source) and a
// second model (the target: a model read from the database, or another revision). Objects are matched
// by name and compared by the DDL texts the source's schema writes for them; every difference is an
// item the user ticks, and the ticked items either update the source model or become the alter script
// that brings the target in line with the source. The list owns its items, not the documents.
#pragma once

#include "CompareObjects.h"

#include "foundation/UnitConfig.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TDbDesigner;
class TDesignerCanvas;

// One row of the comparison as the compare window shows it: a section title, a table heading, or a
// compared object with both texts (trimmed) and the item when the two differ.
struct TCompareRow {
    int Level = 0; // 0 a section, 1 an object or a table, 2 a member of a table
    QString Category;
    QString Current;
    QString Revision;
    QString Direction;
    TCompareObject* Item = nullptr;
    bool Heading = false; // a section title or a table heading: no texts
};

class TCompareObjectList {
public:
    TCompareObjectList(TDbDesigner& ASource, TDbDesigner& ATarget);
    ~TCompareObjectList();
    TCompareObjectList(const TCompareObjectList&) = delete;
    TCompareObjectList& operator=(const TCompareObjectList&) = delete;

    // The reverse-engineering choices a comparison with a database follows (which kinds were read).
    TReverseEngineeringConfig FSettings;
    // Whether Compare keeps the rows of every compared object (the window shows them), not only the
    // items of the differences.
    bool FKeepRows = false;
    const std::vector<TCompareRow>& Rows() const { return FRows; }

    void Clear();
    TCompareObject* CreateItem(const QString& Name, TCompareObjectType Type);
    int Count() const { return int(FItems.size()); }
    TCompareObject* Item(int Index) const { return FItems[size_t(Index)].get(); }
    // The ticked items of the kinds, in list order.
    std::vector<TCompareObject*> Checked(std::initializer_list<TCompareObjectType> Types) const;

    // Fills the list anew. CompareDB: the target was read from a database, so the filters apply
    // (ExcludeList lines KIND=NAME, the target's schema names, the reading settings).
    void Compare(bool CompareDB, const QStringList& ExcludeList = {});

    // Ticks or unticks an item. A foreign key whose parent or child table exists only in the target
    // can be ticked only with that table's item (the model would get a relationship to nothing):
    // the refusal's message is returned, and nothing changes. Unticking a table unticks such keys.
    std::optional<QString> SetChecked(TCompareObject& Item, bool Checked);
    void CheckAll();

    // Applies the ticked items to the source model as one undo step "Update Model"; on failure the
    // step is rolled back and the states restored, and the error passed on. The canvas places the
    // new tables, relationships and views after the existing objects.
    void UpdateModel(TDesignerCanvas& Canvas);

    // Appends the change script of the ticked items. Raises on a template error.
    void GetAlterScript(QString& Script);
    // What the last alter script warns about (columns dropped and added again), one line each.
    const QStringList& Warnings() const { return FWarnings; }

private:
    class TBuilder;
    class TUpdater;
    std::vector<std::unique_ptr<TCompareObject>> ViewsAroundColumnChanges() const;
    // A foreign key item that needs a table item ticked with it, and that table item; none otherwise.
    TCompareObject* RequiredTable(const TCompareObject& Item) const;

    TDbDesigner& FSource;
    TDbDesigner& FTarget;
    std::vector<std::unique_ptr<TCompareObject>> FItems;
    std::vector<TCompareRow> FRows;
    QStringList FWarnings;
};
