#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "compare/CompareObjectList.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/DocumentEdit.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

#include <gtest/gtest.h>

using enum TCompareObjectType;

namespace {

// A document built through the library as the editors do; the other side starts as its copy.
struct TDoc {
    explicit TDoc(const char* SchemaId = "POSTGRESQL9") : D(ShippedSchemas()) {
        D.SetSchema(QString::fromLatin1(SchemaId));
        D.SetMeasurer(&Measurer);
    }
    // The content read back as a load reads it: measured, as a document in a window is.
    void Reload() { D.LoadFromXML(D.GetModelXML()); }
    TDesignPage& Main() const { return *D.DesignPages()->MainPage(); }
    TTableData* Table(const QString& Name) const {
        auto* box = static_cast<TDbTable*>(Main().GetTableByName(Name));
        return box ? box->TableData() : nullptr;
    }
    TTableData* AddTable(const QString& Name, const QStringList& Columns) {
        auto* box = Main().ObjectList().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(Name);
        for (const QString& c : Columns) {
            TColumn* column = box->TableData()->Columns()->CreateColumn(c);
            column->SetDataTypeDef(QStringLiteral("INTEGER"));
            column->SetPrimaryKey(c == u"ID");
        }
        box->TableData()->UpdatePrimaryKeyConstraint();
        return box->TableData();
    }
    TViewData* AddView(const QString& Name, const QString& SQL) {
        auto* box = Main().ObjectList().CreateObject<TDbView>();
        box->GenerateObjectID();
        box->SetName(Name);
        box->ViewData()->FSQL = SQL;
        return box->ViewData();
    }
    TRelationshipData* Connect(const QString& Parent, const QString& Child) {
        auto* relation = Main().ObjectList().CreateObject<TDbRelation>();
        relation->GenerateObjectID();
        relation->SetSourceObjectID(Main().GetTableByName(Parent)->ObjectID());
        relation->SetTargetObjectID(Main().GetTableByName(Child)->ObjectID());
        relation->RelationshipData()->MaskName(*Table(Parent), *Table(Child));
        relation->SyncForeignKey();
        return relation->RelationshipData();
    }
    // A copy of another document's content.
    void CopyOf(TDoc& Other) { D.LoadFromXML(Other.D.GetModelXML()); }

