/*
 * Checks how a table's data behaves in the model. Helpers build tables and columns inside a test
 * designer and write or read a table's XML. The tests cover several areas: how keys, triggers and
 * checks are named from masks; the XML round trip and the repairs made while reading; comma-text
 * lists; how renaming or removing a column spreads into keys, code, scripts and relations; types,
 * domains and auto-increment; variables; the script values and DDL a table produces; foreign keys
 * inside the table; and auto-increment triggers. Each test makes its own designer, so no state is
 * shared between tests.
 */
#include "model/DbTable.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"
#include "foundation/XML.h"
#include "model/DbRelation.h"

#include <gtest/gtest.h>

namespace {

// Hands the new table data to the designer's table list, which then owns it. The returned pointer
// stays valid as long as that list keeps the table. Each table gets a fresh ID from the designer.
TTableData* AddTable(TTestDesigner& designer, const QString& name) {
    TObjectDataList& list = *designer.TableDataList();
    auto data = std::make_unique<TTableData>(&designer);
    data->SetID(designer.GenerateID());
    data->SetName(name);
    // The cast relies on Add returning the object just moved into the list.
    return static_cast<TTableData*>(list.Add(std::move(data)));
}

// Setting the primary-key flag only marks the column. Tests that need the key filled in call
// UpdatePrimaryKeyConstraint after adding their flagged columns.
TColumn* AddColumn(TTableData& table, const QString& name, const QString& type, bool pk = false) {
    TColumn* column = table.Columns()->CreateColumn(name);
    column->SetDataTypeDef(type);
    column->SetPrimaryKey(pk);
    return column;
}

// The table data as a model file holds it (no session identifiers).
QString FileXml(const TTableData& table) {
    // The guard keeps the designer in the save-to-file state only while WriteXML runs. A later
    // write in the same test uses the ordinary state again.
    TDesignerStateGuard guard(*table.Designer(), TDesignerState::dsSaveToFile);
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    table.WriteXML(*doc.Root());
    return doc.GetXML();
}

// Reads both shapes of input: a bare DATA element written by hand in a test, or a whole document
// from FileXml whose first child holds the table.
void ReadXml(TTableData& table, const QString& xml) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(xml);
    const TXMLNode* root = doc.Root();
    // For example, "<DATA><ID>7</ID>..." is read from the root itself. FileXml output has the
    // table one level down, in the root's first child.
    table.ReadXML(root->Name() == u"DATA" ? *root : *root->Child(0), true);
}

} // namespace

// A fresh table already holds one index, its primary key. The key is named from the table, is
// unique and a constraint, and stays invalid while it has no column.
TEST(TableData, NewTableHasOneEmptyPrimaryKey) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("ORDERS"));
    ASSERT_EQ(table->IndexKeys()->Count(), 1);
    const TIndexKey* pk = table->IndexKeys()->LocatePrimaryKey();
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetName(), QStringLiteral("PK_ORDERS"));
    EXPECT_TRUE(pk->FUnique && pk->FConstraint);
    EXPECT_FALSE(pk->Valid()); // not drawn until it has a column
    EXPECT_EQ(pk->ImageIndex(), 15);
}

// Checks how object names are built from masks.
TEST(TableData, NamesOfKeysTriggersAndChecksFollowMasks) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("ORDERS"));
    TIndexKey* ix1 = table->IndexKeys()->CreateIndex();
    TIndexKey* ix2 = table->IndexKeys()->CreateIndex();
    TTrigger* tr = table->Triggers()->CreateTrigger();
    TCheckConstraint* cc = table->CheckConstraints()->CreateCheckConstraint();
    // The mask keeps the number chosen when the index was made, so ix2 gets 2. The %TABLE_NP% part
    // is filled in each time the name is read.
    EXPECT_EQ(ix1->NameMask(), QStringLiteral("IX_%TABLE_NP%1"));
    EXPECT_EQ(ix1->GetName(), QStringLiteral("IX_ORDERS1"));
    EXPECT_EQ(ix2->GetName(), QStringLiteral("IX_ORDERS2"));
    EXPECT_EQ(tr->GetName(), QStringLiteral("TR_ORDERS1"));
    EXPECT_EQ(cc->GetName(), QStringLiteral("CC_ORDERS1"));
    EXPECT_FALSE(ix1->FConstraint);

    // Renaming the table renames every masked object: ORDERS2 plus ix1's stored number 1 gives
    // IX_ORDERS21. UniqueName adds the schema part, SALES.
    table->SetName(QStringLiteral("SALES.ORDERS2"));
    EXPECT_EQ(ix1->GetName(), QStringLiteral("IX_ORDERS21"));
    EXPECT_EQ(table->IndexKeys()->LocatePrimaryKey()->GetName(), QStringLiteral("PK_ORDERS2"));
    EXPECT_EQ(tr->GetName(), QStringLiteral("TR_ORDERS21"));
    EXPECT_EQ(ix1->UniqueName(), QStringLiteral("SALES.IX_ORDERS21"));

    // A model-wide template changes the names of new indexes. %TABLE_SP% gives the schema SALES,
    // and %TABLE_NP:L3% takes the first three characters of ORDERS2, giving ORD. The number 1
    // follows.
    designer.Model()->FIndexKeyNameTPL = QStringLiteral("%TABLE_SP%_%TABLE_NP:L3%_IX");
    EXPECT_EQ(table->IndexKeys()->CreateIndex()->GetName(), QStringLiteral("SALES_ORD_IX1"));

    // CountUnique adds to the counter passed in, so it must start at zero. The match ignores case:
    // the lower-case name still finds SALES.IX_ORDERS21.
    int count = 0;
    table->CountUnique(QStringLiteral("sales.ix_orders21"), count);
    EXPECT_EQ(count, 1);
}

