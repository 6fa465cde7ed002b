// The query designer's statement: aliases, joins of every kind, grouping, sorting and criteria, with
// the mends of the join text (a join continued from its second table, tables outside any join).
#include "query/QueryDesign.h"

#include <gtest/gtest.h>

namespace {

// Joins the statement's lines with newlines, so a whole statement compares as one string.
QString Text(const TQueryDesign& Q) {
    return Q.Sql().join(u'\n');
}

// Relations holds CUSTOMER to ORDERS by ID and CUSTOMER_ID, and a self-reference ORDERS to ORDERS
// by PARENT_ID. The members are initialized in declaration order, so Q and Relations exist before
// the two AddTable calls. Adding ORDERS second lets it link to the CUSTOMER already placed.
struct Orders : ::testing::Test {
    TQueryDesign Q;
    const std::vector<TQueryRelation> Relations{{QStringLiteral("CUSTOMER"),
                                                 QStringLiteral("ORDERS"),
                                                 {QStringLiteral("ID")},
                                                 {QStringLiteral("CUSTOMER_ID")}},
                                                {QStringLiteral("ORDERS"),
                                                 QStringLiteral("ORDERS"),
                                                 {QStringLiteral("ID")},
                                                 {QStringLiteral("PARENT_ID")}}};
    int Customer =
        Q.AddTable(QStringLiteral("CUSTOMER"), {QStringLiteral("ID"), QStringLiteral("NAME")}, {}, Relations);
    int Orders_ = Q.AddTable(QStringLiteral("ORDERS"),
                             {QStringLiteral("ID"), QStringLiteral("CUSTOMER_ID"),
                              QStringLiteral("PARENT_ID"), QStringLiteral("TOTAL")},
                             {}, Relations);
};

} // namespace

TEST_F(Orders, AddingATableLinksItAlongItsRelationshipsAndNumbersASecondAlias) {
    ASSERT_EQ(Q.Links().size(), 1u) << "the self-reference is left out";
    EXPECT_EQ(Q.Links()[0].Table1, Customer) << "from the parent";
    EXPECT_EQ(Q.Links()[0].Field2, QStringLiteral("CUSTOMER_ID"));
    // A second window on the same table is given the alias CUSTOMER_2.
    const int again = Q.AddTable(QStringLiteral("CUSTOMER"), {QStringLiteral("ID")});
    EXPECT_EQ(Q.Table(again)->Alias, QStringLiteral("CUSTOMER_2"));
    // A link that already exists is refused, and so is a link on the "*" field.
    EXPECT_FALSE(Q.AddLink(Customer, QStringLiteral("ID"), Orders_, QStringLiteral("CUSTOMER_ID")))
        << "exists";
    EXPECT_FALSE(Q.AddLink(Customer, QStringLiteral("*"), Orders_, QStringLiteral("ID")));

    QString error;
    // Aliases are compared without case, and the error text is written through the pointer.
    EXPECT_FALSE(Q.SetAlias(again, QStringLiteral("customer"), &error));
    EXPECT_EQ(error, QStringLiteral("Table alias \"customer\" already exists!"));
    ASSERT_TRUE(Q.SetAlias(Customer, QStringLiteral("C")));
    ASSERT_TRUE(Q.SetAlias(again, QStringLiteral("CUSTOMER")));
    // An emptied alias goes back to the table's name, numbered while another window has it.
    ASSERT_TRUE(Q.SetAlias(Customer, QString()));
    EXPECT_EQ(Q.Table(Customer)->Alias, QStringLiteral("CUSTOMER_2"));

    // Removing a window also removes its links.
    Q.RemoveTable(Orders_);
    EXPECT_TRUE(Q.Links().empty());
}