    TFixedTextMeasurer Measurer;
    TDbDesigner D;
};

// The shop: ORDERS (ID, TOTAL) as child of CUSTOMER (ID, NAME), a view over ORDERS.
void Shop(TDoc& M) {
    M.AddTable(QStringLiteral("CUSTOMER"), {QStringLiteral("ID"), QStringLiteral("NAME")});
    M.AddTable(QStringLiteral("ORDERS"), {QStringLiteral("ID"), QStringLiteral("TOTAL")});
    M.Connect(QStringLiteral("CUSTOMER"), QStringLiteral("ORDERS"));
    M.AddView(QStringLiteral("BIG_ORDERS"), QStringLiteral("SELECT ID FROM ORDERS WHERE TOTAL > 100"));
}

QStringList Lines(const TCompareObjectList& L) {
    QStringList lines;
    for (int i = 0; i < L.Count(); ++i)
        lines << L.Item(i)->FDirection + u'\t' + L.Item(i)->GetTypeName() + u'\t' +
                     L.Item(i)->QualifiedName();
    return lines;
}

QString AlterScript(TCompareObjectList& L) {
    L.CheckAll();
    QString script;
    L.GetAlterScript(script);
    return script;
}

const QStringList& AllTitles() {
    static const QStringList titles = {"Drop Routines",
                                       "Drop Views",
                                       "Drop Foreign Key Constraints",
                                       "Drop Table Triggers",
                                       "Drop Check Constraints",
                                       "Drop Primary Key Constraints",
                                       "Drop Unique Constraints",
                                       "Drop Indexes",
                                       "Drop Table Columns",
                                       "Drop Tables",
                                       "Drop Auto-Increments",
                                       "Drop Domains",
                                       "Create Domains",
                                       "Create Auto-Increments",
                                       "Create Tables",
                                       "Create Table Columns",
                                       "Create Indexes",
                                       "Create Unique Constraints",
                                       "Create Primary Key Constraints",
                                       "Create Check Constraints",
                                       "Create Table Triggers",
                                       "Create Foreign Key Constraints",
                                       "Create Views",
                                       "Create Routines"};
    return titles;
}

// The title of a section header line; empty for other lines.
QString HeaderTitle(const QString& Line) {
    if (!Line.startsWith(u"/* ") || !Line.endsWith(u" */")) return QString();
    const QString title = Line.mid(3, Line.size() - 6);
    return AllTitles().contains(title) ? title : QString();
}

// The section titles of an alter script, in order.
QStringList Sections(const QString& Script) {
    QStringList titles;
    for (const QString& line : Script.split(QStringLiteral("\r\n")))
        if (!HeaderTitle(line).isEmpty()) titles << HeaderTitle(line);
    return titles;
}

// The text of one section, without its header.
QString Section(const QString& Script, const QString& Title) {
    QString text;
    bool inside = false;
    QStringList lines = Script.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (const QString& line : std::as_const(lines)) {
        const QString title = HeaderTitle(line);
        if (!title.isEmpty())
            inside = title == Title;
        else if (inside)
            text += line + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

TEST(CompareDirection, BlankLinesCaseAndSides) {
    struct Case {
        const char* current;
        const char* revision;
        const char* direction;
    };
    const Case cases[] = {
        {"A INT,\r\n\r\n  \r\nB INT", "A INT,\r\nB INT", "="},
        {"", "", "="},
        {"", "A INT", "<"},
        {"A INT", "", ">"},
        {"A INT", "A BIGINT", "<>"},
        {"A INT", "a int", ""},
        {"A INT\r\n", "a int", "<>"}, // blank lines count once the texts differ
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareDirection(QString::fromLatin1(c.current), QString::fromLatin1(c.revision)),
                  QString::fromLatin1(c.direction))
            << c.current << " / " << c.revision;
}

TEST(Compare, EqualModelsHaveNoDifference) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    EXPECT_EQ(list.Count(), 0) << Lines(list).join(u'\n').toStdString();
    QString script;
    list.GetAlterScript(script);
    EXPECT_TRUE(script.isEmpty());
}

// The Part's cases on one pair of models: a column only in the model, a table only in the other
// model (one item; its columns none), a changed view, a case-only difference.
TEST(Compare, ItemsAndTheirAlterScript) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    a.Table(QStringLiteral("ORDERS"))
        ->Columns()
        ->CreateColumn(QStringLiteral("PAID"))
        ->SetDataTypeDef(QStringLiteral("BOOLEAN"));
    b.AddTable(QStringLiteral("OLD_LOG"), {QStringLiteral("ID"), QStringLiteral("TEXT")});
    b.D.ViewDataList()->LocateByName(QStringLiteral("BIG_ORDERS"))->SetName(QStringLiteral("BIG_ORDERS"));
    static_cast<TViewData*>(b.D.ViewDataList()->LocateByName(QStringLiteral("BIG_ORDERS")))->FSQL =
        QStringLiteral("SELECT ID FROM ORDERS WHERE TOTAL > 1000");
    a.AddView(QStringLiteral("SMALL"), QStringLiteral("SELECT ID FROM ORDERS"));
    b.AddView(QStringLiteral("SMALL"), QStringLiteral("select id from orders"));

    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    EXPECT_EQ(
        Lines(list),
        QStringList({QStringLiteral(">\tTable Column\tORDERS.PAID"), QStringLiteral("<\tTable\tOLD_LOG"),
                     QStringLiteral("<>\tView\tBIG_ORDERS"), QStringLiteral("\tView\tSMALL")}));

    const QString script = AlterScript(list);
    // A section's header stands wherever it has ticked items, also when none of them has a statement
    // there (a new column in "Drop Table Columns").
    EXPECT_EQ(Sections(script),
              QStringList({QStringLiteral("Drop Views"), QStringLiteral("Drop Table Columns"),
                           QStringLiteral("Drop Tables"), QStringLiteral("Create Tables"),
                           QStringLiteral("Create Table Columns"), QStringLiteral("Create Views")}));
    EXPECT_EQ(Section(script, QStringLiteral("Drop Table Columns")), QString());
    EXPECT_EQ(Section(script, QStringLiteral("Create Tables")), QString());
    EXPECT_EQ(Section(script, QStringLiteral("Create Table Columns")),
              QStringLiteral("ALTER TABLE \"ORDERS\" ADD COLUMN \"PAID\" BOOLEAN;\r\n\r\n"));
    EXPECT_EQ(Section(script, QStringLiteral("Drop Tables")),
              QStringLiteral("DROP TABLE IF EXISTS \"OLD_LOG\";\r\n\r\n"));
    const QString dropViews = Section(script, QStringLiteral("Drop Views"));
    EXPECT_TRUE(dropViews.contains(QStringLiteral("DROP VIEW IF EXISTS \"BIG_ORDERS\";")))
        << dropViews.toStdString();
    EXPECT_TRUE(dropViews.contains(QStringLiteral("DROP VIEW IF EXISTS \"SMALL\";")));
    // Each view is created from the model's text.
    const QString createViews = Section(script, QStringLiteral("Create Views"));
    EXPECT_TRUE(createViews.contains(QStringLiteral("TOTAL > 100;"))) << createViews.toStdString();
    EXPECT_TRUE(createViews.contains(QStringLiteral("SELECT ID FROM ORDERS;")));
}

TEST(Compare, UntickedItemsAreNeitherScriptedNorApplied) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    b.AddTable(QStringLiteral("OLD_LOG"), {QStringLiteral("ID")});
    a.AddTable(QStringLiteral("NEW_LOG"), {QStringLiteral("ID")});
    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    ASSERT_EQ(list.Count(), 2);
    QString script;
    list.GetAlterScript(script);
    EXPECT_TRUE(script.isEmpty());
    ASSERT_FALSE(list.SetChecked(*list.Item(0), true)); // NEW_LOG
    list.GetAlterScript(script);
    EXPECT_EQ(Sections(script),
              QStringList({QStringLiteral("Drop Tables"), QStringLiteral("Create Tables")}));
    EXPECT_FALSE(script.contains(u"OLD_LOG"));

