/*
 * Tests the model core: the designer context and session identifiers, XML persistence and copying
 * of data objects and collections, naming, collection editing, DDL template expansion, and lists
 * of object data shared by identifier. The fixture writes a minimal schema file into a temporary
 * directory, loads it into a registry and selects it on a test designer. That designer numbers
 * identifiers upward, reports every name as unique and can turn name quoting off. TTestColumn adds
 * its own macros and XML fields to TDataObject, and TTestKey is a second data-object kind.
 * TTestDrawing supplies identifiers for shared data, and TTestData adds a text field to it. Every
 * TEST_F gets a fresh fixture.
 */
#include "model/InterfaceObject.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "foundation/XML.h"
#include "model/DataObject.h"
#include "model/ObjectData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// This value lies above the 32-bit range, so identifiers that go through XML and come back equal
// to it prove they are stored as 64-bit numbers.
constexpr std::int64_t kBeyond32Bits = 5'000'000'000LL;

class TTestDesigner : public TInterfaceControl {
public:
    using TInterfaceControl::TInterfaceControl;
    // Pre-increment, so the first identifier handed out is 1.
    std::int64_t GenerateID() override { return ++FLastObjectID; }
    // Every name is reported unique with a zero count, so the name clashes in these tests come
    // from the collections' own checks.
    bool NameIsUnique(const QString&, int& Count) override {
        Count = 0;
        return true;
    }
    // Tests can set FQuote false to see unquoted script names.
    bool QuoteNames() const override { return FQuote; }

    std::int64_t FLastObjectID = 0;
    bool FQuote = true;
};

// A small column-like kind with a few macros of its own.
class TTestColumn : public TDataObject {
public:
    QString TypeName() const override { return QStringLiteral("Column"); }
    QString ScriptValue(const QString& Tag) const override {
        // COLUMN_NAME uses ScriptName, so the schema's quotes apply. NOTNULL is empty when the
        // column is not required, which drops any {...} group around it. Every other tag goes to
        // the base class, which handles names, TERM and unknown tags.
        if (Tag == u"COLUMN_NAME") return ScriptName();
        if (Tag == u"DATA_TYPE") return FDataType;
        if (Tag == u"NOTNULL") return FRequired ? QStringLiteral("NOT NULL") : QString();
        return TDataObject::ScriptValue(Tag);
    }
    void WriteXML(TXMLNode& Node) const override {
        // The COLUMN element is the item tag the test collections read. The base class writes NAME
        // and, outside a save to file, SID into it.
        TXMLNode* element = Node.AddChild(QStringLiteral("COLUMN"));
        TDataObject::WriteXML(*element);
        element->WriteString(QStringLiteral("DATATYPE"), FDataType);
        element->WriteBoolean(QStringLiteral("REQUIRED"), FRequired);
    }
    void ReadXML(const TXMLNode& Node) override {
        TDataObject::ReadXML(Node);
        // The current values are the defaults, so a missing element leaves the field as it was.
        FDataType = Node.ReadString(u"DATATYPE", FDataType);
        FRequired = Node.ReadBoolean(u"REQUIRED", FRequired);
    }

    QString FDataType;
    bool FRequired = false;

protected:
    // CopyInstance depends on this override. TTestKey has none, and its CopyInstance returns null.
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TTestColumn>(); }
};

// Another kind that may share a column's name; it has no copies.
class TTestKey : public TDataObject {
public:
    QString TypeName() const override { return QStringLiteral("Key"); }
};

// A drawing that shares object data by its identifier.
class TTestDrawing : public TInterfaceObject {
public:
    explicit TTestDrawing(std::int64_t AID) : FID(AID) {}
    QString TypeName() const override { return QStringLiteral("Drawing"); }
    // GetID returns the live FID. FID is public so a test can change it after registration.
    std::int64_t GetID() const override { return FID; }
    std::int64_t FID;
};

class TTestData : public TObjectData {
public:
    void WriteXML(TXMLNode& Node) const override {
        // XMLTag comes from the base class. The base fields go inside the element, followed by
        // TEXT.
        TXMLNode* element = Node.AddChild(XMLTag);
        TObjectData::WriteXML(*element);
        element->WriteString(QStringLiteral("TEXT"), FText);
    }
    // ReadID is passed on unchanged, so the base class decides whether the stored ID is taken.
    void ReadXML(const TXMLNode& Node, bool ReadID) override {
        TObjectData::ReadXML(Node, ReadID);
        FText = Node.ReadString(u"TEXT", FText);
    }
    QString FText;
};

