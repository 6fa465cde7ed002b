// Translation of whole models between database systems: auto-increment between trigger systems and
// identity systems, counters, types the target lacks, what the target refuses, and every shipped
// example to every shipped system.
#include "ChecksFixture.h"

#include "checks/ModelTranslation.h"
#include "checks/ModelValidation.h"
#include "foundation/TextFile.h"
#include "sqlgen/Scripter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Translates D in place to the schema registered under SchemaId. The writer is returned by value,
// so callers can read both its counts and its lines.
TValidate Translated(TDbDesigner& D, const QString& SchemaId) {
    TValidate writer;
    TSchema* dest = D.FindSchema(SchemaId);
    EXPECT_NE(dest, nullptr) << SchemaId.toStdString();
    TranslateModel(D, *dest, writer);
    return writer;
}

struct TScript {
    QString Create;
    QStringList Warnings;
};

// Headers are switched off so that the script holds only statements. Only the main page is
// generated.
TScript Generated(TDbDesigner& D) {
    TGenerateDatabaseConfig options;
    options.SetOption(QStringLiteral("includeheaders"), false);
    TScripter s(D, options);
    s.SelectPage(*D.DesignPages()->MainPage());
    s.Generate();
    return {s.CreateSQL(), s.Warnings()};
}

// One "ID: Argument" string per writer line, in the form the tests below compare against.
QStringList Texts(const TWriterObject& W) {
    QStringList texts;
    for (const TWriterItem& item : W.Items())
        texts << item.ID + QStringLiteral(": ") + item.Argument;
    return texts;
}

} // namespace

// MySQL marks the column as auto-increment. Firebird instead gets a trigger, TR_AI_ITEM, and a
// generator, while the column keeps its AutoIncrement flag throughout.
TEST(ModelTranslation, AutoIncrementMovesBetweenIdentityAndTriggerSystems) {
    TModelBuilder m(QStringLiteral("MYSQL5"));
    TTableData& t =
        m.Table(QStringLiteral("ITEM"), {QStringLiteral("ID INT"), QStringLiteral("NAME VARCHAR")});
    t.Columns()->Item(0)->SetAutoIncrement(true);

    const TValidate toFirebird = Translated(m.D, QStringLiteral("FIREBIRD2"));
    EXPECT_TRUE(Texts(toFirebird)
                    .contains(QStringLiteral(
                        "ITEM: Creating auto-increment trigger \"TR_AI_ITEM\" for table \"ITEM\"")))
        << Texts(toFirebird).join(u'\n').toStdString();
    ASSERT_EQ(t.Triggers()->Count(), 1);
    const TTrigger& trigger = *t.Triggers()->Item(0);
    EXPECT_EQ(trigger.FAI_Column, QStringLiteral("ID"));
    // The generator is found through the name stored in the trigger's FAI_Sequence.
    const TSequence* generator = static_cast<TSequence*>(m.D.Sequences()->LocateName(trigger.FAI_Sequence));
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->CounterType(), TCounterType::aitGenerator);
    EXPECT_TRUE(t.Columns()->Item(0)->AutoIncrement());
    TScript firebird = Generated(m.D);
    EXPECT_TRUE(firebird.Warnings.isEmpty()) << firebird.Warnings.join(u'\n').toStdString();
    EXPECT_TRUE(firebird.Create.contains(QStringLiteral("CREATE GENERATOR")))
        << firebird.Create.toStdString();
    EXPECT_TRUE(firebird.Create.contains(QStringLiteral("TR_AI_ITEM"))) << firebird.Create.toStdString();

    // Serial types fill themselves: the trigger goes, and the counter that nothing else draws from.
    const TValidate toPostgres = Translated(m.D, QStringLiteral("POSTGRESQL9"));
    EXPECT_TRUE(Texts(toPostgres)
                    .contains(QStringLiteral(
                        "ITEM: Deleting auto-increment trigger \"TR_AI_ITEM\" from table \"ITEM\"")))
        << Texts(toPostgres).join(u'\n').toStdString();
    EXPECT_EQ(t.Triggers()->Count(), 0);
    EXPECT_EQ(m.D.Sequences()->Count(), 0);
    EXPECT_EQ(t.Columns()->Item(0)->DataTypeDef(), QStringLiteral("SERIAL"));
    EXPECT_TRUE(t.Columns()->Item(0)->AutoIncrement());

    // Back on MySQL the SERIAL column returns to INT, and the script carries AUTO_INCREMENT.
    Translated(m.D, QStringLiteral("MYSQL5"));
    EXPECT_EQ(t.Columns()->Item(0)->DataTypeDef(), QStringLiteral("INT"));
    EXPECT_TRUE(t.Columns()->Item(0)->AutoIncrement());
    const TScript mysql = Generated(m.D);
    EXPECT_TRUE(mysql.Create.contains(QStringLiteral("AUTO_INCREMENT"))) << mysql.Create.toStdString();

    // A system without counters takes neither the generator nor the trigger drawing from it.
    Translated(m.D, QStringLiteral("FIREBIRD2"));
    ASSERT_EQ(t.Triggers()->Count(), 1);
    // The generator is removed before the triggers are checked, so the trigger then points at an
    // unknown sequence and is removed as well. Both lines are reported.
    const QStringList toMysql = Texts(Translated(m.D, QStringLiteral("MYSQL5")));
    EXPECT_TRUE(toMysql.contains(QStringLiteral("GEN_AI_ITEM: Generators not supported (removed)")));
    EXPECT_TRUE(toMysql.contains(QStringLiteral(
        "ITEM.triggers: Trigger \"TR_AI_ITEM\" is linked to an unknown sequence \"GEN_AI_ITEM\" (removed)")))
        << toMysql.join(u'\n').toStdString();
    EXPECT_EQ(t.Triggers()->Count(), 0);
}

