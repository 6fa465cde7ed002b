/*
 * Checks how a relationship carries the parent table's key into the child table. The fixture
 * builds a designer with a keyed parent and a schema-qualified child, and Connect creates a
 * relationship and updates the child and then the relationship. Each test changes key flags, model
 * options, names or index keys, then calls SynchronizeParentKey or Update and checks the column
 * pairs, the child's columns and constraints. Model options such as FAutoDeleteFK or
 * FReuseExistingFK are set on the designer's model before the call they should affect. The last
 * tests check the XML round trip, the repair of uneven column lists and the lookup of
 * relationships by table.
 */
#include "model/DbRelation.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "foundation/XML.h"
#include "model/DbTable.h"
#include "model/Model.h"

#include <gtest/gtest.h>

namespace {

// A parent CUSTOMER (ID SERIAL primary key, CODE) and a child ORDERS (ORDER_ID primary key).
class Propagation : public ::testing::Test {
protected:
    // The tests follow every change to the key flags with UpdatePrimaryKeyConstraint before a
    // relationship reads the key.
    Propagation() {
        parent = AddTable(QStringLiteral("CUSTOMER"));
        Column(*parent, QStringLiteral("ID"), QStringLiteral("SERIAL"), true);
        Column(*parent, QStringLiteral("CODE"), QStringLiteral("VARCHAR"));
        parent->UpdatePrimaryKeyConstraint();
        // The SALES schema prefix shows up in CheckName and in qualified column text, but not in
        // the generated relationship name FK_ORDERS_CUSTOMER.
        child = AddTable(QStringLiteral("SALES.ORDERS"));
        Column(*child, QStringLiteral("ORDER_ID"), QStringLiteral("INTEGER"), true);
        child->UpdatePrimaryKeyConstraint();
        // These cases follow the pairs by the parent's own column names; the default is tested apart.
        model().FFKConstraintKeyNameTPL = QStringLiteral("%COLUMN_NAME%");
    }

    // Gives the table a fresh designer ID; the list takes the unique_ptr, and the stored item is
    // cast back to its table type.
    TTableData* AddTable(const QString& name) {
        auto data = std::make_unique<TTableData>(&designer);
        data->SetID(designer.GenerateID());
        data->SetName(name);
        return static_cast<TTableData*>(designer.TableDataList()->Add(std::move(data)));
    }
    // Sets only the type and the key flag; callers still update the primary key constraint
    // themselves.
    static TColumn* Column(TTableData& table, const QString& name, const QString& type, bool pk = false) {
        TColumn* column = table.Columns()->CreateColumn(name);
        column->SetDataTypeDef(type);
        column->SetPrimaryKey(pk);
        return column;
    }
    // Links parent `from` to child `to`, then updates the child and the relationship; tests that
    // change keys afterwards call SynchronizeParentKey and Update themselves.
    TRelationshipData* Connect(TTableData& from, TTableData& to) {
        TRelationshipData* r = CreateRelationship(*designer.RelationshipDataList(), from, to);
        to.Update();
        r->Update();
        return r;
    }
    TModel& model() { return *designer.Model(); }

    // The designer owns all tables and relationships; parent and child are non-owning pointers
    // into its table list.
    TTestDesigner designer;
    TTableData* parent = nullptr;
    TTableData* child = nullptr;
};

} // namespace