    TDesignerCanvas canvas(a.D, a.Measurer);
    list.Item(0)->FChecked = false;
    ASSERT_FALSE(list.SetChecked(*list.Item(1), true)); // OLD_LOG into the model
    list.UpdateModel(canvas);
    EXPECT_NE(a.Table(QStringLiteral("OLD_LOG")), nullptr);
    EXPECT_NE(a.Table(QStringLiteral("NEW_LOG")), nullptr); // unticked: stays
}

// Triggers, indexes, checks and foreign keys follow the reading settings in a database comparison,
// and are always compared between two models. Domains are not compared with a database.
TEST(Compare, DatabaseComparisonFollowsTheReadingSettings) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    TTrigger* trigger = a.Table(QStringLiteral("ORDERS"))->Triggers()->CreateTrigger();
    trigger->FCode = QStringLiteral("CREATE TRIGGER T1 ...");
    TIndexKey* index = a.Table(QStringLiteral("ORDERS"))->IndexKeys()->CreateIndex();
    index->AddColumn(QStringLiteral("TOTAL"), false);
    a.D.Domains()->CreateItem()->SetName(QStringLiteral("MONEY"));

    TCompareObjectList list(a.D, b.D);
    const auto kinds = [&list] {
        std::vector<TCompareObjectType> kinds;
        for (int i = 0; i < list.Count(); ++i)
            kinds.push_back(list.Item(i)->FObjectType);
        return kinds;
    };
    list.Compare(false);
    EXPECT_EQ(kinds(), std::vector<TCompareObjectType>({cotDomain, cotIndex, cotTrigger}));
    list.Compare(true);
    EXPECT_EQ(kinds(), std::vector<TCompareObjectType>({cotIndex, cotTrigger}));
    list.FSettings.TableTriggers = false;
    list.FSettings.TableIndexes = false;
    list.Compare(true);
    EXPECT_TRUE(kinds().empty());
}

