// What the Generate Database window hands the scripter: each list of its kind only, the page's own
// selection, and no foreign key to a table that is not in the script.
#include "ModelBuilder.h"
#include "TestUtils.h"

#include "sqlgen/GenerateDatabase.h"
#include "sqlgen/Scripter.h"

#include <gtest/gtest.h>

namespace {

// Returns the names of one kind's items in list order. With SelectedOnly, only the chosen items
// are returned.
QStringList Names(const TGenerateObjectLists& Lists, TGenerateKind Kind, bool SelectedOnly = false) {
    QStringList names;
    for (const auto& item : Lists.Items(Kind))
        if (!SelectedOnly || item.Selected) names << item.Name;
    return names;
}

} // namespace

// Generators stood in the Sequences list too, and the scripter dropped them from it without a word.
TEST(GenerateDatabase, EachCounterListHoldsItsOwnKind) {
    // One sequence and one generator are built. Each must appear only in its own list, and
    // SelectPage must put only the sequence into FSequences.
    TModelBuilder m;
    m.Counter(QStringLiteral("SEQ_ORDER"), TCounterType::aitSequence);
    m.Counter(QStringLiteral("GEN_ID"), TCounterType::aitGenerator);
    TGenerateObjectLists lists;
    lists.Build(m.D, *m.D.DesignPages()->MainPage());
    EXPECT_EQ(Names(lists, TGenerateKind::Sequences), QStringList{QStringLiteral("SEQ_ORDER")});
    EXPECT_EQ(Names(lists, TGenerateKind::Generators), QStringList{QStringLiteral("GEN_ID")});
    TScripter scripter(m.D, {});
    scripter.SelectPage(*m.D.DesignPages()->MainPage());
    ASSERT_EQ(scripter.FSequences.size(), 1U);
    EXPECT_EQ(scripter.FSequences.front()->GetName(), QStringLiteral("SEQ_ORDER"));
}

TEST(GenerateDatabase, ThePageSelectionChoosesTablesViewsAndRoutinesOnly) {
    TModelBuilder m;
    m.Table(QStringLiteral("CUSTOMER"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("ORDERS"), {QStringLiteral("ID")});
    m.View(QStringLiteral("V_ORDERS"), QStringLiteral("SELECT ID FROM ORDERS"));
    m.Routine(QStringLiteral("LIB"), QStringLiteral("F1"), QStringLiteral("CREATE FUNCTION F1() ..."));
    m.Counter(QStringLiteral("SEQ_ORDER"), TCounterType::aitSequence);
    TDesignPage& page = *m.D.DesignPages()->MainPage();
    TGenerateObjectLists lists;
    lists.Build(m.D, page);
    lists.ApplyPageSelection(page); // nothing selected: everything stays chosen
    EXPECT_EQ(lists.SelectedCount(TGenerateKind::Tables), 2);
    EXPECT_EQ(lists.SelectedCount(TGenerateKind::Sequences), 1);

    // Once something on the page is selected, only the selected tables and routine groups stay
    // chosen. Routines follow their group, so LIB gives F1. Views and sequences become unchosen,
    // because the selection does not reach them.
    page.Select(m.Box(QStringLiteral("ORDERS")), true);
    page.Select(page.GetObjectByName(QStringLiteral("LIB"), TDesignObjectType::dotRoutineGroup), true);
    lists.Build(m.D, page);
    lists.ApplyPageSelection(page);
    EXPECT_EQ(Names(lists, TGenerateKind::Tables, true), QStringList{QStringLiteral("ORDERS")});
    EXPECT_EQ(Names(lists, TGenerateKind::Routines, true), QStringList{QStringLiteral("F1")});
    EXPECT_EQ(lists.SelectedCount(TGenerateKind::Views), 0);
    EXPECT_EQ(lists.SelectedCount(TGenerateKind::Sequences), 0);

    TScripter scripter(m.D, {});
    // Fill copies the chosen items into the scripter's lists. That is why only ORDERS reaches
    // FTables.
    lists.Fill(scripter);
    ASSERT_EQ(scripter.FTables.size(), 1U);
    EXPECT_TRUE(scripter.FViews.empty());
    EXPECT_TRUE(scripter.FSequences.empty());
}

// A script of part of a model runs on a fresh database: a foreign key to a table outside it is left
// out and named; the single table's preview still shows it.
TEST(GenerateDatabase, ForeignKeysToTablesOutsideTheScriptAreLeftOut) {
    // Both ways of writing a foreign key are covered: as a separate statement and inside CREATE
    // TABLE.
    for (const bool inTable : {false, true}) {
        TModelBuilder m(QStringLiteral("SQLITE3"));
        m.Table(QStringLiteral("CUSTOMER"), {QStringLiteral("ID")});
        m.Table(QStringLiteral("ORDERS"), {QStringLiteral("ID")});
        // Built so that ORDERS holds the key and refers to CUSTOMER, as the expected text "ORDERS
        // -> CUSTOMER" shows.
        const TRelationshipData& fk = m.Relation(QStringLiteral("CUSTOMER"), QStringLiteral("ORDERS"));
        TGenerateDatabaseConfig options;
        options.TableFKConstraints = inTable;
        options.IncludeHeaders = false;
        const std::vector<TDbTable*> orders = {m.Box(QStringLiteral("ORDERS"))};
        // Lists each key that leaves the given tables in the form "name (child -> parent)", before
        // any script is generated.
        EXPECT_EQ(TScripter::ForeignKeysOutside(orders, options),
                  QStringList{fk.Name() + QStringLiteral(" (ORDERS -> CUSTOMER)")});

        TScripter part(m.D, options);
        part.FTables = orders;
        // With FOnlyInnerForeignKeys, the key to CUSTOMER is left out of both scripts. Exactly one
        // warning then names the key and both tables.
        part.FOnlyInnerForeignKeys = true;
        part.Generate();
        EXPECT_FALSE(part.CreateSQL().contains(QStringLiteral("REFERENCES")))
            << part.CreateSQL().toStdString();
        EXPECT_FALSE(part.DropSQL().contains(fk.Name()));
        ASSERT_EQ(part.Warnings().size(), 1);
        EXPECT_EQ(
            part.Warnings().front(),
            QStringLiteral(
                "Foreign key %1 of ORDERS refers to CUSTOMER, which is not in the script: it is left out")
                .arg(fk.Name()));

        // Without the flag, a single-table preview still writes the REFERENCES clause, even though
        // CUSTOMER is not scripted.
        TScripter preview(m.D, options);
        preview.FTables = orders;
        preview.Generate();
        EXPECT_TRUE(preview.CreateSQL().contains(QStringLiteral("REFERENCES"))) << inTable;

        // With the whole page selected, CUSTOMER is in the script. The key is kept and no warning
        // is raised.
        TScripter whole(m.D, options);
        whole.SelectPage(*m.D.DesignPages()->MainPage());
        whole.Generate();
        EXPECT_TRUE(whole.CreateSQL().contains(QStringLiteral("REFERENCES")));
        EXPECT_TRUE(whole.Warnings().isEmpty());
    }
}