// The child has no ID column, so with the %COLUMN_NAME% template the migrated column takes the
// parent's name, ID.
TEST_F(Propagation, NewRelationshipCreatesForeignKeyColumns) {
    TRelationshipData* r = Connect(*parent, *child);
    EXPECT_EQ(r->Name(), QStringLiteral("FK_ORDERS_CUSTOMER"));
    EXPECT_EQ(r->CheckName(), QStringLiteral("SALES.FK_ORDERS_CUSTOMER"));
    EXPECT_EQ(r->FParentKey, QStringLiteral("PRIMARY KEY"));
    EXPECT_EQ(r->SourceColumns(), QStringList{"ID"});
    EXPECT_EQ(r->TargetColumns(), QStringList{"ID"});
    const TColumn* fk = child->Columns()->ColumnByName(QStringLiteral("ID"));
    ASSERT_NE(fk, nullptr);
    EXPECT_EQ(fk->DataTypeDef(), QStringLiteral("INTEGER")); // SERIAL's foreign-key type
    EXPECT_FALSE(fk->AutoIncrement());
    EXPECT_TRUE(fk->Required()); // parent mandatory by default
    EXPECT_FALSE(fk->PrimaryKey());
    // FForeignKeyCnt counts the relationships that use the column; here exactly one does.
    EXPECT_EQ(fk->FForeignKeyCnt, 1);
    EXPECT_FALSE(r->Identifying());

    QString pk, fkText;
    // Pair 0 comes back as table-qualified names, including the child's schema; KeyExists matches
    // such names ignoring case, as the lower-case query shows.
    r->GetKey(0, pk, fkText);
    EXPECT_EQ(pk, QStringLiteral("CUSTOMER.ID"));
    EXPECT_EQ(fkText, QStringLiteral("SALES.ORDERS.ID"));
    EXPECT_TRUE(r->KeyExists(QStringLiteral("customer.id"), QStringLiteral("sales.orders.id")));
}

TEST_F(Propagation, ParentKeyChangesReachTheChild) {
    TRelationshipData* r = Connect(*parent, *child);
    // A new key column of the parent gives a new pair and column.
    parent->Columns()->ColumnByName(QStringLiteral("CODE"))->SetPrimaryKey(true);
    parent->UpdatePrimaryKeyConstraint();
    // SynchronizeParentKey rereads the parent key into the pairs; child->Update then creates the
    // missing CODE column, whose type text reads VARCHAR(50) even though no length was set.
    r->SynchronizeParentKey();
    child->Update();
    EXPECT_EQ(r->SourceColumns(), (QStringList{"ID", "CODE"}));
    EXPECT_EQ(r->TargetColumns(), (QStringList{"ID", "CODE"}));
    EXPECT_EQ(child->Columns()->ColumnByName(QStringLiteral("CODE"))->DataTypeText(true),
              QStringLiteral("VARCHAR(50)"));

    // A column that leaves the parent key leaves the pairs, and its child column goes too unless it is
    // still used somewhere.
    TCheckConstraint* cc = child->CheckConstraints()->CreateCheckConstraint();
    // The condition names the column in lower case and still counts as a use of CODE, so removing
    // both pairs deletes the child's ID but keeps CODE.
    cc->FCondition = QStringLiteral("[code] <> ''");
    parent->Columns()->ColumnByName(QStringLiteral("CODE"))->SetPrimaryKey(false);
    parent->Columns()->ColumnByName(QStringLiteral("ID"))->SetPrimaryKey(false);
    parent->UpdatePrimaryKeyConstraint();
    r->SynchronizeParentKey();
    child->Update();
    EXPECT_TRUE(r->SourceColumns().isEmpty());
    EXPECT_EQ(child->Columns()->ColumnByName(QStringLiteral("ID")), nullptr);   // deleted
    EXPECT_NE(child->Columns()->ColumnByName(QStringLiteral("CODE")), nullptr); // still used
}