class ModelTest : public ::testing::Test {
protected:
    ModelTest() {
        // The file gives double quotes as the identifier quotes and ; as TERM. Quoted script names
        // and the TERM value in the tests come from these settings.
        WriteTextFile(
            FDir.filePath(QStringLiteral("SQLITE3.ini")),
            QStringLiteral(
                "[HEADER]\nPROG_ID=NTV6\n[CONFIG]\nidentquotestart=\"\nidentquoteend=\"\nTERM=;\n"));
        // The schema file must exist before this call, so the file is written first in the
        // constructor body.
        FRegistry.LoadSchemas(FDir.path());
        // The schema is selected by a lowercase id, which still finds SQLITE3.
        FDesigner.SetSchema(QStringLiteral("sqlite3"));
    }

    TTestColumn* AddColumn(TDataCollection& list, const QString& name,
                           const QString& type = QStringLiteral("INTEGER")) {
        // The cast holds because NewColumns gives the collection the NewDataObject<TTestColumn>
        // factory.
        auto* column = static_cast<TTestColumn*>(list.CreateItem());
        column->SetName(name);
        column->FDataType = type;
        return column;
    }
    TDataCollection NewColumns() {
        // COLUMNS is the container element and COLUMN the item element the collection reads and
        // writes.
        return TDataCollection(&FDesigner, QStringLiteral("COLUMNS"), QStringLiteral("COLUMN"),
                               NewDataObject<TTestColumn>);
    }
    static QStringList Names(const TDataCollection& list) {
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.Item(i)->GetName();
        return names;
    }

