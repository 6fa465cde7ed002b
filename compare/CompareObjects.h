// One difference between two model documents of the same DBMS schema (a comparison item), its kind
// and the statements it contributes to an alter script. Items refer to objects of both documents,
// owning none; the documents outlive the comparison.
#pragma once

#include <QString>
#include <cstdint>

class TInterfaceObject;
class TObjectData;
class TSchema;
class TTableData;

enum class TCompareObjectType : std::uint8_t {
    cotTable = 0,
    cotColumn = 1,
    cotIndex = 2,
    cotPrimaryKey = 3,
    cotUniqueConst = 4,
    cotCheckConst = 5,
    cotTrigger = 6,
    cotForeignKey = 7,
    cotDomain = 8,
    cotSequence = 9,
    cotGenerator = 10,
    cotView = 11,
    cotRoutine = 12,
};

enum class TCompareResultType : std::uint8_t { crtCreate = 0, crtReplace = 1, crtRemove = 2 };

// "Table", "Table Column" ...
QString CompareObjectTypeName(TCompareObjectType AType);

// The direction of two object texts: "=" equal but for blank lines, "<" only the target has the
// object, ">" only the source has it, "<>" different, "" different in letter case only.
QString CompareDirection(const QString& Current, const QString& Revision);

// A compared object of either document: a model object (column, key, trigger, routine, domain,
// sequence) or the shared data of a diagram object (table, relationship, view). Both expand templates.
class TCompared {
public:
    TCompared() = default;
    TCompared(TInterfaceObject* AObject) : FObject(AObject) {}
    TCompared(TObjectData* AData) : FData(AData) {}

    explicit operator bool() const { return FObject || FData; }
    TInterfaceObject* Object() const { return FObject; }
    TObjectData* Data() const { return FData; }
    QString Name() const;
    bool SystemNamed() const;
    // The schema's template Key expanded with this object's macros; empty without an object.
    QString Expand(const TSchema& Schema, const QString& Key) const;
    // The object's comment statements (a table's with its columns'), each finished; empty without.
    QString CommentDDL() const;

private:
    TInterfaceObject* FObject = nullptr;
    TObjectData* FData = nullptr;
};

class TCompareObject {
public:
    TCompareObject(QString AName, TCompareObjectType AType) : FName(std::move(AName)), FObjectType(AType) {}
    virtual ~TCompareObject() = default;
    TCompareObject(const TCompareObject&) = delete;
    TCompareObject& operator=(const TCompareObject&) = delete;

    QString GetTypeName() const { return CompareObjectTypeName(FObjectType); }
    // The change to the source model, and the change to the database (the target).
    TCompareResultType GetUpdateTypeNTV() const;
    TCompareResultType GetUpdateTypeDB() const;
    // The name with its table for table members ("ORDERS.TOTAL").
    QString QualifiedName() const;

    // Appends the statement of template Section for the source object (create, replace) or for the
    // target object (replace, remove), each followed by an empty line.
    virtual void CreateDDL(const TSchema& Schema, const QString& Section, QString& Script) const;
    virtual void DropDDL(const TSchema& Schema, const QString& Section, QString& Script) const;

    QString FName;
    TCompared FObject1; // the source's (current model)
    TCompared FObject2; // the target's
    TTableData* FSourceTBL = nullptr;
    TTableData* FTargetTBL = nullptr;
    QString FDirection;
    TCompareObjectType FObjectType;
    bool FChecked = false;
};

// The primary key of a table pair; both objects are none, the tables carry the keys.
class TComparePrimaryKey : public TCompareObject {
public:
    explicit TComparePrimaryKey(QString AName)
        : TCompareObject(std::move(AName), TCompareObjectType::cotPrimaryKey) {}

    // The source table's key statement; nothing when the source table has no key.
    void CreateDDL(const TSchema& Schema, const QString& Section, QString& Script) const override;
    // The target table's key, dropped by its own name: the database knows no other.
    void DropDDL(const TSchema& Schema, const QString& Section, QString& Script) const override;
};