// With auto delete off, clearing the pairs and the parent key leaves the child's ID column in
// place, used by no relationship.
TEST_F(Propagation, UnusedForeignKeyStaysWithoutAutoDelete) {
    model().FAutoDeleteFK = false;
    TRelationshipData* r = Connect(*parent, *child);
    r->ClearKeys();
    r->FParentKey.clear();
    child->Update();
    const TColumn* id = child->Columns()->ColumnByName(QStringLiteral("ID"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->FForeignKeyCnt, 0);
}

// A parent without a primary key gives a relationship with no pairs; once the key exists,
// SynchronizeParentKey alone fills the target column list.
TEST_F(Propagation, ParentWithoutKeyGetsPairsLater) {
    parent->Columns()->ColumnByName(QStringLiteral("ID"))->SetPrimaryKey(false);
    parent->UpdatePrimaryKeyConstraint();
    TRelationshipData* r = Connect(*parent, *child);
    EXPECT_EQ(r->KeyCount(), 0);
    parent->Columns()->ColumnByName(QStringLiteral("ID"))->SetPrimaryKey(true);
    parent->UpdatePrimaryKeyConstraint();
    r->SynchronizeParentKey();
    EXPECT_EQ(r->TargetColumns(), QStringList{"ID"});
}

TEST_F(Propagation, ExistingChildColumnsAndTemplates) {
    struct Case {
        bool reuse;
        QString childEntry; // a name typed by the user for the pair
        QString expected;
    };
    // Each row gives the reuse option, the child entry typed for the single pair and the child
    // column the pair should end on.
    const Case cases[] = {
        {false, "", "ID1"}, // the child's own ID stays apart
        {true, "", "ID"},   // reused
        {false, "cust_ref", "cust_ref"},
        {false, "id", "id"}, // the existing column, found ignoring case: no second one
    };
    for (const Case& c : cases) {
        // Naming the tables after the expected value, e.g. PID1 and CID1, keeps each row's tables
        // apart in one designer.
        TTableData* p = AddTable(QStringLiteral("P") + c.expected);
        Column(*p, QStringLiteral("ID"), QStringLiteral("INTEGER"), true);
        p->UpdatePrimaryKeyConstraint();
        TTableData* ch = AddTable(QStringLiteral("C") + c.expected);
        Column(*ch, QStringLiteral("ID"), QStringLiteral("INTEGER"));
        model().FReuseExistingFK = c.reuse;
        // The relationship is built by hand so a child entry can be passed to AddKey; an empty
        // entry falls back to the template, which clashes with the child's own ID.
        auto data = std::make_unique<TRelationshipData>(&designer);
        data->SetID(designer.GenerateID());
        data->SetSourceID(p->ID());
        data->SetTargetID(ch->ID());
        data->AddKey(QStringLiteral("ID"), c.childEntry);
        auto* r = static_cast<TRelationshipData*>(designer.RelationshipDataList()->Add(std::move(data)));
        r->SynchronizeParentKey();
        EXPECT_EQ(r->TargetColumns(), QStringList{c.expected}) << c.expected.toStdString();
        // The child starts with one column, ID; it keeps one when the existing column is used
        // (reuse, or the entry id matched ignoring case) and gets a second otherwise.
        EXPECT_EQ(ch->Columns()->Count(), c.reuse || c.childEntry == u"id" ? 1 : 2)
            << c.expected.toStdString();
    }
}

// The domain D_CODE is CHAR with length 3, and the parent's CODE refers to it as @D_CODE and joins
// the key.
TEST_F(Propagation, ColumnTemplateAndDomainConversion) {
    auto* domain = static_cast<TDomain*>(designer.Domains()->CreateItem());
    domain->SetName(QStringLiteral("D_CODE"));
    domain->SetDataTypeDef(QStringLiteral("CHAR"));
    domain->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("3"));
    TColumn* code = parent->Columns()->ColumnByName(QStringLiteral("CODE"));
    code->SetDataTypeDef(QStringLiteral("@D_CODE"));
    code->SetPrimaryKey(true);
    parent->UpdatePrimaryKeyConstraint();
    // %SOURCE:L4% takes the first four letters of CUSTOMER, so the migrated column for CODE is
    // named CUST_CODE.
    model().FFKConstraintKeyNameTPL = QStringLiteral("%SOURCE:L4%_%COLUMN_NAME%");

    Connect(*parent, *child);
    EXPECT_EQ(child->Columns()->ColumnByName(QStringLiteral("CUST_CODE"))->DataTypeDef(),
              QStringLiteral("@D_CODE"));

    // With FConvertDomainFK on, a new child column gets the domain's resolved type, CHAR(3),
    // instead of the domain reference the first child kept.
    model().FConvertDomainFK = true;
    TTableData* other = AddTable(QStringLiteral("OTHER"));
    Connect(*parent, *other);
    const TColumn* converted = other->Columns()->ColumnByName(QStringLiteral("CUST_CODE"));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->DataTypeText(true), QStringLiteral("CHAR(3)"));
}

