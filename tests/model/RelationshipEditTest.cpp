// The relationship editor's edit without its window: its checks in order (none of them renames), the
// parent key choice reloading the pairs, and what OK stores.
#include "model/RelationshipEdit.h"
#include "ModelBuilder.h"
#include "TestUtils.h"
#include "model/Model.h"

#include <gtest/gtest.h>

// The Name cases are checked in turn: blank, schema-qualified, another table's name, and the
// relationship's own name in lower case, which passes. Check returns a message or nothing, and
// none of the runs changes r's name.
TEST(RelationshipEdit, ChecksInTheirOrderWithoutRenaming) {
    TModelBuilder b;
    b.Table(QStringLiteral("P"), {QStringLiteral("ID"), QStringLiteral("CODE")});
    TTableData& child =
        b.Table(QStringLiteral("C"), {QStringLiteral("CID"), QStringLiteral("X"), QStringLiteral("Y")});
    TRelationshipData& r = b.Relation(QStringLiteral("P"), QStringLiteral("C"));
    const QString name = r.Name();
    TRelationshipEdit e(r);
    EXPECT_EQ(e.Title(), QStringLiteral("Relationship: Non-identifying"));
    const std::pair<QString, QString> cases[] = {
        {" ", "Name is a required field."},
        {"S.FK", "Schema prefix with \".\" not allowed."},
        {"P", "Name \"P\" already exists"},
        {name.toLower(), ""},
    };
    for (const auto& [text, message] : cases) {
        e.Name = text;
        EXPECT_EQ(e.Check().value_or(QString()), message) << text.toStdString();
    }
    EXPECT_EQ(r.Name(), name);
    // Two pairs sharing child column X are rejected. With Generate on both pairs, Check passes and
    // leaves child columns named after the parent table and column, such as P_ID.
    e.Pairs = {{"ID", "X"}, {"CODE", "X"}};
    EXPECT_EQ(e.Check().value_or(QString()), QStringLiteral("Duplicate column name \"X\""));
    e.Pairs = {{"ID", TRelationshipEdit::Generate}, {"CODE", TRelationshipEdit::Generate}};
    EXPECT_FALSE(e.Check());
    EXPECT_TRUE(child.Columns()->ColumnByName(QStringLiteral("P_ID"))); // named after its parent
}

// With FAutoCreateFK on, the key choices are an undefined entry, the primary key and the unique
// constrained index. The primary key is preselected, and choosing the index reloads Pairs to its
// single column CODE.
TEST(RelationshipEdit, ChoosingAKeyReloadsThePairsAndOkStoresThem) {
    TModelBuilder b;
    b.D.Model()->FAutoCreateFK = true;
    TTableData& parent = b.Table(QStringLiteral("P"), {QStringLiteral("ID"), QStringLiteral("CODE")});
    TIndexKey* unique = parent.IndexKeys()->CreateIndex();
    unique->FUnique = unique->FConstraint = true;
    unique->AddColumn(QStringLiteral("CODE"), false);
    TTableData& child = b.Table(QStringLiteral("C"), {QStringLiteral("CID"), QStringLiteral("PCODE")});
    TRelationshipData& r = b.Relation(QStringLiteral("P"), QStringLiteral("C"));
    TRelationshipEdit e(r);
    EXPECT_EQ(e.ParentKeyChoices(), (QStringList{"-- UNDEFINED --", "PRIMARY KEY", unique->GetName()}));
    EXPECT_EQ(e.ParentKey, QStringLiteral("PRIMARY KEY"));
    EXPECT_EQ(e.ChildChoices().first(), TRelationshipEdit::Generate);
    e.SetParentKey(unique->GetName());
    ASSERT_EQ(e.Pairs.size(), 1u);
    EXPECT_EQ(e.Pairs[0].Parent, QStringLiteral("CODE"));
    e.Pairs[0].Child = QStringLiteral("PCODE");
    // Stored below as TCardinality::ExactlyOne.
    e.Cardinality = 3;
    e.DeleteRule = QStringLiteral("CASCADE");
    // A mandatory parent makes Store mark the child column PCODE as required, which the last check
    // confirms.
    e.ParentMandatory = true;
    ASSERT_FALSE(e.Check());
    // Store runs only after Check has passed, and writes the key, both column lists, the
    // cardinality and the rules into r.
    e.Store();
    EXPECT_EQ(r.FParentKey, unique->GetName());
    EXPECT_EQ(r.SourceColumns(), QStringList{"CODE"});
    EXPECT_EQ(r.TargetColumns(), QStringList{"PCODE"});
    EXPECT_EQ(r.FCardinality, TCardinality::ExactlyOne);
    EXPECT_EQ(r.FDeleteRule, QStringLiteral("CASCADE"));
    EXPECT_TRUE(r.FUpdateRule.isEmpty()) << "-- NONE -- stores empty";
    EXPECT_TRUE(child.Columns()->ColumnByName(QStringLiteral("PCODE"))->Required());
}
