// The table editor's session without its window: grid operations, the OK checks in their order, the
// write-back to relationships and variables, and the index/key, check constraint and trigger edits.
#include "model/TableEditSession.h"
#include "ModelBuilder.h"
#include "TestUtils.h"
#include "dbms/UserTypes.h"
#include "model/DbRelation.h"
#include "model/Sequence.h"
#include "model/TableObjectEdits.h"

#include <gtest/gtest.h>

namespace {

// Gives the column names in grid order, so a test can compare the table's whole column list with
// one expectation.
QStringList ColumnNames(const TTableData& Table) {
    return Table.Columns()->ColumnNames();
}

// Turns the optional error from a check into text, with "<ok>" when there is none. A passing and a
// failing check then compare as strings, and a failure prints the message that came back.
QString Message(const std::optional<TEditError>& Error) {
    return Error ? Error->Message : QStringLiteral("<ok>");
}

} // namespace

// Each step fixes the failure that the step before it expected and so exposes the next check. The
// sequence of expectations therefore follows the order of the OK checks: name, unique name,
// duplicate columns, auto-increment limit, check constraints, triggers, script.
TEST(TableEditSession, OkChecksComeInTheirOrderAndLeaveTheNameAlone) {
    TModelBuilder b;
    b.Table(QStringLiteral("ORDERS"), {QStringLiteral("ID")});
    TTableData& t = b.Table(QStringLiteral("ITEM"),
                            {QStringLiteral("ID"), QStringLiteral("QTY"), QStringLiteral("CODE")});
    // This condition, the trigger code and the script each name QTY, so deleting that column below
    // leaves all three holding an invalid reference.
    t.CheckConstraints()->CreateCheckConstraint()->FCondition = QStringLiteral("[QTY] > 0");
    TTrigger* trigger = t.Triggers()->CreateTrigger();
    trigger->FCode = QStringLiteral("NEW.[QTY] := 1;");
    t.FScriptAfterCreate = QStringLiteral("-- [QTY]");

    TTableEditSession s(t);
    s.DeleteColumn(1); // QTY: its references become [???] in the check, the trigger and the script
    // After the deletion the columns are ID and CODE, so renaming CODE to ID makes the duplicate
    // that the third check reports.
    t.Columns()->Item(1)->SetName(QStringLiteral("ID"));
    // Two flagged columns, to go past the schema's auto-increment limit once the duplicate is
    // gone.
    t.Columns()->Item(0)->SetAutoIncrement(true);
    t.Columns()->Item(1)->SetAutoIncrement(true);
    // A name of only spaces counts as empty.
    s.NameText = QStringLiteral("  ");

    EXPECT_EQ(Message(s.Check()), QStringLiteral("Name is a required field."));
    s.NameText = QStringLiteral("ORDERS");
    // ORDERS is the other table built above, so the name clashes.
    EXPECT_EQ(Message(s.Check()), QStringLiteral("Name \"ORDERS\" already exists"));
    EXPECT_EQ(t.Name(), QStringLiteral("ITEM")) << "checking renames nothing";
    s.NameText = QStringLiteral("LINE");
    // With a free name, the duplicate column name is the next failure.
    EXPECT_EQ(Message(s.Check()),
              QStringLiteral("Column name already exists. Duplicate names are not allowed."));
    // Renaming back to CODE clears the duplicate, so the two auto-increment flags are counted
    // next. The message expectation holds only while the schema's limit is below two.
    t.Columns()->Item(1)->SetName(QStringLiteral("CODE"));
    const int most = b.D.Schema()->FAutoIncrementCount;
    EXPECT_EQ(Message(s.Check()),
              QStringLiteral("Maximum (%1) number of auto-increment columns exceeded.").arg(most));
    // Clears the flags from index most upward, so exactly most columns stay flagged. With most = 1
    // only column 1 is cleared; with most = 0 both are.
    for (int i = most; i < 2; ++i)
        t.Columns()->Item(i)->SetAutoIncrement(false);
    // The error carries the page it belongs to as well as its text, which the expectation on Page
    // below checks.
    const auto check = s.Check();
    EXPECT_EQ(Message(check), QStringLiteral("Check constraint \"CC_ITEM1\" definition invalid or missing."));
    EXPECT_EQ(check->Page, TTablePage::CheckConstraints);
    // Points the condition at a live column, so the trigger with its dead [QTY] reference fails
    // next.
    t.CheckConstraints()->Item(0)->FCondition = QStringLiteral("[CODE] > 0");
    EXPECT_EQ(Message(s.Check()),
              QStringLiteral("Trigger \"TR_ITEM1\" contains invalid column definitions."));
    trigger->FCode = QStringLiteral("NEW.[CODE] := 1;");
    EXPECT_EQ(Message(s.Check()), QStringLiteral("Script contains invalid column references."));
    t.FScriptAfterCreate.clear();
    EXPECT_EQ(Message(s.Check()), QStringLiteral("<ok>"));
    // Write applies the new name, and the primary key's name follows it as PK_LINE.
    s.Write();
    EXPECT_EQ(t.Name(), QStringLiteral("LINE"));
    EXPECT_EQ(t.IndexKeys()->LocatePrimaryKey()->GetName(), QStringLiteral("PK_LINE"));
}