// Builds a table with every kind of part, checks key fragments of the written XML, then reads it
// into another table. Writing that table must give the very same text.
TEST(TableData, WriteReadWriteIsIdentical) {
    TTestDesigner designer;
    auto* domain = static_cast<TDomain*>(designer.Domains()->CreateItem());
    domain->SetName(QStringLiteral("D_CODE"));
    domain->SetDataTypeDef(QStringLiteral("CHAR"));

    TTableData* table = AddTable(designer, QStringLiteral("SALES.ORDERS"));
    table->SetComment(QStringLiteral("Orders <all>"));
    // The lower-case type is stored upper-case, and the file holds SERIAL in both TYPE and
    // FULLTYPE.
    AddColumn(*table, QStringLiteral("ID"), QStringLiteral("serial"), true);
    TColumn* name = AddColumn(*table, QStringLiteral("NAME"), QStringLiteral("VARCHAR"));
    name->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("40"));
    name->FDescription = QStringLiteral("line 1\r\nline 2");
    name->SetRequired(true);
    // A leading @ names a domain. It resolves regardless of case and is written as @D_CODE, with
    // no PROPERTIES element after it.
    AddColumn(*table, QStringLiteral("CODE"), QStringLiteral("@d_code"));
    // An unknown type name is kept as written, both in memory and after reading.
    AddColumn(*table, QStringLiteral("ODD"), QStringLiteral("NOSUCHTYPE"));
    table->UpdatePrimaryKeyConstraint();
    TIndexKey* ix = table->IndexKeys()->CreateIndex();
    // The second argument true makes the column descending, so the file holds KEYORDER DESC,ASC.
    ix->AddColumn(QStringLiteral("NAME"), true);
    // A name containing a space is quoted in the comma list of columns.
    ix->AddColumn(QStringLiteral("Odd col"), false);
    // The position counts from zero, so only the second column gets a length. The file then holds
    // ",8", with an empty entry first.
    ix->SetKeyLength(1, QStringLiteral("8"));
    ix->FIndexType = QStringLiteral("BTREE");
    ix->FStorage = QStringLiteral("TABLESPACE x");
    TTrigger* tr = table->Triggers()->CreateTrigger();
    tr->FCode = QStringLiteral("NEW.[id] := 1;");
    tr->FAI_Enabled = true;
    tr->FAI_Column = QStringLiteral("ID");
    tr->FExportScript = false;
    TCheckConstraint* cc = table->CheckConstraints()->CreateCheckConstraint();
    cc->FCondition = QStringLiteral("[NAME] <> ''");
    // Variables are written as one semicolon-separated list. An entry that holds a semicolon or a
    // quote is put in quotes, and its inner quotes are doubled: Q=say "hi" becomes "Q=say ""hi""".
    table->FVariables = {QStringLiteral("OWNER=dbo"), QStringLiteral("LIST=a;b"),
                         QStringLiteral("Q=say \"hi\"")};
    table->FStorage = QStringLiteral("WITH (fillfactor=70)");
    table->FScriptBeforeCreate = QStringLiteral("-- before [ID]");
    table->FScriptAfterCreate = QStringLiteral("-- after");

    const QString first = FileXml(*table);
    EXPECT_TRUE(first.contains(QStringLiteral("<TYPE>SERIAL</TYPE>\r\n<FULLTYPE>SERIAL</FULLTYPE>")));
    EXPECT_TRUE(first.contains(QStringLiteral("<TYPE>@D_CODE</TYPE>\r\n<DESCRIPTION>"))); // no PROPERTIES
    EXPECT_TRUE(first.contains(QStringLiteral("<COLUMNS>NAME,&amp;quot;Odd col&amp;quot;</COLUMNS>")));
    EXPECT_TRUE(first.contains(QStringLiteral("<KEYORDER>DESC,ASC</KEYORDER>\r\n<KEYLENGTH>,8</KEYLENGTH>")));
    EXPECT_TRUE(
        first.contains(QStringLiteral("<VARIABLES>OWNER=dbo;&amp;quot;LIST=a;b&amp;quot;;"
                                      "&amp;quot;Q=say &amp;quot;&amp;quot;hi&amp;quot;&amp;quot;&amp;quot;"
                                      "</VARIABLES>")));
    // The save-to-file state leaves session identifiers out of the file.
    EXPECT_FALSE(first.contains(QStringLiteral("<SID>")));

    // The table starts out named OTHER. Reading replaces the name, and the XML round trip is
    // checked on this second table.
    TTableData* back = AddTable(designer, QStringLiteral("OTHER"));
    ReadXml(*back, first);
    EXPECT_EQ(back->Name(), QStringLiteral("SALES.ORDERS"));
    EXPECT_EQ(back->FVariables, table->FVariables);
    // On reading, the domain reference resolves to the same domain object the designer holds.
    EXPECT_EQ(back->Columns()->ColumnByName(QStringLiteral("CODE"))->Domain(), domain);
    EXPECT_EQ(back->Columns()->ColumnByName(QStringLiteral("NAME"))->DataTypeText(true),
              QStringLiteral("VARCHAR(40)"));
    EXPECT_EQ(back->Columns()->ColumnByName(QStringLiteral("ODD"))->DataTypeDef(),
              QStringLiteral("NOSUCHTYPE"));
    // The serial type turns auto-increment back on after reading.
    EXPECT_TRUE(back->Columns()->ColumnByName(QStringLiteral("ID"))->AutoIncrement());
    EXPECT_EQ(FileXml(*back), first);
}