TEST_F(Propagation, IdentifyingAndMandatory) {
    TRelationshipData* r = Connect(*parent, *child);
    TColumn* id = child->Columns()->ColumnByName(QStringLiteral("ID"));

    // ApplyMandatoryFlag pushes the relationship's flag onto the child column; UpdateMandatoryFlag
    // reads it back from the column after the column was made required again.
    r->FParentMandatory = false;
    r->ApplyMandatoryFlag();
    EXPECT_FALSE(id->Required());
    id->SetRequired(true);
    r->UpdateMandatoryFlag();
    EXPECT_TRUE(r->FParentMandatory);

    // Once all child columns are key columns the relationship is identifying, and a new parent key
    // column gives a child key column that joins the child's key constraint.
    id->SetPrimaryKey(true);
    child->UpdatePrimaryKeyConstraint();
    // Identifying is recomputed only on Update, once the child's only migrated column, ID, is a
    // key column.
    r->Update();
    EXPECT_TRUE(r->Identifying());
    // New child key columns go at the end of the child's primary key: ORDER_ID, then ID, then
    // CODE.
    parent->Columns()->ColumnByName(QStringLiteral("CODE"))->SetPrimaryKey(true);
    parent->UpdatePrimaryKeyConstraint();
    r->SynchronizeParentKey();
    const TColumn* code = child->Columns()->ColumnByName(QStringLiteral("CODE"));
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->PrimaryKey());
    EXPECT_TRUE(code->Required());
    EXPECT_EQ(child->IndexKeys()->LocatePrimaryKey()->Columns(), (QStringList{"ORDER_ID", "ID", "CODE"}));

    // Update alone makes the relationship non-identifying again; the child's key constraint is not
    // rebuilt here.
    id->SetPrimaryKey(false);
    r->Update();
    EXPECT_FALSE(r->Identifying());
}

TEST_F(Propagation, UniqueParentKey) {
    TIndexKey* uk = parent->IndexKeys()->CreateIndex();
    uk->FUnique = true;
    uk->FConstraint = true;
    uk->AddColumn(QStringLiteral("CODE"), false);
    // The parent key choices are a placeholder, the primary key and each unique constraint index,
    // here under its generated name IX_CUSTOMER1.
    EXPECT_EQ(parent->GetParentKeyNames(), (QStringList{"-- UNDEFINED --", "PRIMARY KEY", "IX_CUSTOMER1"}));

    TRelationshipData* r = Connect(*parent, *child);
    // The key name is matched ignoring case, and the pairs then follow the index's column CODE.
    r->FParentKey = QStringLiteral("ix_customer1");
    r->SynchronizeParentKey();
    EXPECT_EQ(r->SourceColumns(), QStringList{"CODE"});
    EXPECT_EQ(r->TargetColumns(), QStringList{"CODE"});

    // The constraint's own name is accepted and stored as PRIMARY KEY.
    r->FParentKey = QStringLiteral("PK_CUSTOMER"); // the primary key by name
    r->SynchronizeParentKey();
    EXPECT_EQ(r->FParentKey, QStringLiteral("PRIMARY KEY"));
    EXPECT_EQ(r->SourceColumns(), QStringList{"ID"});

    r->FParentKey = QStringLiteral("IX_CUSTOMER1");
    r->SynchronizeParentKey();
    // Once the index is no longer unique it can't serve as a parent key, so synchronizing clears
    // both the key name and every pair.
    uk->FUnique = false;
    r->SynchronizeParentKey();
    EXPECT_TRUE(r->FParentKey.isEmpty());
    EXPECT_EQ(r->KeyCount(), 0);

    uk->FUnique = true;
    // ResolveParentKey works the other way, from the pairs to the key with matching columns:
    // lower-case code finds IX_CUSTOMER1 again.
    r->AddKey(QStringLiteral("code"), QString());
    parent->IndexKeys()->ResolveParentKey(*r);
    EXPECT_EQ(r->FParentKey, QStringLiteral("IX_CUSTOMER1"));
}

