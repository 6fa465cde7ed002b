// Model > Query Designer... on the shop example: two related tables placed from the list are joined
// by their relationship, ticked fields, a sort and a criterion typed into the grid give a statement
// that runs in sqlite3 on a database made from the model's own script; an outer join keeps the
// customers without orders. The model is left as it was.
#include "AppTestUtils.h"

#include "query/gui/frmQueryDesigner.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>

namespace {

QString Sqlite(const QString& File, const QString& Script) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), File});
    p.write(Script.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

int Row(const QListWidget& List, const QString& Text) {
    const QList<QListWidgetItem*> found = List.findItems(Text, Qt::MatchExactly);
    return found.isEmpty() ? -1 : List.row(found.front());
}

} // namespace

TEST_F(AppTest, TheQueryDesignerJoinsRelatedTablesIntoAStatementThatRuns) {
    const QString model = Example();
    TfrmDesigner* d = Main->OpenFile(model);
    ASSERT_NE(d, nullptr);
    const QString before = d->Document().GetModelXML();
    const int steps = d->Document().UndoCount();

    QString inner, outer;
    bool shown = false;
    Main->ExecModal = [&](QDialog& Window) {
        auto* q = qobject_cast<TfrmQueryDesigner*>(&Window);
        if (!q) return int(QDialog::Rejected);
        shown = true;
        q->show();
        QListWidget& tables = q->TableList();
        tables.clearSelection();
        tables.item(Row(tables, QStringLiteral("CUSTOMER")))->setSelected(true);
        tables.item(Row(tables, QStringLiteral("ORDERS")))->setSelected(true);
        q->InsertSelectedTables();
        EXPECT_EQ(q->Design().Links().size(), 1u) << "joined along FK_ORDERS_CUSTOMER";
        const auto tick = [&](int Table, const QString& Field) {
            QListWidget& fields = q->Window(Table)->Fields();
            fields.findItems(Field, Qt::MatchExactly).front()->setCheckState(Qt::Checked);
        };
        const int customer = q->Design().Tables()[0].Id;
        const int orders = q->Design().Tables()[1].Id;
        tick(customer, QStringLiteral("NAME"));
        tick(orders, QStringLiteral("TOTAL"));
        EXPECT_EQ(q->Grid().rowCount(), 2);
        auto* sort = qobject_cast<QComboBox*>(q->Grid().cellWidget(0, 4));
        if (!sort || q->Grid().rowCount() != 2) return int(QDialog::Rejected);
        Q_EMIT sort->activated(1); // Ascending
        q->Grid().item(1, 7)->setText(QStringLiteral("> 10"));
        QApplication::processEvents();
        inner = q->Preview().toPlainText();
        SavePicture(*q, QStringLiteral("query_designer"));

        // All rows from CUSTOMER, sorted by name and total, no criterion.
        q->Grid().item(1, 7)->setText(QString());
        QApplication::processEvents();
        q->Design().SetLinkKind(0, TJoinKind::AllFrom1);
        q->Design().SetSortType(1, QStringLiteral("Ascending"));
        q->Refresh();
        outer = q->Preview().toPlainText();
        return int(QDialog::Rejected);
    };
    Main->Action(QStringLiteral("actQueryDesigner"))->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(inner.contains(QStringLiteral("WHERE \"CUSTOMER\".\"ID\" = \"ORDERS\".\"CUSTOMER_ID\" AND "
                                              "(\"ORDERS\".\"TOTAL\" > 10)")))
        << inner.toStdString();
    EXPECT_TRUE(outer.contains(QStringLiteral(" LEFT OUTER JOIN \"ORDERS\" ON ("))) << outer.toStdString();
    EXPECT_EQ(d->Document().GetModelXML(), before) << "the model is not changed";
    EXPECT_EQ(d->Document().UndoCount(), steps);

    // The database made from the model's script, with three customers and three orders.
    QProcess cli;
    const QString script = Dir.filePath(QStringLiteral("create.sql"));
    cli.start(QStringLiteral(ENTIVA_CLI), {QStringLiteral("generate"), model, QStringLiteral("-o"), script});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QString db = Dir.filePath(QStringLiteral("shop.db"));
    Sqlite(db, QStringLiteral(".read '%1'\n").arg(script) +
                   QStringLiteral(
                       "INSERT INTO CUSTOMER (ID, EMAIL, NAME) VALUES (1, 'a@x', 'Ann'), "
                       "(2, 'b@x', 'Bob'), (3, 'c@x', 'Cy');\n"
                       "INSERT INTO ORDERS (ID, ORDER_NO, TOTAL, CUSTOMER_ID) VALUES (1, 'O1', 50, 1), "
                       "(2, 'O2', 5, 1), (3, 'O3', 20, 2);\n"));
    EXPECT_EQ(Sqlite(db, inner + u';'), QStringLiteral("Ann|50\nBob|20"));
    EXPECT_EQ(Sqlite(db, outer + u';'), QStringLiteral("Ann|5\nAnn|50\nBob|20\nCy|"));
}
