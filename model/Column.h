// A column of a table with its data type (a schema type with parameter values, or a domain) and its
// key flags, and the table's column collection. The table data owns the collection.
#pragma once

#include "TableObjects.h"
#include "dbms/DataTypeDefs.h"

class TDataTypeDef;
class TDomain;

class TColumn : public TTableObject {
public:
    QString TypeName() const override { return QStringLiteral("Column"); }
    int ImageIndex() const override { return FPrimaryKey ? 9 : 8; }
    QString BrowserText() const override;
    // Columns are named by the user, not from a mask.
    void ParentNameChanged() override {}
    void Assign(const TInterfaceObject& Source) override;
    QString ScriptValue(const QString& Tag) const override;
    void ReadXML(const TXMLNode& Node) override;
    void WriteXML(TXMLNode& Node) const override;

    // The stored type: a schema type name, or "@" and a domain name.
    const QString& DataTypeDef() const { return FDataTypeDef; }
    void SetDataTypeDef(const QString& Value);
    TDomain* Domain() const { return FDomain; }
    // The column's own parameter values (those of its type, not of a domain).
    TInputFieldValues& DataTypeDefValues() { return FDataTypeDefValues; }

    // The effective type: the domain's when the column has one, else the column's own.
    TDataTypeDef* GetDataTypeDefObject() const;
    const TInputFieldValues& GetDataTypeDefValues() const;
    const TInputFields* GetDataTypeDefInputFields() const;
    bool SerialType() const;
    bool AllowAutoIncrement() const;
    QString GetNativeDataType() const;
    QString DataTypeText(bool Expand) const;

    void UpdateDomainName();
    void RemoveDomain(const TDomain& ADomain);
    // The type of a new foreign-key column referring to Source.
    void MapDataType(const TColumn& Source, bool ConvertDomain);

    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value || FPrimaryKey; } // a key column stays required
    bool PrimaryKey() const { return FPrimaryKey; }
    void SetPrimaryKey(bool Value);
    bool AutoIncrement() const { return FAutoIncrement; }
    void SetAutoIncrement(bool Value) { FAutoIncrement = Value; }
    bool ForeignKey() const { return FForeignKeyCnt > 0; }

    // The row text of the table box: fields separated by backspace characters.
    QString DisplayText() const;

    QString FDescription;
    int FForeignKeyCnt = 0; // relationships that use the column as foreign key; never stored

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TColumn>(); }

private:
    QString ExpandedType() const;
    QString NotNullValue() const;
    // ALTER_NOTNULL: "SET NOT NULL" or "DROP NOT NULL", for templates that change a column in place.
    QString AlterNotNullValue() const;
    bool DomainConstraintsApart(bool SchemaFlag) const;

    QString FDataTypeDef;
    TDataTypeDef* FDataTypeDefObject = nullptr; // the schema's, not owned
    TInputFieldValues FDataTypeDefValues;
    TDomain* FDomain = nullptr; // the designer's, not owned
    bool FRequired = false;
    bool FPrimaryKey = false;
    bool FAutoIncrement = false;
};

class TColumns : public TTableCollection {
public:
    explicit TColumns(TTableData& ATableData);
    TColumn* Item(int index) const { return static_cast<TColumn*>(TDataCollection::Item(index)); }
    TColumn* CreateColumn(const QString& Name) {
        TColumn* column = static_cast<TColumn*>(CreateItem());
        column->SetName(Name);
        return column;
    }

    TColumn* ColumnByName(const QString& Name) const { return static_cast<TColumn*>(LocateName(Name)); }
    std::vector<TColumn*> GetPrimaryKeys() const;
    std::vector<TColumn*> GetForeignKeys() const;
    QStringList GetPrimaryKeyStrings() const;
    int PrimaryKeyCount() const;
    int AutoIncCount() const;
    QString PrimaryKeyColumns() const { return GetPrimaryKeyStrings().join(QStringLiteral(", ")); }
    QStringList ColumnNames() const;

    bool GetIdentifyingFlag(const QStringList& ColumnNames) const;
    bool GetMandatoryFlag(const QStringList& ColumnNames) const;
    void SetMandatoryFlag(const QStringList& ColumnNames, bool Value);
    void SetMandatory(const QStringList& ColumnNames, bool Value);
    void OrderPrimaryKeys();
    void ResetKeyState();
    void UpdateDomainName();
    void RemoveDomain(const TDomain& ADomain);

    // The foreign-key column for Source, named from Template with COLUMN_NAME; Reuse returns an
    // existing column of that name (other than Source) instead of adding one.
    TColumn* CreateForeignKey(const TColumn& Source, const QString& Template, bool ConvertDomain, bool Reuse);
};
