// The compare window on the private PostgreSQL server: the shop built there, the model changed, two
// differences ticked, their Alter Script run on the database, and compared again: none.
#include "CompareWindowUtils.h"
#include "ScratchDatabases.h"

#include <QTemporaryDir>

using namespace comparetest;
using namespace examples;

namespace {

QString CreateScript(TDbDesigner& D) {
    TGenerateDatabaseConfig options;
    options.SetOption(QStringLiteral("includeheaders"), false);
    TScripter s(D, options);
    s.SelectPage(*D.DesignPages()->MainPage());
    s.Generate();
    return s.CreateSQL();
}

TEST(CompareWindowServers, TickTwoRunTheirScriptNoneLeft) {
    // The test needs a running PostgreSQL server whose port is in this variable; without it the
    // test fails at once with a hint rather than comparing against nothing.
    ASSERT_FALSE(qEnvironmentVariable("ENTIVA_PG_PORT").isEmpty()) << "start the servers: scripts/dbservers";
    TDbDesigner model(ShippedSchemas());
    model.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_POSTGRESQL9.ntm"));
    // db is the scratch database: Run feeds it a script and reports exit code and error text,
    // while Url and Password open the live session below.
    const TPgScratch db;
    const TRunResult built = db.Run(CreateScript(model));
    ASSERT_EQ(built.ExitCode, 0) << built.Err.toStdString();
    // One live session serves all three comparisons, so each comparison reads the database as it
    // stands after the scripts run before it.
    const std::unique_ptr<TLiveSession> connection = reversetest::Connect(db.Url(), db.Password());
    TQtTextMeasurer measurer;
    TDesignerCanvas canvas(model, measurer);

    // The server's own forms are no difference: the shop as built compares equal.
    {
        TfrmCompareDiagram window(model, canvas, QStringLiteral("shop"), QString());
        window.ExecuteDatabase(CompareWithDatabase(model, *connection));
        EXPECT_EQ(window.HeaderText(), QStringLiteral("0 difference(s) found..."))
            << Items(window.List()).join(u'\n').toStdString();
    }

    // Both edits go in one Change: a new FAX column and PHONE made required, each one difference,
    // hence the count of 2.
    Change(model, [&] {
        Table(model, "CUSTOMER")
            .Columns()
            ->CreateColumn(QStringLiteral("FAX"))
            ->SetDataTypeDef("VARCHAR(30)");
        Table(model, "CUSTOMER").Columns()->ColumnByName(QStringLiteral("PHONE"))->SetRequired(true);
    });
    TfrmCompareDiagram window(model, canvas, QStringLiteral("shop"), QString());
    window.ExecuteDatabase(CompareWithDatabase(model, *connection));
    EXPECT_EQ(window.HeaderText(), QStringLiteral("2 difference(s) found..."));
    Tick(*window.DifferenceList(), {"CUSTOMER.FAX", "CUSTOMER.PHONE"});
    window.resize(1100, 700);
    SavePicture(window, QStringLiteral("compare_database_postgresql"));
    // Only the two ticked entries go into the script; on failure the assert prints the server's
    // error and the script itself.
    const QString script = AlterScriptOf(window);
    const TRunResult altered = db.Run(script);
    ASSERT_EQ(altered.ExitCode, 0) << altered.Err.toStdString() << script.toStdString();

    // A fresh window over the same session; zero differences shows the script brought the database
    // in line with both edited columns.
    TfrmCompareDiagram again(model, canvas, QStringLiteral("shop"), QString());
    again.ExecuteDatabase(CompareWithDatabase(model, *connection));
    EXPECT_EQ(again.HeaderText(), QStringLiteral("0 difference(s) found..."))
        << Items(again.List()).join(u'\n').toStdString();
}

} // namespace