// Hand-written XML with faults, to show what reading repairs or ignores.
TEST(TableData, ReadingMendsKeysAndRequiredFlags) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("T"));
    // The file marks column A as a key that is not required, with auto-increment on an INTEGER. It
    // puts an INDEXKEY among the columns and names a missing domain. IX1 has padded names, one
    // sort order and four lengths for three columns. IX2 and IX3 have empty column lists, and a
    // COLUMN sits among the keys.
    ReadXml(*table,
            QStringLiteral(
                "<DATA><ID>7</ID><NAME>T</NAME>"
                "<COLUMNS><COLUMN><NAME>A</NAME><TYPE>INTEGER</TYPE><PRIMARYKEY>1</PRIMARYKEY><REQUIRED>0</"
                "REQUIRED>"
                "<AUTOINCREMENT>1</AUTOINCREMENT></COLUMN>"
                "<INDEXKEY><NAME>STRAY</NAME></INDEXKEY>"
                "<COLUMN><NAME>B</NAME><TYPE>@NOSUCHDOMAIN</TYPE></COLUMN></COLUMNS>"
                "<INDEXKEYS><INDEXKEY><NAME>IX1</NAME><COLUMNS>A, B ,C</COLUMNS><KEYORDER>DESC</KEYORDER>"
                "<KEYLENGTH>1,2,3,4</KEYLENGTH></INDEXKEY>"
                "<INDEXKEY><NAME>IX2</NAME><COLUMNS></COLUMNS><KEYORDER>ASC</KEYORDER><KEYLENGTH>5</"
                "KEYLENGTH></INDEXKEY>"
                "<INDEXKEY><NAME>IX3</NAME><COLUMNS>,</COLUMNS></INDEXKEY>"
                "<COLUMN><NAME>NOT_A_KEY</NAME></COLUMN></INDEXKEYS></DATA>"));
    // The file's ID replaces the one AddTable generated.
    EXPECT_EQ(table->ID(), 7);
    ASSERT_EQ(table->Columns()->Count(), 2); // the stray INDEXKEY is no column
    const TColumn* a = table->Columns()->Item(0);
    EXPECT_TRUE(a->PrimaryKey());
    EXPECT_TRUE(a->Required());       // a key column is required whatever the file says
    EXPECT_FALSE(a->AutoIncrement()); // INTEGER allows none
    const TColumn* b = table->Columns()->Item(1);
    EXPECT_EQ(b->DataTypeDef(), QStringLiteral("@NOSUCHDOMAIN"));
    // The missing domain leaves the type text as it stands, with neither a domain nor a type
    // object behind it.
    EXPECT_EQ(b->Domain(), nullptr);
    EXPECT_EQ(b->GetDataTypeDefObject(), nullptr);

    // The key list is replaced by the file's three keys: the primary key the new table had is
    // gone, and the stray COLUMN did not become a key.
    ASSERT_EQ(table->IndexKeys()->Count(), 3);
    const TIndexKey* ix1 = table->IndexKeys()->Item(0);
    EXPECT_EQ(ix1->GetName(), QStringLiteral("IX1")); // the mask defaults to the name
    // Spaces around the names are trimmed.
    EXPECT_EQ(ix1->Columns(), (QStringList{"A", "B", "C"}));
    // The single sort order is padded with ASC up to the number of columns.
    EXPECT_EQ(ix1->KeyOrder(), (QStringList{"DESC", "ASC", "ASC"}));
    // The four lengths are cut to three, one per column.
    EXPECT_EQ(ix1->KeyLength(), (QStringList{"1", "2", "3"}));
    // IX2's empty list and IX3's lone comma name no column. Each key ends up with no columns, and
    // its order and length lists are emptied to match.
    for (int i : {1, 2}) {
        const TIndexKey* key = table->IndexKeys()->Item(i);
        EXPECT_TRUE(key->Columns().isEmpty() && key->KeyOrder().isEmpty() && key->KeyLength().isEmpty());
    }
}

// Each case pairs a text with the items parsed from it. Writing is checked only where it gives
// back the same text.
TEST(TableData, CommaText) {
    struct Case {
        QString text;
        QStringList items;
        bool written; // the text is also what writing the items gives
    };
    // Spaces also split unquoted items, so "  A, B C" gives three items, which are written back as
    // A,B,C. Commas keep empty items, a trailing one included. A lone "" is one empty item, while
    // an empty text is no items. Quotes keep spaces and commas, and "" inside quotes stands for
    // one quote.
    const Case cases[] = {
        {"", {}, true},
        {"A,B", {"A", "B"}, true},
        {"  A, B C", {"A", "B", "C"}, false},
        {"A,,B", {"A", "", "B"}, true},
        {"A,", {"A", ""}, true},
        {"\"\"", {""}, true},
        {"\"a b\",\"x,y\",\"q\"\"\"", {"a b", "x,y", "q\""}, true},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing case.
        EXPECT_EQ(FromCommaText(c.text), c.items) << c.text.toStdString();
        if (c.written) {
            EXPECT_EQ(ToCommaText(c.items), c.text);
        }
    }
}

