/*
 * Exercises TModel's XML persistence and its display helpers. The Xml helper wraps WriteXML in a
 * fresh ENTIVA document, so each case can compare whole serialized strings; reading goes back
 * through TXMLDocument::SetXML and ReadXML on the document root. The cases check a
 * write-read-write round trip, and which fields ReadXML clears, keeps or defaults. They also check
 * rewriting of an existing MODEL element, data type casing, name trimming, and storing a default
 * model through TConfig.
 */
#include "model/Model.h"
#include "TestUtils.h"
#include "foundation/XML.h"

#include <gtest/gtest.h>

namespace {

// The MODEL element that WriteXML produces ends up as a child of the ENTIVA root, and the
// round-trip cases compare the returned text exactly.
QString Xml(const TModel& model) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    model.WriteXML(*doc.Root());
    return doc.GetXML();
}

} // namespace

TEST(Model, WriteReadWriteIsIdentical) {
    TModel model;
    model.FTitle = QStringLiteral("Sales <2026>");
    model.FComments = QStringLiteral("line 1\r\nline 2");
    model.FSchemaId = QStringLiteral("POSTGRESQL9");
    model.FNotation = TNotation::IDEF1X;
    model.FPageColor = 0x123456;
    model.FCascadeRenameFK = true;
    model.FDateCreated = QDateTime(QDate(2020, 2, 29), QTime(13, 45));
    const QString first = Xml(model);
    EXPECT_TRUE(first.contains(QStringLiteral("<CASCASERENAMEFK>1</CASCASERENAMEFK>")));
    EXPECT_TRUE(first.contains(QStringLiteral("<TABLENCOLUMNAMETPL>NEW_COLUMN</TABLENCOLUMNAMETPL>")));
    // Element order and CR LF line endings are part of what is checked: the root comes first, then
    // MODEL, then APPVER, then TITLE.
    EXPECT_TRUE(first.startsWith(QStringLiteral("<ENTIVA>\r\n<MODEL>\r\n<APPVER>6.0.0</APPVER>\r\n<TITLE>")));

    TXMLDocument doc(QStringLiteral("X"));
    doc.SetXML(first);
    TModel back;
    // The root here is the ENTIVA element holding MODEL, while the next test reads from a MODEL
    // root directly.
    back.ReadXML(*doc.Root());
    EXPECT_EQ(back.FTitle, model.FTitle);
    EXPECT_EQ(back.FComments, model.FComments);
    EXPECT_EQ(back.FNotation, TNotation::IDEF1X);
    EXPECT_EQ(back.FPageColor, 0x123456);
    EXPECT_EQ(back.FDateCreated, QDateTime(QDate(2020, 2, 29), QTime(0, 0))); // the time of day is not kept
    // Writing the read-back model must reproduce the first text exactly, so any field that ReadXML
    // drops or writes in another form fails here.
    EXPECT_EQ(Xml(back), first);
}

TEST(Model, ReadingDefaultsAndResets) {
    TModel model;
    model.FSchemaId = QStringLiteral("MYSQL5");
    model.FComments = QStringLiteral("old");
    model.FNotation = TNotation::Cardinality;
    model.FDateCreated = QDateTime(QDate(2001, 1, 1), QTime());
    TXMLDocument doc(QStringLiteral("X"));
    doc.SetXML(QStringLiteral("<MODEL><NOTATION>crow</NOTATION><TITLE>T</TITLE></MODEL>"));
    // One second earlier than now, so a creation date filled in during ReadXML is at least this
    // value.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    model.ReadXML(*doc.Root());
    EXPECT_EQ(model.FNotation, TNotation::Cardinality); // unreadable: kept
    EXPECT_EQ(model.FSchemaId, QString());              // absent: cleared
    EXPECT_EQ(model.FComments, QString());
    EXPECT_GE(model.FDateCreated, before); // absent: now
    EXPECT_EQ(model.FTitle, QStringLiteral("T"));

    // A default-constructed node carries no model data, and reading it leaves the fields as they
    // were instead of clearing them as the first read did.
    TXMLNode empty;
    model.FTitle = QStringLiteral("kept");
    model.ReadXML(empty);
    EXPECT_EQ(model.FTitle, QStringLiteral("kept"));
}

TEST(Model, WriteIntoExistingModelElementRewritesIt) {
    TXMLNode root;
    TModel model;
    model.WriteXML(root);
    model.FTitle = QStringLiteral("second");
    model.WriteXML(root);
    // Writing twice into one parent leaves a single child, which holds the latest title.
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Child(0)->ReadString(u"TITLE", {}), QStringLiteral("second"));
}

TEST(Model, DisplayHelpers) {
    TModel model;
    // Each tuple holds the setting, the input and the expected output of LCaseDataType, which
    // edits the string in place. Upper leaves varchar as given, Lower lowercases, Proper
    // capitalizes only the first letter, and an empty string stays empty.
    const std::tuple<TDataTypeCase, const char*, const char*> cases[] = {
        {TDataTypeCase::Upper, "varchar", "varchar"},
        {TDataTypeCase::Lower, "VARCHAR(20)", "varchar(20)"},
        {TDataTypeCase::Proper, "VARCHAR(20)", "Varchar(20)"},
        {TDataTypeCase::Proper, "", ""}};
    for (auto [setting, in, out] : cases) {
        model.FCaseDataTypes = setting;
        QString s = QString::fromLatin1(in);
        model.LCaseDataType(s);
        EXPECT_EQ(s, QString::fromLatin1(out));
    }
    // TrimDispName keeps a 32-character name as is, but cuts 33 characters to 32 and appends three
    // dots, giving 35.
    QString exact(32, u'x'), longer(33, u'y');
    model.TrimDispName(exact);
    model.TrimDispName(longer);
    EXPECT_EQ(exact.size(), 32);
    EXPECT_EQ(longer, QString(32, u'y') + QStringLiteral("..."));
}

#include "TestDesigner.h"

TEST(Model, TestDesignerUsesShippedSchema) {
    TTestDesigner designer;
    ASSERT_NE(designer.Schema(), nullptr);
    EXPECT_EQ(designer.Model()->FSchemaId, QStringLiteral("POSTGRESQL9"));
}

#include "foundation/UnitConfig.h"

#include <QTemporaryDir>

TEST(Model, DefaultModelLivesInTheConfiguration) {
    QTemporaryDir dir;
    TModel defaults;
    defaults.FNotation = TNotation::IDEF1X;
    defaults.FTableNameTPL = QStringLiteral("T_NEW");
    {
        TConfig config(dir.path());
        defaults.WriteXML(config.DefaultModelNode());
        config.WriteDefaultModelXML();
    }
    TConfig config(dir.path());
    config.ReadDefaultModelXML();
    TModel fresh;
    fresh.ReadXML(config.DefaultModelNode());
    EXPECT_EQ(fresh.FNotation, TNotation::IDEF1X);
    EXPECT_EQ(fresh.FTableNameTPL, QStringLiteral("T_NEW"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Model.xml"))));
}
