// The validation writer's catalogue and filter, and the model checks on small models.
#include "ChecksFixture.h"

#include "checks/ModelValidation.h"
#include "diagram/DesignPage.h"
#include "sqlgen/Scripter.h"

namespace {

// Runs the model checks on M into a new writer with the given filter and returns it, so tests read
// its items and counters afterwards.
TValidate Validated(TModelBuilder& M, TValidateFilter Filter = {}) {
    TValidate writer(std::move(Filter));
    ValidateObjects(M.D, writer);
    return writer;
}

// Messages of all findings filed under one object ID, in report order; IDs are a name, or a table
// and member name joined by a dot.
QStringList Texts(const TWriterObject& W, const QString& ID) {
    QStringList texts;
    for (const TWriterItem& item : W.Items())
        if (item.ID == ID) texts << item.Argument;
    return texts;
}

} // namespace

TEST(ValidateCatalogue, NumbersWithTwoTextsAreTakenByVariantAndHiddenTogether) {
    ASSERT_NE(TValidate::FindItem(kGeneratorToSequence), nullptr);
    // Catalogue texts keep %s or %d markers that Fmt fills from its argument list.
    EXPECT_EQ(TValidate::FindItem(kGeneratorToSequence)->FText,
              QStringLiteral("Generator \"%s\" converted to sequence"));
    EXPECT_EQ(TValidate::FindItem(kNameTooLong)->FText,
              QStringLiteral("Name length exceeds maximum length (%s)"));
    EXPECT_EQ(TValidate::FindItem(kSequenceToGenerator)->FText,
              QStringLiteral("Sequence \"%s\" converted to generator"));
    EXPECT_EQ(TValidate::FindItem(kNoSchemaNames)->FText, QStringLiteral("Schema names not supported"));
    EXPECT_EQ(TValidate::FindItem({508})->FText,
              QStringLiteral("Maxmimum number (%d) of auto-increment columns exceeded"));

    TValidate shown;
    // 30 takes the place of %s, giving (30).
    shown.Fmt(kNameTooLong, {QStringLiteral("30")});
    shown.Fmt(kGeneratorToSequence, {QStringLiteral("GEN_A")});
    ASSERT_EQ(shown.Count(), 2);
    EXPECT_EQ(shown.Items()[0].Argument, QStringLiteral("Name length exceeds maximum length (30)"));
    EXPECT_EQ(shown.Items()[1].Argument, QStringLiteral("Generator \"GEN_A\" converted to sequence"));

    TValidateFilter filter;
    // Hiding the one number 708 keeps both findings off the list, yet FHints plus FWarnings still
    // counts 2: the filter changes what is listed, not what is counted.
    filter.HiddenIds = {708};
    TValidate hidden(filter);
    hidden.Fmt(kNameTooLong, {QStringLiteral("30")});
    hidden.Fmt(kGeneratorToSequence, {QStringLiteral("GEN_A")});
    EXPECT_EQ(hidden.Count(), 0);
    EXPECT_EQ(hidden.FHints + hidden.FWarnings, 2);
}

