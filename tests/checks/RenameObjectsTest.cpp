// Bulk rename: the rules, the duplicate and empty-name checks on the names after the rename, and one
// undo step with the model's propagation.
#include "ChecksFixture.h"

#include "checks/RenameObjects.h"
#include "foundation/Errors.h"
#include "model/IndexKey.h"

namespace {

// Builds a rename rule with its fields in declaration order; the case box defaults to off, which
// the first test shows means matching ignores case.
TRenameRule Rule(TRenameKind Kind, const QString& Contains, TRenameAction Action, const QString& Value,
                 bool CaseSensitive = false) {
    return {Kind, Contains, Action, Value, CaseSensitive};
}

// Renders each candidate as its display text, an arrow and its new name, in the planner's order,
// so one list compare checks both what matched and what each becomes.
QStringList Previews(const TRenamePlanner& p) {
    QStringList lines;
    for (const TRenameCandidate& c : p.Candidates())
        lines << c.Display + QStringLiteral(" => ") + c.NewName;
    return lines;
}

} // namespace

TEST(RenameObjects, RulesAndTheCaseBoxDriveContainsAndReplaceAlike) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("tmp_order"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("TMP_LINE"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("CUSTOMER"), {QStringLiteral("ID")});
    TRenamePlanner p(m.D);
    // With the case box off, TMP_ matches tmp_order and TMP_LINE, and the replace rewrites the
    // matched text whatever its case, so tmp_order becomes T_order.
    p.Search(Rule(TRenameKind::Table, QStringLiteral("TMP_"), TRenameAction::Replace, QStringLiteral("T_")));
    EXPECT_EQ(Previews(p),
              (QStringList{QStringLiteral("tmp_order => T_order"), QStringLiteral("TMP_LINE => T_LINE")}));
    // Case-sensitive now, only TMP_LINE contains TMP_ as written.
    p.Search(
        Rule(TRenameKind::Table, QStringLiteral("TMP_"), TRenameAction::Replace, QStringLiteral("T_"), true));
    EXPECT_EQ(Previews(p), QStringList{QStringLiteral("TMP_LINE => T_LINE")});
    // For Prefix and Append the contains text only selects objects, here lowercase cust picking
    // CUSTOMER; the value goes before or after the whole name.
    p.Search(Rule(TRenameKind::Table, QStringLiteral("cust"), TRenameAction::Prefix, QStringLiteral("X_")));
    EXPECT_EQ(Previews(p), QStringList{QStringLiteral("CUSTOMER => X_CUSTOMER")});
    p.Search(Rule(TRenameKind::Table, QStringLiteral("cust"), TRenameAction::Append, QStringLiteral("_OLD")));
    EXPECT_EQ(Previews(p), QStringList{QStringLiteral("CUSTOMER => CUSTOMER_OLD")});
    // An empty contains text is refused with an exception, whatever the action.
    EXPECT_THROW_MSG(
        p.Search(Rule(TRenameKind::Table, QString(), TRenameAction::Append, QStringLiteral("X"))),
        QStringLiteral("No search value specified"));
}

TEST(RenameObjects, DuplicatesAreJudgedOnTheNamesAfterTheRenameIgnoringCase) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("A"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("T_A"), {QStringLiteral("ID")});
    TRenamePlanner p(m.D);
    // Both A and T_A contain A, so both are candidates; index 1 is T_A, as the message after
    // deselecting it shows.
    p.Search(Rule(TRenameKind::Table, QStringLiteral("A"), TRenameAction::Prefix, QStringLiteral("T_")));
    ASSERT_EQ(p.Candidates().size(), 2u);
    EXPECT_EQ(p.Check(), std::nullopt); // A -> T_A while T_A -> T_T_A
    // Deselected, T_A keeps its name, which the renamed A would then repeat.
    p.Candidates()[1].Selected = false;
    EXPECT_EQ(p.Check(), QStringLiteral("Renaming \"A\" to \"T_A\" will result in a duplicate object name"));

    // T_A to a clashes with table A because names after the rename are compared ignoring case.
    p.Search(Rule(TRenameKind::Table, QStringLiteral("T_A"), TRenameAction::Replace, QStringLiteral("a")));
    EXPECT_EQ(p.Check(), QStringLiteral("Renaming \"T_A\" to \"a\" will result in a duplicate object name"));
    // A single space as the whole new name counts as empty.
    p.Search(Rule(TRenameKind::Table, QStringLiteral("T_A"), TRenameAction::Replace, QStringLiteral(" ")));
    EXPECT_EQ(p.Check(), QStringLiteral("Renaming \"T_A\" will result in an empty object name"));
    p.SelectAll(false);
    EXPECT_EQ(p.Check(), QStringLiteral("No objects selected"));
}

TEST(RenameObjects, ColumnsAreCheckedWithinTheirOwnTable) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("A"), {QStringLiteral("ID"), QStringLiteral("OLD_NAME"), QStringLiteral("NAME")});
    m.Table(QStringLiteral("B"), {QStringLiteral("ID"), QStringLiteral("OLD_NAME")});
    TRenamePlanner p(m.D);
    // An empty replace value deletes the matched text; a column's display text shows its table
    // before an arrow.
    p.Search(Rule(TRenameKind::TableColumn, QStringLiteral("OLD_"), TRenameAction::Replace, QString()));
    EXPECT_EQ(Previews(p), (QStringList{QStringLiteral("A -> OLD_NAME => NAME"),
                                        QStringLiteral("B -> OLD_NAME => NAME")}));
    // A's OLD_NAME would become NAME beside A's own NAME, so the check fails although B's rename
    // alone is fine.
    EXPECT_EQ(p.Check(),
              QStringLiteral("Renaming \"OLD_NAME\" to \"NAME\" will result in a duplicate object name"));
    // Candidate 0 is A's column; deselecting it leaves only B's rename.
    p.Candidates()[0].Selected = false;
    EXPECT_EQ(p.Check(), std::nullopt); // B.NAME does not meet A.NAME
}