TEST(TableEditSession, SerialColumnsDoNotCountAgainstTheAutoIncrementLimit) {
    TModelBuilder b; // PostgreSQL: no auto-increment flag, serial types instead
    TTableData& t = b.Table(QStringLiteral("ITEM"), {QStringLiteral("ID SERIAL"), QStringLiteral("QTY")});
    // The SERIAL type alone marks the column as auto-increment.
    ASSERT_TRUE(t.Columns()->Item(0)->AutoIncrement());
    TTableEditSession s(t);
    // One serial column passes, although the limit reported below is 0, so serial columns are not
    // counted.
    EXPECT_EQ(Message(s.Check()), QStringLiteral("<ok>"));
    // A plain column with the flag set counts and goes over the limit of 0.
    t.Columns()->Item(1)->SetAutoIncrement(true);
    EXPECT_EQ(Message(s.Check()), QStringLiteral("Maximum (0) number of auto-increment columns exceeded."));
}

TEST(TableEditSession, TheTableKeepsItsOwnNameAndASchemaPrefix) {
    TModelBuilder b;
    TTableData& t = b.Table(QStringLiteral("ITEM"), {QStringLiteral("ID")});
    TTableEditSession s(t);
    // The table's own name in another case is not a clash with itself.
    s.NameText = QStringLiteral("item");
    EXPECT_FALSE(s.Check()) << "the table's own name in another case";
    s.SchemaText = QStringLiteral("SALES");
    s.NameText = QStringLiteral("ITEM");
    // ApplyName joins the schema and the name with a dot, and the window title follows the result.
    s.ApplyName();
    EXPECT_EQ(t.Name(), QStringLiteral("SALES.ITEM"));
    EXPECT_EQ(s.Title(), QStringLiteral("Table - SALES.ITEM"));
    EXPECT_FALSE(s.Check());
}

TEST(TableEditSession, GridRenamesNumberATakenNameAndReachKeysCodeAndScripts) {
    TModelBuilder b;
    TTableData& t = b.Table(QStringLiteral("ITEM"),
                            {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("NAME")});
    t.CheckConstraints()->CreateCheckConstraint()->FCondition = QStringLiteral("[CODE] <> ''");
    t.FScriptBeforeCreate = QStringLiteral("-- [ID]");
    TTableEditSession s(t);

    // NAME is already taken by column 2, so CODE becomes NAME1.
    s.RenameColumn(1, QStringLiteral("NAME"));
    // A blank new name leaves the column as it was, NAME.
    s.RenameColumn(2, QStringLiteral(" "));
    // Renaming ID to ITEM_ID also renames it in the primary key, the check condition and the
    // script, as the expectations below show.
    s.RenameColumn(0, QStringLiteral("ITEM_ID"));
    EXPECT_EQ(ColumnNames(t), (QStringList{"ITEM_ID", "NAME1", "NAME"}));
    EXPECT_EQ(t.IndexKeys()->LocatePrimaryKey()->Columns(), QStringList{"ITEM_ID"});
    EXPECT_EQ(t.CheckConstraints()->Item(0)->FCondition, QStringLiteral("[NAME1] <> ''"));
    EXPECT_EQ(t.FScriptBeforeCreate, QStringLiteral("-- [ITEM_ID]"));
    s.RenameColumn(1, QStringLiteral("name1")); // its own name in another case is no clash
    EXPECT_EQ(t.Columns()->Item(1)->GetName(), QStringLiteral("name1"));
}