TEST(ValidateCatalogue, HiddenKindsAreCountedAndErrorsAlwaysListed) {
    struct Case {
        bool Hints, Warnings;
        QSet<int> Hidden;
        int Listed;
    };
    // Traced: all kinds shown lists 3; hints or warnings off drops one each, 2; both off and 502
    // hidden still lists the error, 1; hiding 1 and 4 by number leaves the error, 1.
    for (const Case& c : {Case{true, true, {}, 3}, Case{false, true, {}, 2}, Case{true, false, {}, 2},
                          Case{false, false, {502}, 1}, Case{true, true, {1, 4}, 1}}) {
        TValidateFilter filter{c.Hints, c.Warnings, c.Hidden};
        TValidate w(filter);
        w.FId = QStringLiteral("T");
        // Three findings under object T, one of each kind by the caption, with error 502 last.
        w.Fmt(1);
        w.Fmt(4, {QStringLiteral("A"), QStringLiteral("B")});
        w.Fmt(502);
        EXPECT_EQ(w.Count(), c.Listed);
        // The caption counts every kind whatever the filter lists.
        EXPECT_EQ(w.DisplayCaption(), QStringLiteral(" Validate: Hints 1  Warnings 1  Errors 1"));
        EXPECT_EQ(w.Items().back().Argument, QStringLiteral("Table contains no columns"));
    }
    TValidate unknown;
    // A number absent from the catalogue is still listed, as an error with a generic text.
    unknown.Fmt(999);
    ASSERT_EQ(unknown.Count(), 1);
    EXPECT_EQ(unknown.Items()[0].Argument, QStringLiteral("Unknown error"));
    EXPECT_EQ(unknown.Items()[0].Category, TValidate::ErrorCategory);
    EXPECT_EQ(unknown.FErrors, 1);
}

TEST(ValidateCatalogue, OutputTextPadsEveryColumn) {
    TValidate w;
    // Page 0 is registered as Main, and Main is what the finding's page column shows.
    w.RegisterPage(0, QStringLiteral("Main"));
    w.FId = QStringLiteral("CUSTOMER");
    w.Fmt(502);
    const QStringList lines = w.OutputText().split(u'\n');
    // Each column is as wide as its widest cell and columns are three spaces apart: Category takes
    // 14 from Validate.error, so 6 pad spaces and then the gap follow the header, and the rule
    // line repeats each width in = signs.
    EXPECT_EQ(lines[0], QStringLiteral("Category         Object     Page   Message"));
    EXPECT_EQ(lines[1], QStringLiteral("==============   ========   ====   ========================="));
    EXPECT_EQ(lines[2], QStringLiteral("Validate.error   CUSTOMER   Main   Table contains no columns"));
}

TEST(ModelValidation, NameLengthAndReservedWordsOnTheNameWithoutSchema) {
    TModelBuilder m(QStringLiteral("ORACLE10G"));
    auto* domain = static_cast<TDomain*>(m.D.Domains()->CreateItem());
    domain->SetName(QStringLiteral("D_CODE"));
    domain->SetDataTypeDef(QStringLiteral("VARCHAR2"));
    // The long name has 30 characters; with the S added, the first table's has 31.
    const QString longName = QStringLiteral("A_TABLE_NAME_OF_THIRTY_ONE_CHR");
    // The schema prefix SALES. does not count toward the length, so only the 31-character table
    // passes the limit of 30.
    TTableData& t =
        m.Table(QStringLiteral("SALES.") + longName + u'S', {QStringLiteral("ID"), QStringLiteral("SELECT")});
    // This column's name has 41 characters, yet a column typed by a domain yields no finding.
    t.Columns()
        ->CreateColumn(QStringLiteral("A_COLUMN_TYPED_BY_A_DOMAIN_IS_NOT_CHECKED"))
        ->SetDataTypeDef(QStringLiteral("@D_CODE"));
    m.Table(QStringLiteral("SALES.") + longName, {QStringLiteral("ID")});

    const TValidate w = Validated(m);
    // A table's ID is its full name, schema included.
    const QString tableId = t.Name();
    EXPECT_EQ(Texts(w, tableId), QStringList{QStringLiteral("Name length exceeds maximum length (30)")});
    EXPECT_TRUE(Texts(w, QStringLiteral("SALES.") + longName).isEmpty());
    EXPECT_EQ(Texts(w, tableId + QStringLiteral(".SELECT")),
              QStringList{QStringLiteral("\"SELECT\" is a reserved word")});
    EXPECT_TRUE(Texts(w, tableId + QStringLiteral(".A_COLUMN_TYPED_BY_A_DOMAIN_IS_NOT_CHECKED")).isEmpty());
}