// On a sequence system the generator becomes a sequence, and the model's schema id follows the
// target. SQLite has no sequences, so the counter is removed.
TEST(ModelTranslation, GeneratorsBecomeSequencesOnASequenceSystem) {
    TModelBuilder m(QStringLiteral("FIREBIRD2"));
    m.Counter(QStringLiteral("GEN_A"), TCounterType::aitGenerator);
    const TValidate w = Translated(m.D, QStringLiteral("POSTGRESQL9"));
    EXPECT_EQ(Texts(w), QStringList{QStringLiteral("Database: Generator \"GEN_A\" converted to sequence")});
    EXPECT_EQ(w.Items()[0].MessageID, 708);
    EXPECT_EQ(m.D.Sequences()->Item(0)->CounterType(), TCounterType::aitSequence);
    EXPECT_EQ(m.D.Model()->FSchemaId, QStringLiteral("POSTGRESQL9"));

    const TValidate none = Translated(m.D, QStringLiteral("SQLITE3"));
    EXPECT_EQ(Texts(none), QStringList{QStringLiteral("GEN_A: Sequences not supported (removed)")});
    EXPECT_EQ(m.D.Sequences()->Count(), 0);
}

TEST(ModelTranslation, ATypeTheTargetLacksFallsBackToItsDefault) {
    QTemporaryDir dir;
    for (const char* name : {"POSTGRESQL9.ini", "POSTGRESQL9.dtm", "SQLITE3.ini"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ENTIVA_DATA_DIR "/schema/") + QLatin1String(name),
                                dir.filePath(QLatin1String(name))));
    // The hand-written SQLite type map sends UUID to a type the schema lacks. Translation
    // therefore falls back to DEFAULT_DATATYPE, TEXT, and the type object still resolves.
    WriteTextFile(dir.filePath(QStringLiteral("SQLITE3.dtm")),
                  QStringLiteral("DEFAULT_DATATYPE=TEXT\nUUID=NO_SUCH_TYPE\n"));
    TSchemaRegistry registry;
    ASSERT_TRUE(registry.LoadSchemas(dir.path()).isEmpty());
    TDbDesigner d(registry);
    d.SetSchema(QStringLiteral("POSTGRESQL9"));
    TDbTable* box = d.DesignPages()->MainPage()->ObjectList().CreateObject<TDbTable>();
    box->GenerateObjectID();
    box->SetName(QStringLiteral("T"));
    box->TableData()->Columns()->CreateColumn(QStringLiteral("KEY"))->SetDataTypeDef(QStringLiteral("UUID"));

    const TValidate w = Translated(d, QStringLiteral("SQLITE3"));
    EXPECT_EQ(Texts(w), QStringList{QStringLiteral("T.KEY: Column datatype UUID unknown (set to TEXT)")});
    EXPECT_EQ(box->TableData()->Columns()->Item(0)->DataTypeDef(), QStringLiteral("TEXT"));
    EXPECT_NE(box->TableData()->Columns()->Item(0)->GetDataTypeDefObject(), nullptr);
}