TEST(TableEditSession, ASwapOfColumnNamesReachesRelationshipsAsOneMapping) {
    TModelBuilder b;
    TTableData& parent = b.Table(QStringLiteral("P"), {QStringLiteral("A"), QStringLiteral("B")});
    parent.Columns()->Item(0)->SetPrimaryKey(true);
    parent.Columns()->Item(1)->SetPrimaryKey(true);
    parent.IndexKeys()->CreatePrimaryKeyConstraint();
    parent.UpdatePrimaryKeyConstraint();
    TTableData& child = b.Table(QStringLiteral("C"), {QStringLiteral("ID")});
    // With cascading on and a foreign-key name template of %COLUMN_NAME%, the child's foreign-key
    // columns carry the parent's column names and are renamed with them.
    b.D.Model()->FCascadeRenameFK = true;
    b.D.Model()->FFKConstraintKeyNameTPL =
        QStringLiteral("%COLUMN_NAME%"); // the child's columns as the parent's
    TRelationshipData& r = b.Relation(QStringLiteral("P"), QStringLiteral("C"));
    ASSERT_EQ(r.SourceColumns(), (QStringList{"A", "B"}));
    ASSERT_EQ(r.TargetColumns(), (QStringList{"A", "B"}));

    TTableEditSession s(parent);
    // X is a stopover: A goes to X, B goes to A, then X goes to B. The relationship expects the
    // net result, A to B and B to A, and not a chain in which both columns end up with one name.
    s.RenameColumn(0, QStringLiteral("X"));
    s.RenameColumn(1, QStringLiteral("A"));
    s.RenameColumn(0, QStringLiteral("B"));
    ASSERT_EQ(ColumnNames(parent), (QStringList{"B", "A"}));
    ASSERT_FALSE(s.Check());
    s.Write();
    // Relationships learn of the renames only at Write; before it they still hold A and B.
    EXPECT_EQ(r.SourceColumns(), (QStringList{"B", "A"}));
    EXPECT_EQ(r.TargetColumns(), (QStringList{"B", "A"})) << "the child's columns follow (cascade)";
    // The child's own column ID is untouched, and its foreign-key columns are renamed to match the
    // swap.
    EXPECT_EQ(ColumnNames(child), (QStringList{"ID", "B", "A"}));
}

TEST(TableEditSession, RenamingBackBeforeOkTellsRelationshipsNothing) {
    TModelBuilder b;
    b.Table(QStringLiteral("P"), {QStringLiteral("ID")});
    b.Table(QStringLiteral("C"), {QStringLiteral("CID")});
    TRelationshipData& r = b.Relation(QStringLiteral("P"), QStringLiteral("C"));
    TTableEditSession s(*b.Box(QStringLiteral("P"))->TableData());
    // A rename and its undo before Write cancel out, and the relationship keeps ID.
    s.RenameColumn(0, QStringLiteral("PID"));
    s.RenameColumn(0, QStringLiteral("ID"));
    s.Write();
    EXPECT_EQ(r.SourceColumns(), QStringList{"ID"});
}