TEST(ModelValidation, ForeignKeyTypesMustMatchUnlessTheParentTypeMapsToTheChilds) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("CUSTOMER"), {QStringLiteral("ID SERIAL")});
    m.Table(QStringLiteral("ORDERS"), {QStringLiteral("ID INTEGER")});
    TRelationshipData& r = m.Relation(QStringLiteral("CUSTOMER"), QStringLiteral("ORDERS"));
    ASSERT_EQ(r.KeyCount(), 1);
    const QString fk = r.TargetColumns()[0];
    TColumn* child = m.Box(QStringLiteral("ORDERS"))->TableData()->Columns()->ColumnByName(fk);
    ASSERT_NE(child, nullptr);
    child->SetDataTypeDef(QStringLiteral("INTEGER")); // what a serial's foreign keys take
    // An INTEGER child of a SERIAL parent yields no 605 finding on the relationship.
    EXPECT_FALSE(HasFinding(Validated(m), r.Name(), 605));

    child->SetDataTypeDef(QStringLiteral("VARCHAR"));
    // A VARCHAR child does, and the message names both columns as table.column.
    const TValidate w = Validated(m);
    EXPECT_TRUE(
        Texts(w, r.Name())
            .contains(QStringLiteral("Foreign key datatypes don't match (CUSTOMER.ID - ORDERS.%1)").arg(fk)));
}

TEST(ModelValidation, AutoIncrementColumnsBeyondTheSystemsLimit) {
    struct Case {
        const char* Schema;
        const char* Type;
        bool Reported;
    };
    // On MYSQL5 the message states a limit of 1, so two columns exceed it; on POSTGRESQL9 with
    // SERIAL no finding is made.
    for (const Case& c : {Case{"MYSQL5", "INT", true}, Case{"POSTGRESQL9", "SERIAL", false}}) {
        TModelBuilder m(QString::fromLatin1(c.Schema));
        const QString type = QString::fromLatin1(c.Type);
        TTableData& t =
            m.Table(QStringLiteral("T"), {QStringLiteral("ID ") + type, QStringLiteral("N ") + type});
        for (int i = 0; i < 2; ++i)
            t.Columns()->Item(i)->SetAutoIncrement(true);
        // Both flags are confirmed first, so an absent finding cannot come from a failed setup.
        ASSERT_EQ(t.Columns()->AutoIncCount(), 2) << c.Schema;
        const TValidate w = Validated(m);
        EXPECT_EQ(Texts(w, QStringLiteral("T"))
                      .contains(QStringLiteral("Maxmimum number (1) of auto-increment columns exceeded")),
                  c.Reported)
            << c.Schema;
    }
}

TEST(ModelValidation, TriggerSchemaAgainstTheTablesAndTheSystems) {
    TModelBuilder pg(QStringLiteral("POSTGRESQL9"));
    TTableData& t = pg.Table(QStringLiteral("S1.T"), {QStringLiteral("ID")});
    TTrigger* other = t.Triggers()->CreateTrigger();
    other->SetNameMask(QStringLiteral("S2.TR_X"));
    TTrigger* same = t.Triggers()->CreateTrigger();
    // Schema names compare ignoring case: s1 matches the table's S1, S2 does not.
    same->SetNameMask(QStringLiteral("s1.TR_Y"));
    const TValidate w = Validated(pg);
    // A trigger's ID is its table's ID, a dot and its own full name.
    EXPECT_EQ(Texts(w, QStringLiteral("S1.T.S2.TR_X")),
              QStringList{QStringLiteral("Trigger \"S2.TR_X\" is generated in a different schema")});
    EXPECT_TRUE(Texts(w, QStringLiteral("S1.T.s1.TR_Y")).isEmpty());

    // FIREBIRD2 reports the schema on the trigger as unsupported instead.
    TModelBuilder fb(QStringLiteral("FIREBIRD2"));
    TTableData& f = fb.Table(QStringLiteral("T"), {QStringLiteral("ID")});
    f.Triggers()->CreateTrigger()->SetNameMask(QStringLiteral("S.TR_X"));
    EXPECT_EQ(Texts(Validated(fb), QStringLiteral("T.S.TR_X")),
              QStringList{QStringLiteral("Schema names not supported")});
}

