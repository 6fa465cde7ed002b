// The named parts of a table (columns, keys, triggers, check constraints) share a base that knows its
// table and derives its name from a name mask; their collections are owned by the table data. Also the
// text helpers for "[column]" references in code and for the comma texts of key and column lists.
#pragma once

#include "DataObject.h"

#include <QStringList>

class TTableData;

// Comma text of key and relationship column lists: items that hold a blank, a control character, a
// comma or a double quote are quoted; reading also splits at blanks outside quotes.
QString ToCommaText(const QStringList& Items);
QStringList FromCommaText(const QString& Text);

// Columns are referenced in trigger code, check conditions and table scripts as "[name]".
inline const QString InvalidColumnRef = QStringLiteral("[???]");
bool ContainsColumnRef(const QString& Text, const QString& Column);
QString RenameColumnRef(const QString& Text, const QString& OldName, const QString& NewName);
QString RemoveColumnRef(const QString& Text, const QString& Column);

class TTableCollection;

// A named part of one table; its collection (owned by the table data) owns it.
class TTableObject : public TDataObject {
public:
    TTableData* TableData() const;
    TTableCollection* Collection() const;
    // The name follows the mask expanded against the table's current name.
    virtual void ParentNameChanged();
    // The name with a blank schema part filled in from the table: the name of key and trigger checks.
    QString UniqueName() const;

    const QString& NameMask() const { return FNameMask; }
    // A new mask also gives the object its derived name.
    void SetNameMask(const QString& Value);

    bool SystemNamed() const override { return FSystemNamed; }

    QString FOldName;
    const void* FData = nullptr; // scratch reference for tools, never owned
    bool FSystemNamed = false;   // see TInterfaceObject::SystemNamed; a name given in an editor clears it

protected:
    // The TABLE_NAME, U_TABLE_SP and U_TABLE_NP macros shared by every part of a table, then the base.
    QString TableScriptValue(const QString& Tag) const;
    // The table's own text form of a script (storage, create scripts, trigger code, conditions).
    QString FormatTableScript(const QString& Script) const;
    QString FormatObjectName() const;
    // NAMEMASK defaults to the name just read; the name is then derived from it. SYSTEMNAME is written
    // only where set.
    void ReadNameMask(const TXMLNode& Node);
    void WriteNameMask(TXMLNode& Node) const;

    QString FNameMask;
};

// The parts of one kind of one table.
class TTableCollection : public TDataCollection {
public:
    TTableCollection(TTableData& ATableData, QString AXMLID, QString AItemXMLID, TDataObjectType AType);

    TTableData* TableData() const { return &FTableData; }
    TTableObject* Item(int index) const { return static_cast<TTableObject*>(TDataCollection::Item(index)); }

    void ParentNameChanged();
    TTableObject* LocateNameMask(const QString& ANameMask) const;
    // Prefix, else Prefix followed by Index, Index + 1 ... until no item has that mask.
    QString GenerateNameMask(const QString& Prefix, int Index) const;
    void BackupNames();

    // The order of the items becomes that of Order (which must hold every item once).
    void Reorder(const std::vector<TTableObject*>& Order);

protected:
    // A new item with the mask of the model's template (numbered from FirstIndex; 0 tries the bare
    // template first), named from it.
    TTableObject* CreateMasked(const QString& Template, int FirstIndex = 1);

private:
    TTableData& FTableData;
};

// A trigger of a table; auto-increment triggers fill one column from a sequence or generator.
class TTrigger : public TTableObject {
public:
    TTrigger();
    QString TypeName() const override { return QStringLiteral("Trigger"); }
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;
    void ReadXML(const TXMLNode& Node) override;
    void WriteXML(TXMLNode& Node) const override;
    bool IsValid() const { return !FCode.contains(InvalidColumnRef); }

    // Defaults and XML elements in TableObjects.cpp's table.
    QString FDesc;
    QString FComment;
    QString FCode;
    bool FExportScript;
    bool FAI_Enabled;
    QString FAI_Column;
    QString FAI_Sequence;
    bool FAI_UserDefined;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TTrigger>(); }
};

class TTriggers : public TTableCollection {
public:
    explicit TTriggers(TTableData& ATableData);
    TTrigger* Item(int index) const { return static_cast<TTrigger*>(TDataCollection::Item(index)); }
    // A new trigger named from the model's trigger template.
    TTrigger* CreateTrigger();
    // A trigger named by the model's auto-increment trigger template.
    TTrigger* CreateAutoIncrementTrigger();

    void RemoveColumn(const QString& Name);
    void RenameColumn(const QString& OldName, const QString& NewName);
    bool ContainsColumn(const QString& Name) const;
    TTrigger* GetAutoIncrementTrigger(const QString& AColumn) const;
};

// A check constraint of a table; its condition refers to columns as "[name]".
class TCheckConstraint : public TTableObject {
public:
    TCheckConstraint();
    QString TypeName() const override { return QStringLiteral("Check Constraint"); }
    QString ScriptValue(const QString& Tag) const override;
    void ReadXML(const TXMLNode& Node) override;
    void WriteXML(TXMLNode& Node) const override;
    bool IsValid() const { return !FCondition.contains(InvalidColumnRef); }

    QString FCondition;
    QString FDescription;
    QString FComments;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override {
        return std::make_unique<TCheckConstraint>();
    }
};

class TCheckConstraints : public TTableCollection {
public:
    explicit TCheckConstraints(TTableData& ATableData);
    TCheckConstraint* Item(int index) const {
        return static_cast<TCheckConstraint*>(TDataCollection::Item(index));
    }
    // A new check constraint named from the model's check constraint template.
    TCheckConstraint* CreateCheckConstraint();

    void RemoveColumn(const QString& Name);
    void RenameColumn(const QString& OldName, const QString& NewName);
    bool ContainsColumn(const QString& Name) const;
};
