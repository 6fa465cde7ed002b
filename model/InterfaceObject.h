// The base of every model object, its owning collection and the designer context they are bound to.
// A collection owns its objects; objects and collections hold plain pointers to their designer, which
// outlives them (the document owns all three).
#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class TDDL;
class TDesignPages;
class TGenerateDatabaseConfig;
class TDomains;
class TInterfaceCollection;
class TModel;
class TObjectDataList;
class TRelationshipData;
class TSequences;
class TSchema;
class TSchemaRegistry;
class TSearchObject;
class TValidate;
class TXMLNode;

enum class TDesignerState : std::uint8_t {
    dsClipboard = 0x1,  // objects are being read from or written to the clipboard
    dsSaveToFile = 0x2, // the model is being written to its file
    dsRestoreXML = 0x4, // objects are being restored from an in-memory snapshot (undo, redo, cancel)
    // Texts are expanded to be compared: what a database reads back for what the model leaves unsaid
    // (a foreign key's rule) stands in for it.
    dsComparing = 0x8,
};
Q_DECLARE_FLAGS(TDesignerStates, TDesignerState)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDesignerStates)

// What one script generation run tells the objects it expands: the options of the run, the
// relationships written as separate statements although foreign keys go into CREATE TABLE (those in a
// reference cycle), those left out because their parent table is not in the script, and the unknown
// macros met so far, which the run reports.
struct TGenerateRun {
    const TGenerateDatabaseConfig* Options = nullptr;
    bool ObjectsOnly = false; // no free-text scripts of the model or its tables
    std::set<const TRelationshipData*> SeparateForeignKeys;
    std::set<const TRelationshipData*> OmittedForeignKeys;
    QStringList UnknownMacros;
};

// The context of one open model document: its target schema, the session identifier counter and the
// state flags that select how objects read and write XML. The document class implements it.
class TInterfaceControl {
public:
    explicit TInterfaceControl(const TSchemaRegistry& ARegistry);
    TInterfaceControl(); // looks schemas up in the program's registry
    virtual ~TInterfaceControl();
    TInterfaceControl(const TInterfaceControl&) = delete;
    TInterfaceControl& operator=(const TInterfaceControl&) = delete;

    TSchema* Schema() const { return FSchema; }
    // Makes the loaded schema with that identifier current; none (and false) when there is none.
    virtual bool SetSchema(const QString& AName);
    // The loaded schema with that identifier, current or not; none when it is not loaded.
    TSchema* FindSchema(const QString& AName) const;
    // Whether generated names are enclosed in identifier quotes (a generation option of the document).
    virtual bool QuoteNames() const;
    // The generation options that act inside macro values (native domains, NULL keyword, in-table
    // foreign keys): those of the running generation, else the program's defaults unless the document
    // says otherwise.
    virtual const TGenerateDatabaseConfig& GenerateOptions() const;
    // The generation run in progress (set by TGenerateRunGuard); none outside a run.
    TGenerateRun* GenerateRun() const { return FGenerateRun; }

    // The next object identifier of diagram objects.
    virtual std::int64_t GenerateID() = 0;
    // Every object identifier this document's objects have carried is at most IDCeiling(), which never
    // goes down: an identifier above it is free without searching the document. Each place that gives
    // an object or its shared data an identifier notes it here.
    std::int64_t IDCeiling() const { return FIDCeiling; }
    void NoteIDInUse(std::int64_t ID) { FIDCeiling = std::max(FIDCeiling, ID); }
    // Count := how many objects carry CheckName; unique when that is exactly 1 (the object itself).
    virtual bool NameIsUnique(const QString& CheckName, int& Count) = 0;

    // The document content that model objects reach through their designer. A context that holds no
    // document (a bare test context, say) answers none.
    virtual TModel* Model() const { return nullptr; }
    virtual TDomains* Domains() const { return nullptr; }
    virtual TSequences* Sequences() const { return nullptr; }
    virtual TObjectDataList* TableDataList() const { return nullptr; }        // "TABLEDATA"
    virtual TObjectDataList* RelationshipDataList() const { return nullptr; } // "RELDATA"
    virtual TObjectDataList* ViewDataList() const { return nullptr; }         // "VIEWDATA"
    virtual TObjectDataList* RoutineGroupDataList() const { return nullptr; } // "ROUTINEGROUPDATA"
    virtual TDesignPages* DesignPages() const { return nullptr; }

    std::int64_t NextSessionID() { return ++FSessionCounter; }
    void ResetSessionCounter() { FSessionCounter = 0; }
    // For a document that puts back what it had after a failed load.
    std::int64_t SessionCounter() const { return FSessionCounter; }
    void SetSessionCounter(std::int64_t Value) { FSessionCounter = Value; }

