// The model data of a view (TViewData, kept in the designer's "VIEWDATA" list and shared by every
// drawing of the view): its query text and the documented columns, which it owns. TDbView is the
// view's box on a page; its page list owns it.
#pragma once

#include "CaptionBox.h"
#include "DataObject.h"
#include "ObjectData.h"
#include "diagram/DbUtils.h"

#include <QStringList>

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

    // Replaces the columns by those of the SELECT list of FSQL, without comments.
    void SQLExtractColumns();

    void ReadXML(const TXMLNode& Node, bool ReadID) override;
    void WriteXML(TXMLNode& Node) const override; // appends "DATA" under Node

    QString FSQL; // the query, without the CREATE VIEW head
    TDbViewColumns FColumns;
};

// The column names of the first SELECT list of SQL: an expression followed by AS and an alias gives
// the alias, "name = expression" gives the name; comments and parenthesised groups stay whole.
QStringList SQLExtractColumns(const QString& SQL);

class TDbView : public TCaptionBox {
public:
    TDbView();

    QString TypeName() const override { return QStringLiteral("View"); }
    int ImageIndex() const override { return 6; }
    TObjectDataList* DataList() const override;
    TViewData* ViewData() const { return static_cast<TViewData*>(Data()); }
    // Views share one name space with tables, relationships and other views.
    bool CompareName(const TDesignObject& AObject) const override;
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;

    void SetDefaultStyle() override;
    // Rows: the header, then the columns (when the model shows them) or two blank rows.
    void CalcBounds(const TTextMeasurer& Measurer) override;
    const DbUtils::TTextList& TextList() const { return FTextList; }

    void WriteXML(TXMLNode& Node) const override; // appends "VIEW" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool FGenerateDB = true;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbView>(); }

private:
    DbUtils::TTextList FTextList;
};