// With FCascadeRenameFK, renaming a parent key column renames both pair entries and the child
// column of the same name.
TEST_F(Propagation, RenamesCascadeOnlyWhenAsked) {
    TRelationshipData* r = Connect(*parent, *child);
    model().FCascadeRenameFK = true;
    ASSERT_TRUE(parent->RenameColumn(QStringLiteral("ID"), QStringLiteral("CUSTOMER_ID")));
    EXPECT_EQ(r->SourceColumns(), QStringList{"CUSTOMER_ID"});
    EXPECT_EQ(r->TargetColumns(), QStringList{"CUSTOMER_ID"});
    EXPECT_NE(child->Columns()->ColumnByName(QStringLiteral("CUSTOMER_ID")), nullptr);

    // The child column is renamed first, so the later parent rename updates only the source entry,
    // while the target stays CUST.
    child->RenameColumn(QStringLiteral("CUSTOMER_ID"), QStringLiteral("CUST"));
    parent->RenameColumn(QStringLiteral("CUSTOMER_ID"), QStringLiteral("KEY_ID"));
    EXPECT_EQ(r->TargetColumns(), QStringList{"CUST"}); // named differently: not followed

    // In a self relationship the migrated column clashes with KEY_ID and becomes KEY_ID1; after
    // pointing the target at KEY_ID, one rename changes both entries, and KEY_ID1 stays.
    TRelationshipData* self = Connect(*parent, *parent);
    ASSERT_EQ(self->TargetColumns(), QStringList{"KEY_ID1"});
    self->SetTargetColumn(0, QStringLiteral("KEY_ID"));
    parent->RenameColumn(QStringLiteral("KEY_ID"), QStringLiteral("PK_ID"));
    EXPECT_EQ(self->SourceColumns(), QStringList{"PK_ID"});
    EXPECT_EQ(self->TargetColumns(), QStringList{"PK_ID"}); // the child entry only, no cascade
    EXPECT_NE(parent->Columns()->ColumnByName(QStringLiteral("KEY_ID1")), nullptr);
}

// RegenerateName only acts when FRegenerateNameFK is on, and the caption follows only while it
// equals the current name.
TEST_F(Propagation, RegenerateNameFollowsTables) {
    TRelationshipData* r = Connect(*parent, *child);
    r->FCaptionText = r->Name();
    child->SetName(QStringLiteral("SALES.PURCHASES"));
    r->RegenerateName();
    EXPECT_EQ(r->Name(), QStringLiteral("FK_ORDERS_CUSTOMER")); // off by default
    model().FRegenerateNameFK = true;
    r->RegenerateName();
    // The child's schema prefix is dropped again: SALES.PURCHASES gives FK_PURCHASES_CUSTOMER.
    EXPECT_EQ(r->Name(), QStringLiteral("FK_PURCHASES_CUSTOMER"));
    EXPECT_EQ(r->FCaptionText, QStringLiteral("FK_PURCHASES_CUSTOMER"));
    r->FCaptionText = QStringLiteral("places");
    parent->SetName(QStringLiteral("CLIENT"));
    r->RegenerateName();
    EXPECT_EQ(r->Name(), QStringLiteral("FK_PURCHASES_CLIENT"));
    EXPECT_EQ(r->FCaptionText, QStringLiteral("places"));
}