TEST(ModelValidation, TriggerLinksAndInvalidReferences) {
    TModelBuilder m(QStringLiteral("FIREBIRD2"));
    TTableData& t = m.Table(QStringLiteral("T"), {QStringLiteral("ID")});
    TTrigger* tr = t.Triggers()->CreateTrigger();
    tr->SetNameMask(QStringLiteral("TR_T"));
    tr->FCode = QStringLiteral("NEW.ID = GEN_ID(%AUTO_INCREMENT%, 1); [???]");
    // GONE is no column of T, which gives the second message.
    tr->FAI_Column = QStringLiteral("GONE");
    const QStringList texts = Texts(Validated(m), QStringLiteral("T.TR_T"));
    // Findings for one trigger come in this order.
    EXPECT_EQ(
        texts,
        (QStringList{QStringLiteral("Trigger \"TR_T\" is not linked to an auto_increment object"),
                     QStringLiteral(
                         "Trigger \"TR_T\" is linked to an unknown auto-increment column \"GONE\" (removed)"),
                     QStringLiteral("Trigger \"TR_T\" contains invalid column references")}));

    // A counter named but gone (deleted outside the list window), and one switched on without a counter.
    TTrigger* dangling = t.Triggers()->CreateTrigger();
    dangling->SetNameMask(QStringLiteral("TR_GONE"));
    dangling->FAI_Sequence = QStringLiteral("GEN_GONE");
    TTrigger* unlinked = t.Triggers()->CreateTrigger();
    unlinked->SetNameMask(QStringLiteral("TR_NONE"));
    // Switching FAI_Enabled on without a counter gives the same message as the code marker did.
    unlinked->FAI_Enabled = true;
    const TValidate w = Validated(m);
    // A named counter the model lacks is reported by its name.
    EXPECT_EQ(
        Texts(w, QStringLiteral("T.TR_GONE")),
        QStringList{QStringLiteral(
            "Trigger \"TR_GONE\" draws from \"GEN_GONE\", which is no sequence or generator of the model")});
    EXPECT_EQ(Texts(w, QStringLiteral("T.TR_NONE")),
              QStringList{QStringLiteral("Trigger \"TR_NONE\" is not linked to an auto_increment object")});
}

TEST(ModelValidation, ATableNamedLikeARoutineMakesBothNotUnique) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("CALC"), {QStringLiteral("ID")});
    // A routine named CALC, filed under the ID FUNCS.CALC.
    m.Routine(QStringLiteral("FUNCS"), QStringLiteral("CALC"), QStringLiteral("SELECT 1"));
    const TValidate w = Validated(m);
    const QString notUnique = QStringLiteral("Object name not unique (found instances 2)");
    // Both objects get the same message with the count of two.
    EXPECT_TRUE(Texts(w, QStringLiteral("CALC")).contains(notUnique));
    EXPECT_TRUE(Texts(w, QStringLiteral("FUNCS.CALC")).contains(notUnique));

    TValidateFilter hide;
    hide.HiddenIds = {710};
    // With 710 hidden, the not-unique finding is expected no more on CALC.
    EXPECT_FALSE(HasFinding(Validated(m, hide), QStringLiteral("CALC"), 710));
}

TEST(ModelValidation, ViewsOfASystemWithoutViewsReportOnlyThat) {
    TModelBuilder m(QStringLiteral("MYSQL4"));
    m.Table(QStringLiteral("T"), {QStringLiteral("ID INT")});
    // A view named SELECT with an empty script and one with a schema each get only the unsupported
    // message on MYSQL4, nothing about their name, script or schema.
    m.View(QStringLiteral("SELECT"), QString());
    m.View(QStringLiteral("S.V2"), QStringLiteral("SELECT 1"));
    const TValidate w = Validated(m);
    EXPECT_EQ(Texts(w, QStringLiteral("SELECT")),
              QStringList{QStringLiteral("Views not supported (ignored)")});
    EXPECT_EQ(Texts(w, QStringLiteral("S.V2")), QStringList{QStringLiteral("Views not supported (ignored)")});
}