TEST(ModelTranslation, WhatTheTargetRefusesIsRemovedOrTurnedOffAsReported) {
    // The first model goes to MYSQL4. Its check constraints and triggers are removed, and the view
    // stays in the model but is left out of the script.
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    TTableData& parent = m.Table(QStringLiteral("P"), {QStringLiteral("ID INTEGER")});
    TTableData& child = m.Table(QStringLiteral("C"), {QStringLiteral("ID INTEGER")});
    TRelationshipData& r = m.Relation(QStringLiteral("P"), QStringLiteral("C"));
    r.FDeleteRule = QStringLiteral("SET DEFAULT");
    TTrigger* trigger = child.Triggers()->CreateTrigger();
    trigger->FCode =
        QStringLiteral("CREATE TRIGGER %TRIGGER_NAME% BEFORE UPDATE ON %TABLE_NAME% EXECUTE PROCEDURE f()");
    child.CheckConstraints()->CreateCheckConstraint()->FCondition = QStringLiteral("[ID] > 0");
    TIndexKey* index = parent.IndexKeys()->CreateIndex();
    index->AddColumn(QStringLiteral("ID"), false);
    index->FIndexType = QStringLiteral("HASH");
    m.View(QStringLiteral("V"), QStringLiteral("SELECT ID FROM P"));

    const TValidate w = Translated(m.D, QStringLiteral("MYSQL4"));
    const QStringList texts = Texts(w);
    for (const QString& expected : {QStringLiteral("C: Check constraints not supported (removed)"),
                                    QStringLiteral("C.triggers: Triggers not supported (removed)"),
                                    QStringLiteral("V: Views not supported (ignored)")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << "\n"
                                              << texts.join(u'\n').toStdString();
    EXPECT_EQ(child.Triggers()->Count(), 0);
    EXPECT_EQ(child.CheckConstraints()->Count(), 0);
    const TScript script = Generated(m.D);
    EXPECT_FALSE(script.Create.contains(QStringLiteral("CREATE VIEW"), Qt::CaseInsensitive))
        << script.Create.toStdString();
    EXPECT_FALSE(script.Create.contains(QStringLiteral("CHECK"))) << script.Create.toStdString();

    // A separate model keeps the Firebird findings apart from the MYSQL4 run. The RESTRICT delete
    // rule and the HASH index type are both cleared to empty.
    TModelBuilder f(QStringLiteral("POSTGRESQL9"));
    f.Table(QStringLiteral("P"), {QStringLiteral("ID INTEGER")});
    f.Table(QStringLiteral("C"), {QStringLiteral("ID INTEGER")});
    TRelationshipData& fr = f.Relation(QStringLiteral("P"), QStringLiteral("C"));
    fr.FDeleteRule = QStringLiteral("RESTRICT");
    TIndexKey* hashed = f.Box(QStringLiteral("P"))->TableData()->IndexKeys()->CreateIndex();
    hashed->AddColumn(QStringLiteral("ID"), false);
    hashed->FIndexType = QStringLiteral("HASH");
    const QStringList fbTexts = Texts(Translated(f.D, QStringLiteral("FIREBIRD2")));
    EXPECT_TRUE(fbTexts.contains(
        fr.Name() + QStringLiteral(": Foreign key delete rule \"RESTRICT\" not supported (disabled)")))
        << fbTexts.join(u'\n').toStdString();
    EXPECT_TRUE(fbTexts.contains(QStringLiteral("P.") + hashed->GetName() +
                                 QStringLiteral(": Index type HASH not supported (set to default)")))
        << fbTexts.join(u'\n').toStdString();
    EXPECT_TRUE(fr.FDeleteRule.isEmpty());
    EXPECT_TRUE(hashed->FIndexType.isEmpty());
    const TScript fb = Generated(f.D);
    EXPECT_FALSE(fb.Create.contains(QStringLiteral("RESTRICT"))) << fb.Create.toStdString();
    EXPECT_FALSE(fb.Create.contains(QStringLiteral("HASH"))) << fb.Create.toStdString();
}

// Trigger and routine code count as written for the source system. Another release of the same
// family keeps FExportScript set, while a different system clears it but keeps the code.
TEST(ModelTranslation, CodeForAnotherSystemIsKeptButNotGenerated) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    TTableData& t = m.Table(QStringLiteral("T"), {QStringLiteral("ID INTEGER")});
    TTrigger* trigger = t.Triggers()->CreateTrigger();
    trigger->FCode =
        QStringLiteral("CREATE TRIGGER %TRIGGER_NAME% BEFORE UPDATE ON %TABLE_NAME% EXECUTE PROCEDURE f()");
    TRoutine& routine =
        m.Routine(QStringLiteral("G"), QStringLiteral("F"), QStringLiteral("CREATE FUNCTION f() ..."));

    TModelBuilder same(QStringLiteral("POSTGRESQL9"));
    // The model is copied through its XML so that the same-family run leaves m untouched.
    same.D.SetModelXML(m.D.GetModelXML());
    Translated(same.D, QStringLiteral("POSTGRESQL8"));
    EXPECT_TRUE(
        static_cast<TTableData*>(same.D.TableDataList()->Item(0))->Triggers()->Item(0)->FExportScript);

    const QStringList texts = Texts(Translated(m.D, QStringLiteral("FIREBIRD2")));
    EXPECT_TRUE(texts.contains(QStringLiteral("T.triggers: Trigger \"") + trigger->GetName() +
                               QStringLiteral("\" is written for another database system (not generated)")))
        << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(
        QStringLiteral("G.F: Routine \"F\" is written for another database system (not generated)")));
    EXPECT_FALSE(trigger->FExportScript);
    EXPECT_FALSE(routine.FExportScript);
    EXPECT_EQ(trigger->FCode.left(14), QStringLiteral("CREATE TRIGGER"));
}