TEST(TableEditSession, ColumnRowsAreAddedCopiedMovedAndDeleted) {
    TModelBuilder b;
    TTableData& t = b.Table(QStringLiteral("ITEM"),
                            {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("QTY")});
    TTableEditSession s(t);
    // A row below 0 lands at index 1 as NEW_COLUMN. The row above 0 then becomes NEW_COLUMN1,
    // because NEW_COLUMN is taken.
    s.NewColumn(0, TRowPlace::Below);
    s.NewColumn(0, TRowPlace::Above);
    EXPECT_EQ(ColumnNames(t), (QStringList{"NEW_COLUMN1", "ID", "NEW_COLUMN", "CODE", "QTY"}));
    // A new column takes the schema's default data type.
    EXPECT_EQ(t.Columns()->Item(0)->DataTypeDef(), b.D.Schema()->FDefaultDataType);
    EXPECT_TRUE(s.MoveColumn(0, 1));
    // This move returns false and leaves the order unchanged, as the expectation below shows.
    EXPECT_FALSE(s.MoveColumn(4, 1));
    EXPECT_EQ(ColumnNames(t), (QStringList{"ID", "NEW_COLUMN1", "NEW_COLUMN", "CODE", "QTY"}));
    // A copy goes in right after its source and is numbered, so CODE1 follows CODE.
    s.CopyColumn(3);
    EXPECT_EQ(ColumnNames(t).mid(3), (QStringList{"CODE", "CODE1", "QTY"}));

    // A copy of a primary-key column joins the key at OK.
    s.CopyColumn(0);
    // The copy of ID at index 1 keeps the primary-key flag, and Write adds it to the key.
    EXPECT_TRUE(t.Columns()->Item(1)->PrimaryKey());
    s.Write();
    EXPECT_EQ(t.IndexKeys()->LocatePrimaryKey()->Columns(), (QStringList{"ID", "ID1"}));

    // Deleting a key column takes it out of the primary key at once, without a Write.
    s.DeleteColumn(1);
    EXPECT_EQ(t.IndexKeys()->LocatePrimaryKey()->Columns(), QStringList{"ID"});
}

TEST(TableEditSession, ImportedColumnsAreNumberedAndNotKeys) {
    TModelBuilder b;
    TTableData& other = b.Table(QStringLiteral("OTHER"), {QStringLiteral("ID"), QStringLiteral("CODE")});
    TTableData& t = b.Table(QStringLiteral("ITEM"),
                            {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("QTY")});
    TTableEditSession s(t);
    // Imported columns go at the end and are numbered on a clash: ID1 and CODE1.
    s.ImportColumns({other.Columns()->Item(0), other.Columns()->Item(1)});
    EXPECT_EQ(ColumnNames(t), (QStringList{"ID", "CODE", "QTY", "ID1", "CODE1"}));
    // The imported ID is a key column in OTHER; here it arrives required but not as a key.
    EXPECT_FALSE(t.Columns()->Item(3)->PrimaryKey());
    EXPECT_TRUE(t.Columns()->Item(3)->Required());
}

TEST(TableEditSession, RepositoryEntriesBecomeColumnsNamedForTheTable) {
    TModelBuilder b;
    TTableData& t = b.Table(QStringLiteral("ITEM"), {QStringLiteral("ID"), QStringLiteral("ITEM_CODE")});
    TUserType code(b.D.Schema());
    // %TABLE_NAME% becomes ITEM, which gives ITEM_CODE. That name is taken, so the new column is
    // ITEM_CODE1.
    code.FName = QStringLiteral("%TABLE_NAME%_CODE");
    code.SetDataTypeDef(QStringLiteral("VARCHAR"));
    // The stored LENGTH value shows up in the column's type text as VARCHAR(12).
    code.FDataTypeDefValues.Write(QStringLiteral("LENGTH"), QStringLiteral("12"));
    code.FDescription = QStringLiteral("a short code");
    // A non-nullable entry becomes a required column.
    code.FNullable = false;
    TTableEditSession s(t);
    s.AddRepositoryColumns({&code});
    ASSERT_EQ(ColumnNames(t), (QStringList{"ID", "ITEM_CODE", "ITEM_CODE1"}));
    const TColumn* added = t.Columns()->Item(2);
    EXPECT_EQ(added->DataTypeText(true), QStringLiteral("VARCHAR(12)"));
    EXPECT_EQ(added->FDescription, QStringLiteral("a short code"));
    EXPECT_TRUE(added->Required());
}