TEST_F(Orders, InnerJoinsAndCriteriaMakeTheWhereLine) {
    // Field 0 of each window is "*", so the listed fields start at 1: 2 is NAME and 4 is TOTAL.
    Q.CheckField(Customer, 2, true); // NAME
    Q.CheckField(Orders_, 4, true);  // TOTAL
    Q.AddLink(Customer, QStringLiteral("ID"), Orders_, QStringLiteral("PARENT_ID"));
    // The first argument is the column and the second is the criteria row. Rows in one column are
    // ORed and parenthesized, and columns are ANDed after the join conditions.
    Q.SetCriterion(0, 0, QStringLiteral("LIKE 'A%'"));
    Q.SetCriterion(0, 1, QStringLiteral("LIKE 'B%'"));
    Q.SetCriterion(1, 2, QStringLiteral("> 100"));
    EXPECT_EQ(Text(Q), QStringLiteral(
                           "SELECT CUSTOMER.NAME, ORDERS.TOTAL\nFROM CUSTOMER, ORDERS\n"
                           "WHERE CUSTOMER.ID = ORDERS.CUSTOMER_ID AND CUSTOMER.ID = ORDERS.PARENT_ID AND "
                           "(CUSTOMER.NAME LIKE 'A%' OR CUSTOMER.NAME LIKE 'B%') AND (ORDERS.TOTAL > 100)"));
    // Unchecking a field removes its column from the grid.
    Q.CheckField(Customer, 2, false);
    EXPECT_EQ(Q.Columns().size(), 1u);
    TQueryDesign empty;
    EXPECT_TRUE(empty.Sql().isEmpty());
}

// Quoting: aliases and fields in the system's quotes, "*" never; a qualified name split at its dot.
TEST(QueryDesign, QuotesIdentifiersButNeverTheStar) {
    TQueryDesign q;
    q.QuoteIdentifiers = true;
    q.OpenQuote = QStringLiteral("[");
    q.CloseQuote = QStringLiteral("]");
    const int orders =
        q.AddTable(QStringLiteral("dbo.Orders"), {QStringLiteral("Id"), QStringLiteral("Total")});
    ASSERT_TRUE(q.SetAlias(orders, QStringLiteral("O")));
    q.CheckField(orders, 0, true);
    q.SetColumnAlias(0, QStringLiteral("everything")); // "*" takes no alias while not grouping
    // The table name is split at its dot and quoted part by part, and the alias follows the table.
    q.CheckField(orders, 2, true);
    q.SetColumnAlias(1, QStringLiteral("Sum total"));
    EXPECT_EQ(Text(q), QStringLiteral("SELECT [O].*, [O].[Total] AS [Sum total]\nFROM [dbo].[Orders] [O]"));
    // Vertical columns put each column on its own line, indented by two spaces.
    q.VerticalColumns = true;
    EXPECT_EQ(q.Sql().front(), QStringLiteral("SELECT \n  [O].*, \n  [O].[Total] AS [Sum total]"));
}

TEST_F(Orders, GroupingCountsAndSorting) {
    Q.CheckField(Customer, 2, true);
    Q.CheckField(Orders_, 1, true); // ID
    Q.CheckField(Orders_, 4, true); // TOTAL
    // With grouping on and no aggregates, every column is grouped.
    Q.SetGroupBy(true);
    EXPECT_EQ(Q.Sql().value(3), QStringLiteral("GROUP BY CUSTOMER.NAME, ORDERS.ID, ORDERS.TOTAL"));
    // The Count aggregate takes ID out of GROUP BY. The hidden TOTAL is left out of SELECT but
    // stays in GROUP BY.
    Q.SetColumnGroup(1, QStringLiteral("Count"));
    Q.SetColumnAlias(1, QStringLiteral("N"));
    Q.SetColumnShow(2, false);
    // ID is sorted first, so it gets order 1 and leads ORDER BY.
    Q.SetSortType(1, QStringLiteral("Descending"));
    Q.SetSortType(0, QStringLiteral("Ascending"));
    EXPECT_EQ(Text(Q), QStringLiteral("SELECT CUSTOMER.NAME, Count(ORDERS.ID) AS N\nFROM CUSTOMER, ORDERS\n"
                                      "WHERE CUSTOMER.ID = ORDERS.CUSTOMER_ID\n"
                                      "GROUP BY CUSTOMER.NAME, ORDERS.TOTAL\n"
                                      "ORDER BY ORDERS.ID desc, CUSTOMER.NAME"));
    // Without grouping the aggregate is dropped but the alias N stays.
    Q.SetGroupBy(false);
    EXPECT_EQ(Q.Sql().value(0), QStringLiteral("SELECT CUSTOMER.NAME, ORDERS.ID AS N"));
}

