/*
 * Tests routine groups and their routines. It covers XML round trips in the save-to-file state,
 * unique names across all groups of a model, renaming on import and paste, reordering, script tag
 * values, and the export order of groups. The helpers build fixtures directly: AddGroup puts a
 * group into the designer's routine group list, AddRoutine appends a routine to a group's
 * FRoutines, and FileXml writes an object under a TDesignerStateGuard. Names returns routine names
 * in list order, which most assertions compare.
 */
#include "TestDesigner.h"
#include "TestUtils.h"
#include "foundation/XML.h"
#include "model/DbRoutineGroup.h"

#include <gtest/gtest.h>

namespace {

// The group goes into the designer's list, so model-wide naming and lookups see it; its id and
// name are set after adding.
TRoutineGroupData* AddGroup(TTestDesigner& designer, std::int64_t id, const QString& name) {
    TObjectDataList& list = *designer.RoutineGroupDataList();
    auto* group = static_cast<TRoutineGroupData*>(list.Add(NewObjectData<TRoutineGroupData>(&designer)));
    group->SetID(id);
    group->SetName(name);
    return group;
}

TRoutine* AddRoutine(TRoutineGroupData& group, const QString& name) {
    auto* routine = static_cast<TRoutine*>(group.FRoutines.CreateItem());
    routine->SetName(name);
    return routine;
}

QStringList Names(const TRoutines& routines) {
    QStringList names;
    for (int i = 0; i < routines.Count(); ++i)
        names << routines.Item(i)->GetName();
    return names;
}

// The guard holds the designer in dsSaveToFile for this function's scope, so the text is the
// save-to-file form.
QString FileXml(TTestDesigner& designer, const TObjectData& data) {
    TDesignerStateGuard guard(designer, TDesignerState::dsSaveToFile);
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    data.WriteXML(*doc.Root());
    return doc.GetXML();
}

} // namespace

TEST(RoutineGroupData, WriteReadWriteIsIdentical) {
    TTestDesigner designer;
    TRoutineGroupData* group = AddGroup(designer, 7, QStringLiteral("billing.RG"));
    // A group built without a name reports ROUTINEGROUP.
    EXPECT_EQ(TRoutineGroupData(&designer).Name(), QStringLiteral("ROUTINEGROUP"));
    group->FExportIndex = 3;
    TRoutine* calc = AddRoutine(*group, QStringLiteral("billing.CALC"));
    calc->FRoutineType = QStringLiteral("FUNCTION");
    calc->FCreateScript = QStringLiteral("BEGIN\r\n  RETURN 1 < 2;\r\nEND;");
    calc->FDescription = QStringLiteral("calculates");
    calc->FComments = QStringLiteral("c");
    calc->FScope = TRoutineScope::rsGlobal;
    TRoutine* off = AddRoutine(*group, QStringLiteral("OFF"));
    off->FExportScript = false;
    // The two routines differ in type and export flag, and get image indexes 7 and 19.
    EXPECT_EQ(calc->ImageIndex(), 7);
    EXPECT_EQ(off->ImageIndex(), 19);

    const QString first = FileXml(designer, *group);
    // EXPINDEX is written directly before ROUTINES, which holds one ROUTINE element per routine.
    EXPECT_TRUE(first.contains(QStringLiteral("<EXPINDEX>3</EXPINDEX>\r\n<ROUTINES>\r\n<ROUTINE>")));

    TTestDesigner other;
    TRoutineGroupData back(&other);
    AddRoutine(back, QStringLiteral("STALE")); // reading replaces the routines
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(first);
    // Child(0) is the group element under ENTIVA; the second argument is true here, and false in
    // the later read, where the root itself is the group element.
    back.ReadXML(*doc.Root()->Child(0), true);
    EXPECT_EQ(Names(back.FRoutines), (QStringList{"billing.CALC", "OFF"}));
    EXPECT_EQ(back.FRoutines.Item(0)->FScope, TRoutineScope::rsGlobal);
    EXPECT_EQ(back.FRoutines.Item(0)->FCreateScript, calc->FCreateScript);
    EXPECT_FALSE(back.FRoutines.Item(1)->FExportScript);
    // Writing the group again from the other designer gives the same text as the original.
    EXPECT_EQ(FileXml(other, back), first);

    // An empty group writes no ROUTINES; a scope that is no scope reads as the default.
    doc.SetXML(QStringLiteral("<DATA><ROUTINES><ROUTINE><NAME>R</NAME><ROUTINESCOPE>9</ROUTINESCOPE>"
                              "</ROUTINE></ROUTINES></DATA>"));
    // A missing EXPINDEX reads as 0, a ROUTINESCOPE value outside the enum falls back to
    // rsDefault, and a routine without a type reads as PROCEDURE.
    back.ReadXML(*doc.Root(), false);
    EXPECT_EQ(back.FExportIndex, 0);
    EXPECT_EQ(back.FRoutines.Item(0)->FScope, TRoutineScope::rsDefault);
    EXPECT_EQ(back.FRoutines.Item(0)->FRoutineType, QStringLiteral("PROCEDURE"));
    back.FRoutines.Clear();
    // With no routines, the written group has no ROUTINES element at all.
    EXPECT_FALSE(FileXml(other, back).contains(QStringLiteral("ROUTINES")));
}