// With a database, objects excluded by the reading and objects outside the target's schemas are left out.
TEST(Compare, DatabaseComparisonFilters) {
    TDoc a, b;
    a.AddTable(QStringLiteral("SALES.ORDERS"), {QStringLiteral("ID")});
    a.AddTable(QStringLiteral("HR.STAFF"), {QStringLiteral("ID")});
    a.AddTable(QStringLiteral("SALES.SKIPPED"), {QStringLiteral("ID")});
    b.AddTable(QStringLiteral("SALES.INVOICE"), {QStringLiteral("ID")});
    TCompareObjectList list(a.D, b.D);
    list.Compare(true, {QStringLiteral("TABLE=sales.skipped")});
    EXPECT_EQ(Lines(list), QStringList({QStringLiteral(">\tTable\tSALES.ORDERS"),
                                        QStringLiteral("<\tTable\tSALES.INVOICE")}));
    list.Compare(false);
    EXPECT_EQ(list.Count(), 4);
}

// A renamed primary key is named by the target's key, dropped by that name and created by the model's.
TEST(Compare, RenamedPrimaryKeyIsDroppedByTheTargetsName) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    b.Table(QStringLiteral("CUSTOMER"))
        ->IndexKeys()
        ->LocatePrimaryKey()
        ->SetNameMask(QStringLiteral("CUSTOMER_PKEY"));
    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    ASSERT_EQ(list.Count(), 1) << Lines(list).join(u'\n').toStdString();
    EXPECT_EQ(Lines(list).front(), QStringLiteral("<>\tPrimary Key\tCUSTOMER.CUSTOMER_PKEY"));
    const QString script = AlterScript(list);
    EXPECT_EQ(Section(script, QStringLiteral("Drop Primary Key Constraints")),
              QStringLiteral("ALTER TABLE \"CUSTOMER\" DROP CONSTRAINT \"CUSTOMER_PKEY\";\r\n\r\n"));
    const QString create = Section(script, QStringLiteral("Create Primary Key Constraints"));
    EXPECT_TRUE(create.startsWith(QStringLiteral("ALTER TABLE \"CUSTOMER\" ADD CONSTRAINT \"PK_CUSTOMER\"")))
        << create.toStdString();
}

// A changed column keeps its data where the schema alters columns in place; elsewhere it is dropped and
// added again behind a warning. Either way the views that read the table are dropped before and created
// again after it: servers refuse to change or drop a column a view reads.
TEST(Compare, ChangedColumnIsAlteredInPlaceOrDroppedWithAWarning) {
    for (const char* schema : {"POSTGRESQL9", "SQLITE3"}) {
        TDoc a(schema), b(schema);
        Shop(a);
        b.CopyOf(a);
        a.Table(QStringLiteral("ORDERS"))
            ->Columns()
            ->ColumnByName(QStringLiteral("TOTAL"))
            ->SetRequired(true);
        TCompareObjectList list(a.D, b.D);
        list.Compare(false);
        ASSERT_EQ(Lines(list), QStringList(QStringLiteral("<>\tTable Column\tORDERS.TOTAL"))) << schema;
        const QString script = AlterScript(list);
        EXPECT_EQ(Sections(script),
                  QStringList({QStringLiteral("Drop Views"), QStringLiteral("Drop Table Columns"),
                               QStringLiteral("Create Table Columns"), QStringLiteral("Create Views")}));
        EXPECT_TRUE(
            Section(script, QStringLiteral("Create Views")).startsWith(QStringLiteral("CREATE VIEW")));
        if (QString::fromLatin1(schema) == u"POSTGRESQL9") {
            EXPECT_EQ(Section(script, QStringLiteral("Drop Table Columns")), QString());
            EXPECT_EQ(
                Section(script, QStringLiteral("Create Table Columns")),
                QStringLiteral(
                    "ALTER TABLE \"ORDERS\" ALTER COLUMN \"TOTAL\" TYPE INTEGER, ALTER COLUMN \"TOTAL\" "
                    "DROP DEFAULT, ALTER COLUMN \"TOTAL\" SET NOT NULL;\r\n\r\n"));
            EXPECT_TRUE(list.Warnings().isEmpty());
        } else {
            const QString drop = Section(script, QStringLiteral("Drop Table Columns"));
            EXPECT_TRUE(
                drop.startsWith(QStringLiteral("/* Warning: column ORDERS.TOTAL is dropped and added again")))
                << drop.toStdString();
            EXPECT_TRUE(drop.contains(QStringLiteral("ALTER TABLE \"ORDERS\" DROP COLUMN \"TOTAL\";")));
            EXPECT_EQ(list.Warnings().size(), 1);
        }
    }
}