TEST_F(Propagation, ANewModelNamesMigratedColumnsAfterTheParentNeverWithANumber) {
    // A fresh TModel supplies the default template, replacing the fixture's %COLUMN_NAME%.
    model().FFKConstraintKeyNameTPL = TModel().FFKConstraintKeyNameTPL;
    Column(*child, QStringLiteral("ID"), QStringLiteral("INTEGER"));
    TRelationshipData* r = Connect(*parent, *child);
    // With the default template the migrated column is CUSTOMER_ID, added after the child's own ID
    // instead of becoming a numbered ID1.
    EXPECT_EQ(r->TargetColumns(), QStringList{"CUSTOMER_ID"});
    EXPECT_EQ(child->Columns()->ColumnNames(), (QStringList{"ORDER_ID", "ID", "CUSTOMER_ID"}));

    // A parent column that carries its table's name already is not prefixed again.
    TTableData* country = AddTable(QStringLiteral("COUNTRY"));
    // COUNTRY_CODE already starts with its table's name, so it stays COUNTRY_CODE and does not
    // become COUNTRY_COUNTRY_CODE.
    Column(*country, QStringLiteral("COUNTRY_CODE"), QStringLiteral("CHAR"), true);
    country->UpdatePrimaryKeyConstraint();
    EXPECT_EQ(Connect(*country, *child)->TargetColumns(), QStringList{"COUNTRY_CODE"});
}

TEST_F(Propagation, TheAssociativeTableIsKeyedByThePairOfItsForeignKeys) {
    model().FFKConstraintKeyNameTPL = TModel().FFKConstraintKeyNameTPL;
    TTableData* product = AddTable(QStringLiteral("PRODUCT"));
    Column(*product, QStringLiteral("ID"), QStringLiteral("INTEGER"), true);
    product->UpdatePrimaryKeyConstraint();
    // The link table's two foreign key columns also form its primary key, so both of its
    // relationships become identifying after Update.
    TTableData* link =
        CreateManyToMany(*designer.TableDataList(), *designer.RelationshipDataList(), *parent, *product);
    EXPECT_EQ(link->Columns()->ColumnNames(), (QStringList{"CUSTOMER_ID", "PRODUCT_ID"}));
    EXPECT_EQ(link->Columns()->GetPrimaryKeyStrings(), (QStringList{"CUSTOMER_ID", "PRODUCT_ID"}));
    ASSERT_NE(link->IndexKeys()->LocatePrimaryKey(), nullptr);
    EXPECT_EQ(link->IndexKeys()->LocatePrimaryKey()->Columns(), (QStringList{"CUSTOMER_ID", "PRODUCT_ID"}));
    for (TRelationshipData* r : link->GetForeignKeyConstraints()) {
        r->Update();
        EXPECT_TRUE(r->Identifying()) << r->Name().toStdString();
    }
}

TEST_F(Propagation, ManyToMany) {
    TTableData* product = AddTable(QStringLiteral("PRODUCT"));
    Column(*product, QStringLiteral("PRODUCT_ID"), QStringLiteral("INTEGER"), true);
    product->UpdatePrimaryKeyConstraint();
    TTableData* link =
        CreateManyToMany(*designer.TableDataList(), *designer.RelationshipDataList(), *parent, *product);
    EXPECT_EQ(link->Name(), QStringLiteral("PRODUCT_CUSTOMER"));
    EXPECT_EQ(link->Columns()->ColumnNames(), (QStringList{"ID", "PRODUCT_ID"}));
    EXPECT_EQ(link->GetForeignKeyConstraints().size(), 2u);
    EXPECT_EQ(parent->GetPrimaryKeyRelations().size(), 1u);
}