// Names are unique over all groups of the model, also when several are made one after another.
TEST(RoutineGroupData, CreateRoutineNamesOverTheModel) {
    TTestDesigner designer;
    TRoutineGroupData* a = AddGroup(designer, 1, QStringLiteral("A"));
    TRoutineGroupData* b = AddGroup(designer, 2, QStringLiteral("B"));
    // The numbering runs over both groups: after NEW_ROUTINE1 to NEW_ROUTINE3 and the hand-added
    // new_routine4, b's next routine is NEW_ROUTINE5.
    a->CreateRoutine();
    a->CreateRoutine();
    b->CreateRoutine();
    AddRoutine(*b, QStringLiteral("new_routine4"));
    b->CreateRoutine();
    EXPECT_EQ(Names(a->FRoutines), (QStringList{"NEW_ROUTINE1", "NEW_ROUTINE2"}));
    EXPECT_EQ(Names(b->FRoutines), (QStringList{"NEW_ROUTINE3", "new_routine4", "NEW_ROUTINE5"}));

    // A group that is not in the designer's list yet (being built) counts its own routines too.
    TRoutineGroupData loose(&designer);
    // The loose group is outside the list, yet its first routine follows the model's five as
    // NEW_ROUTINE6, and the second counts the first to become NEW_ROUTINE7.
    loose.CreateRoutine();
    loose.CreateRoutine();
    EXPECT_EQ(Names(loose.FRoutines), (QStringList{"NEW_ROUTINE6", "NEW_ROUTINE7"}));
}