// A foreign key of a table that only the other model has cannot be ticked without that table;
// unticking the table unticks it again.
TEST(Compare, ForeignKeyOfATableOnlyInTheTargetNeedsItsTable) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    b.AddTable(QStringLiteral("NOTE"), {QStringLiteral("ID")});
    b.Connect(QStringLiteral("CUSTOMER"), QStringLiteral("NOTE"));
    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    ASSERT_EQ(list.Count(), 2) << Lines(list).join(u'\n').toStdString();
    TCompareObject& table = *list.Item(0);
    TCompareObject& fk = *list.Item(1);
    ASSERT_EQ(fk.FObjectType, cotForeignKey);
    const std::optional<QString> refusal = list.SetChecked(fk, true);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains(u"NOTE"));
    EXPECT_FALSE(fk.FChecked);
    EXPECT_FALSE(list.SetChecked(table, true));
    EXPECT_FALSE(list.SetChecked(fk, true));
    list.SetChecked(table, false);
    EXPECT_FALSE(fk.FChecked);
}

// Updating the model applies every ticked item as one undo step; undoing it gives back the model's
// text byte for byte; afterwards the two models compare equal.
TEST(Compare, UpdateModelIsOneUndoStep) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    b.AddTable(QStringLiteral("NOTE"), {QStringLiteral("ID"), QStringLiteral("BODY")});
    b.Connect(QStringLiteral("CUSTOMER"), QStringLiteral("NOTE"));
    b.Table(QStringLiteral("ORDERS"))
        ->Columns()
        ->CreateColumn(QStringLiteral("PAID"))
        ->SetDataTypeDef(QStringLiteral("BOOLEAN"));
    b.Table(QStringLiteral("CUSTOMER"))->Columns()->ColumnByName(QStringLiteral("NAME"))->SetRequired(true);
    static_cast<TViewData*>(b.D.ViewDataList()->LocateByName(QStringLiteral("BIG_ORDERS")))->FSQL =
        QStringLiteral("SELECT ID FROM ORDERS WHERE TOTAL > 5");
    b.AddView(QStringLiteral("ALL_NOTES"), QStringLiteral("SELECT * FROM NOTE"));
    a.AddTable(QStringLiteral("GONE"), {QStringLiteral("ID")});
    a.Reload();
    const QRect before = a.Main().GetObjectOrigin();
    a.D.SetModified(false);

    const QString original = a.D.GetModelXML();
    const int undoCount = a.D.UndoCount();
    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    list.CheckAll();
    TDesignerCanvas canvas(a.D, a.Measurer);
    list.UpdateModel(canvas);

    EXPECT_EQ(a.D.UndoCount(), undoCount + 1);
    EXPECT_EQ(a.D.UndoAction(), QStringLiteral("Update Model"));
    EXPECT_TRUE(a.D.Modified());
    EXPECT_TRUE(a.D.DesignerState() == TDesignerStates());
    EXPECT_TRUE(b.D.DesignerState() == TDesignerStates());
    EXPECT_TRUE(a.D.Model()->FAutoDeleteFK);
    EXPECT_EQ(a.Table(QStringLiteral("GONE")), nullptr);
    ASSERT_NE(a.Table(QStringLiteral("NOTE")), nullptr);
    // The new objects stand beside those that were there (in columns, the default arrangement).
    EXPECT_GT(a.Main().GetTableByName(QStringLiteral("NOTE"))->BoundsRect().left(), before.right());
    const auto* relation = static_cast<TRelationshipData*>(
        a.D.RelationshipDataList()->LocateByName(b.D.RelationshipDataList()->Item(1)->Name()));
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->TargetTable(), a.Table(QStringLiteral("NOTE")));
    EXPECT_EQ(relation->SourceTable(), a.Table(QStringLiteral("CUSTOMER")));

    TCompareObjectList again(a.D, b.D);
    again.Compare(false);
    EXPECT_EQ(again.Count(), 0) << Lines(again).join(u'\n').toStdString();

    a.D.RestoreUndo();
    EXPECT_EQ(a.D.GetModelXML(), original);
}

