/*
 * Tests domains held in a designer's domain collection: file-format XML round trips, how a type
 * change resets the type's values, domains of types the schema does not define, the values domains
 * give to DDL macros, and clipboard copy and paste between designers. The helpers write a
 * collection the way a model file holds it, read XML into a collection and create a named, typed
 * domain through the collection's factory. Each test builds its own TTestDesigner, so tests share
 * no state.
 */
#include "model/Domain.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "foundation/Errors.h"
#include "foundation/XML.h"
#include "model/Clipboard.h"

#include <gtest/gtest.h>

namespace {

// The collection as a model file holds it (no session identifiers).
QString FileXml(const TDomains& domains) {
    // The guard sets the save-to-file state only for this write. In that state no SID elements are
    // written, so two writes of equal content give equal text.
    TDesignerStateGuard guard(*domains.Designer(), TDesignerState::dsSaveToFile);
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    domains.WriteXML(*doc.Root());
    return doc.GetXML();
}

void ReadXml(TDomains& domains, const QString& xml) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(xml);
    domains.ReadXML(*doc.Root());
}

TDomain* AddDomain(TDomains& domains, const QString& name, const QString& type) {
    // CreateItem returns the base item type. The cast holds because a domain collection's factory
    // creates domains.
    auto* domain = static_cast<TDomain*>(domains.CreateItem());
    domain->SetName(name);
    // As the SetDataTypeDef test shows, the type name is uppercased and a new type brings its
    // default values, for example LENGTH 50 for varchar.
    domain->SetDataTypeDef(type);
    return domain;
}

} // namespace

TEST(Domain, WriteReadWriteIsIdentical) {
    TTestDesigner designer;
    TDomain* d = AddDomain(*designer.Domains(), QStringLiteral("D_AMOUNT"), QStringLiteral("numeric"));
    d->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("10"));
    d->DataTypeDefValues().Write(QStringLiteral("DECIMALS"), QStringLiteral("2"));
    d->DataTypeDefValues().Write(QStringLiteral("CHECK"), QStringLiteral("VALUE >= 0"));
    // The angle brackets and the ampersand check that XML escaping survives the round trip.
    d->FDescription = QStringLiteral("Money <EUR> & cents");
    // The CRLF line break must come back unchanged.
    d->FComments = QStringLiteral("line 1\r\nline 2");
    d->FGenerateDB = false;
    AddDomain(*designer.Domains(), QStringLiteral("D_NOTE"), QStringLiteral("TEXT"));

    const QString first = FileXml(*designer.Domains());
    // FULLTYPE is the formatted type: LENGTH 10 and DECIMALS 2 give NUMERIC(10,2). It follows TYPE
    // directly, separated by CRLF.
    EXPECT_TRUE(first.contains(QStringLiteral("<TYPE>NUMERIC</TYPE>\r\n<FULLTYPE>NUMERIC(10,2)</FULLTYPE>")));
    EXPECT_FALSE(first.contains(QStringLiteral("<SID>")));

    TTestDesigner other;
    ReadXml(*other.Domains(), first);
    ASSERT_EQ(other.Domains()->Count(), 2);
    // A lowercase name finds D_AMOUNT, so LocateDomain ignores case.
    const TDomain* back = other.Domains()->LocateDomain(QStringLiteral("d_amount"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FDescription, d->FDescription);
    EXPECT_EQ(back->FComments, d->FComments);
    EXPECT_FALSE(back->FGenerateDB);
    EXPECT_EQ(back->DataTypeDefValues(), d->DataTypeDefValues());
    EXPECT_EQ(back->DisplayText(), QStringLiteral("NUMERIC(10,2)"));
    // DisplayText shows the uppercase full type, while BrowserText puts the name before a
    // lowercase form of it.
    EXPECT_EQ(back->BrowserText(), QStringLiteral("D_AMOUNT: numeric(10,2)"));
    // Writing the collection that was read back must give the first text again, so nothing was
    // lost or reordered.
    EXPECT_EQ(FileXml(*other.Domains()), first);
}