// A table's storage clause (engine, character set) stays within its family and is dropped, as reported,
// on the way to another.
TEST(ModelTranslation, StorageClausesStayWithinTheirFamily) {
    const QString storage = QStringLiteral("ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    // MYSQL4 is in the MySQL family and keeps the clause. POSTGRESQL9 drops it, reports it, and
    // generates no ENGINE.
    for (const auto& [target, kept] : {std::pair{"MYSQL4", true}, std::pair{"POSTGRESQL9", false}}) {
        TModelBuilder m(QStringLiteral("MYSQL5"));
        TTableData& t = m.Table(QStringLiteral("T"), {QStringLiteral("ID INT")});
        t.FStorage = storage;
        const QStringList texts = Texts(Translated(m.D, QString::fromLatin1(target)));
        EXPECT_EQ(t.FStorage, kept ? storage : QString()) << target;
        EXPECT_EQ(texts.contains(QStringLiteral(
                      "T: Storage clause of table \"T\" is written for another database system (removed)")),
                  !kept)
            << texts.join(u'\n').toStdString();
        EXPECT_EQ(Generated(m.D).Create.contains(QStringLiteral("ENGINE")), kept) << target;
    }
}

// To Postgres, the boolean default 1 becomes TRUE and uuid() is removed. Backquoted names become
// double-quoted, and a doubled backquote collapses: `A``B` gives "A`B". Text inside string
// literals is left alone.
TEST(ModelTranslation, DefaultsAndViewQueriesTakeTheTargetsForm) {
    TModelBuilder m(QStringLiteral("MYSQL5"));
    TTableData& t = m.Table(QStringLiteral("T"), {QStringLiteral("ID INT"), QStringLiteral("ACTIVE BOOLEAN"),
                                                  QStringLiteral("NO VARCHAR")});
    t.Columns()->Item(1)->DataTypeDefValues().Write(QStringLiteral("DEFAULT"), QStringLiteral("1"));
    t.Columns()->Item(2)->DataTypeDefValues().Write(QStringLiteral("DEFAULT"), QStringLiteral("uuid()"));
    TViewData& view =
        m.View(QStringLiteral("V"), QStringLiteral("SELECT `ID`, 'it''s `x`' AS `A``B` FROM `T`"));

    const QStringList texts = Texts(Translated(m.D, QStringLiteral("POSTGRESQL9")));
    EXPECT_EQ(t.Columns()->Item(1)->DataTypeDefValues().GetValue(QStringLiteral("DEFAULT")),
              QStringLiteral("TRUE"));
    EXPECT_TRUE(t.Columns()->Item(2)->DataTypeDefValues().GetValue(QStringLiteral("DEFAULT")).isEmpty());
    EXPECT_TRUE(texts.contains(
        QStringLiteral("T.NO: Column default uuid() is written for another database system (removed)")))
        << texts.join(u'\n').toStdString();
    EXPECT_EQ(view.FSQL, QStringLiteral("SELECT \"ID\", 'it''s `x`' AS \"A`B\" FROM \"T\""));

    // On the way on to Firebird, BOOLEAN becomes SMALLINT and its default returns to 1.
    Translated(m.D, QStringLiteral("FIREBIRD2")); // no truth type: a small integer
    EXPECT_EQ(t.Columns()->Item(1)->DataTypeDef(), QStringLiteral("SMALLINT"));
    EXPECT_EQ(t.Columns()->Item(1)->DataTypeDefValues().GetValue(QStringLiteral("DEFAULT")),
              QStringLiteral("1"));
}

// Translating to the same system reports nothing, yet still takes one undo step and refreshes the
// creation date from the old value set here. RestoreUndo brings back the exact XML.
TEST(ModelTranslation, TheSameSystemChangesNothingButTheDatesInOneUndoStep) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("T"), {QStringLiteral("ID SERIAL")});
    m.D.Model()->FDateCreated = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    const int undo = m.D.UndoCount();
    const QString before = m.D.GetModelXML();
    EXPECT_EQ(Translated(m.D, QStringLiteral("POSTGRESQL9")).Count(), 0);
    EXPECT_EQ(m.D.UndoCount(), undo + 1);
    EXPECT_GT(m.D.Model()->FDateCreated.date().year(), 2001);
    m.D.RestoreUndo();
    EXPECT_EQ(m.D.GetModelXML(), before);
}