TEST(TableEditSession, FlagsFollowTheirRules) {
    TModelBuilder b(QStringLiteral("MYSQL5"));
    TTableData& t = b.Table(QStringLiteral("ITEM"), {QStringLiteral("ID"), QStringLiteral("CODE VARCHAR"),
                                                     QStringLiteral("QTY INT")});
    TTableEditSession s(t);
    // QTY joins ID in the primary key and becomes required with it.
    s.TogglePrimaryKey(2);
    EXPECT_EQ(t.IndexKeys()->LocatePrimaryKey()->Columns(), (QStringList{"ID", "QTY"}));
    EXPECT_TRUE(t.Columns()->Item(2)->Required());
    // The toggle is ignored on a key column, which stays required.
    s.ToggleRequired(2);
    EXPECT_TRUE(t.Columns()->Item(2)->Required()) << "a key column stays required";
    // CODE is not a key column, so its toggle turns Required on.
    s.ToggleRequired(1);
    EXPECT_TRUE(t.Columns()->Item(1)->Required());
    // The auto-increment toggle is refused on a VARCHAR column and accepted on the INT column.
    s.ToggleAutoIncrement(1);
    EXPECT_FALSE(t.Columns()->Item(1)->AutoIncrement()) << "a VARCHAR cannot count";
    s.ToggleAutoIncrement(2);
    EXPECT_TRUE(t.Columns()->Item(2)->AutoIncrement());
}

TEST(TableEditSession, ADeletedRelationshipIndexSwitchesItsRelationshipsIndexOff) {
    TModelBuilder b;
    b.D.Model()->FAutoCreateFKIndex = true;
    b.Table(QStringLiteral("P"), {QStringLiteral("ID")});
    TTableData& child = b.Table(QStringLiteral("C"), {QStringLiteral("CID")});
    TRelationshipData& r = b.Relation(QStringLiteral("P"), QStringLiteral("C"));
    r.FFKAutoIndex = true;
    // Update and the synchronization create the relationship's foreign-key index, which is then
    // looked up by the relationship's ID.
    child.Update();
    child.IndexKeys()->SynchronizeRelationships(child.GetForeignKeyConstraints());
    TIndexKey* index = child.IndexKeys()->GetRelationshipIndex(r.ID());
    ASSERT_TRUE(index);
    TTableEditSession s(child);
    // Column 1 is the foreign-key column added by the relationship, so its deletion is refused.
    EXPECT_TRUE(s.DeleteRefusal(1).has_value()) << "the foreign-key column";
    // Deleting the index and writing the session turns off the relationship's auto-index flag.
    s.DeleteKey(index);
    s.Write();
    EXPECT_FALSE(r.FFKAutoIndex);
}

TEST(TableEditSession, ANewKeyFromTheEditorAsPrimarySetsTheColumnFlags) {
    TModelBuilder b;
    TTableData& t = b.Table(QStringLiteral("ITEM"), {QStringLiteral("ID"), QStringLiteral("CODE")});
    TTableEditSession s(t);
    TIndexKey* key = s.NewKey();
    TIndexKeyEdit e(t, *key);
    // The new key cannot be primary while the table has a primary key; once that key is deleted it
    // can.
    EXPECT_FALSE(e.PrimaryAllowed()) << "the table has a primary key";
    t.IndexKeys()->Delete(t.IndexKeys()->LocatePrimaryKey());
    EXPECT_TRUE(e.PrimaryAllowed());
    e.SetPrimary(true, false);
    e.AppendColumns({QStringLiteral("CODE")});
    ASSERT_FALSE(e.Check());
    e.Store();
    // KeyEdited moves the column flags onto the new primary key: ID loses its flag and CODE gains
    // it.
    s.KeyEdited(*key);
    EXPECT_FALSE(t.Columns()->Item(0)->PrimaryKey());
    EXPECT_TRUE(t.Columns()->Item(1)->PrimaryKey());
}