// CopyColumns rebuilds the key from the names given, in that order. C is new, so it gets ASC and
// an empty length. "a" matches A regardless of case and keeps A's spelling, its DESC and its
// length 4. B is dropped.
TEST(TableData, CopyColumnsKeepsOrderAndLength) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("T"));
    TIndexKey* key = table->IndexKeys()->CreateIndex();
    key->AddColumn(QStringLiteral("A"), true);
    key->AddColumn(QStringLiteral("B"), false);
    key->SetKeyLength(0, QStringLiteral("4"));
    key->CopyColumns({QStringLiteral("C"), QStringLiteral("a")});
    EXPECT_EQ(key->Columns(), (QStringList{"C", "A"}));
    EXPECT_EQ(key->KeyOrder(), (QStringList{"ASC", "DESC"}));
    EXPECT_EQ(key->KeyLength(), (QStringList{"", "4"}));
    // This plain key, neither unique nor a constraint, reports DEFAULT INDEX.
    EXPECT_EQ(key->KeyType(), QStringLiteral("DEFAULT INDEX"));
}

// Renaming a column must reach the primary key, trigger code and its auto-increment column,
// checks, scripts and relationships.
TEST(TableData, RenameColumnReachesEveryReference) {
    TTestDesigner designer;
    TTableData* parent = AddTable(designer, QStringLiteral("CUSTOMER"));
    AddColumn(*parent, QStringLiteral("ID"), QStringLiteral("INTEGER"), true);
    AddColumn(*parent, QStringLiteral("NAME"), QStringLiteral("TEXT"));
    parent->UpdatePrimaryKeyConstraint();
    TTableData* child = AddTable(designer, QStringLiteral("ORDERS"));
    // The relationship gives the child a column named after the parent table and its key column,
    // CUSTOMER_ID.
    TRelationshipData* r = CreateRelationship(*designer.RelationshipDataList(), *parent, *child);
    TTrigger* tr = parent->Triggers()->CreateTrigger();
    // Only a bracketed name that matches whole is renamed, regardless of case. [Id] changes; [ID2]
    // does not.
    tr->FCode = QStringLiteral("SET NEW.[Id] = 1; -- [ID2]");
    tr->FAI_Column = QStringLiteral("id");
    TCheckConstraint* cc = parent->CheckConstraints()->CreateCheckConstraint();
    cc->FCondition = QStringLiteral("[ID] > 0");
    parent->FScriptBeforeCreate = QStringLiteral("[id]");
    parent->FScriptAfterCreate = QStringLiteral("x [ID] y");

    // The new name clashes with NAME regardless of case, so the rename is refused.
    EXPECT_FALSE(parent->RenameColumn(QStringLiteral("ID"), QStringLiteral("name"))); // taken
    EXPECT_FALSE(parent->RenameColumn(QStringLiteral("NOPE"), QStringLiteral("X")));
    // The old name is looked up regardless of case.
    ASSERT_TRUE(parent->RenameColumn(QStringLiteral("id"), QStringLiteral("CUSTOMER_ID")));
    EXPECT_EQ(parent->IndexKeys()->LocatePrimaryKey()->Columns(), QStringList{"CUSTOMER_ID"});
    EXPECT_EQ(tr->FCode, QStringLiteral("SET NEW.[CUSTOMER_ID] = 1; -- [ID2]"));
    EXPECT_EQ(tr->FAI_Column, QStringLiteral("CUSTOMER_ID"));
    EXPECT_EQ(cc->FCondition, QStringLiteral("[CUSTOMER_ID] > 0"));
    EXPECT_EQ(parent->FScriptBeforeCreate, QStringLiteral("[CUSTOMER_ID]"));
    EXPECT_EQ(parent->FScriptAfterCreate, QStringLiteral("x [CUSTOMER_ID] y"));
    EXPECT_EQ(r->SourceColumns(), QStringList{"CUSTOMER_ID"});
    EXPECT_EQ(r->TargetColumns(), QStringList{"CUSTOMER_ID"}); // named after the parent; no cascade

    // Renaming the child's own column updates the relationship's target list.
    ASSERT_TRUE(child->RenameColumn(QStringLiteral("CUSTOMER_ID"), QStringLiteral("CUST")));
    EXPECT_EQ(r->TargetColumns(), QStringList{"CUST"});
}