// TranslatedCopy leaves the source XML unchanged. The copy has no undo history and no file name;
// INT becomes INTEGER for SQLite, and the writer still gets lines.
TEST(ModelTranslation, ACopyIsTranslatedAndTheSourceStaysAsItWas) {
    TModelBuilder m(QStringLiteral("MYSQL5"));
    m.Table(QStringLiteral("T"), {QStringLiteral("ID INT")});
    const QString before = m.D.GetModelXML();
    TValidate writer;
    const std::unique_ptr<TDbDesigner> copy = TranslatedCopy(
        m.D, ShippedSchemas(), *ShippedSchemas().FindSchema(QStringLiteral("SQLITE3")), writer);
    EXPECT_EQ(m.D.GetModelXML(), before);
    EXPECT_EQ(copy->Schema()->FSchemaId, QStringLiteral("SQLITE3"));
    EXPECT_EQ(copy->UndoCount(), 0);
    EXPECT_TRUE(copy->FileName().isEmpty());
    EXPECT_EQ(static_cast<TTableData*>(copy->TableDataList()->Item(0))->Columns()->Item(0)->DataTypeDef(),
              QStringLiteral("INTEGER"));
    EXPECT_GT(writer.Count(), 0);
}

// Whenever the translation reports no error, the result generates without a warning for its system.
TEST(ModelTranslation, EveryExampleToEverySystemGeneratesCleanlyWithoutErrors) {
    // A fresh designer is built for every example and schema pair, so no run sees another's
    // changes. Pairs whose translation reported errors skip generation.
    const QStringList examples =
        QDir(QStringLiteral(ENTIVA_DATA_DIR "/examples")).entryList({QStringLiteral("*.ntm")});
    ASSERT_FALSE(examples.isEmpty());
    for (const QString& example : examples)
        for (const TSchema* schema : ShippedSchemas().ListSchemas()) {
            TDbDesigner d(ShippedSchemas());
            d.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/") + example);
            const TValidate w = Translated(d, schema->FSchemaId);
            EXPECT_EQ(d.Schema(), schema);
            if (w.FErrors > 0) continue;
            const TScript script = Generated(d);
            EXPECT_TRUE(script.Warnings.isEmpty())
                << example.toStdString() << " -> " << schema->FSchemaId.toStdString() << "\n"
                << script.Warnings.join(u'\n').toStdString();
        }
}