TEST(IndexKeyEdit, MessagesOnOk) {
    TModelBuilder b(QStringLiteral("MYSQL5"));
    TTableData& t = b.Table(QStringLiteral("ITEM"), {QStringLiteral("ID"), QStringLiteral("CODE")});
    t.IndexKeys()->CreateIndex()->AddColumn(QStringLiteral("CODE"), false); // IX_ITEM1
    TIndexKey* key = t.IndexKeys()->CreateIndex();
    // Mask is the name template, Rows are the key's rows as column, descending and length, and
    // Message is the expected error, empty when the check passes.
    struct Case {
        QString Mask;
        std::vector<TIndexKeyRow> Rows;
        QString Message;
    };
    const Case cases[] = {
        {" ", {{"CODE", false, ""}}, "Name is a required field."},
        {"IX_%TABLE_NP%1", {{"CODE", false, ""}}, "Name \"IX_ITEM1\" already exists"},
        {"IX_A", {{"", false, ""}}, "No column specified"},
        {"IX_A",
         {{"CODE", false, ""}, {"code", true, ""}},
         "Column name already exists. Duplicate names are not allowed."},
        {"IX_A", {{"CODE", false, "1x"}}, "Invalid length specifier"},
        {"IX_A", {{"CODE", false, "10"}, {"ID", true, ""}}, ""},
    };
    for (const Case& c : cases) {
        // A fresh editor for each case on the same key, so no case carries over another's rows.
        TIndexKeyEdit e(t, *key);
        e.Mask = c.Mask;
        e.Rows = c.Rows;
        // value_or turns a passing check into the empty string that the last case expects.
        EXPECT_EQ(e.Check().value_or(QString()), c.Message) << c.Mask.toStdString();
    }
}

TEST(IndexKeyEdit, OneOrderForAllRowsWhereTheSchemaKeepsNoneForEach) {
    TModelBuilder b(QStringLiteral("FIREBIRD2"));
    TTableData& t = b.Table(QStringLiteral("ITEM"),
                            {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("QTY")});
    TIndexKey* key = t.IndexKeys()->CreateIndex();
    TIndexKeyEdit e(t, *key);
    e.AppendColumns({QStringLiteral("CODE"), QStringLiteral("QTY")});
    // This schema keeps one order for all rows, so setting row 1 to descending sets both rows, and
    // a new row starts descending.
    e.SetOrder(1, true);
    EXPECT_TRUE(e.Rows[0].Descending && e.Rows[1].Descending);
    EXPECT_TRUE(e.NewRow().Descending);
    // Only columns not already in the key are offered.
    EXPECT_EQ(e.AppendChoices(), QStringList{"ID"});
    e.SetUnique(true);
    e.Constraint = true;
    // Unticking UNIQUE also clears the constraint choice.
    e.SetUnique(false);
    EXPECT_FALSE(e.Constraint) << "unticking UNIQUE selects Index";
    e.Store();
    // Store writes the shared order once for each column.
    EXPECT_EQ(key->KeyOrder(), (QStringList{"DESC", "DESC"}));
}

TEST(CheckAndTriggerEdit, MessagesOnOk) {
    TModelBuilder b;
    TTableData& t = b.Table(QStringLiteral("ITEM"), {QStringLiteral("ID")});
    t.CheckConstraints()->CreateCheckConstraint(); // CC_ITEM1
    TCheckConstraintEdit c(t, *t.CheckConstraints()->CreateCheckConstraint());
    c.Condition = QStringLiteral("[ID] > 0");
    const std::pair<QString, QString> checks[] = {
        {"", "Name is a required field."},
        {"S.CC", "Schema prefix with \".\" not allowed."},
        {"CC_%TABLE_NP%1", "Name \"CC_ITEM1\" already exists"},
        {"CC_X", ""},
    };
    for (const auto& [mask, message] : checks) {
        c.Mask = mask;
        EXPECT_EQ(c.Check().value_or(QString()), message);
    }
    // A condition of only spaces counts as missing.
    c.Condition = QStringLiteral(" ");
    EXPECT_EQ(c.Check().value_or(QString()), QStringLiteral("No check condition specified."));

    t.Triggers()->CreateTrigger(); // TR_ITEM1
    TTriggerEdit tr(t, *t.Triggers()->CreateTrigger());
    tr.Mask = QStringLiteral("TR_%TABLE_NP%1");
    // The same name rules apply to a trigger's mask, against the first trigger's TR_ITEM1.
    EXPECT_EQ(tr.Check().value_or(QString()), QStringLiteral("Name \"TR_ITEM1\" already exists"));
    tr.Mask.clear();
    EXPECT_EQ(tr.Check().value_or(QString()), QStringLiteral("Name is a required field."));
}