TEST_F(Propagation, GeneratedForeignKeyIndex) {
    // With FAutoCreateFKIndex on, each relationship gets its own child index, named from the child
    // without schema (IX_ORDERS1).
    model().FAutoCreateFKIndex = true;
    TRelationshipData* r = Connect(*parent, *child);
    const TIndexKey* ix = child->IndexKeys()->GetRelationshipIndex(r->ID());
    ASSERT_NE(ix, nullptr);
    EXPECT_EQ(ix->GetName(), QStringLiteral("IX_ORDERS1"));
    EXPECT_EQ(ix->Columns(), QStringList{"ID"});
    EXPECT_EQ(child->IndexKeys()->Item(0)->FPrimary, true); // sorted: the primary key first
    // Clearing the relationship's own FFKAutoIndex and updating the child removes the generated
    // index.
    r->FFKAutoIndex = false;
    child->Update();
    EXPECT_EQ(child->IndexKeys()->GetRelationshipIndex(r->ID()), nullptr);
}

TEST_F(Propagation, ScriptValuesAndXml) {
    TRelationshipData* r = Connect(*parent, *child);
    r->FDeleteRule = QStringLiteral("CASCADE");
    r->FParentRole = QStringLiteral("buys, \"often\"");
    // Table names are quoted part by part, so SALES.ORDERS becomes "SALES"."ORDERS".
    EXPECT_EQ(r->ScriptValue(QStringLiteral("PKTABLE_NAME")), QStringLiteral("\"CUSTOMER\""));
    EXPECT_EQ(r->ScriptValue(QStringLiteral("FKTABLE_NAME")), QStringLiteral("\"SALES\".\"ORDERS\""));
    EXPECT_EQ(r->ScriptValue(QStringLiteral("FKTABLE_COLUMNS")), QStringLiteral("\"ID\""));
    // Each braced section drops out when its variable is empty: no update rule is set, so only ON
    // DELETE CASCADE stays, and %term% becomes ;.
    EXPECT_EQ(r->ParseDDL(QStringLiteral("{ON DELETE %DELETE_RULE%}{ ON UPDATE %UPDATE_RULE%}%term%"), false),
              QStringLiteral("ON DELETE CASCADE;"));
    // The argument is trimmed and matched ignoring case; unknown rules give "-".
    EXPECT_EQ(TRelationshipData::RefIntAbbreviation(QStringLiteral(" set null ")), QStringLiteral("N"));
    EXPECT_EQ(TRelationshipData::RefIntAbbreviation(QStringLiteral("whatever")), QStringLiteral("-"));

    TXMLDocument doc(QStringLiteral("ENTIVA"));
    r->WriteXML(*doc.Root());
    const QString first = doc.GetXML();
    // Reading with true and writing again must give the same XML, so the comma and quotes in the
    // parent role survive.
    TRelationshipData back(&designer);
    back.ReadXML(*doc.Root()->Child(0), true);
    TXMLDocument again(QStringLiteral("ENTIVA"));
    back.WriteXML(*again.Root());
    EXPECT_EQ(again.GetXML(), first);
    EXPECT_EQ(back.FParentRole, r->FParentRole);

    // Column lists of unequal length in a file are brought to the parent list's length.
    TXMLDocument fixture(QStringLiteral("X"));
    fixture.SetXML(QStringLiteral("<DATA><COLUMNS1>A,B,C</COLUMNS1><COLUMNS2>X</COLUMNS2></DATA>"));
    // Missing child entries are padded with empty strings: A,B,C against X gives X, "", "".
    back.ReadXML(*fixture.Root(), false);
    EXPECT_EQ(back.TargetColumns(), (QStringList{"X", "", ""}));
    fixture.SetXML(QStringLiteral("<DATA><COLUMNS1>A</COLUMNS1><COLUMNS2>X,Y</COLUMNS2></DATA>"));
    back.ReadXML(*fixture.Root(), false);
    // Extra child entries are cut: one parent column keeps only X, and fields absent from the
    // fragment read as 0 or empty.
    EXPECT_EQ(back.KeyCount(), 1);
    EXPECT_EQ(back.TargetColumns(), QStringList{"X"});
    EXPECT_EQ(back.SourceID(), 0);
    EXPECT_TRUE(back.FDeleteRule.isEmpty());
    // Pairs without a parent column (a trailing comma, a blank entry) are dropped with their child.
    fixture.SetXML(QStringLiteral("<DATA><COLUMNS1>A,,B,</COLUMNS1><COLUMNS2>X,Y,Z,</COLUMNS2></DATA>"));
    // A,,B, against X,Y,Z, gives the pairs A-X and B-Z; Y is dropped with its blank parent entry,
    // and so is the empty pair after the trailing commas.
    back.ReadXML(*fixture.Root(), false);
    EXPECT_EQ(back.SourceColumns(), (QStringList{"A", "B"}));
    EXPECT_EQ(back.TargetColumns(), (QStringList{"X", "Z"}));
}