    TDesignerStates DesignerState() const { return FDesignerState; }

private:
    friend class TDesignerStateGuard;
    friend class TGenerateRunGuard;
    const TSchemaRegistry& FRegistry;
    TGenerateRun* FGenerateRun = nullptr;
    TSchema* FSchema = nullptr;
    std::int64_t FSessionCounter = 0;
    std::int64_t FIDCeiling = 0;
    TDesignerStates FDesignerState;
};

// Sets one designer state flag for its lifetime and restores the flag's previous value afterwards,
// also when the guarded work raises.
class TDesignerStateGuard {
public:
    TDesignerStateGuard(TInterfaceControl& ADesigner, TDesignerState AState);
    ~TDesignerStateGuard();
    TDesignerStateGuard(const TDesignerStateGuard&) = delete;
    TDesignerStateGuard& operator=(const TDesignerStateGuard&) = delete;

private:
    TInterfaceControl& FDesigner;
    TDesignerState FState;
    bool FWasSet;
};

// Makes a generation run current on a designer for its lifetime, also when the run raises.
class TGenerateRunGuard {
public:
    TGenerateRunGuard(TInterfaceControl& ADesigner, TGenerateRun& ARun);
    ~TGenerateRunGuard();
    TGenerateRunGuard(const TGenerateRunGuard&) = delete;
    TGenerateRunGuard& operator=(const TGenerateRunGuard&) = delete;

private:
    TInterfaceControl& FDesigner;
    TGenerateRun* FPrevious;
};

// The value of a macro that an object's kind does not know: its name in question marks, noted in
// the designer's generation run so that the run can report it.
QString UnknownMacro(const TInterfaceControl* Designer, const QString& Tag);

// Base of every model object: owning collection, session identity, virtual name, XML persistence and
// the hooks of DDL generation, validation, search and translation. Created through a collection
// (which owns it) or held alone in a std::unique_ptr.
// Receives each name of the model's one name space that an object holds (a table's own name and its
// keys', triggers' and checks' names, a relationship's name, ...), for the name checks.
using TNameVisitor = std::function<void(const QString& Name)>;
// A visitor that adds to Count each name equal to Name (ignoring case).
TNameVisitor NameCounter(const QString& Name, int& Count);

class TInterfaceObject {
public:
    TInterfaceObject() = default;
    virtual ~TInterfaceObject();
    TInterfaceObject(const TInterfaceObject&) = delete;
    TInterfaceObject& operator=(const TInterfaceObject&) = delete;

    virtual QString GetName() const { return QString(); }
    virtual void SetName(const QString&) {}
    // The value of one "%TAG%" macro: NAME, TERM, else the tag in question marks; tags in any case.
    virtual QString ScriptValue(const QString& Tag) const;
    virtual std::int64_t GetID() const { return 0; }
    // Copies Source into this object through its XML form.
    virtual void Assign(const TInterfaceObject& Source);
    virtual QString TypeName() const = 0;
    virtual QString CheckName() const { return GetName(); }
    virtual int ImageIndex() const { return 0; }
    virtual QString BrowserText() const { return GetName(); }
    virtual QString Schema_Name() const;
    virtual void Search(TSearchObject&) {}
    virtual void Validate(TValidate&) {}
    virtual void Translate(const TSchema&, const TSchema&, TValidate&) {}
    virtual void VisitUniqueNames(const TNameVisitor& Visit) const;
    void CountUnique(const QString& AName, int& Count) const { VisitUniqueNames(NameCounter(AName, Count)); }
    virtual void GenerateDDL(TDDL&) const {}
    // A drawing of shared model data answers whether it stands on the document's main page and
    // whether scripts include its object; plain model objects are not drawn and always generated.
    virtual bool OnMainPage() const { return false; }
    virtual bool GenerateFlag() const { return true; }
    // A constraint declared without a name, whose name the database made up: the scripts that create
    // it leave the name out, so that the server names it again and no made-up name collides.
    virtual bool SystemNamed() const { return false; }
    // Given the object's own element; reads every value with the current one as default.
    virtual void ReadXML(const TXMLNode& Node);
    // Given the object's own element (a leaf class appends it under the parent first).
    virtual void WriteXML(TXMLNode& Node) const;

    // A new object of the same class in AOwner, assigned from this one; none for kinds without copies.
    TInterfaceObject* CopyInstance(TInterfaceCollection& AOwner) const;

    std::int64_t SessionID() const { return FSessionID; }
    TInterfaceCollection* Owner() const { return FOwner; }
    TInterfaceControl* Designer() const;
    QString Object_Name() const;