TEST(RenameObjects, ApplyingPropagatesAndIsOneUndoStep) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("CUSTOMER"), {QStringLiteral("ID"), QStringLiteral("NAME")});
    m.Table(QStringLiteral("ORDERS"), {QStringLiteral("ID")});
    TRelationshipData& r = m.Relation(QStringLiteral("CUSTOMER"), QStringLiteral("ORDERS"));
    TTableData& orders = *m.Box(QStringLiteral("ORDERS"))->TableData();
    TCheckConstraint* check = orders.CheckConstraints()->CreateCheckConstraint();
    // The check condition names the foreign key column in brackets, so renaming that column has to
    // rewrite the text too.
    check->FCondition = QStringLiteral("[%1] > 0").arg(r.TargetColumns()[0]);
    // XML and undo depth are taken here so that two undos can later be shown to restore the model
    // exactly.
    const QString before = m.D.GetModelXML();
    const int undo = m.D.UndoCount();

    TRenamePlanner p(m.D);
    // Every column containing ID is a candidate, the parent key, ORDERS.ID and the foreign key
    // column alike, and all change in one Apply.
    p.Search(
        Rule(TRenameKind::TableColumn, QStringLiteral("ID"), TRenameAction::Append, QStringLiteral("_NO")));
    p.Apply();
    // However many columns change, Apply adds one undo entry, named after the kind renamed.
    EXPECT_EQ(m.D.UndoCount(), undo + 1);
    EXPECT_EQ(m.D.UndoAction(), QStringLiteral("Rename Table Column objects"));
    // The relationship's columns, the check text and the primary key's column list all follow the
    // new names.
    EXPECT_EQ(r.SourceColumns(), QStringList{QStringLiteral("ID_NO")});
    EXPECT_TRUE(r.TargetColumns()[0].endsWith(QStringLiteral("_NO")));
    EXPECT_EQ(check->FCondition, QStringLiteral("[%1] > 0").arg(r.TargetColumns()[0]));
    EXPECT_EQ(m.Box(QStringLiteral("CUSTOMER"))->TableData()->IndexKeys()->LocatePrimaryKey()->Columns(),
              QStringList{QStringLiteral("ID_NO")});

    m.D.Model()->FRegenerateNameFK = true; // the model's rule for relationship names
    // With FRegenerateNameFK set, renaming the parent table is expected to show in the
    // relationship's name.
    p.Search(Rule(TRenameKind::Table, QStringLiteral("CUSTOMER"), TRenameAction::Replace,
                  QStringLiteral("CLIENT")));
    p.Apply();
    EXPECT_TRUE(r.Name().contains(QStringLiteral("CLIENT"))) << r.Name().toStdString();
    // The first undo takes back the table rename, the second the column rename.
    m.D.RestoreUndo();
    m.D.RestoreUndo();
    EXPECT_EQ(m.D.GetModelXML(), before);
}

TEST(RenameObjects, NamesMayTradePlaces) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("T"), {QStringLiteral("ID"), QStringLiteral("A"), QStringLiteral("AA")});
    TRenamePlanner p(m.D);
    p.Search(Rule(TRenameKind::TableColumn, QStringLiteral("A"), TRenameAction::Append, QStringLiteral("A")));
    EXPECT_EQ(p.Check(), std::nullopt); // A -> AA while AA -> AAA
    // Apply has to hand A the name that AA gives up; the column order is kept.
    p.Apply();
    EXPECT_EQ(m.Box(QStringLiteral("T"))->TableData()->Columns()->ColumnNames(),
              (QStringList{QStringLiteral("ID"), QStringLiteral("AA"), QStringLiteral("AAA")}));
}

TEST(RenameObjects, DomainsAndCountersCarryTheirNewNamesIntoTheirUsers) {
    TModelBuilder m(QStringLiteral("FIREBIRD2"));
    auto* domain = static_cast<TDomain*>(m.D.Domains()->CreateItem());
    domain->SetName(QStringLiteral("D_MONEY"));
    domain->SetDataTypeDef(QStringLiteral("INTEGER"));
    TTableData& t = m.Table(QStringLiteral("T"), {QStringLiteral("ID"), QStringLiteral("PRICE @D_MONEY")});
    t.Columns()->Item(0)->SetAutoIncrement(true);
    // The counter's name is read from the trigger rather than assumed.
    TTrigger* trigger = t.CreateAutoIncrementTrigger(QStringLiteral("ID"));
    ASSERT_NE(trigger, nullptr);
    const QString counter = trigger->FAI_Sequence;

    TRenamePlanner p(m.D);
    p.Search(Rule(TRenameKind::Domain, QStringLiteral("D_"), TRenameAction::Replace, QStringLiteral("DOM_")));
    p.Apply();
    // Renaming the domain rewrites the reference after the @ in the column's type.
    EXPECT_EQ(t.Columns()->Item(1)->DataTypeDef(), QStringLiteral("@DOM_MONEY"));
    // The counter's own name is the contains text, so this rule picks that counter, and the
    // trigger's link follows the prefix.
    p.Search(Rule(TRenameKind::Generator, counter, TRenameAction::Prefix, QStringLiteral("X_")));
    p.Apply();
    EXPECT_EQ(trigger->FAI_Sequence, QStringLiteral("X_") + counter);
}