// Sort orders stay 1, 2, 3 ... without gaps; a typed order puts the column there.
TEST(QueryDesign, SortOrdersAreRenumbered) {
    TQueryDesign q;
    const int t = q.AddTable(QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B"),
                                                   QStringLiteral("C"), QStringLiteral("D")});
    for (int i = 1; i <= 4; ++i) {
        q.CheckField(t, i, true);
        q.SetSortType(i - 1, QStringLiteral("Ascending"));
    }
    const auto orders = [&q] {
        QString s;
        for (const TQueryColumn& c : q.Columns())
            s += QString::number(c.SortOrder);
        return s;
    };
    EXPECT_EQ(orders(), QStringLiteral("1234"));
    // Each case gives a column and the order typed for it. From 3124, column 2 to 1 swaps places
    // with the column that held 1, giving 3214. Then column 1 to 9 is clamped to the last place,
    // and the orders above its old 2 close up, giving 2413.
    const struct {
        int Column;
        int Order;
        const char* Expected;
    } cases[] = {{3, 1, "2341"}, {3, 4, "1234"}, {0, 3, "3124"}, {2, 1, "3214"}, {1, 9, "2413"}};
    for (const auto& c : cases) {
        q.SetSortOrder(c.Column, c.Order);
        EXPECT_EQ(orders(), QString::fromLatin1(c.Expected)) << c.Column << " to " << c.Order;
    }
    // Unsorting column 0 (order 2) sets it to 0, and orders 3 and 4 close up to 2 and 3.
    q.SetSortType(0, QStringLiteral("Unsorted"));
    EXPECT_EQ(orders(), QStringLiteral("0312"));
    q.SetSortType(0, QStringLiteral("Descending"));
    EXPECT_EQ(orders(), QStringLiteral("4312")) << "last";
}

// Outer joins: a tree per pair of windows, continued by joins that bring one new window; one brought
// from the join's second table is written turned round; windows outside any join come first.
TEST(QueryDesign, OuterJoinsFormTreesAfterThePlainTables) {
    TQueryDesign q;
    const QStringList fields{QStringLiteral("ID"), QStringLiteral("REF")};
    const int a = q.AddTable(QStringLiteral("A"), fields);
    const int b = q.AddTable(QStringLiteral("B"), fields);
    q.CheckField(a, 1, true);
    ASSERT_TRUE(q.AddLink(a, QStringLiteral("ID"), b, QStringLiteral("REF")));
    // AllFrom1 is written as a LEFT OUTER JOIN.
    q.SetLinkKind(0, TJoinKind::AllFrom1);
    EXPECT_EQ(Text(q), QStringLiteral("SELECT A.ID\nFROM A\n LEFT OUTER JOIN B ON (A.ID = B.REF)"));

    // A second link between the same pair is turned to the pair's direction and takes its kind;
    // both conditions share one ON.
    ASSERT_TRUE(q.AddLink(b, QStringLiteral("ID"), a, QStringLiteral("REF"))) << "joins the pair's direction";
    EXPECT_EQ(q.Links()[1].Table1, a);
    EXPECT_EQ(q.Links()[1].Kind, TJoinKind::AllFrom1);
    EXPECT_EQ(q.Sql().value(1),
              QStringLiteral("FROM A\n LEFT OUTER JOIN B ON (A.ID = B.REF AND A.REF = B.ID)"));

    // C joins in as table 1 of a join to the placed B: all rows of C means B RIGHT OUTER JOIN C.
    const int c = q.AddTable(QStringLiteral("C"), fields);
    ASSERT_TRUE(q.AddLink(c, QStringLiteral("ID"), b, QStringLiteral("ID")));
    q.SetLinkKind(2, TJoinKind::AllFrom1);
    // D has no links, so it is listed first, separated by a comma.
    const int d = q.AddTable(QStringLiteral("D"), fields);
    EXPECT_EQ(q.Sql().value(1),
              QStringLiteral("FROM D,\nA\n LEFT OUTER JOIN B ON (A.ID = B.REF AND A.REF = B.ID)\n"
                             " RIGHT OUTER JOIN C ON (C.ID = B.ID)"));
    // Swapping exchanges the sides and turns AllFrom1 into AllFrom2. The join stays RIGHT but its
    // condition is turned round.
    q.SwapLink(2);
    EXPECT_EQ(q.Links()[2].Kind, TJoinKind::AllFrom2);
    EXPECT_TRUE(q.Sql().value(1).endsWith(QStringLiteral(" RIGHT OUTER JOIN C ON (B.ID = C.ID)")));
    q.SetLinkKind(2, TJoinKind::Full);
    EXPECT_TRUE(q.Sql().value(1).endsWith(QStringLiteral(" FULL OUTER JOIN C ON (B.ID = C.ID)")));
    (void)d;
}