// Removing a column takes it out of the keys and marks every text that referred to it.
TEST(TableData, RemoveColumnMarksReferences) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("T"));
    AddColumn(*table, QStringLiteral("ID"), QStringLiteral("INTEGER"), true);
    TColumn* qty = AddColumn(*table, QStringLiteral("QTY"), QStringLiteral("INTEGER"));
    TIndexKey* ix = table->IndexKeys()->CreateIndex();
    ix->AddColumn(QStringLiteral("ID"), false);
    // qty is descending. After removal the key keeps ID and its own ASC, so the order list shrinks
    // with the columns.
    ix->AddColumn(QStringLiteral("qty"), true);
    TTrigger* tr = table->Triggers()->CreateTrigger();
    tr->FCode = QStringLiteral("NEW.[Qty] := 0;");
    tr->FAI_Column = QStringLiteral("QTY");
    TCheckConstraint* cc = table->CheckConstraints()->CreateCheckConstraint();
    cc->FCondition = QStringLiteral("[QTY] > 0");
    table->FScriptAfterCreate = QStringLiteral("GRANT ([QTY])");
    // The lookup ignores case.
    EXPECT_TRUE(table->ColumnUsed(QStringLiteral("qty")));
    EXPECT_TRUE(tr->IsValid());

    table->RemoveColumn(*qty);
    EXPECT_EQ(ix->Columns(), QStringList{"ID"});
    EXPECT_EQ(ix->KeyOrder(), QStringList{"ASC"});
    EXPECT_EQ(tr->FCode, QStringLiteral("NEW.[???] := 0;"));
    EXPECT_TRUE(tr->FAI_Column.isEmpty());
    EXPECT_FALSE(tr->IsValid());
    EXPECT_FALSE(cc->IsValid());
    EXPECT_EQ(table->FScriptAfterCreate, QStringLiteral("GRANT ([???])"));
    EXPECT_FALSE(table->ColumnUsed(QStringLiteral("QTY")));
    EXPECT_EQ(table->Columns()->Count(), 2); // the column itself stays for the caller
}

// Checks how a column's type text drives its auto-increment flag and how columns track domains.
TEST(TableData, ColumnTypesAndAutoIncrement) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("T"));
    TColumn* c = AddColumn(*table, QStringLiteral("ID"), QStringLiteral("serial"));
    // The type text is stored upper-case.
    EXPECT_EQ(c->DataTypeDef(), QStringLiteral("SERIAL"));
    EXPECT_TRUE(c->AutoIncrement()); // a serial type sets it
    // Setting the same type in another case keeps auto-increment on.
    c->SetDataTypeDef(QStringLiteral("Serial"));
    EXPECT_TRUE(c->AutoIncrement());
    c->SetDataTypeDef(QStringLiteral("TEXT"));
    EXPECT_FALSE(c->AutoIncrement()); // a type without auto-increment clears it
    // A key column is always required, so clearing the flag has no effect.
    c->SetPrimaryKey(true);
    c->SetRequired(false);
    EXPECT_TRUE(c->Required());
    EXPECT_EQ(c->ImageIndex(), 9);

    auto* domain = static_cast<TDomain*>(designer.Domains()->CreateItem());
    domain->SetName(QStringLiteral("D_Name"));
    domain->SetDataTypeDef(QStringLiteral("VARCHAR"));
    domain->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("30"));
    // The domain reference resolves regardless of case, and the column stores the domain's own
    // spelling.
    c->SetDataTypeDef(QStringLiteral("@d_name"));
    EXPECT_EQ(c->DataTypeDef(), QStringLiteral("@D_Name"));
    EXPECT_EQ(c->Domain(), domain);
    // The native type comes from the domain's base type and its LENGTH field.
    EXPECT_EQ(c->GetNativeDataType(), QStringLiteral("VARCHAR(30)"));
    // Renaming the domain reaches the column only after Update refreshes the table.
    domain->SetName(QStringLiteral("D_TITLE"));
    table->Update();
    EXPECT_EQ(c->DataTypeDef(), QStringLiteral("@D_TITLE"));
    EXPECT_TRUE(table->ContainsDomain(*domain));
    // Once the domain is detached, the column keeps the type text it resolved to.
    table->RemoveDomain(*domain);
    EXPECT_EQ(c->Domain(), nullptr);
    EXPECT_EQ(c->DataTypeText(true), QStringLiteral("VARCHAR(30)"));
}

// Checks table variables: updating them, looking them up, and reading them back.
TEST(TableData, Variables) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("T"));
    table->FVariables = {QStringLiteral("Owner=dbo"), QStringLiteral("OLD=1"), QStringLiteral("GONE=x")};
    // As the expected result shows, the 01 entries add NEWVAR and leave the existing Owner as it
    // is. The 02 entry renames OLD to RENAMED and keeps its value 1, and the 03 entry drops GONE.
    // Names match regardless of case.
    table->UpdateVariables({QStringLiteral("01NEWVAR="), QStringLiteral("01owner="),
                            QStringLiteral("02old=RENAMED"), QStringLiteral("03gone=")});
    EXPECT_EQ(table->FVariables, (QStringList{"Owner=dbo", "RENAMED=1", "NEWVAR="}));
    // The lookup ignores case. A missing name gives an empty optional, not an empty string.
    EXPECT_EQ(table->GetVariable(QStringLiteral("OWNER")), QStringLiteral("dbo"));
    EXPECT_FALSE(table->GetVariable(QStringLiteral("NONE")).has_value());
    // Script tags fall back to the table's variables.
    EXPECT_EQ(table->ScriptValue(QStringLiteral("owner")), QStringLiteral("dbo"));

    // One empty entry must survive the round trip as one item, not come back as an empty list.
    table->FVariables = {QString()};
    TTableData* back = AddTable(designer, QStringLiteral("B"));
    ReadXml(*back, FileXml(*table));
    EXPECT_EQ(back->FVariables, QStringList{QString()});
}

