// Search over the properties of a model: what matches, what one property reports, and which objects
// the options walk.
#include "ChecksFixture.h"

#include "checks/Search.h"
#include "diagram/DbGroupBox.h"
#include "diagram/DbNote.h"
#include "diagram/DesignPage.h"

namespace {

// Each test gets this model anew: a commented model, a table with ID and IDENT, a trigger whose
// code mixes \n, \r\n and \r line ends, and a view.
struct SearchModel : ::testing::Test {
    SearchModel() {
        m.D.Model()->FComments = QStringLiteral("Customer ids are kept");
        TTableData& t = m.Table(QStringLiteral("Customer"),
                                {QStringLiteral("ID INTEGER"), QStringLiteral("IDENT VARCHAR")});
        TTrigger* tr = t.Triggers()->CreateTrigger();
        tr->SetNameMask(QStringLiteral("TR_C"));
        // The first line, BEGIN, lacks id, so new.id := 1; is the reported line, trimmed and cut
        // before its \r\n; the later -- id again is not reported.
        tr->FCode = QStringLiteral("BEGIN\n  new.id := 1;\r\n  -- id again\rEND");
        m.View(QStringLiteral("V_CUSTOMER"), QStringLiteral("SELECT id FROM Customer"));
    }
    // A mask of 0 filters nothing: unmasked runs find the model comment, table, view and sequence
    // alike.
    TSearchObject Run(const QString& Text, bool Case = false, bool Word = false,
                      TDesignObjectTypes Mask = 0) {
        TSearchObject s;
        s.FText = Text;
        s.FCaseSensitive = Case;
        s.FWholeWordsOnly = Word;
        s.FObjectMask = Mask;
        SearchObjects(m.D, s);
        return s;
    }
    TModelBuilder m{QStringLiteral("POSTGRESQL9")};
};

// Category, object ID and matched text of each hit joined by spaces, so one compare fixes both
// order and content.
QStringList Lines(const TSearchObject& s) {
    QStringList lines;
    for (const TWriterItem& item : s.Items())
        lines << item.Category + u' ' + item.ID + u' ' + item.Argument;
    return lines;
}

} // namespace

TEST_F(SearchModel, ReportsTheFirstMatchingLineOfEachPropertyAsWritten) {
    const TSearchObject s = Run(QStringLiteral("id"));
    // Substring matching that ignores case hits both columns, and the key reports its column
    // together with its order, ASC.
    EXPECT_EQ(Lines(s), (QStringList{
                            QStringLiteral("Model.comments Model properties Customer ids are kept"),
                            QStringLiteral("Table.column.name Customer.ID ID"),
                            QStringLiteral("Table.column.name Customer.IDENT IDENT"),
                            QStringLiteral("Table.key.columns Customer.PK_Customer ID ASC"),
                            QStringLiteral("Table.trigger.code Customer.TR_C new.id := 1;"),
                            QStringLiteral("View.script V_CUSTOMER SELECT id FROM Customer"),
                            QStringLiteral("View.column.name V_CUSTOMER id"),
                        }));
    // The caption counts the hits in parentheses after the quoted text.
    EXPECT_EQ(s.DisplayCaption(), QStringLiteral(" Search for \"id\" (7)"));
    EXPECT_EQ(s.Items()[1].PageName, QStringLiteral("Main Page"));
}

TEST_F(SearchModel, CaseAndWholeWordsDecideWhatMatches) {
    struct Case {
        const char* Text;
        bool CaseSensitive, Word;
        int Count;
    };
    // Traced: case-sensitive ID matches column ID, IDENT and the key, 3; whole words drop IDENT
    // but ignoring case adds new.id, the view script and view column, 5; both options leave column
    // ID and the key, 2; every customer in the model is capitalised, so case-sensitive customer
    // finds 0.
    for (const Case& c : {Case{"ID", true, false, 3}, Case{"ID", false, true, 5}, Case{"ID", true, true, 2},
                          Case{"customer", false, false, 5}, Case{"customer", true, false, 0}}) {
        EXPECT_EQ(Run(QString::fromLatin1(c.Text), c.CaseSensitive, c.Word).Count(), c.Count)
            << c.Text << " case " << c.CaseSensitive << " word " << c.Word;
    }
}

TEST_F(SearchModel, AKindMaskSkipsTheModelDomainsAndSequences) {
    m.Counter(QStringLiteral("SEQ_ID"), TCounterType::aitSequence);
    EXPECT_TRUE(Lines(Run(QStringLiteral("ID"))).contains(QStringLiteral("Sequence.name SEQ_ID SEQ_ID")));
    // With only dotsViews in the mask, the model comment and the table are left out along with the
    // sequence.
    const TSearchObject views = Run(QStringLiteral("id"), false, false, dotsViews);
    EXPECT_EQ(Lines(views), (QStringList{QStringLiteral("View.script V_CUSTOMER SELECT id FROM Customer"),
                                         QStringLiteral("View.column.name V_CUSTOMER id")}));
}

TEST_F(SearchModel, NotesAndGroupBoxesAreFoundByNameAndText) {
    TDesignPage& page = *m.D.DesignPages()->MainPage();
    auto* note = page.ObjectList().CreateObject<TDbNote>();
    note->SetText(QStringLiteral("Totals are kept\nper customer"));
    auto* group = page.ObjectList().CreateObject<TDbGroupBox>();
    group->SetName(QStringLiteral("Customers"));
    // The note is reported by the line of its text that matches, the group box by its name.
    EXPECT_EQ(Lines(Run(QStringLiteral("customer"), false, false,
                        TypeBit(TDesignObjectType::dotNote) | TypeBit(TDesignObjectType::dotGroupBox))),
              (QStringList{QStringLiteral("Note.text Note per customer"),
                           QStringLiteral("Groupbox.name Customers Customers")}));
}

TEST(SearchHistory, KeepsFifteenNewestFirstWithoutRepeats) {
    QStringList history;
    // Twenty entries pass MaxHistory, so the oldest fall off; text 10 again, spaces around it, is
    // trimmed, its older copy removed, and it goes first, ahead of text 19.
    for (int i = 0; i < 20; ++i)
        AddSearchHistory(history, QStringLiteral("text %1").arg(i));
    AddSearchHistory(history, QStringLiteral("  text 10 "));
    ASSERT_EQ(history.size(), TSearchObject::MaxHistory);
    EXPECT_EQ(history.front(), QStringLiteral("text 10"));
    EXPECT_EQ(history.count(QStringLiteral("text 10")), 1);
    EXPECT_EQ(history[1], QStringLiteral("text 19"));
}