TEST(Domain, SetDataTypeDef) {
    TTestDesigner designer;
    TDomain* d = AddDomain(*designer.Domains(), QStringLiteral("D"), QStringLiteral("varchar"));
    EXPECT_EQ(d->DataTypeDef(), QStringLiteral("VARCHAR"));
    EXPECT_EQ(d->DataTypeDefValues().GetValue(QStringLiteral("LENGTH")), QStringLiteral("50")); // default
    d->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("40"));

    // The type names are compared ignoring case, so the value LENGTH 40 written above survives.
    d->SetDataTypeDef(QStringLiteral("Varchar")); // the same type: nothing changes
    EXPECT_EQ(d->DisplayText(), QStringLiteral("VARCHAR(40)"));

    d->SetDataTypeDef(QStringLiteral("NUMERIC")); // another type: its defaults
    // NUMERIC has no LENGTH default, so the old value is gone and the type formats as its bare
    // name.
    EXPECT_EQ(d->DataTypeDefValues().GetValue(QStringLiteral("LENGTH")), QString());
    EXPECT_EQ(d->DisplayText(), QStringLiteral("NUMERIC"));
}

// A type the schema does not define keeps its name and values and formats as the bare name.
TEST(Domain, UnknownTypeKeepsNameAndValues) {
    TTestDesigner designer;
    ReadXml(*designer.Domains(),
            QStringLiteral("<ENTIVA><DOMAINS><DOMAIN><NAME>D_GEO</NAME><TYPE>geography</TYPE>"
                           "<PROPERTIES><SRID>4326</SRID></PROPERTIES></DOMAIN></DOMAINS></ENTIVA>"));
    const TDomain* d = designer.Domains()->Item(0);
    // The schema has no definition for this type, but the name is still kept, uppercased.
    EXPECT_EQ(d->DataTypeDefObject(), nullptr);
    EXPECT_EQ(d->DataTypeDef(), QStringLiteral("GEOGRAPHY"));
    EXPECT_EQ(d->DisplayText(), QStringLiteral("GEOGRAPHY"));
    EXPECT_EQ(d->ScriptValue(QStringLiteral("DATA_TYPE")), QStringLiteral("GEOGRAPHY"));
    EXPECT_EQ(d->DataTypeDefValues().GetValue(QStringLiteral("SRID")), QStringLiteral("4326"));
    // FGenerateDB is true when the XML does not give it.
    EXPECT_TRUE(d->FGenerateDB);
    // FULLTYPE is written only for a type the schema defines.
    EXPECT_FALSE(FileXml(*designer.Domains()).contains(QStringLiteral("FULLTYPE")));
}

// Stored values are checked against the type's fields: unknown ones go; the others stay as stored.
TEST(Domain, PropertiesAreValidatedAgainstTheType) {
    TTestDesigner designer;
    ReadXml(*designer.Domains(),
            QStringLiteral(
                "<ENTIVA><DOMAINS><DOMAIN><NAME>D</NAME><TYPE>VARCHAR</TYPE><PROPERTIES>"
                "<LENGTH>12</LENGTH><PRECISION>3</PRECISION></PROPERTIES></DOMAIN></DOMAINS></ENTIVA>"));
    // PRECISION is not a VARCHAR field, so it is dropped. LENGTH keeps its stored 12, not the
    // default 50.
    EXPECT_EQ(designer.Domains()->Item(0)->DataTypeDefValues().Lines(),
              QStringList{QStringLiteral("LENGTH=12")});

    // Without PROPERTIES the type's defaults stand.
    ReadXml(*designer.Domains(),
            QStringLiteral(
                "<ENTIVA><DOMAINS><DOMAIN><NAME>D</NAME><TYPE>VARCHAR</TYPE></DOMAIN></DOMAINS></ENTIVA>"));
    // Item(0) now shows VARCHAR(50), not VARCHAR(12), so the second read replaced the collection
    // instead of appending to it.
    EXPECT_EQ(designer.Domains()->Item(0)->DisplayText(), QStringLiteral("VARCHAR(50)"));
}

