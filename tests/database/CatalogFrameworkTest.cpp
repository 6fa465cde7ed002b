// The reading sequence and the query object: failed steps are counted and reported, required fields
// must be there, optional ones read empty and are logged, integers are 64-bit, and no reader text ever
// carries an error marker. Runs the SQL Server reader on a recording with parts taken out.
#include "CatalogTestUtils.h"
#include "database/RowsetRecording.h"

using namespace catalogtest;

namespace {

// Builds an in-memory rowset, so TCatalogQuery can be tested with no server or recording.
TRowset Rowset(QStringList Fields, std::vector<QVariantList> Rows) {
    TRowset r;
    r.Fields = std::move(Fields);
    r.Rows = std::move(Rows);
    return r;
}

TEST(CatalogQuery, ReadsTypedValuesWithNullsAnd64BitIntegers) {
    // Three rows: typed values, a row of nulls, and values of other types; "test" is the query's
    // name.
    TCatalogQuery q(
        Rowset({QStringLiteral("NAME"), QStringLiteral("N"), QStringLiteral("FLAG"), QStringLiteral("BYTES")},
               {{QStringLiteral("  padded  "), QStringLiteral("9223372036854775807"), QStringLiteral("Yes"),
                 QByteArray("\xc3\xbc")},
                {QVariant(), QVariant(), QVariant(), QVariant()},
                {QStringLiteral("x"), qint64(5000000000), 0, QStringLiteral("t")}}),
        QStringLiteral("test"));
    ASSERT_TRUE(q.Next());
    // The lookup by "name" finds field NAME, and NameValue trims the spaces around the value.
    EXPECT_EQ(q.NameValue(u"name"), QStringLiteral("padded"));
    // The largest qint64, given as text, reads back exactly.
    EXPECT_EQ(q.IntegerValue(u"N"), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(q.BooleanValue(u"FLAG"));
    // A byte array value is read as UTF-8 text.
    EXPECT_EQ(q.StringValue(u"BYTES"), QStringLiteral("ü"));
    ASSERT_TRUE(q.Next());
    // In the null row every reader returns its empty value: an empty string, 0 and false.
    EXPECT_EQ(q.StringValue(u"NAME"), QString());
    EXPECT_EQ(q.IntegerValue(u"N"), 0);
    EXPECT_FALSE(q.BooleanValue(u"FLAG"));
    EXPECT_TRUE(q.IsNull(u"NAME"));
    ASSERT_TRUE(q.Next());
    // A value above the 32-bit range keeps all its digits.
    EXPECT_EQ(q.IntegerValue(u"N"), qint64(5000000000));
    // The integer 0 reads false, and the text "t" two lines down reads true.
    EXPECT_FALSE(q.BooleanValue(u"FLAG"));
    EXPECT_TRUE(q.BooleanValue(u"BYTES"));
    // Next returns false once the last row has been passed.
    EXPECT_FALSE(q.Next());
}

TEST(CatalogQuery, AMissingFieldIsAnErrorUnlessOptionalWhichReadsEmptyAndIsLoggedOnce) {
    QStringList log;
    // The third argument receives the query's log lines.
    TCatalogQuery q(Rowset({QStringLiteral("A")}, {{1}, {2}}), QStringLiteral("my.query"),
                    [&](const QString& Text) { log << Text; });
    ASSERT_TRUE(q.Next());
    // A required read of a field the rowset lacks throws, naming the query and the field.
    EXPECT_THROW_MSG(q.StringValue(u"B"), QStringLiteral("The catalog query my.query returned no field B"));
    // The optional read of the same field returns an empty string instead of throwing.
    EXPECT_EQ(q.OptionalString(u"B"), QString());
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.OptionalString(u"B"), QString());
    // Two optional reads on two rows give one log line, and the thrown required read adds none.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.front().contains(QStringLiteral("my.query")));
}

// The SQL Server recording without some answers: those steps fail, the others run.
class CatalogSteps : public ::testing::Test {
protected:
    // Copies the SQL Server recording, leaving out every entry whose request key is in Keys and
    // removing DropField from each rowset that has it.
    TRowsetRecording Without(const QStringList& Keys, const QString& DropField = {}) {
        const TRowsetRecording full =
            TRowsetRecording::Load(QStringLiteral(ENTIVA_TEST_FIXTURES "/replay/sqlserver2012.json"));
        TRowsetRecording part;
        for (const TRowsetRecording::TEntry& e : full.Entries()) {
            if (Keys.contains(e.Request.Key)) continue;
            TRowset rowset = e.Rowset;
            // The field goes from the header and from the same position in every row, so values
            // stay under their fields.
            if (const int i = rowset.FieldIndex(DropField); i >= 0) {
                rowset.Fields.removeAt(i);
                for (QVariantList& row : rowset.Rows)
                    row.removeAt(i);
            }
            part.Add(e.Request, rowset);
        }
        return part;
    }
    // Each run makes a new reader over a replay of the recording, collects its progress texts,
    // then opens, prepares all steps and executes.
    TCatalogRunResult Run(const TRowsetRecording& Recording) {
        TReplaySource source(Recording, QStringLiteral("QODBC"));
        FCatalog = CreateCatalog(TCatalogId::SQLServer2012);
        FCatalog->FOnCatalogProgress = [this](const QString& Text) { FProgress << Text; };
        FCatalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("MSSQLSERVER2012")),
                       source);
        FCatalog->PrepareAll();
        return FCatalog->Execute();
    }
    std::unique_ptr<TCatalogAdo> FCatalog;
    QStringList FProgress;
};