// The list keeps the relationships by table once a table has asked often enough: an end moved to
// another table, a relationship added or removed and a list read again are all seen at once.
TEST_F(Propagation, TheRelationshipsOfATableFollowEveryChange) {
    // relations[i] links parent to children[i], so each child starts with one relationship.
    std::vector<TTableData*> children;
    for (int i = 0; i < 12; ++i)
        children.push_back(AddTable(QStringLiteral("C%1").arg(i)));
    std::vector<TRelationshipData*> relations;
    for (TTableData* c : children)
        relations.push_back(Connect(*parent, *c));
    const auto ofChild = [](const TTableData& table) { return table.GetForeignKeyConstraints(); };
    // The expected list is a scan of the relationship list by TargetID, so results must keep list
    // order as well as content.
    const auto expectAll = [&](const char* step) {
        for (int round = 0; round < 2; ++round) // the first asks scan, the later ones use the index
            for (TTableData* c : children) {
                std::vector<TRelationshipData*> expected;
                for (int i = 0; i < designer.RelationshipDataList()->Count(); ++i) {
                    auto* r = static_cast<TRelationshipData*>(designer.RelationshipDataList()->Item(i));
                    if (r->TargetID() == c->ID()) expected.push_back(r);
                }
                EXPECT_EQ(ofChild(*c), expected) << step << " " << c->Name().toStdString();
            }
    };
    expectAll("built");
    EXPECT_EQ(parent->GetPrimaryKeyRelations(), relations);

    // Moving relations[3]'s child end to children[5] leaves children[3] with nothing and
    // children[5] with two, relations[3] listed before relations[5].
    relations[3]->SetTargetID(children[5]->ID());
    expectAll("an end moved");
    EXPECT_EQ(ofChild(*children[5]), (std::vector{relations[3], relations[5]})); // in list order
    EXPECT_TRUE(ofChild(*children[3]).empty());

    // Moving the parent end makes children[0] a parent and leaves the original parent with 11
    // relationships.
    relations[7]->SetSourceID(children[0]->ID());
    EXPECT_EQ(children[0]->GetPrimaryKeyRelations(), std::vector{relations[7]});
    EXPECT_EQ(parent->GetPrimaryKeyRelations().size(), relations.size() - 1);

    // After the delete, children[5] keeps only relations[3].
    designer.RelationshipDataList()->Delete(relations[5]);
    expectAll("one removed");
    EXPECT_EQ(ofChild(*children[5]), std::vector{relations[3]});
    Connect(*children[1], *children[2]);
    expectAll("one added");

    // ReadXML with a rewritten TARGETID moves relations[0] to children[11], which must then report
    // two relationships.
    TXMLNode root;
    relations[0]->WriteXML(root);
    TXMLNode& data = *root.Find(TObjectData::XMLTag);
    data.WriteString(QStringLiteral("TARGETID"), QString::number(children[11]->ID()));
    relations[0]->ReadXML(data, false);
    expectAll("read again");
    EXPECT_EQ(ofChild(*children[11]).size(), 2u);
}