    QTemporaryDir FDir;
    TSchemaRegistry FRegistry;
    // Members are initialised in declaration order, so the registry exists before the designer is
    // given it.
    TTestDesigner FDesigner{FRegistry};
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Designer context and session identifiers

TEST_F(ModelTest, SetSchemaFindsLoadedSchemaIgnoringCase) {
    ASSERT_NE(FDesigner.Schema(), nullptr);
    EXPECT_EQ(FDesigner.Schema()->FSchemaId, QStringLiteral("SQLITE3"));
    // A failed lookup returns false and also clears the schema that was selected before.
    EXPECT_FALSE(FDesigner.SetSchema(QStringLiteral("NOSUCHDB")));
    EXPECT_EQ(FDesigner.Schema(), nullptr);
}

TEST_F(ModelTest, CollectionNeedsDesigner) {
    // A collection cannot be made without a designer and throws at construction.
    EXPECT_THROW_MSG(
        TDataCollection(nullptr, QStringLiteral("X"), QStringLiteral("Y"), NewDataObject<TTestColumn>),
        "Designer context not assigned");
}

TEST_F(ModelTest, NewObjectsGetRunningSessionIdentifiers) {
    TDataCollection columns = NewColumns();
    EXPECT_EQ(AddColumn(columns, QStringLiteral("A"))->SessionID(), 1);
    EXPECT_EQ(AddColumn(columns, QStringLiteral("B"))->SessionID(), 2);
    // The numbering starts again at 1 although A and B still hold 1 and 2.
    FDesigner.ResetSessionCounter();
    EXPECT_EQ(AddColumn(columns, QStringLiteral("C"))->SessionID(), 1);
    // A column outside any collection has no designer to number it, so its identifier is -1.
    EXPECT_EQ(TTestColumn().SessionID(), -1); // no owner, no identifier
}

TEST_F(ModelTest, RestoredObjectsReadSessionIdentifiersBeyond32Bits) {
    TDataCollection columns = NewColumns();
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(QStringLiteral("<ENTIVA><COLUMN><SID>5000000000</SID><NAME>A</NAME></COLUMN></ENTIVA>"));
    TDataObject* column = nullptr;
    {
        // While restoring, a new item gets no identifier of its own. It takes the one stored in
        // the XML.
        TDesignerStateGuard restoring(FDesigner, TDesignerState::dsRestoreXML);
        column = columns.CreateItem();
        EXPECT_EQ(column->SessionID(), -1); // until it reads its identifier
        column->ReadXML(*doc.Root()->Child(0));
    }
    EXPECT_EQ(column->SessionID(), kBeyond32Bits);
    // The restored identifier is indexed, so LocateSessionID finds the column by it.
    EXPECT_EQ(columns.LocateSessionID(kBeyond32Bits), column);
    // ObjectToXML outside a save to file includes the SID.
    EXPECT_TRUE(ObjectToXML(*column).contains(QStringLiteral("<SID>5000000000</SID>")));

    // Outside a restore, ReadXML leaves the current identifier as it is, and a fresh item gets a
    // new one. The restored column used no generated number, so the pasted item gets 1.
    column->ReadXML(*doc.Root()->Child(0)); // outside a restore (load, paste) the identifier stays
    TDataObject* pasted = columns.CreateItem();
    pasted->ReadXML(*doc.Root()->Child(0));
    EXPECT_EQ(pasted->SessionID(), 1);
}

// The guard sets its flag on construction and clears it during unwinding, so a thrown error cannot
// leave the designer in the saving state.
TEST_F(ModelTest, StateGuardRestoresFlagAlsoOnException) {
    try {
        TDesignerStateGuard saving(FDesigner, TDesignerState::dsSaveToFile);
        EXPECT_TRUE(FDesigner.DesignerState().testFlag(TDesignerState::dsSaveToFile));
        throw EntivaError(QStringLiteral("disk full"));
    } catch (const EntivaError&) {
    }
    EXPECT_FALSE(FDesigner.DesignerState().testFlag(TDesignerState::dsSaveToFile));

    TDesignerStateGuard outer(FDesigner, TDesignerState::dsClipboard);
    { TDesignerStateGuard inner(FDesigner, TDesignerState::dsClipboard); }
    // The inner guard's destructor does not clear a flag the outer guard set, so the flag stays on
    // until the outer guard ends.
    EXPECT_TRUE(FDesigner.DesignerState().testFlag(TDesignerState::dsClipboard));
}

// ---------------------------------------------------------------------------------------------------
// XML persistence, Assign and copies

TEST_F(ModelTest, SessionIdentifierGoesIntoSnapshotsNotFiles) {
    TDataCollection columns = NewColumns();
    AddColumn(columns, QStringLiteral("A"));
    EXPECT_TRUE(ObjectToXML(*columns.Item(0)).contains(QStringLiteral("<SID>1</SID>")));
    TDesignerStateGuard saving(FDesigner, TDesignerState::dsSaveToFile);
    const QString file = ObjectToXML(*columns.Item(0));
    // In the save state the whole SID element is left out, while the rest such as NAME is still
    // written.
    EXPECT_FALSE(file.contains(QStringLiteral("SID")));
    EXPECT_TRUE(file.contains(QStringLiteral("<NAME>A</NAME>")));
}

TEST_F(ModelTest, AssignCopiesFieldsButKeepsIdentity) {
    TDataCollection columns = NewColumns();
    TTestColumn* source = AddColumn(columns, QStringLiteral("qty"), QStringLiteral("DECIMAL"));
    source->FRequired = true;
    TTestColumn* target = AddColumn(columns, QStringLiteral("other"));
    // Assign copies the name and fields but not the session identifier, so target keeps 2.
    target->Assign(*source);
    EXPECT_EQ(target->GetName(), QStringLiteral("qty"));
    EXPECT_EQ(target->FDataType, QStringLiteral("DECIMAL"));
    EXPECT_TRUE(target->FRequired);
    EXPECT_EQ(target->SessionID(), 2);
}

TEST_F(ModelTest, SnapshotRestoresEditedObject) {
    TDataCollection columns = NewColumns();
    TTestColumn* column = AddColumn(columns, QStringLiteral("qty"));
    // The snapshot is taken outside a save, so it holds SID 1.
    const QString snapshot = ObjectToXML(*column);
    column->SetName(QStringLiteral("edited"));
    column->FDataType = QStringLiteral("TEXT");
    {
        TDesignerStateGuard restoring(FDesigner, TDesignerState::dsRestoreXML);
        // In the restore state the snapshot brings back the name, the type and identifier 1.
        XMLToObject(*column, snapshot);
    }
    EXPECT_EQ(column->GetName(), QStringLiteral("qty"));
    EXPECT_EQ(column->FDataType, QStringLiteral("INTEGER"));
    EXPECT_EQ(column->SessionID(), 1);
}

TEST_F(ModelTest, CopyInstanceCreatesAssignedObjectInOwner) {
    TDataCollection columns = NewColumns();
    TDataCollection other = NewColumns();
    TTestColumn* column = AddColumn(columns, QStringLiteral("qty"), QStringLiteral("DATE"));
    // The copy is created in other with a new identifier and the assigned fields.
    auto* copy = static_cast<TTestColumn*>(column->CopyInstance(other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Owner(), &other);
    EXPECT_EQ(copy->FDataType, QStringLiteral("DATE"));
    EXPECT_NE(copy->SessionID(), column->SessionID());

    // Add takes ownership and returns the raw pointer of the added object.
    auto* key = columns.Add(std::make_unique<TTestKey>());
    EXPECT_EQ(key->CopyInstance(other), nullptr);
    // The refused key added nothing, so other holds only the column copy.
    EXPECT_EQ(other.Count(), 1);
}

TEST_F(ModelTest, CollectionWriteReadRoundTrip) {
    TDataCollection columns = NewColumns();
    AddColumn(columns, QStringLiteral("A"), QStringLiteral("TEXT"));
    AddColumn(columns, QStringLiteral("B"), QStringLiteral("DATE"))->FRequired = true;
    TXMLNode parent;
    // WriteXML adds the COLUMNS container under parent, and ReadXML looks for it there.
    columns.WriteXML(parent);

    TDataCollection read = NewColumns();
    AddColumn(read, QStringLiteral("OLD"));
    // Reading replaces the content, so OLD is gone.
    read.ReadXML(parent);
    EXPECT_EQ(Names(read), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(static_cast<TTestColumn*>(read.Item(1))->FDataType, QStringLiteral("DATE"));
    EXPECT_TRUE(static_cast<TTestColumn*>(read.Item(1))->FRequired);
}

TEST_F(ModelTest, CollectionReadsOnlyItsOwnItemElements) {
    TXMLDocument doc(QStringLiteral("TABLE"));
    doc.SetXML(QStringLiteral("<TABLE><COLUMNS><COLUMN><NAME>A</NAME></COLUMN><NOTE><NAME>X</NAME></NOTE>"
                              "<column><NAME>B</NAME></column><KEY><NAME>PK</NAME></KEY></COLUMNS></TABLE>"));
    TDataCollection columns = NewColumns();
    columns.ReadXML(*doc.Root());
    EXPECT_EQ(Names(columns), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(ModelTest, EmptyCollectionWritesNoContainerAndMissingContainerReadsEmpty) {
    TDataCollection columns = NewColumns();
    TXMLNode parent;
    // An empty collection writes no container. Reading from a parent without one then empties the
    // collection, removing A.
    columns.WriteXML(parent);
    EXPECT_EQ(parent.Count(), 0);
    AddColumn(columns, QStringLiteral("A"));
    columns.ReadXML(parent);
    EXPECT_EQ(columns.Count(), 0);
}

// ---------------------------------------------------------------------------------------------------
// Names

TEST_F(ModelTest, GenerateNameAppendsFirstFreeNumberIgnoringCase) {
    TDataCollection columns = NewColumns();
    // The second argument is the number to try first. With 0 the bare name is used if free, and
    // with 1 numbering starts at 1.
    EXPECT_EQ(columns.GenerateName(QStringLiteral("NEW_TABLE"), 0), QStringLiteral("NEW_TABLE"));
    EXPECT_EQ(columns.GenerateName(QStringLiteral("NEW_TABLE"), 1), QStringLiteral("NEW_TABLE1"));
    AddColumn(columns, QStringLiteral("new_table"));
    // Names clash ignoring case, so new_table takes the bare name and then New_Table1 takes number
    // 1.
    EXPECT_EQ(columns.GenerateName(QStringLiteral("NEW_TABLE"), 0), QStringLiteral("NEW_TABLE1"));
    AddColumn(columns, QStringLiteral("New_Table1"));
    EXPECT_EQ(columns.GenerateName(QStringLiteral("NEW_TABLE"), 0), QStringLiteral("NEW_TABLE2"));
}

TEST_F(ModelTest, CheckNameCountsOnlyOtherObjectsOfTheSameClass) {
    // This collection reads COLUMN items but also holds keys, to show that name checks are made
    // per class.
    TDataCollection parts(&FDesigner, QStringLiteral("PARTS"), QStringLiteral("COLUMN"),
                          NewDataObject<TTestColumn>);
    TTestColumn* id = AddColumn(parts, QStringLiteral("ID"));
    auto* key = parts.Add(std::make_unique<TTestKey>());
    key->SetName(QStringLiteral("PK"));
    EXPECT_TRUE(parts.CheckName(*key, QStringLiteral("id"))); // a key may share a column's name
    EXPECT_TRUE(parts.CheckName(*id, QStringLiteral("ID")));  // its own name
    TTestColumn* other = AddColumn(parts, QStringLiteral("X"));
    EXPECT_FALSE(parts.CheckName(*other, QStringLiteral("id"))); // not two columns
}

TEST_F(ModelTest, LocateRenameDestroyAndSort) {
    TDataCollection columns = NewColumns();
    AddColumn(columns, QStringLiteral("b"));
    TTestColumn* a = AddColumn(columns, QStringLiteral("A"));
    AddColumn(columns, QStringLiteral("C"));
    EXPECT_EQ(columns.LocateName(QStringLiteral("a")), a);
    // Rename finds the object ignoring case and returns false when the name is missing.
    // DestroyObject also returns false for a missing name.
    EXPECT_TRUE(columns.Rename(QStringLiteral("a"), QStringLiteral("a2")));
    EXPECT_FALSE(columns.Rename(QStringLiteral("missing"), QStringLiteral("x")));
    EXPECT_FALSE(columns.DestroyObject(QStringLiteral("missing")));
    EXPECT_TRUE(columns.DestroyObject(QStringLiteral("C")));
    // Sorting orders by name ignoring case: a2 comes before b.
    columns.SortItems();
    EXPECT_EQ(Names(columns), QStringList({QStringLiteral("a2"), QStringLiteral("b")}));
    EXPECT_EQ(columns.LocateSessionID(99), nullptr);
}

TEST_F(ModelTest, AppendCopiesWithFreeNames) {
    TDataCollection target = NewColumns();
    TDataCollection source = NewColumns();
    AddColumn(target, QStringLiteral("T1"));
    AddColumn(source, QStringLiteral("t1"), QStringLiteral("DATE"));
    AddColumn(source, QStringLiteral("T2"));
    // Append copies each source object. t1 clashes with T1, so it becomes t11: the number follows
    // the copied name in its own case. The source keeps its objects.
    target.Append(source);
    EXPECT_EQ(Names(target),
              QStringList({QStringLiteral("T1"), QStringLiteral("t11"), QStringLiteral("T2")}));
    EXPECT_EQ(static_cast<TTestColumn*>(target.Item(1))->FDataType, QStringLiteral("DATE"));
    EXPECT_EQ(source.Count(), 2);

    // Only the objects present at the start are copied. T1 becomes T12 because T11 clashes with
    // t11, t11 becomes t111 and T2 becomes T21.
    target.Append(target); // every object copied once
    EXPECT_EQ(Names(target),
              QStringList({QStringLiteral("T1"), QStringLiteral("t11"), QStringLiteral("T2"),
                           QStringLiteral("T12"), QStringLiteral("t111"), QStringLiteral("T21")}));
}

TEST_F(ModelTest, AppendObjectsMovesAndRenamesAgainstEarlierMoves) {
    TDataCollection target = NewColumns();
    TDataCollection list = NewColumns();
    AddColumn(target, QStringLiteral("T1"));
    AddColumn(list, QStringLiteral("T1"));
    TTestColumn* second = AddColumn(list, QStringLiteral("T1"));
    // AppendObjects moves objects and checks names against earlier moves. The first T1 becomes
    // T11, and the second finds T11 taken and becomes T12.
    target.AppendObjects(list);
    EXPECT_EQ(Names(target),
              QStringList({QStringLiteral("T1"), QStringLiteral("T11"), QStringLiteral("T12")}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(second->Owner(), &target);
    // The target's T1 got 1 and the list's columns got 2 and 3. Identifier 3 survives the move.
    EXPECT_EQ(second->SessionID(), 3); // moved, not recreated

    target.AppendObjects(target); // nothing to move
    EXPECT_EQ(target.Count(), 3);
}

TEST_F(ModelTest, AssignCollectionReplacesContent) {
    TDataCollection target = NewColumns();
    TDataCollection source = NewColumns();
    AddColumn(target, QStringLiteral("OLD"));
    AddColumn(source, QStringLiteral("A"));
    AddColumn(source, QStringLiteral("B"));
    // Assign replaces the content with copies of the source. Assigning to itself keeps both
    // objects.
    target.Assign(source);
    EXPECT_EQ(Names(target), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    target.Assign(target);
    EXPECT_EQ(target.Count(), 2);
}

TEST_F(ModelTest, CollectionOfOneKindRefusesOthers) {
    TDataCollection columns = NewColumns();
    // A drawing is not a data object. Adding it throws std::invalid_argument and adds nothing.
    EXPECT_THROW(columns.Add(std::make_unique<TTestDrawing>(1)), std::invalid_argument);
    EXPECT_EQ(columns.Count(), 0);
}

// ---------------------------------------------------------------------------------------------------
// DDL template expansion

TEST_F(ModelTest, ParseDDLExpandsObjectMacros) {
    TDataCollection columns = NewColumns();
    // Spaces around the type show below that macro values are inserted untrimmed.
    TTestColumn* qty = AddColumn(columns, QStringLiteral("qty"), QStringLiteral(" INTEGER "));
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"%COLUMN_NAME%%DATA_TYPE%{%NOTNULL%}%TERM%", "\"qty\" INTEGER ;"}, // values are not trimmed
        {"{(%COLUMN_NAME%{,%NOTNULL%})}", "(\"qty\")"},                     // empty value drops its group
        {"A %FOO%", "A ?FOO?"},                                             // unknown macro
        {"A{ %FOO%}", "A ?FOO?"},                                           // ... keeps its group
        {"%name%/%term%", "qty/;"},                                         // base names in any case
        {"%column_name%", "?column_name?"},                                 // kind macros exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(qty->ParseDDL(QString::fromUtf8(c.script), false), QString::fromUtf8(c.expected))
            << c.script;
    qty->FRequired = true;
    // GenerateSQL expands like ParseDDL. The space-padded type plus " NOT NULL" gives two spaces
    // between INTEGER and NOT.
    EXPECT_EQ(qty->GenerateSQL(QStringLiteral("{%DATA_TYPE%}{ %NOTNULL%}")),
              QStringLiteral(" INTEGER  NOT NULL"));
}

TEST_F(ModelTest, ParseDDLRaisesOnUnclosedGroup) {
    TDataCollection columns = NewColumns();
    TTestColumn* qty = AddColumn(columns, QStringLiteral("qty"));
    // An opening brace without a closing one throws instead of producing partial text.
    EXPECT_THROW_MSG(qty->ParseDDL(QStringLiteral("CREATE {%NAME%"), false),
                     "Closing bracket \"}\" expected");
}

TEST_F(ModelTest, ScriptNamesAreFormattedBySchema) {
    TDataCollection columns = NewColumns();
    // A dotted name is split into schema and object parts, and each part is quoted separately.
    TTestColumn* column = AddColumn(columns, QStringLiteral("dbo.Orders"));
    EXPECT_EQ(column->ScriptName(), QStringLiteral("\"dbo\".\"Orders\""));
    EXPECT_EQ(column->ScriptObjectName(), QStringLiteral("\"Orders\""));
    EXPECT_EQ(column->ScriptSchemaName(), QStringLiteral("\"dbo\""));
    EXPECT_EQ(column->Object_Name(), QStringLiteral("Orders"));
    EXPECT_EQ(column->Schema_Name(), QStringLiteral("dbo"));
    FDesigner.FQuote = false;
    // With quoting off, the same name comes back bare.
    EXPECT_EQ(column->ScriptName(), QStringLiteral("dbo.Orders"));
}

// ---------------------------------------------------------------------------------------------------
// Shared object data

class ObjectDataTest : public ModelTest {
protected:
    TObjectDataList FList{&FDesigner, NewObjectData<TTestData>};
    // The XML id names the container element the list reads and writes.
    ObjectDataTest() { FList.SetXMLID(QStringLiteral("TABLEDATA")); }
};

TEST_F(ObjectDataTest, DrawingsWithOneIdentifierShareDataFreedWithLastClient) {
    TTestDrawing first(7), second(7), other(8);
    // RegisterObject finds the data by the client's GetID and creates it the first time an
    // identifier is seen.
    TObjectData* data = FList.RegisterObject(first);
    EXPECT_EQ(FList.RegisterObject(second), data);
    EXPECT_EQ(FList.RegisterObject(first), data); // registering twice lists the client once
    EXPECT_NE(FList.RegisterObject(other), data);
    EXPECT_EQ(data->ID(), 7);
    EXPECT_EQ(data->Clients().size(), 2u);
    EXPECT_EQ(data->Designer(), &FDesigner);

    // The data stays while one client remains.
    FList.UnregisterObject(first);
    EXPECT_TRUE(FList.Exists(7));
    second.FID = 99; // an identifier changed after registration must not leave a dangling client
    // Although second's ID is now 99, it is still found as a client, and the data for 7 is freed
    // with it.
    FList.UnregisterObject(second);
    EXPECT_FALSE(FList.Exists(7));
    // Only the data for identifier 8 remains.
    EXPECT_EQ(FList.Count(), 1);
}

TEST_F(ObjectDataTest, ReadsOwnElementsAndWritesOnlyDataWithClients) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(QStringLiteral(
        "<ENTIVA><tabledata>"
        "<DATA><ID>5000000000</ID><NAME>SALES.ORDERS</NAME><COMMENT>c</COMMENT><TEXT>t</TEXT></DATA>"
        "<NOTE><ID>4</ID></NOTE>"
        "<DATA><NAME>NO_ID</NAME></DATA>"
        "</tabledata></ENTIVA>"));
    FList.ReadXML(*doc.Root());
    ASSERT_EQ(FList.Count(), 2);
    EXPECT_EQ(FList.Item(1)->ID(), -1);
    TTestDrawing drawing(kBeyond32Bits);
    // The drawing's identifier matches the first entry read, so that entry is reused instead of a
    // new one being made.
    TObjectData* data = FList.RegisterObject(drawing);
    EXPECT_EQ(data, FList.Item(0));

    TXMLDocument written(QStringLiteral("ENTIVA"));
    FList.WriteXML(*written.Root());
    TObjectDataList read(&FDesigner, NewObjectData<TTestData>);
    read.SetXMLID(QStringLiteral("TABLEDATA"));
    read.ReadXML(*written.Root());
    // The entry without an identifier has no clients, so WriteXML leaves it out.
    ASSERT_EQ(read.Count(), 1); // the data without clients is not written
    auto* back = static_cast<TTestData*>(read.Item(0));
    EXPECT_EQ(back->ID(), kBeyond32Bits);
    // The stored dotted name is split into schema and object names.
    EXPECT_EQ(back->SchemaName(), QStringLiteral("SALES"));
    EXPECT_EQ(back->ObjectName(), QStringLiteral("ORDERS"));
    EXPECT_EQ(back->Comment(), QStringLiteral("c"));
    EXPECT_EQ(back->FText, QStringLiteral("t"));
    // LocateByName matches the full dotted name ignoring case.
    EXPECT_EQ(read.LocateByName(QStringLiteral("sales.orders")), back);
}

TEST_F(ObjectDataTest, EmptyListWritesNoContainer) {
    TXMLNode parent;
    FList.WriteXML(parent);
    // As with collections, an empty list adds no container element.
    EXPECT_EQ(parent.Count(), 0);
}

TEST_F(ObjectDataTest, CopyFromKeepsOwnIdentifier) {
    TTestDrawing a(1), b(2);
    auto* source = static_cast<TTestData*>(FList.RegisterObject(a));
    auto* target = static_cast<TTestData*>(FList.RegisterObject(b));
    source->SetName(QStringLiteral("T"));
    source->FText = QStringLiteral("body");
    // CopyFrom copies the name and the text but keeps the target's own ID of 2.
    target->CopyFrom(*source);
    EXPECT_EQ(target->ID(), 2);
    EXPECT_EQ(target->Name(), QStringLiteral("T"));
    EXPECT_EQ(target->FText, QStringLiteral("body"));
}

TEST(ObjectIterator, WalksAndFindsByName) {
    TTestKey a, b;
    a.SetName(QStringLiteral("A"));
    b.SetName(QStringLiteral("B"));
    // The iterator walks added objects in order. Next returns null past the end, and First starts
    // again. IndexOfName ignores case, and GetObject returns null for a missing name.
    TObjectIterator it;
    it.Add(&a);
    it.Add(&b);
    EXPECT_EQ(it.First(), &a);
    EXPECT_EQ(it.Next(), &b);
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.First(), &a);
    EXPECT_EQ(it.IndexOfName(QStringLiteral("b")), 1);
    EXPECT_EQ(it.GetObject(QStringLiteral("C")), nullptr);
}