TEST(Domain, ScriptValues) {
    TTestDesigner designer;
    TDomain* d = AddDomain(*designer.Domains(), QStringLiteral("d_qty"), QStringLiteral("NUMERIC"));
    d->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("10"));
    d->DataTypeDefValues().Write(QStringLiteral("DEFAULT"), QStringLiteral("0"));
    d->DataTypeDefValues().Write(QStringLiteral("CHECK"), QStringLiteral("VALUE > 0 AND MYVALUE < 9"));
    // The trailing CRLF, tab and spaces are trimmed from the COMMENTS value.
    d->FComments = QStringLiteral("counted \r\n\t ");
    // Domain macros such as DOMAIN_NAME match only in exact case and give the quoted name. Base
    // macros such as name, length and term match in any case. Any tag that matches nothing comes
    // back as ?TAG?.
    const struct {
        const char* tag;
        const char* value;
    } cases[] = {
        {"DOMAIN_NAME", "\"d_qty\""},
        {"DATA_TYPE", "NUMERIC(10)"}, // the empty DECIMALS drops its optional group
        {"DEFAULT", "0"},
        {"CHECK", "VALUE > 0 AND MYVALUE < 9"}, // CREATE DOMAIN needs the word VALUE
        {"AUTO_INCREMENT", ""},
        {"COMMENTS", "counted"},
        {"length", "10"}, // parameters match in any case
        {"name", "d_qty"},
        {"TERM", ";"},
        {"domain_name", "?domain_name?"},
        {"FOO", "?FOO?"},
    };
    // Streaming the tag into the assertion names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(d->ScriptValue(QString::fromLatin1(c.tag)), QString::fromLatin1(c.value)) << c.tag;
}

TEST(Domain, ClipboardCopyAndPaste) {
    TTestDesigner source;
    AddDomain(*source.Domains(), QStringLiteral("D_B"), QStringLiteral("TEXT"));
    const TDomain* a = AddDomain(*source.Domains(), QStringLiteral("D_A"), QStringLiteral("VARCHAR"));
    // D_B was created first, so it is Item(0).
    const TDomain* b = source.Domains()->Item(0);
    TClipboard slot;
    // The selection lists D_A first, yet D_B comes first in the XML below, so the copy follows the
    // collection's order.
    CopyToClipboard(slot, *source.Domains(), {a, b}); // selection order does not matter
    EXPECT_EQ(slot.SourceId, QStringLiteral("DOMAINS"));
    // The slot records the source collection and the source designer's schema. The paste checks
    // the schema against its own.
    EXPECT_EQ(slot.SchemaId, QStringLiteral("POSTGRESQL9"));
    EXPECT_LT(slot.XML.indexOf(QStringLiteral("D_B")), slot.XML.indexOf(QStringLiteral("D_A")));

    TTestDesigner target;
    // The target already holds D_A, so the pasted D_A must take a free name.
    AddDomain(*target.Domains(), QStringLiteral("D_A"), QStringLiteral("TEXT"));
    AddDomain(*target.Domains(), QStringLiteral("D_Z"), QStringLiteral("TEXT"));
    const std::vector<TDomain*> pasted = target.Domains()->PasteFromClipboard(slot);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->GetName(), QStringLiteral("D_B"));
    // The first free number is 1, which gives D_A1.
    EXPECT_EQ(pasted[1]->GetName(), QStringLiteral("D_A1"));
    // The pasted domain keeps its type's values, so the VARCHAR length is still 50.
    EXPECT_EQ(pasted[1]->DisplayText(), QStringLiteral("VARCHAR(50)"));
    QStringList names;
    for (int i = 0; i < target.Domains()->Count(); ++i)
        names << target.Domains()->Item(i)->GetName();
    // Pasted domains are placed in name order among the existing ones, not added at the end.
    EXPECT_EQ(names, (QStringList{"D_A", "D_A1", "D_B", "D_Z"}));
    // A default-constructed slot pastes nothing and throws nothing.
    EXPECT_EQ(target.Domains()->PasteFromClipboard(TClipboard()).size(), 0u); // an empty slot pastes nothing
}

TEST(Domain, PasteFromAnotherDatabaseSystemIsRefused) {
    TTestDesigner source(QStringLiteral("SQLITE3"));
    AddDomain(*source.Domains(), QStringLiteral("D"), QStringLiteral("TEXT"));
    TClipboard slot;
    CopyToClipboard(slot, *source.Domains(), {source.Domains()->Item(0)});

    TTestDesigner target;
    // A schema that differs from the target's is refused with a message naming both schemas.
    EXPECT_THROW_MSG(target.Domains()->PasteFromClipboard(slot),
                     "Domains copied from a SQLITE3 model cannot be pasted into a POSTGRESQL9 model: "
                     "translating them between database systems is not available.");
    slot.SchemaId = QStringLiteral("NOSUCHDB");
    // An unknown source schema id gets its own error instead of the mismatch message.
    EXPECT_THROW_MSG(target.Domains()->PasteFromClipboard(slot), "Unknown source schema");
    // Neither refused paste left anything behind.
    EXPECT_EQ(target.Domains()->Count(), 0);
}