// Each case pairs an object with a script tag and the text it must give. The tag text may be in
// any case.
TEST(TableData, ScriptValues) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("SALES.ORDERS"));
    TColumn* id = AddColumn(*table, QStringLiteral("Id"), QStringLiteral("INTEGER"), true);
    TColumn* qty = AddColumn(*table, QStringLiteral("QTY"), QStringLiteral("NUMERIC"));
    qty->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("10"));
    qty->DataTypeDefValues().Write(QStringLiteral("DECIMALS"), QStringLiteral("2"));
    qty->DataTypeDefValues().Write(QStringLiteral("CHECK"), QStringLiteral("VALUE > 0 AND MYVALUE < 9"));
    qty->DataTypeDefValues().Write(QStringLiteral("DEFAULT"), QStringLiteral("1"));
    qty->FDescription = QStringLiteral("amount  \r\n");
    table->UpdatePrimaryKeyConstraint();
    TIndexKey* ix = table->IndexKeys()->CreateIndex();
    ix->AddColumn(QStringLiteral("QTY"), true);
    ix->AddColumn(QStringLiteral("Id"), false);
    ix->FUnique = true;
    // The storage text is trimmed, and its bracketed names are replaced by quoted column names in
    // their own spelling: [id] becomes "Id".
    table->FStorage = QStringLiteral("  ON [id] ");

    struct Case {
        const TInterfaceObject* object;
        QString tag;
        QString value;
    };
    // For example: NOTNULL is set only for required columns. DATA_TYPE is built from LENGTH and
    // DECIMALS. In CHECK only the whole word VALUE becomes the quoted column, so MYVALUE stays.
    // Unknown tags come back wrapped in question marks. INDEX_COLUMNS adds DESC only to descending
    // columns, while CONSTRAINT_COLUMNS lists names alone.
    const Case cases[] = {
        {id, "COLUMN_NAME", "\"Id\""},
        {id, "U_TABLE_CN", "Id"},
        {id, "NOTNULL", "NOT NULL"},
        {qty, "NOTNULL", ""},
        {qty, "DATA_TYPE", "NUMERIC(10,2)"},
        {qty, "DEFAULT", "1"},
        {qty, "CHECK", "\"QTY\" > 0 AND MYVALUE < 9"},
        {qty, "length", "10"},
        {qty, "COMMENTS", "amount"},
        {qty, "TABLE_NAME", "\"SALES\".\"ORDERS\""},
        {qty, "U_TABLE_NP", "ORDERS"},
        {qty, "AUTO_INCREMENT", ""},
        {qty, "FOO", "?FOO?"},
        {qty, "name", "QTY"},
        {ix, "INDEX_NAME", "\"IX_ORDERS1\""},
        {ix, "INDEX_COLUMNS", "\"QTY\" DESC, \"Id\""},
        {ix, "CONSTRAINT_COLUMNS", "\"QTY\", \"Id\""},
        {ix, "INDEX_TYPE", "UNIQUE"},
        {ix, "INDEX_SORT", "DESC"},
        {ix, "U_TABLE_SP", "SALES"},
        {table->IndexKeys()->LocatePrimaryKey(), "INDEX_SORT", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->ScriptValue(c.tag), c.value) << c.tag.toStdString();
    EXPECT_EQ(table->ScriptValue(QStringLiteral("TABLE_NAME")), QStringLiteral("\"SALES\".\"ORDERS\""));
    EXPECT_EQ(table->ScriptValue(QStringLiteral("STORAGE")), QStringLiteral("ON \"Id\""));
    EXPECT_EQ(table->ScriptValue(QStringLiteral("TERM")), QStringLiteral(";"));
    EXPECT_EQ(table->ScriptValue(QStringLiteral("UNKNOWN")), QStringLiteral("?UNKNOWN?"));
    // A braced group disappears when its tags give empty text; with no foreign keys, only X and Y
    // remain.
    EXPECT_EQ(table->ParseDDL(QStringLiteral("X{ %FOREIGNKEYCONSTRAINTS%}Y"), false), QStringLiteral("XY"));
    // GetValue accepts a narrower set of tags than ScriptValue and throws on the others.
    EXPECT_THROW_MSG(table->GetValue(QStringLiteral("NAME")), "Invalid tag in TableData.GetValue");

    TTrigger* tr = table->Triggers()->CreateTrigger();
    // With no sequence set, %AUTO_INCREMENT% gives *** UNKNOWN ***, and %AI_COLUMN% is empty while
    // no column is chosen.
    tr->FCode = QStringLiteral("%TRIGGER_NP% %AUTO_INCREMENT% [ID]%AI_COLUMN%");
    EXPECT_EQ(tr->ScriptValue(QStringLiteral("TRIGGER_CODE")),
              QStringLiteral("\"TR_ORDERS1\" *** UNKNOWN *** \"Id\""));
    // A dotted sequence name is quoted part by part.
    tr->FAI_Sequence = QStringLiteral("SALES.SEQ");
    tr->FAI_Column = QStringLiteral("Id");
    EXPECT_EQ(tr->ScriptValue(QStringLiteral("TRIGGER_CODE")),
              QStringLiteral("\"TR_ORDERS1\" \"SALES\".\"SEQ\" \"Id\"\"Id\""));
}

