/*
 * Tests TSequences and TSequence. It covers XML round trips in the save-to-file state, reading
 * stored properties against the schema's sequence definition, script tag values and SQL
 * generation, lookups by counter type, creating an auto-increment counter, and pasting from the
 * clipboard. FileXml and ReadXml wrap a sequence list in an ENTIVA document, and AddSequence
 * creates a named item of a given counter type. Element builds the text of a single sequence named
 * S around the given inner XML.
 */
#include "model/Sequence.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "foundation/XML.h"
#include "model/Clipboard.h"

#include <gtest/gtest.h>

namespace {

// The list's own designer is held in dsSaveToFile for the duration of this call.
QString FileXml(const TSequences& sequences) {
    TDesignerStateGuard guard(*sequences.Designer(), TDesignerState::dsSaveToFile);
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    sequences.WriteXML(*doc.Root());
    return doc.GetXML();
}

void ReadXml(TSequences& sequences, const QString& xml) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(xml);
    sequences.ReadXML(*doc.Root());
}

TSequence* AddSequence(TSequences& sequences, const QString& name, TCounterType type) {
    auto* sequence = static_cast<TSequence*>(sequences.CreateItem());
    sequence->SetName(name);
    sequence->SetCounterType(type);
    return sequence;
}

QString Element(const QString& inner) {
    return QStringLiteral("<ENTIVA><SEQUENCES><SEQUENCE><NAME>S</NAME>") + inner +
           QStringLiteral("</SEQUENCE></SEQUENCES></ENTIVA>");
}

} // namespace

TEST(Sequence, WriteReadWriteIsIdentical) {
    TTestDesigner designer;
    TSequence* s = AddSequence(*designer.Sequences(), QStringLiteral("SEQ_ORDER"), TCounterType::aitSequence);
    s->Properties().Write(QStringLiteral("START"), QStringLiteral("1000"));
    s->Properties().Write(QStringLiteral("CYCLE"), QStringLiteral("CYCLE"));
    s->FDescription = QStringLiteral("order numbers");
    s->FComments = QStringLiteral("a\r\nb");
    s->FGenerateDB = false;

    const QString first = FileXml(*designer.Sequences());
    // The counter type is written as a number, 2 for aitSequence.
    EXPECT_TRUE(first.contains(QStringLiteral("<CTYPE>2</CTYPE>")));

    TTestDesigner other;
    ReadXml(*other.Sequences(), first);
    ASSERT_EQ(other.Sequences()->Count(), 1);
    const TSequence* back = other.Sequences()->Item(0);
    EXPECT_EQ(back->CounterType(), TCounterType::aitSequence);
    // The whole property set compares equal, including the START and CYCLE written above.
    EXPECT_EQ(back->Properties(), s->Properties());
    EXPECT_EQ(back->FComments, s->FComments);
    EXPECT_FALSE(back->FGenerateDB);
    EXPECT_EQ(FileXml(*other.Sequences()), first);
}

// What a sequence element reads into, against the shipped PostgreSQL definition of sequence_def.
TEST(Sequence, ReadingPropertiesAgainstTheSchema) {
    // These are the expected lines for a sequence read without PROPERTIES, joined with |, and
    // INCREMENT is the only one with a value.
    const QString defaults = QStringLiteral("CACHE=|CYCLE=|INCREMENT=1|MAXVALUE=|MINVALUE=|START=");
    const struct {
        const char* inner;
        TCounterType type;
        const char* lines; // "|"-joined NAME=VALUE lines
    } cases[] = {
        // without PROPERTIES: the schema's defaults of the counter type
        {"<CTYPE>2</CTYPE>", TCounterType::aitSequence, nullptr},
        // an unknown property goes, one that does not fit its field gets the default
        {"<CTYPE>2</CTYPE><PROPERTIES><START>5</START><CYCLE>YES</CYCLE><OWNED_BY>T</OWNED_BY></PROPERTIES>",
         TCounterType::aitSequence, "START=5|CYCLE="},
        {"<CTYPE>2</CTYPE><PROPERTIES><cycle>Cycle</cycle></PROPERTIES>", TCounterType::aitSequence,
         "cycle=Cycle"}, // names match in any case and keep the stored spelling
        // the schema defines no generator properties: nothing to check against, kept as stored
        {"<CTYPE>1</CTYPE><PROPERTIES><STEP>2</STEP></PROPERTIES>", TCounterType::aitGenerator, "STEP=2"},
        // an unknown counter type reads as undefined and keeps what is stored
        {"<CTYPE>7</CTYPE><PROPERTIES><STEP>2</STEP></PROPERTIES>", TCounterType::aitUndefined, "STEP=2"},
        {"", TCounterType::aitUndefined, ""},
    };
    // A fresh designer per case keeps each read apart, and Item(0) is the sequence S built by
    // Element.
    for (const auto& c : cases) {
        TTestDesigner designer;
        ReadXml(*designer.Sequences(), Element(QString::fromLatin1(c.inner)));
        const TSequence* s = designer.Sequences()->Item(0);
        EXPECT_EQ(s->CounterType(), c.type) << c.inner;
        const QString expected = c.lines ? QString::fromLatin1(c.lines) : defaults;
        EXPECT_EQ(s->Properties().Lines().join(u'|'), expected) << c.inner;
    }
}