// A failure half-way through the update takes every change back and leaves no state set.
TEST(Compare, FailedUpdateModelRollsBack) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    b.Table(QStringLiteral("ORDERS"))
        ->Columns()
        ->CreateColumn(QStringLiteral("PAID"))
        ->SetDataTypeDef(QStringLiteral("BOOLEAN"));
    TSequence* sequence = static_cast<TSequence*>(b.D.Sequences()->CreateItem());
    sequence->SetName(QStringLiteral("ORDER_NO"));
    sequence->SetCounterType(TCounterType::aitSequence);
    a.Reload();
    const QString original = a.D.GetModelXML();
    const int undoCount = a.D.UndoCount();

    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    ASSERT_EQ(list.Count(), 2) << Lines(list).join(u'\n').toStdString();
    list.CheckAll();
    // A view item whose view is drawn nowhere in the other model cannot be created: the update fails
    // after the sequence and the column were applied.
    TViewData undrawn(&b.D);
    undrawn.SetName(QStringLiteral("UNDRAWN"));
    TCompareObject* broken = list.CreateItem(QStringLiteral("UNDRAWN"), cotView);
    broken->FObject2 = TCompared(&undrawn);
    broken->FChecked = true;
    TDesignerCanvas canvas(a.D, a.Measurer);
    EXPECT_THROW(list.UpdateModel(canvas), EntivaError);

    EXPECT_EQ(a.D.GetModelXML(), original);
    EXPECT_EQ(a.D.UndoCount(), undoCount);
    EXPECT_TRUE(a.D.DesignerState() == TDesignerStates());
    EXPECT_TRUE(b.D.DesignerState() == TDesignerStates());
    EXPECT_TRUE(a.D.Model()->FAutoDeleteFK);
}

// Domains, sequences and routines: a new routine goes into the group RE_ROUTINEGROUP on the main page,
// made on first use; a removed sequence is cleared from the auto-increments that drew from it.
TEST(Compare, UpdateModelTakesDomainsSequencesAndRoutines) {
    TDoc a, b;
    Shop(a);
    b.CopyOf(a);
    b.D.Domains()->CreateItem()->SetName(QStringLiteral("MONEY"));
    auto* group = b.Main().ObjectList().CreateObject<TDbRoutineGroup>();
    group->GenerateObjectID();
    group->SetName(QStringLiteral("BILLING"));
    TRoutine* routine = group->RoutineGroupData()->CreateRoutine();
    routine->SetName(QStringLiteral("F_TOTAL"));
    routine->FRoutineType = QStringLiteral("FUNCTION");
    routine->FCreateScript =
        QStringLiteral("CREATE FUNCTION F_TOTAL() RETURNS INT AS $$ SELECT 1 $$ LANGUAGE SQL;");
    auto* old = static_cast<TSequence*>(a.D.Sequences()->CreateItem());
    old->SetName(QStringLiteral("S_OLD"));
    old->SetCounterType(TCounterType::aitSequence);

    TCompareObjectList list(a.D, b.D);
    list.Compare(false);
    EXPECT_EQ(Lines(list),
              QStringList({QStringLiteral("<\tDomain\tMONEY"), QStringLiteral(">\tSequence\tS_OLD"),
                           QStringLiteral("<\tRoutine\tF_TOTAL")}));
    list.CheckAll();
    TDesignerCanvas canvas(a.D, a.Measurer);
    list.UpdateModel(canvas);

    EXPECT_NE(a.D.Domains()->LocateDomain(QStringLiteral("MONEY")), nullptr);
    EXPECT_EQ(a.D.Sequences()->Count(), 0);
    auto* taken = static_cast<TDbRoutineGroup*>(
        a.Main().ObjectList().GetObjectByName(QStringLiteral("RE_ROUTINEGROUP"), dotsRoutineGroups));
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(taken->RoutineGroupData()->FRoutines.Count(), 1);
    EXPECT_EQ(taken->RoutineGroupData()->FRoutines.Item(0)->GetName(), QStringLiteral("F_TOTAL"));
    EXPECT_EQ(taken->RoutineGroupData()->FRoutines.Item(0)->FCreateScript, routine->FCreateScript);
    TCompareObjectList again(a.D, b.D);
    again.Compare(false);
    EXPECT_EQ(again.Count(), 0) << Lines(again).join(u'\n').toStdString();
}