TEST(ModelValidation, TablesWithoutColumnsOrKeysAndRelationshipsWithoutPairs) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    TTableData& empty = m.Table(QStringLiteral("EMPTY"), {});
    empty.FScriptAfterCreate = QStringLiteral("CREATE INDEX X ON EMPTY ([???]);");
    // The index is created without columns, which gives its own finding under EMPTY plus its name.
    TIndexKey* index = empty.IndexKeys()->CreateIndex();
    m.Table(QStringLiteral("P"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("C"), {QStringLiteral("ID")});
    TRelationshipData& r = m.Relation(QStringLiteral("P"), QStringLiteral("C"));
    // Clearing target column 0 leaves parent column ID with no foreign key column.
    r.SetTargetColumn(0, QString());
    const TValidate w = Validated(m);
    // For the table the no-columns finding comes before the script's.
    EXPECT_EQ(Texts(w, QStringLiteral("EMPTY")),
              (QStringList{QStringLiteral("Table contains no columns"),
                           QStringLiteral("After create script contains undefined columns")}));
    EXPECT_TRUE(Texts(w, QStringLiteral("EMPTY.") + index->GetName())
                    .contains(QStringLiteral("Index/key contains no reference columns (ignored)")));
    EXPECT_TRUE(
        Texts(w, r.Name()).contains(QStringLiteral("Foreign key column for parent column \"ID\" undefined")));
}

// The name counts are taken once for the whole model; names equal but for case (also outside ASCII)
// are one name, and a key's name shares the space with the tables.
TEST(ModelValidation, NamesEqualButForCaseAreOneName) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("Ärger"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("ÄRGER"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("pk_other"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("OTHER"), {QStringLiteral("ID")}); // its key is PK_OTHER
    const TValidate w = Validated(m);
    const QString two = QStringLiteral("Object name not unique (found instances 2)");
    // Ärger and ÄRGER differ only in case, so each counts two instances.
    EXPECT_TRUE(Texts(w, QStringLiteral("Ärger")).contains(two));
    EXPECT_TRUE(Texts(w, QStringLiteral("ÄRGER")).contains(two));
    EXPECT_TRUE(Texts(w, QStringLiteral("pk_other")).contains(two));
    // Table pk_other and key PK_OTHER are one name; the key's finding goes to its ID, table, dot
    // and key name.
    EXPECT_TRUE(Texts(w, QStringLiteral("OTHER.PK_OTHER")).contains(two));
    // OTHER itself is unique, the clash being its key's.
    EXPECT_FALSE(Texts(w, QStringLiteral("OTHER")).contains(two));
}

// A system that takes no check constraints leaves them out of its script: validation and the script's
// warnings say so, so that no check vanishes in silence.
TEST(ValidateModel, ChecksASystemTakesNoneOfAreNamed) {
    TModelBuilder m(QStringLiteral("MYSQL5"));
    TTableData& t = m.Table(QStringLiteral("T"), {QStringLiteral("AMOUNT INT")});
    t.CheckConstraints()->CreateCheckConstraint()->FCondition = QStringLiteral("[AMOUNT] > 0");
    // Validation flags 405 on the table that owns the check.
    EXPECT_TRUE(HasFinding(Validated(m), QStringLiteral("T"), 405));
    // The script for the main page reports the dropped check with its count among its warnings.
    TScripter script(m.D, TGenerateDatabaseConfig());
    script.SelectPage(*m.D.DesignPages()->MainPage());
    script.Generate();
    EXPECT_TRUE(
        script.Warnings().join(u'\n').contains(QStringLiteral("T: 1 check constraint(s) not written")))
        << script.Warnings().join(u'\n').toStdString();
}