// A column stored without a field of its type (a file written elsewhere, or by an older schema file)
// scripts that field's default, as a new column of the type does, never "?LENGTH?".
TEST(TableData, StoredColumnLackingATypeFieldScriptsItsDefault) {
    TTestDesigner designer;
    TTableData* table = AddTable(designer, QStringLiteral("T"));
    const TColumn* fresh = AddColumn(*table, QStringLiteral("A"), QStringLiteral("VARCHAR"));
    TColumn* stored = AddColumn(*table, QStringLiteral("B"), QStringLiteral("VARCHAR"));
    // Clearing the fields leaves only the type name, as a column stored without them would have.
    stored->DataTypeDefValues().Clear();
    // Both columns fall back to the type's default length, 50.
    EXPECT_EQ(fresh->ScriptValue(QStringLiteral("DATA_TYPE")), QStringLiteral("VARCHAR(50)"));
    EXPECT_EQ(stored->ScriptValue(QStringLiteral("DATA_TYPE")), QStringLiteral("VARCHAR(50)"));
    EXPECT_EQ(stored->ScriptValue(QStringLiteral("LENGTH")), QStringLiteral("50"));
    EXPECT_EQ(stored->ScriptValue(QStringLiteral("FOO")), QStringLiteral("?FOO?"));
    stored->SetRequired(true);
    // The clause follows the required flag: SET for the required column, DROP for the other.
    EXPECT_EQ(stored->ScriptValue(QStringLiteral("ALTER_NOTNULL")), QStringLiteral("SET NOT NULL"));
    EXPECT_EQ(fresh->ScriptValue(QStringLiteral("ALTER_NOTNULL")), QStringLiteral("DROP NOT NULL"));
}

// Builds whole CREATE TABLE statements from the schema's template, with and without keys.
TEST(TableData, TableStatements) {
    TOptionsDesigner designer;
    ASSERT_NE(designer.Schema(), nullptr);
    TTableData* table = AddTable(designer, QStringLiteral("SALES.ORDERS"));
    const QString createTable = designer.Schema()->GetScriptTag(QStringLiteral("CREATE_TABLE"));
    // With auto-increment on, this type is written as an identity column.
    TColumn* id = AddColumn(*table, QStringLiteral("ID"), QStringLiteral("IDENT"));
    id->SetAutoIncrement(true);
    TColumn* name = AddColumn(*table, QStringLiteral("Name"), QStringLiteral("VARCHAR"));
    name->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("20"));
    // VALUE in a column's own check becomes the quoted column name.
    name->DataTypeDefValues().Write(QStringLiteral("CHECK"), QStringLiteral("VALUE <> ''"));
    name->SetRequired(true);
    TColumn* data = AddColumn(*table, QStringLiteral("DATA"), QStringLiteral("BLOB"));
    data->SetRequired(true); // a type without a DEFAULT field gets no NULL clause at all

    // Without key columns the optional primary-key group vanishes.
    EXPECT_EQ(
        table->ParseDDL(createTable, false),
        QStringLiteral("CREATE TABLE \"SALES\".\"ORDERS\" (\"ID\" INTEGER GENERATED BY DEFAULT AS IDENTITY,"
                       "\"Name\" VARCHAR(20) NOT NULL CHECK (\"Name\" <> ''),\"DATA\" BYTEA);"));

    id->SetPrimaryKey(true);
    table->UpdatePrimaryKeyConstraint();
    TIndexKey* uk = table->IndexKeys()->CreateIndex();
    // A unique constraint is scripted by the column name as given, NAME, with no order or length.
    // Those show only in INDEX_COLUMNS, as "NAME"(8) DESC.
    uk->FUnique = uk->FConstraint = true;
    uk->AddColumn(QStringLiteral("NAME"), true);
    uk->SetKeyLength(0, QStringLiteral("8"));
    TCheckConstraint* cc = table->CheckConstraints()->CreateCheckConstraint();
    // The table check resolves [name] and [id] to the columns' own spellings and loses its
    // trailing space.
    cc->FCondition = QStringLiteral("[name] <> [id] ");
    TTrigger* ai = table->Triggers()->CreateTrigger();
    ai->FAI_Column = QStringLiteral("id"); // the trigger fills the column: no identity clause
    designer.FOptions.NullKeyword = true;
    EXPECT_EQ(table->ParseDDL(createTable, false),
              QStringLiteral("CREATE TABLE \"SALES\".\"ORDERS\" (\"ID\" INTEGER NOT NULL,"
                             "\"Name\" VARCHAR(20) NOT NULL CHECK (\"Name\" <> ''),\"DATA\" BYTEA,"
                             "CONSTRAINT \"PK_ORDERS\" PRIMARY KEY (\"ID\"),"
                             "CONSTRAINT \"IX_ORDERS1\" UNIQUE (\"NAME\"),"
                             "CONSTRAINT \"CC_ORDERS1\" CHECK (\"Name\" <> \"ID\"));"));
    EXPECT_EQ(uk->ScriptValue(QStringLiteral("INDEX_COLUMNS")), QStringLiteral("\"NAME\"(8) DESC"));
    // The drop statement ends with a blank line, so statements can be joined one after another.
    EXPECT_EQ(table->ScriptValue(QStringLiteral("DROP_PRIMARYKEY")),
              QStringLiteral("ALTER TABLE \"SALES\".\"ORDERS\" DROP CONSTRAINT \"PK_ORDERS\";\r\n\r\n"));
    EXPECT_EQ(table->ScriptValue(QStringLiteral("TABLE_COMMENT")), QString());
    table->SetComment(QStringLiteral("all orders\r\n"));
    name->FDescription = QStringLiteral("who");
    // The comment is trimmed before quoting. Only columns with a description get a comment
    // statement.
    EXPECT_EQ(table->ScriptValue(QStringLiteral("TABLE_COMMENT")),
              QStringLiteral("COMMENT ON TABLE \"SALES\".\"ORDERS\" IS 'all orders';\r\n\r\n"));
    EXPECT_EQ(table->ScriptValue(QStringLiteral("TABLE_COLUMN_COMMENTS")),
              QStringLiteral("COMMENT ON COLUMN \"SALES\".\"ORDERS\".\"Name\" IS 'who';\r\n\r\n"));

    // A key from the flagged columns when the table keeps no primary key: nameless.
    table->IndexKeys()->Delete(table->IndexKeys()->LocatePrimaryKey());
    // With the key object gone, the key is built from the flagged columns and has no CONSTRAINT
    // name. There is then nothing to drop.
    EXPECT_EQ(table->ScriptValue(QStringLiteral("PRIMARYKEY")), QStringLiteral("PRIMARY KEY (\"ID\")"));
    EXPECT_EQ(table->ScriptValue(QStringLiteral("DROP_PRIMARYKEY")), QString());
}