TEST(Sequence, ScriptValues) {
    TTestDesigner designer;
    TSequence* s = AddSequence(*designer.Sequences(), QStringLiteral("seq_a"), TCounterType::aitSequence);
    // START is stored with spaces around it. The start case below shows that the value is trimmed
    // and that tags match in any case.
    s->Properties().Write(QStringLiteral("START"), QStringLiteral(" 10 "));
    s->FComments = QStringLiteral("note\r\n");
    const struct {
        const char* tag;
        const char* value;
    } cases[] = {
        {"SEQUENCE_NAME", "\"seq_a\""},
        {"GENERATOR_NAME", "\"seq_a\""},
        {"COMMENTS", "note"},
        {"TERM", ";"},
        {"start", "10"},
        {"INCREMENT", "1"},
        {"MAXVALUE", ""},
        {"FOO", ""}, // no question marks for this kind
        {"NAME", "seq_a"},
    };
    // The name tags give the quoted name and NAME gives it as stored; an unknown tag such as FOO
    // gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(s->ScriptValue(QString::fromLatin1(c.tag)), QString::fromLatin1(c.value)) << c.tag;
    // A braced section is kept only when its tag has a value, so START 10 appears and the empty
    // MAXVALUE part is dropped.
    EXPECT_EQ(s->GenerateSQL(QStringLiteral(
                  "CREATE SEQUENCE %SEQUENCE_NAME%{ START %START%}{ MAXVALUE %MAXVALUE%}%TERM%")),
              QStringLiteral("CREATE SEQUENCE \"seq_a\" START 10;"));
}

TEST(Sequence, ListsByCounterType) {
    TTestDesigner designer;
    TSequences& list = *designer.Sequences();
    TSequence* s1 = AddSequence(list, QStringLiteral("S1"), TCounterType::aitSequence);
    TSequence* g1 = AddSequence(list, QStringLiteral("G1"), TCounterType::aitGenerator);
    TSequence* u1 = AddSequence(list, QStringLiteral("U1"), TCounterType::aitUndefined);
    TSequence* s2 = AddSequence(list, QStringLiteral("S2"), TCounterType::aitSequence);
    // GetSequences and GetGenerators each filter by one counter type in list order. GetObjects
    // returns name and item pairs for any of the given types.
    EXPECT_EQ(list.GetSequences(), (std::vector<TSequence*>{s1, s2}));
    EXPECT_EQ(list.GetGenerators(), (std::vector<TSequence*>{g1}));
    const auto objects = list.GetObjects({TCounterType::aitGenerator, TCounterType::aitUndefined});
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].second, g1);
    EXPECT_EQ(objects[1].first, QStringLiteral("U1"));
    // The name matches in any case, but only among counters of the given type, so S2 is not found
    // as a generator.
    EXPECT_EQ(list.LocateCounterType(QStringLiteral("s2"), TCounterType::aitSequence), s2);
    EXPECT_EQ(list.LocateCounterType(QStringLiteral("S2"), TCounterType::aitGenerator), nullptr);
    EXPECT_EQ(list.LocateCounterType(QStringLiteral("u1"), TCounterType::aitUndefined), u1);
}

TEST(Sequence, AutoIncrementCounter) {
    TTestDesigner designer;
    AddSequence(*designer.Sequences(), QStringLiteral("SEQ_AI_T"), TCounterType::aitSequence);
    // SEQ_AI_T is already taken, so the new counter is named SEQ_AI_T1; it is a sequence with
    // INCREMENT 1.
    const TSequence* created = designer.Sequences()->CreateAutoIncrement(QStringLiteral("SEQ_AI_T"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), QStringLiteral("SEQ_AI_T1"));
    EXPECT_EQ(created->CounterType(), TCounterType::aitSequence);
    EXPECT_EQ(created->Properties().GetValue(QStringLiteral("INCREMENT")), QStringLiteral("1"));

    TTestDesigner sqlite(QStringLiteral("SQLITE3")); // uses neither sequences nor generators
    // With the SQLITE3 schema no counter is made, and the list stays empty.
    EXPECT_EQ(sqlite.Sequences()->CreateAutoIncrement(QStringLiteral("SEQ_AI_T")), nullptr);
    EXPECT_EQ(sqlite.Sequences()->Count(), 0);
}

// Sequences carry no data type: a copy from another database system is pasted as it is.
TEST(Sequence, ClipboardPaste) {
    TTestDesigner source(QStringLiteral("SQLITE3"));
    TSequence* s = AddSequence(*source.Sequences(), QStringLiteral("SEQ"), TCounterType::aitGenerator);
    s->Properties().Write(QStringLiteral("STEP"), QStringLiteral("5"));
    TClipboard slot;
    CopyToClipboard(slot, *source.Sequences(), {s});
    // The clipboard records the list the copy came from as SEQUENCES.
    EXPECT_EQ(slot.SourceId, QStringLiteral("SEQUENCES"));

    TTestDesigner target;
    AddSequence(*target.Sequences(), QStringLiteral("SEQ"), TCounterType::aitSequence);
    // The copy clashes with the existing SEQ and is renamed SEQ1. It keeps its generator type and
    // STEP, and gets a session id of its own.
    const std::vector<TSequence*> pasted = target.Sequences()->PasteFromClipboard(slot);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->GetName(), QStringLiteral("SEQ1"));
    EXPECT_EQ(pasted[0]->CounterType(), TCounterType::aitGenerator);
    EXPECT_EQ(pasted[0]->Properties().GetValue(QStringLiteral("STEP")), QStringLiteral("5"));
    EXPECT_EQ(target.Sequences()->Count(), 2);
    EXPECT_NE(pasted[0]->SessionID(), target.Sequences()->Item(0)->SessionID());
}