TEST(RoutineGroupData, ImportAndPasteNeverRepeatAName) {
    TTestDesigner designer;
    TRoutineGroupData* a = AddGroup(designer, 1, QStringLiteral("A"));
    TRoutineGroupData* c = AddGroup(designer, 2, QStringLiteral("C"));
    TRoutineGroupData* b = AddGroup(designer, 3, QStringLiteral("B"));
    TRoutine* calc = AddRoutine(*a, QStringLiteral("CALC"));
    calc->FCreateScript = QStringLiteral("code");
    TRoutine* calc2 = AddRoutine(*c, QStringLiteral("calc"));

    // Both sources clash, ignoring case, with CALC and calc already in the model. The copies get
    // rising numeric suffixes that keep each source's spelling, CALC2 and calc3, and the copy
    // keeps the create script.
    const std::vector<TRoutine*> copies = b->ImportRoutines({calc, calc2});
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(Names(b->FRoutines), (QStringList{"CALC2", "calc3"}));
    EXPECT_EQ(copies[0]->FCreateScript, QStringLiteral("code"));

    // A pasted group whose routines clash with the model's and with each other.
    TRoutineGroupData* pasted = AddGroup(designer, 4, QStringLiteral("P"));
    AddRoutine(*pasted, QStringLiteral("CALC"));
    AddRoutine(*pasted, QStringLiteral("Calc"));
    AddRoutine(*pasted, QStringLiteral("OTHER"));
    // Names that clash with other groups, or with each other ignoring case, are renamed and
    // continue the suffix count to 4 and 5. OTHER stays, and the original CALC in a is left alone.
    pasted->ValidateRoutineNames();
    EXPECT_EQ(Names(pasted->FRoutines), (QStringList{"CALC4", "Calc5", "OTHER"}));
    EXPECT_EQ(Names(a->FRoutines), QStringList{"CALC"});

    // Twins inside one new group: the first moves aside, the second keeps the name.
    TRoutineGroupData* twins = AddGroup(designer, 5, QStringLiteral("T"));
    AddRoutine(*twins, QStringLiteral("X"));
    AddRoutine(*twins, QStringLiteral("X"));
    // Of two equal names in one group, the earlier one is renamed X2 and the later keeps X.
    twins->ValidateRoutineNames();
    EXPECT_EQ(Names(twins->FRoutines), (QStringList{"X2", "X"}));

    // The cache is built over the designer's routines at this point. It finds a routine by session
    // id and returns null for an unknown id such as -5. ValidateName refuses a name that another
    // routine already has, ignoring case.
    const TRoutineCache cache(designer);
    EXPECT_EQ(cache.GetSessionObject(calc2->SessionID()), calc2);
    EXPECT_EQ(cache.GetSessionObject(-5), nullptr);
    EXPECT_FALSE(cache.ValidateName(calc, QStringLiteral("calc")));
    EXPECT_TRUE(cache.ValidateName(calc, QStringLiteral("NEW")));
    EXPECT_EQ(cache.GenerateName(QStringLiteral("NEW"), 0), QStringLiteral("NEW"));
    // X and X2 are taken, so the generated name for X is X1.
    EXPECT_EQ(cache.GenerateName(QStringLiteral("X"), 0), QStringLiteral("X1"));
}

TEST(Routine, Position) {
    TTestDesigner designer;
    TRoutineGroupData group(&designer);
    TRoutine* r0 = AddRoutine(group, QStringLiteral("R0"));
    AddRoutine(group, QStringLiteral("R1"));
    TRoutine* r2 = AddRoutine(group, QStringLiteral("R2"));
    const std::int64_t sid = r0->SessionID();

    // SetPosition ignores 3, past the last index of three routines, and -1. A valid index moves
    // the routine, and its session id stays the same.
    r0->SetPosition(3); // past the end: ignored
    r0->SetPosition(-1);
    EXPECT_EQ(Names(group.FRoutines), (QStringList{"R0", "R1", "R2"}));
    r0->SetPosition(2);
    EXPECT_EQ(Names(group.FRoutines), (QStringList{"R1", "R2", "R0"}));
    EXPECT_EQ(r0->GetPosition(), 2);
    EXPECT_EQ(r0->SessionID(), sid);
    // Moving R2 to the front pushes the other two down by one.
    r2->SetPosition(0);
    EXPECT_EQ(Names(group.FRoutines), (QStringList{"R2", "R1", "R0"}));
}