TEST(TriggerEdit, ACounterRenameReachesEveryTriggerAndACancelledNewCounterGoes) {
    TModelBuilder b(QStringLiteral("FIREBIRD2"));
    TTableData& a = b.Table(QStringLiteral("A"), {QStringLiteral("ID")});
    TTableData& other = b.Table(QStringLiteral("B"), {QStringLiteral("ID")});
    // On this schema the auto-increment trigger brings a counter. Table B's trigger is given the
    // same counter, to show that a rename reaches triggers on other tables.
    TTrigger* ta = a.CreateAutoIncrementTrigger(QStringLiteral("ID"));
    ASSERT_TRUE(ta);
    TTrigger* tb = other.Triggers()->CreateTrigger();
    tb->FAI_Sequence = ta->FAI_Sequence;
    const QString counter = ta->FAI_Sequence;

    TTriggerEdit e(a, *ta);
    EXPECT_TRUE(e.CountersUsed());
    EXPECT_TRUE(e.SequenceChoices().contains(counter));
    // The sequence is renamed first; CounterRenamed then updates this editor's choice and every
    // trigger that used the old name.
    b.D.Sequences()->Rename(counter, QStringLiteral("GEN_NEW"));
    e.CounterRenamed(counter, QStringLiteral("GEN_NEW"));
    EXPECT_EQ(e.Sequence, QStringLiteral("GEN_NEW"));
    EXPECT_EQ(tb->FAI_Sequence, QStringLiteral("GEN_NEW"));

    const int before = b.D.Sequences()->Count();
    // A counter created in the editor is added at once, and RemoveCounter takes it away again, as
    // on cancel.
    TSequence* fresh = e.CreateCounter();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(b.D.Sequences()->Count(), before + 1);
    e.RemoveCounter(fresh);
    EXPECT_EQ(b.D.Sequences()->Count(), before);

    e.Code.clear();
    // Turning auto-increment on with empty code fills in the schema's trigger code template.
    e.SetAutoIncrement(true);
    EXPECT_EQ(e.Code, b.D.Schema()->FAutoIncrementTriggerCode);
}

TEST(VariablesSession, NamesAreIdentifiersAndRenamesReachEveryTable) {
    TModelBuilder b;
    TTableData& a = b.Table(QStringLiteral("A"), {QStringLiteral("ID")});
    TTableData& other = b.Table(QStringLiteral("B"), {QStringLiteral("ID")});
    a.FVariables = QStringList{QStringLiteral("OWNER=sales")};
    other.FVariables = QStringList{QStringLiteral("OWNER=hr"), QStringLiteral("AREA=north")};

    TVariablesSession v(a);
    // The rows are the variable names from every table: OWNER from A and AREA from B.
    ASSERT_EQ(v.Rows().size(), 2u);
    EXPECT_EQ(v.Rows()[1].Name, QStringLiteral("AREA"));
    // The values offered for a name come from all tables.
    EXPECT_EQ(v.ValueChoices(QStringLiteral("OWNER")), (QStringList{"hr", "sales"}));
    // Names with '=', ';', quotes or a leading digit are refused with a message.
    for (const QString bad : {"A=B", "X;Y", "\"Q\"", "1ST"})
        EXPECT_TRUE(v.AddVariable(bad).has_value()) << bad.toStdString();
    // Names are compared and reported in upper case, so owner clashes with OWNER.
    EXPECT_EQ(v.AddVariable(QStringLiteral("owner")).value_or(QString()),
              QStringLiteral("Variable name \"OWNER\" already exists."));
    // A blank name returns no error. A padded name is trimmed and upper-cased to REGION.
    EXPECT_FALSE(v.AddVariable(QStringLiteral("  ")));
    EXPECT_FALSE(v.AddVariable(QStringLiteral(" region ")));
    EXPECT_FALSE(v.RenameVariable(0, QStringLiteral("holder")));
    // The rows are then OWNER (now HOLDER), AREA and REGION. Deleting index 1 removes AREA, so
    // index 1 in the next line is REGION.
    v.DeleteVariable(1); // AREA
    v.SetValue(1, QStringLiteral("eu"));
    v.Write();
    // Write renames, deletes and adds on every table. B gets HOLDER and an empty REGION and loses
    // AREA.
    EXPECT_EQ(a.FVariables, (QStringList{"HOLDER=sales", "REGION=eu"}));
    EXPECT_EQ(other.FVariables, (QStringList{"HOLDER=hr", "REGION="}));
}