// Checks foreign keys written inside the table's own statement.
TEST(TableData, InTableForeignKeys) {
    TOptionsDesigner designer;
    TTableData* parent = AddTable(designer, QStringLiteral("CUSTOMER"));
    AddColumn(*parent, QStringLiteral("ID"), QStringLiteral("SERIAL"), true);
    parent->UpdatePrimaryKeyConstraint();
    TTableData* child = AddTable(designer, QStringLiteral("ORDERS"));
    CreateRelationship(*designer.RelationshipDataList(), *parent, *child);
    EXPECT_EQ(child->ScriptValue(QStringLiteral("FOREIGNKEYCONSTRAINTS")), QString()); // option off
    designer.FOptions.TableFKConstraints = true;
    // The constraint is named from the child and the parent. It joins the child's CUSTOMER_ID to
    // the parent's key column ID.
    EXPECT_EQ(child->ScriptValue(QStringLiteral("FOREIGNKEYCONSTRAINTS")),
              QStringLiteral("CONSTRAINT \"FK_ORDERS_CUSTOMER\" FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES "
                             "\"CUSTOMER\" (\"ID\")"));
    // Turning foreign keys off wins over the in-table option.
    designer.FOptions.ForeignKeys = false;
    EXPECT_EQ(child->ScriptValue(QStringLiteral("FOREIGNKEYCONSTRAINTS")), QString());
}

// Systems that fill auto-increment columns by trigger: the trigger carries the schema's code and
// draws from a new counter of the kind the system has; asking again gives the same trigger.
TEST(TableData, AutoIncrementTriggerDrawsFromANewCounter) {
    // The designer here is set up with FIREBIRD2.
    TTestDesigner designer(QStringLiteral("FIREBIRD2"));
    TTableData* table = AddTable(designer, QStringLiteral("ORDERS"));
    AddColumn(*table, QStringLiteral("ID"), QStringLiteral("INTEGER"), true);
    TTrigger* trigger = table->CreateAutoIncrementTrigger(QStringLiteral("ID"));
    ASSERT_NE(trigger, nullptr);
    // Both the trigger and the new counter are named from the table: TR_AI_ORDERS and
    // GEN_AI_ORDERS.
    EXPECT_EQ(trigger->GetName(), QStringLiteral("TR_AI_ORDERS"));
    EXPECT_EQ(trigger->FAI_Sequence, QStringLiteral("GEN_AI_ORDERS"));
    EXPECT_EQ(designer.Sequences()->Item(0)->CounterType(), TCounterType::aitGenerator);
    const QString code = trigger->ScriptValue(QStringLiteral("TRIGGER_CODE"));
    EXPECT_TRUE(code.contains(QStringLiteral("NEW.\"ID\" = GEN_ID(\"GEN_AI_ORDERS\", 1)")))
        << code.toStdString();
    // A second request finds the existing trigger and adds no second counter.
    EXPECT_EQ(table->CreateAutoIncrementTrigger(QStringLiteral("ID")), trigger);
    EXPECT_EQ(designer.Sequences()->Count(), 1);

    TTestDesigner sqlite(QStringLiteral("SQLITE3")); // no counters: nothing to draw from
    TTableData* other = AddTable(sqlite, QStringLiteral("T"));
    // Without counters no trigger is made, and nothing is left behind on the table.
    EXPECT_EQ(other->CreateAutoIncrementTrigger(QStringLiteral("ID")), nullptr);
    EXPECT_EQ(other->Triggers()->Count(), 0);
}