TEST_F(CatalogSteps, AFailedStepIsCountedAndReportedAndTheOthersRun) {
    // Without the indexes and triggers answers, those two steps have nothing to read.
    const TCatalogRunResult result =
        Run(Without({QStringLiteral("mssql.indexes"), QStringLiteral("mssql.triggers")}));
    EXPECT_FALSE(result.Ok());
    // Each failed step adds one error.
    EXPECT_EQ(result.FailedSteps, 2);
    EXPECT_EQ(result.Errors.size(), 2);
    // A step after the failed ones still reports its progress, but the completion message is not
    // sent.
    EXPECT_TRUE(FProgress.contains(QStringLiteral("Reading foreign keys...")));
    EXPECT_FALSE(FProgress.contains(QStringLiteral("Reading the catalog completed.")));
    // The last progress line reports the number of failed steps.
    EXPECT_TRUE(FProgress.back().contains(QStringLiteral("2 failed step(s)")))
        << FProgress.back().toStdString();
    // What the other steps read is there.
    EXPECT_EQ(Kind(Lines(*FCatalog), QStringLiteral("FK ")).size(), 2);
}

TEST_F(CatalogSteps, AMissingRequiredFieldFailsItsStepAndNeverReachesANameAsAMarker) {
    // No answers are left out; only column_name is taken from every rowset.
    const TCatalogRunResult result = Run(Without({}, QStringLiteral("column_name")));
    // At least one step reads column_name as required, so the check is only a lower bound.
    EXPECT_GE(result.FailedSteps, 1);
    // A failed required read must not leave an error text where a name would be.
    for (const QString& line : Lines(*FCatalog))
        EXPECT_FALSE(line.contains(QStringLiteral("ERROR"))) << line.toStdString();
}

TEST_F(CatalogSteps, AnotherRunClearsWhatTheFirstRead) {
    const TRowsetRecording recording = Without({});
    // ASSERT, because comparing against a failed first read would prove nothing.
    ASSERT_TRUE(Run(recording).Ok());
    const QStringList first = Lines(*FCatalog);
    TReplaySource source(recording, QStringLiteral("QODBC"));
    // Open and Execute again on the same reader, without PrepareAll; equal lines show the first
    // results were cleared, not doubled.
    FCatalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("MSSQLSERVER2012")), source);
    EXPECT_TRUE(FCatalog->Execute().Ok());
    EXPECT_EQ(Lines(*FCatalog), first);
}

TEST_F(CatalogSteps, TheStatementTerminatorIsAppendedOnceAfterTrailingBlankLines) {
    const TRowsetRecording recording = Without({});
    TReplaySource source(recording, QStringLiteral("QODBC"));
    FCatalog = CreateCatalog(TCatalogId::SQLServer2012);
    FCatalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("MSSQLSERVER2012")), source);
    FCatalog->PrepareAll();
    // The terminator is set after PrepareAll; Execute runs twice, so the second run must not add
    // it to a script that already ends with it.
    FCatalog->FScriptTerm = QStringLiteral(";");
    ASSERT_TRUE(FCatalog->Execute().Ok());
    ASSERT_TRUE(FCatalog->Execute().Ok());
    const TCatalogView* view =
        FCatalog->GetCatalogView({QStringLiteral("dbo"), QStringLiteral("v_orders"), {}});
    // The terminator follows the last text directly, with no blank line before it.
    EXPECT_TRUE(view->FScript.endsWith(QStringLiteral("dbo.orders;")));
    EXPECT_FALSE(view->FScript.endsWith(QStringLiteral(";;")));
}

TEST(CatalogScripts, NormalizeTabsLineEndsAndTrailingBlanks) {
    // Leading blank lines go, a tab becomes four spaces, trailing blanks go on each line, LF
    // becomes CRLF and the trailing blank lines and spaces are dropped.
    EXPECT_EQ(NormalizeScript(QStringLiteral("\r\n\nCREATE\tX  \n  AS y\t\r\n\r\n  ")),
              QStringLiteral("CREATE    X\r\n  AS y"));
}

// A cancel that arrives while the reader puts a session setting back (the PostgreSQL reader turns JIT
// off for its queries) must not throw out of that clean-up, which would end the program.
TEST(CatalogCleanUp, ACancelDuringTheCleanUpEndsTheReadQuietly) {
    // Answers pg.jit with one row "on", throws TCancelled for pg.jitrestore, and gives an empty
    // rowset for any other key.
    class TCancelAtRestore : public TRowsetSource {
    public:
        TRowset Open(const TRowsetRequest& Request) override {
            if (Request.Key == u"pg.jitrestore") throw TCancelled();
            TRowset rowset;
            if (Request.Key == u"pg.jit") {
                rowset.Fields << QStringLiteral("jit");
                rowset.Rows.push_back({QStringLiteral("on")});
            }
            return rowset;
        }
        QString Driver() const override { return QStringLiteral("QPSQL"); }
    } source;
    std::unique_ptr<TCatalogAdo> catalog = CreateCatalog(TCatalogId::PostgreSQL9);
    // The schema is the one the reader names as its source; there is no PrepareAll before Execute
    // here.
    catalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(catalog->SourceSchemaId()), source);
    // The cancel thrown inside the restore must not leave Execute, and the run still reports Ok.
    EXPECT_TRUE(catalog->Execute().Ok());
}

} // namespace
