// The column and key files of a model read into a fresh model of the same system (its properties and
// domains, no tables): what the files carry comes back, so the fresh model writes the same files, and
// the same table script as the original once the original loses what the files do not carry (checks,
// triggers, comments, referential actions, index options).
#pragma once

#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/TextMeasurer.h"
#include "exchange/CsvExchange.h"
#include "foundation/UnitConfig.h"
#include "foundation/XML.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "model/IndexKey.h"
#include "sqlgen/Scripter.h"

#include <gtest/gtest.h>
#include <memory>

namespace csvtest {

inline std::vector<TTableData*> Tables(const TDbDesigner& D) {
    std::vector<TTableData*> tables;
    for (const auto& [name, table] : CsvPageTables(*D.DesignPages()->MainPage()))
        tables.push_back(table);
    return tables;
}

inline TCsvImportResult Import(TDbDesigner& D, TCsvMode Mode, const QString& Text) {
    TTextDataSet data;
    data.SetText(Text);
    static const TFixedTextMeasurer measurer;
    TDesignerCanvas canvas(D, measurer);
    return CsvImport(D, canvas, Mode, data);
}

// The model's properties, domains and sequences without any table or page object.
inline std::unique_ptr<TDbDesigner> FreshModel(TDbDesigner& Source) {
    TXMLDocument original(QStringLiteral("ENTIVA"));
    original.SetXML(Source.GetModelXML());
    TXMLDocument fresh(QStringLiteral("ENTIVA"));
    for (const auto& child : *original.Root())
        if (child->Name() == u"VERSION" || child->Name() == u"MODEL" || child->Name() == u"DOMAINS" ||
            child->Name() == u"SEQUENCES")
            fresh.Root()->AddCopy(*child);
    auto model = std::make_unique<TDbDesigner>(ShippedSchemas());
    model->LoadFromXML(fresh.GetXML());
    return model;
}

// Takes out of a model what column and key files do not carry.
inline void KeepCsvContent(TDbDesigner& D) {
    for (TTableData* table : Tables(D)) {
        table->CheckConstraints()->Clear();
        table->Triggers()->Clear();
        table->SetComment(QString());
        table->FStorage.clear();
        table->FScriptBeforeCreate.clear();
        table->FScriptAfterCreate.clear();
        for (int i = 0; i < table->Columns()->Count(); ++i) {
            TColumn& column = *table->Columns()->Item(i);
            column.FDescription.clear();
            column.SetAutoIncrement(false);
            column.DataTypeDefValues().Write(QStringLiteral("CHECK"), QString());
        }
        for (int i = 0; i < table->IndexKeys()->Count(); ++i) {
            TIndexKey& key = *table->IndexKeys()->Item(i);
            for (int c = 0; c < key.Columns().size(); ++c)
                key.SetKeyLength(c, QString());
            key.FIndexType.clear();
            key.FStorage.clear();
            key.FComment.clear();
            key.FOptions.clear();
            key.FSystemNamed = false;
        }
        for (TRelationshipData* relation : table->GetForeignKeyConstraints()) {
            const TRelationshipData fresh(&D);
            relation->FUpdateRule = fresh.FUpdateRule;
            relation->FDeleteRule = fresh.FDeleteRule;
            relation->SetComment(QString());
            relation->FSystemNamed = false;
        }
    }
}

// The create script of the main page's tables and their keys.
inline QString TableScript(TDbDesigner& D) {
    TGenerateDatabaseConfig options;
    for (const char* off : {"includeheaders", "comments", "triggers", "modelscript"})
        options.SetOption(QString::fromLatin1(off), false);
    TScripter scripter(D, options);
    scripter.SelectPage(*D.DesignPages()->MainPage());
    scripter.FViews.clear();
    scripter.FRoutines.clear();
    scripter.FGenerators.clear();
    scripter.FSequences.clear();
    scripter.Generate();
    return scripter.CreateSQL();
}

// Log lines other than those about a type the schema does not define (kept as it stands).
inline QStringList Problems(const TCsvImportResult& Result) {
    QStringList problems;
    for (const QString& line : Result.Log)
        if (line.size() > 7 && line[6] == u':' && !line.contains(u"refers to an invalid datatype"))
            problems << line;
    return problems;
}

// The lines of Actual that Expected lacks ("+") and the other way round ("-"), for a failure's message.
inline QString LineDifference(const QString& Actual, const QString& Expected) {
    const QStringList actual = Actual.split(u'\n'), expected = Expected.split(u'\n');
    QString text;
    for (const QString& line : actual)
        if (!expected.contains(line)) text += QStringLiteral("+ ") + line + u'\n';
    for (const QString& line : expected)
        if (!actual.contains(line)) text += QStringLiteral("- ") + line + u'\n';
    return text;
}

inline void ExpectCsvRoundTrip(TDbDesigner& Original) {
    const QString columns = CsvExportText(TCsvMode::Columns, Tables(Original));
    const QString keys = CsvExportText(TCsvMode::Keys, Tables(Original));
    ASSERT_FALSE(columns.isEmpty());
    const std::unique_ptr<TDbDesigner> copy = FreshModel(Original);
    EXPECT_EQ(Problems(Import(*copy, TCsvMode::Columns, columns)), QStringList());
    if (!keys.section(QStringLiteral("\r\n"), 1).isEmpty()) {
        EXPECT_EQ(Problems(Import(*copy, TCsvMode::Keys, keys)), QStringList());
    }
    const QString copyColumns = CsvExportText(TCsvMode::Columns, Tables(*copy));
    EXPECT_EQ(copyColumns, columns) << LineDifference(copyColumns, columns).toStdString();
    const QString copyKeys = CsvExportText(TCsvMode::Keys, Tables(*copy));
    EXPECT_EQ(copyKeys, keys) << LineDifference(copyKeys, keys).toStdString();
    TDbDesigner stripped(ShippedSchemas());
    stripped.LoadFromXML(Original.GetModelXML());
    KeepCsvContent(stripped);
    const QString script = TableScript(stripped);
    EXPECT_TRUE(script.contains(u"CREATE TABLE")) << script.toStdString();
    const QString copyScript = TableScript(*copy);
    EXPECT_EQ(copyScript, script) << LineDifference(copyScript, script).toStdString();
}

} // namespace csvtest