    QString ScriptName() const;
    QString ScriptObjectName() const;
    QString ScriptSchemaName() const;
    // Expands a DDL template with this object's macro values; raises on an unclosed "{".
    QString ParseDDL(const QString& Script, bool Optional) const;
    QString GenerateSQL(const QString& Script) const { return ParseDDL(Script, false); }

protected:
    // An empty new object of this object's class (for copies); none by default.
    virtual std::unique_ptr<TInterfaceObject> NewInstance() const { return nullptr; }

private:
    friend class TInterfaceCollection;
    std::int64_t FSessionID = -1;
    TInterfaceCollection* FOwner = nullptr;
};

// The XML text that AObject writes under a root "ENTIVA", and reading AObject back from such text.
QString ObjectToXML(const TInterfaceObject& AObject);
void XMLToObject(TInterfaceObject& AObject, const QString& XML);

// An ordered list of model objects that owns them, bound to one designer context.
class TInterfaceCollection {
public:
    explicit TInterfaceCollection(TInterfaceControl* ADesigner); // raises without a designer
    virtual ~TInterfaceCollection();
    TInterfaceCollection(const TInterfaceCollection&) = delete;
    TInterfaceCollection& operator=(const TInterfaceCollection&) = delete;

    TInterfaceControl* Designer() const { return FDesigner; }
    int Count() const { return int(FItems.size()); }
    TInterfaceObject* Item(int index) const { return FItems[size_t(index)].get(); }
    int IndexOf(const TInterfaceObject* AObject) const;

    // A newly created object joins: it gets the next session identifier unless a snapshot is being
    // restored (then it reads its identifier back).
    template <class T> T* Add(std::unique_ptr<T> AObject) {
        T* object = AObject.get();
        Insert(std::move(AObject), true);
        return object;
    }
    // An existing object moves in and keeps its session identifier.
    TInterfaceObject* Adopt(std::unique_ptr<TInterfaceObject> AObject);
    std::unique_ptr<TInterfaceObject> Extract(TInterfaceObject* AObject);
    void MoveTo(TInterfaceObject* AObject, TInterfaceCollection& Dest) { Dest.Adopt(Extract(AObject)); }
    bool Delete(TInterfaceObject* AObject);
    virtual void Clear();

    bool Exists(const QString& Name) const { return LocateName(Name) != nullptr; }
    TInterfaceObject* LocateName(const QString& Name) const;
    TInterfaceObject* LocateObject(const QString& Name) const { return LocateName(Name); }
    TInterfaceObject* LocateSessionID(std::int64_t ID) const;
    // False when another object of exactly AObject's class already has Name.
    bool CheckName(const TInterfaceObject& AObject, const QString& Name) const;
    // Prefix, else Prefix followed by Index, Index + 1 ... until the name is free (0 means no number).
    QString GenerateName(const QString& Prefix, int Index) const;
    virtual void SortItems();
    std::vector<std::pair<QString, TInterfaceObject*>> GetObjectList() const;

    virtual void Search(TSearchObject& SearchObject);
    virtual void Validate(TValidate& Writer);
    virtual void Translate(const TSchema& Source, const TSchema& Dest, TValidate& Writer);
    void VisitUniqueNames(const TNameVisitor& Visit) const;
    void CountUnique(const QString& AName, int& Count) const { VisitUniqueNames(NameCounter(AName, Count)); }
    virtual QString BrowserText() const { return QString(); }
    virtual int ImageIndex() const { return 0; }

protected:
    // Whether objects of this kind may join; a collection of one kind refuses others.
    virtual bool Accepts(const TInterfaceObject& AObject) const;
    // AObject moves to Index; the others keep their order. Linear, whatever the distance.
    void MoveToIndex(TInterfaceObject* AObject, int Index);

private:
    void Insert(std::unique_ptr<TInterfaceObject> AObject, bool NewSession);

    TInterfaceControl* FDesigner;
    std::vector<std::unique_ptr<TInterfaceObject>> FItems;
};

// A non-owning selection of model objects handed to a caller that walks it.
class TObjectIterator {
public:
    void Add(TInterfaceObject* AObject) { FItems.push_back(AObject); }
    int Count() const { return int(FItems.size()); }
    TInterfaceObject* Item(int index) const { return FItems[size_t(index)]; }
    TInterfaceObject* First();
    TInterfaceObject* Next();
    int IndexOfName(const QString& AName) const;
    TInterfaceObject* GetObject(const QString& AName) const;

private:
    std::vector<TInterfaceObject*> FItems;
    int FCurrent = 0;
};
