// The model data of a view (TViewData, kept in the designer's "VIEWDATA" list and shared by every
// drawing of the view): its query text and the documented columns, which it owns.
#pragma once

#include "DataObject.h"
#include "ObjectData.h"

#include <QStringList>

class TDDL;

class TDbViewColumn : public TDataObject {
public:
    QString TypeName() const override { return QStringLiteral("View Column"); }
    int ImageIndex() const override { return 8; }
    void ReadXML(const TXMLNode& Node) override;  // Node is the "COLUMN" element
    void WriteXML(TXMLNode& Node) const override; // appends "COLUMN" under Node

    QString FComment;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override {
        return std::make_unique<TDbViewColumn>();
    }
};

class TDbViewColumns : public TDataCollection {
public:
    explicit TDbViewColumns(TInterfaceControl* ADesigner);

    TDbViewColumn* Item(int index) const { return static_cast<TDbViewColumn*>(TDataCollection::Item(index)); }
    // Appends a column; names are not checked for uniqueness (a query may repeat one).
    TDbViewColumn* AddColumn(const QString& AName, const QString& AComment);

protected:
    bool Accepts(const TInterfaceObject& AObject) const override;
};

class TViewData : public TObjectData {
public:
    explicit TViewData(TInterfaceControl* ADesigner);

    TInterfaceControl* Designer() const override { return FColumns.Designer(); }
    // Replaces the columns by those of the SELECT list of FSQL, without comments.
    void SQLExtractColumns();
    // VIEW_NAME, VIEW_CODE (the query with its name macros replaced) and COMMENTS.
    QString ScriptValue(const QString& Tag) const override;
    // CREATE_VIEW, DROP_VIEW and, with a comment, COMMENT_VIEW.
    void GenerateDDL(TDDL& Target) const;

    void ReadXML(const TXMLNode& Node, bool ReadID) override;
    void WriteXML(TXMLNode& Node) const override; // appends "DATA" under Node

    QString FSQL; // the query, without the CREATE VIEW head
    TDbViewColumns FColumns;
};

// The column names of the first SELECT list of SQL: an expression followed by AS and an alias gives
// the alias, "name = expression" gives the name; comments and parenthesised groups stay whole.
QStringList SQLExtractColumns(const QString& SQL);