// A key over a large text, which MySQL keys only with a length: a key or foreign-key column becomes a
// VARCHAR(255), a plain index gets the length, and validation names what is left.
TEST(ModelTranslation, TextKeysTakeWhatTheTargetCanKey) {
    // CODE, a TEXT primary key on SQLite, becomes VARCHAR(255) on MYSQL5. The plain index on NOTE
    // instead gets a key length of 255, which shows up as `NOTE`(255) in the script.
    TModelBuilder m(QStringLiteral("SQLITE3"));
    TTableData& parent =
        m.Table(QStringLiteral("P"), {QStringLiteral("CODE TEXT"), QStringLiteral("NOTE TEXT")});
    m.Table(QStringLiteral("C"), {QStringLiteral("ID INTEGER")});
    parent.Columns()->ColumnByName(QStringLiteral("CODE"))->SetPrimaryKey(true);
    parent.UpdatePrimaryKeyConstraint();
    m.Relation(QStringLiteral("P"), QStringLiteral("C"));
    TIndexKey* index = parent.IndexKeys()->CreateIndex();
    index->AddColumn(QStringLiteral("NOTE"), false);

    const QStringList texts = Texts(Translated(m.D, QStringLiteral("MYSQL5")));
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "P.CODE: Key column \"CODE\" of type TEXT cannot be keyed without a length (set to VARCHAR(255))")))
        << texts.join(u'\n').toStdString();
    EXPECT_EQ(parent.Columns()->ColumnByName(QStringLiteral("CODE"))->DataTypeText(true),
              QStringLiteral("VARCHAR(255)"));
    EXPECT_EQ(index->KeyLength().value(0), QStringLiteral("255"));
    const TScript script = Generated(m.D);
    EXPECT_TRUE(script.Create.contains(QStringLiteral("(`NOTE`(255))"))) << script.Create.toStdString();

    // What a user sets up by hand afterwards is named before a server refuses it.
    parent.Columns()->ColumnByName(QStringLiteral("NOTE"))->SetDataTypeDef(QStringLiteral("TEXT"));
    // With the key length cleared again, validation reports finding 205 against the index by its
    // name.
    index->SetKeyLength(0, QString());
    TValidate validated;
    ValidateObjects(m.D, validated);
    EXPECT_TRUE(HasFinding(validated, QStringLiteral("P.") + index->GetName(), 205));
}