TEST(Routine, ScriptValues) {
    TTestDesigner designer;
    TRoutineGroupData group(&designer);
    TRoutine* r = AddRoutine(group, QStringLiteral("app.calc"));
    r->FRoutineType = QStringLiteral("FUNCTION");
    r->FCreateScript =
        QStringLiteral("CREATE FUNCTION %routine_name% -- %ROUTINE_SP% / %ROUTINE_NP%\r\n\r\n ");
    r->FComments = QStringLiteral("sums up\r\n");
    // The qualified name comes back with schema and name quoted separately. Inside ROUTINE_CODE,
    // the lower-case %routine_name% is replaced like the upper-case tag, ROUTINE_SP and ROUTINE_NP
    // give the quoted parts, and trailing blank lines and spaces are cut; COMMENTS loses its
    // trailing line break.
    EXPECT_EQ(r->ScriptValue(QStringLiteral("ROUTINE_NAME")), QStringLiteral("\"app\".\"calc\""));
    EXPECT_EQ(r->ScriptValue(QStringLiteral("ROUTINE_TYPE")), QStringLiteral("FUNCTION"));
    EXPECT_EQ(r->ScriptValue(QStringLiteral("ROUTINE_CODE")),
              QStringLiteral("CREATE FUNCTION \"app\".\"calc\" -- \"app\" / \"calc\""));
    EXPECT_EQ(r->ScriptValue(QStringLiteral("COMMENTS")), QStringLiteral("sums up"));
    // Asked for directly, the lower-case tag is not known and comes back wrapped in question
    // marks.
    EXPECT_EQ(r->ScriptValue(QStringLiteral("routine_name")), QStringLiteral("?routine_name?"));
}

// The parameter list after the routine's name, for DROP and COMMENT statements of systems that
// overload routines.
TEST(Routine, ArgumentsFromTheCreateScript) {
    TTestDesigner designer;
    TRoutineGroupData group(&designer);
    TRoutine* r = AddRoutine(group, QStringLiteral("calc"));
    // The list is the parenthesis right after the name, given either as the tag or quoted, even
    // with a space before it. Line breaks and indentation inside are collapsed to one space.
    // Parentheses further on, such as count(1), do not count, and an unclosed list gives an empty
    // string.
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE FUNCTION %ROUTINE_NAME%(a integer,\r\n  b numeric(10, 2)) RETURNS integer",
         "(a integer, b numeric(10, 2))"},
        {"CREATE FUNCTION %ROUTINE_NAME% () RETURNS trigger AS $$ SELECT f(1) $$", "()"},
        {"CREATE FUNCTION \"calc\"(x text) RETURNS text", "(x text)"},
        {"CREATE PROCEDURE %ROUTINE_NAME% AS BEGIN SELECT count(1); END", ""},
        {"CREATE FUNCTION %ROUTINE_NAME%(unclosed", ""},
    };
    for (const auto& [script, args] : cases) {
        r->FCreateScript = QString::fromLatin1(script);
        EXPECT_EQ(r->ScriptValue(QStringLiteral("ROUTINE_ARGS")), QString::fromLatin1(args)) << script;
    }
}

// GenerateRoutineGroupIndex gives one more than the highest export index, and 0 for an empty list.
// GetExportOrder sorts by FExportIndex and keeps list order on ties, so b(1) comes before a(2) and
// c(2). SetExportOrder renumbers the given groups from 1, leaving a at 3.
TEST(RoutineGroupData, ExportOrder) {
    TTestDesigner designer;
    const TObjectDataList& list = *designer.RoutineGroupDataList();
    EXPECT_EQ(GenerateRoutineGroupIndex(list), 0);
    TRoutineGroupData* a = AddGroup(designer, 1, QStringLiteral("A"));
    EXPECT_EQ(GenerateRoutineGroupIndex(list), 1); // one group with index 0
    TRoutineGroupData* b = AddGroup(designer, 2, QStringLiteral("B"));
    TRoutineGroupData* c = AddGroup(designer, 3, QStringLiteral("C"));
    a->FExportIndex = 2;
    b->FExportIndex = 1;
    c->FExportIndex = 2;
    EXPECT_EQ(GetExportOrder(list), (std::vector<TRoutineGroupData*>{b, a, c}));
    EXPECT_EQ(GenerateRoutineGroupIndex(list), 3);
    SetExportOrder({c, b, a});
    EXPECT_EQ(GetExportOrder(list), (std::vector<TRoutineGroupData*>{c, b, a}));
    EXPECT_EQ(a->FExportIndex, 3);
}
