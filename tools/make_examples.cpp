// entiva-make-examples [DATA_DIR]: builds the shop example model through the library, once per target
// system whose schema file exists, and saves DATA_DIR/examples/shop_<SCHEMA>.ntm. The models are made
// here rather than by hand so that they always load and generate with the current code.
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/IndexKey.h"
#include "model/Model.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace {

enum class TSystem { PostgreSQL, SQLite, MySQL };

// One model under construction: tables laid out on the main page in rows of five.
class TShopBuilder {
public:
    TShopBuilder(const QString& SchemaId, TSystem System) : FSystem(System) {
        FDesigner.SetSchema(SchemaId);
        TModel& model = *FDesigner.Model();
        model.FTitle = QStringLiteral("Shop");
        model.FAuthor = QStringLiteral("Entiva examples");
        model.FComments = QStringLiteral("An order and stock database: customers, catalogue, orders, "
                                         "payments, shipments and reviews.");
    }

    TDbDesigner& Designer() { return FDesigner; }
    TDesignObjectList& Objects() { return FDesigner.DesignPages()->MainPage()->ObjectList(); }
    bool Is(TSystem System) const { return FSystem == System; }
    TTableData* TableData(const QString& Name) const { return FBoxes.at(Name)->TableData(); }

    // A portable type name turned into the system's own (dates and small integers differ).
    QString Type(const QString& Portable) const {
        if (FSystem == TSystem::SQLite) {
            if (Portable == u"TIMESTAMP") return QStringLiteral("DATETIME");
            if (Portable == u"SMALLINT" || Portable == u"BIGINT") return QStringLiteral("INTEGER");
        }
        if (FSystem == TSystem::MySQL) {
            if (Portable == u"TIMESTAMP") return QStringLiteral("DATETIME");
            if (Portable == u"INTEGER") return QStringLiteral("INT");
            if (Portable == u"NUMERIC") return QStringLiteral("DECIMAL");
        }
        return Portable;
    }

    TTableData* Table(const QString& Name, const QString& Comment, bool AutoId = true) {
        auto* box = Objects().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(Name);
        box->SetLeft(40 + (FCount % 5) * 260);
        box->SetTop(40 + (FCount / 5) * 300);
        ++FCount;
        FBoxes[Name] = box;
        TTableData* t = box->TableData();
        t->SetComment(Comment);
        if (AutoId) {
            TColumn* id = Column(t, QStringLiteral("ID"), QStringLiteral("INTEGER"));
            id->SetPrimaryKey(true);
            if (FSystem == TSystem::PostgreSQL)
                id->SetDataTypeDef(QStringLiteral("SERIAL"));
            else
                id->SetAutoIncrement(true);
            id->FDescription = QStringLiteral("Assigned by the database");
            t->UpdatePrimaryKeyConstraint();
        }
        return t;
    }

    // Params: LENGTH, DECIMALS, DEFAULT, CHECK ... as the type defines them.
    TColumn* Column(TTableData* T, const QString& Name, const QString& PortableType, bool Required = false,
                    std::initializer_list<std::pair<const char*, QString>> Params = {}) {
        TColumn* c = T->Columns()->CreateColumn(Name);
        c->SetDataTypeDef(Type(PortableType));
        c->SetRequired(Required);
        for (const auto& [name, value] : Params)
            c->DataTypeDefValues().Write(QString::fromLatin1(name), value);
        return c;
    }

    void PrimaryKey(TTableData* T, const QStringList& Columns) {
        for (const QString& name : Columns)
            T->Columns()->ColumnByName(name)->SetPrimaryKey(true);
        T->UpdatePrimaryKeyConstraint();
    }

    TIndexKey* Key(TTableData* T, const QString& Name, const QStringList& Columns, bool Unique,
                   bool Constraint, const QString& Comment = QString()) {
        TIndexKey* key = T->IndexKeys()->CreateIndex();
        key->SetNameMask(Name);
        key->FUnique = Unique;
        key->FConstraint = Constraint;
        key->FComment = Comment;
        for (const QString& column : Columns) {
            const bool desc = column.endsWith(QStringLiteral(" DESC"));
            key->AddColumn(desc ? column.chopped(5) : column, desc);
        }
        return key;
    }

    void Check(TTableData* T, const QString& Name, const QString& Condition) {
        TCheckConstraint* check = T->CheckConstraints()->CreateCheckConstraint();
        check->SetNameMask(Name);
        check->FCondition = Condition;
    }

    void Trigger(TTableData* T, const QString& Name, const QString& Code, const QString& Comment) {
        TTrigger* trigger = T->Triggers()->CreateTrigger();
        trigger->SetNameMask(Name);
        trigger->FCode = Code;
        trigger->FComment = Comment;
    }

    // Parent -> child; the child's columns are named FkColumns (created when missing).
    void Relate(const QString& Parent, const QString& Child, const QStringList& FkColumns, bool Mandatory,
                const QString& OnDelete, const QString& OnUpdate = QStringLiteral("CASCADE")) {
        auto* relation = Objects().CreateObject<TDbRelation>();
        relation->GenerateObjectID();
        relation->SetSourceObjectID(FBoxes.at(Parent)->ObjectID());
        relation->SetTargetObjectID(FBoxes.at(Child)->ObjectID());
        TRelationshipData* data = relation->RelationshipData();
        data->MaskName(*FBoxes.at(Parent)->TableData(), *FBoxes.at(Child)->TableData());
        const QStringList parentKey = FBoxes.at(Parent)->TableData()->Columns()->GetPrimaryKeyStrings();
        for (int i = 0; i < parentKey.size(); ++i)
            data->AddKey(parentKey[i], FkColumns[i]);
        data->FParentMandatory = Mandatory;
        data->FDeleteRule = OnDelete;
        data->FUpdateRule = OnUpdate;
        relation->SyncForeignKey(); // reads the flag back from existing child columns
        data->FParentMandatory = Mandatory;
        data->ApplyMandatoryFlag();
    }

    void View(const QString& Name, const QString& SQL, const QString& Comment) {
        auto* view = Objects().CreateObject<TDbView>();
        view->GenerateObjectID();
        view->SetName(Name);
        view->SetLeft(40 + (FCount % 5) * 260);
        view->SetTop(40 + (FCount / 5) * 300);
        ++FCount;
        // The queries are written with standard identifier quotes.
        view->ViewData()->FSQL = FSystem == TSystem::MySQL ? QString(SQL).replace(u'"', u'`') : SQL;
        view->ViewData()->SetComment(Comment);
        view->ViewData()->SQLExtractColumns();
    }

private:
    TDbDesigner FDesigner;
    TSystem FSystem;
    std::map<QString, TDbTable*> FBoxes;
    int FCount = 0;
};

QString S(const char* Text) {
    return QString::fromUtf8(Text);
}

void BuildTables(TShopBuilder& b) {
    const bool pg = b.Is(TSystem::PostgreSQL);
    const QString now = QStringLiteral("CURRENT_TIMESTAMP");

    TTableData* country = b.Table(S("COUNTRY"), S("Countries we ship to, by ISO 3166 code"), false);
    b.Column(country, S("CODE"), S("CHAR"), true, {{"LENGTH", S("2")}});
    b.Column(country, S("NAME"), S("VARCHAR"), true, {{"LENGTH", S("80")}});
    b.PrimaryKey(country, {S("CODE")});
    b.Key(country, S("UQ_COUNTRY_NAME"), {S("NAME")}, true, true);

    TTableData* customer = b.Table(S("CUSTOMER"), S("People and companies who buy; the shop's 'customers'"));
    b.Column(customer, S("EMAIL"), S("VARCHAR"), true, {{"LENGTH", S("120")}})->FDescription =
        S("Login name, unique ignoring nothing");
    b.Column(customer, S("NAME"), S("VARCHAR"), true, {{"LENGTH", S("100")}});
    b.Column(customer, S("PHONE"), S("VARCHAR"), false, {{"LENGTH", S("30")}});
    b.Column(customer, S("CREDIT_LIMIT"), S("NUMERIC"), true,
             {{"LENGTH", S("12")}, {"DECIMALS", S("2")}, {"DEFAULT", S("0")}, {"CHECK", S("VALUE >= 0")}});
    b.Column(customer, S("CREATED_AT"), S("TIMESTAMP"), true, {{"DEFAULT", now}});
    b.Key(customer, S("UQ_CUSTOMER_EMAIL"), {S("EMAIL")}, true, true);
    b.Key(customer, S("IX_CUSTOMER_NAME"), {S("NAME")}, false, false, S("Search by name"));

    TTableData* address = b.Table(S("ADDRESS"), S("Billing and shipping addresses"));
    b.Column(address, S("KIND"), S("CHAR"), true, {{"LENGTH", S("1")}, {"DEFAULT", S("'S'")}});
    b.Column(address, S("STREET"), S("VARCHAR"), true, {{"LENGTH", S("120")}});
    b.Column(address, S("CITY"), S("VARCHAR"), true, {{"LENGTH", S("80")}});
    b.Column(address, S("POSTAL_CODE"), S("VARCHAR"), false, {{"LENGTH", S("12")}});
    b.Check(address, S("CC_ADDRESS_KIND"), S("[KIND] IN ('B', 'S')"));

    TTableData* category = b.Table(S("CATEGORY"), S("Product groups shown in the shop's menu"));
    b.Column(category, S("NAME"), S("VARCHAR"), true, {{"LENGTH", S("60")}});
    b.Column(category, S("SORT_ORDER"), S("SMALLINT"), true, {{"DEFAULT", S("0")}});
    b.Key(category, S("UQ_CATEGORY_NAME"), {S("NAME")}, true, true);

    TTableData* supplier = b.Table(S("SUPPLIER"), S("Who we buy products from"));
    b.Column(supplier, S("NAME"), S("VARCHAR"), true, {{"LENGTH", S("100")}});
    b.Column(supplier, S("EMAIL"), S("VARCHAR"), false, {{"LENGTH", S("120")}});

    TTableData* product = b.Table(S("PRODUCT"), S("What the shop sells"));
    b.Column(product, S("SKU"), S("VARCHAR"), true, {{"LENGTH", S("32")}})->FDescription =
        S("Stock keeping unit");
    b.Column(product, S("NAME"), S("VARCHAR"), true, {{"LENGTH", S("120")}});
    b.Column(product, S("DESCRIPTION"), S("TEXT"));
    b.Column(product, S("PRICE"), S("NUMERIC"), true,
             {{"LENGTH", S("10")}, {"DECIMALS", S("2")}, {"CHECK", S("VALUE > 0")}});
    b.Column(product, S("ACTIVE"), S("BOOLEAN"), true, {{"DEFAULT", pg ? S("TRUE") : S("1")}});
    b.Column(product, S("UPDATED_AT"), S("TIMESTAMP"), false);
    b.Key(product, S("UQ_PRODUCT_SKU"), {S("SKU")}, true, true);
    TIndexKey* byName = b.Key(product, S("IX_PRODUCT_NAME"), {S("NAME")}, false, false);
    if (pg) byName->FIndexType = S("BTREE");

    TTableData* warehouse = b.Table(S("WAREHOUSE"), S("Where stock is kept"));
    b.Column(warehouse, S("NAME"), S("VARCHAR"), true, {{"LENGTH", S("60")}});
    b.Column(warehouse, S("CITY"), S("VARCHAR"), true, {{"LENGTH", S("80")}});
    b.Key(warehouse, S("UQ_WAREHOUSE_NAME"), {S("NAME")}, true, true);

    TTableData* stock = b.Table(S("STOCK"), S("Quantity of each product in each warehouse"), false);
    b.Column(stock, S("WAREHOUSE_ID"), S("INTEGER"), true);
    b.Column(stock, S("PRODUCT_ID"), S("INTEGER"), true);
    b.Column(stock, S("QUANTITY"), S("INTEGER"), true, {{"DEFAULT", S("0")}, {"CHECK", S("VALUE >= 0")}});
    b.PrimaryKey(stock, {S("WAREHOUSE_ID"), S("PRODUCT_ID")});

    TTableData* orders = b.Table(S("ORDERS"), S("An order as the customer placed it"));
    if (pg)
        b.Column(orders, S("ORDER_NO"), S("BIGINT"), true, {{"DEFAULT", S("nextval('\"SEQ_ORDER_NO\"')")}});
    else
        b.Column(orders, S("ORDER_NO"), S("VARCHAR"), true, {{"LENGTH", S("20")}});
    b.Column(orders, S("STATUS"), S("VARCHAR"), true,
             {{"LENGTH", S("20")},
              {"DEFAULT", S("'NEW'")},
              {"CHECK", S("VALUE IN ('NEW', 'PAID', 'SHIPPED', 'CANCELLED')")}});
    b.Column(orders, S("ORDERED_AT"), S("TIMESTAMP"), true, {{"DEFAULT", now}});
    b.Column(orders, S("TOTAL"), S("NUMERIC"), true,
             {{"LENGTH", S("12")}, {"DECIMALS", S("2")}, {"DEFAULT", S("0")}});
    b.Key(orders, S("UQ_ORDERS_ORDER_NO"), {S("ORDER_NO")}, true, true);

    TTableData* line = b.Table(S("ORDER_LINE"), S("One product of an order"), false);
    b.Column(line, S("ORDER_ID"), S("INTEGER"), true);
    b.Column(line, S("LINE_NO"), S("SMALLINT"), true);
    b.Column(line, S("QUANTITY"), S("INTEGER"), true, {{"CHECK", S("VALUE > 0")}});
    b.Column(line, S("UNIT_PRICE"), S("NUMERIC"), true, {{"LENGTH", S("10")}, {"DECIMALS", S("2")}});
    b.Column(line, S("DISCOUNT"), S("NUMERIC"), true,
             {{"LENGTH", S("10")}, {"DECIMALS", S("2")}, {"DEFAULT", S("0")}});
    b.PrimaryKey(line, {S("ORDER_ID"), S("LINE_NO")});
    b.Check(line, S("CC_ORDER_LINE_DISCOUNT"), S("[DISCOUNT] >= 0 AND [DISCOUNT] <= [UNIT_PRICE]"));

    TTableData* payment = b.Table(S("PAYMENT"), S("Money received for an order"));
    b.Column(payment, S("AMOUNT"), S("NUMERIC"), true,
             {{"LENGTH", S("12")}, {"DECIMALS", S("2")}, {"CHECK", S("VALUE > 0")}});
    b.Column(payment, S("METHOD"), S("VARCHAR"), true, {{"LENGTH", S("10")}});
    b.Column(payment, S("PAID_AT"), S("TIMESTAMP"), true, {{"DEFAULT", now}});
    b.Check(payment, S("CC_PAYMENT_METHOD"), S("[METHOD] IN ('CARD', 'TRANSFER', 'CASH')"));

    TTableData* shipment = b.Table(S("SHIPMENT"), S("A parcel sent for an order"));
    b.Column(shipment, S("CARRIER"), S("VARCHAR"), true, {{"LENGTH", S("40")}});
    b.Column(shipment, S("TRACKING_NO"), S("VARCHAR"), false, {{"LENGTH", S("60")}});
    b.Column(shipment, S("SHIPPED_AT"), S("TIMESTAMP"), false);
    b.Key(shipment, S("UQ_SHIPMENT_TRACKING"), {S("CARRIER"), S("TRACKING_NO")}, true, true);

    TTableData* review = b.Table(S("REVIEW"), S("What customers say about products"));
    b.Column(review, S("RATING"), S("SMALLINT"), true, {{"CHECK", S("VALUE BETWEEN 1 AND 5")}});
    b.Column(review, S("BODY"), S("TEXT"));
    b.Column(review, S("WRITTEN_AT"), S("TIMESTAMP"), true, {{"DEFAULT", now}});

    TTableData* coupon = b.Table(S("COUPON"), S("Discount codes"), false);
    b.Column(coupon, S("CODE"), S("VARCHAR"), true, {{"LENGTH", S("20")}});
    b.Column(coupon, S("PERCENT_OFF"), S("SMALLINT"), true, {{"CHECK", S("VALUE BETWEEN 1 AND 90")}});
    b.Column(coupon, S("VALID_UNTIL"), S("DATE"));
    b.PrimaryKey(coupon, {S("CODE")});

    TTableData* used = b.Table(S("ORDER_COUPON"), S("Coupons applied to an order"), false);
    b.Column(used, S("ORDER_ID"), S("INTEGER"), true);
    b.Column(used, S("COUPON_CODE"), S("VARCHAR"), true, {{"LENGTH", S("20")}});
    b.PrimaryKey(used, {S("ORDER_ID"), S("COUPON_CODE")});

    TTableData* audit = b.Table(S("ORDER_AUDIT"), S("Status changes of orders, written by a trigger"));
    b.Column(audit, S("ORDER_ID"), S("INTEGER"), true);
    b.Column(audit, S("OLD_STATUS"), S("VARCHAR"), false, {{"LENGTH", S("20")}});
    b.Column(audit, S("NEW_STATUS"), S("VARCHAR"), true, {{"LENGTH", S("20")}});
    b.Column(audit, S("CHANGED_AT"), S("TIMESTAMP"), true, {{"DEFAULT", now}});
    b.Key(audit, S("IX_ORDER_AUDIT_ORDER"), {S("ORDER_ID"), S("CHANGED_AT DESC")}, false, false);
}

void BuildRelationships(TShopBuilder& b) {
    const QString cascade = S("CASCADE"), restrict = S("RESTRICT"), setNull = S("SET NULL");
    b.Relate(S("CUSTOMER"), S("ADDRESS"), {S("CUSTOMER_ID")}, true, cascade);
    b.Relate(S("COUNTRY"), S("ADDRESS"), {S("COUNTRY_CODE")}, true, restrict);
    b.Relate(S("COUNTRY"), S("SUPPLIER"), {S("COUNTRY_CODE")}, false, setNull);
    b.Relate(S("CATEGORY"), S("PRODUCT"), {S("CATEGORY_ID")}, true, restrict);
    b.Relate(S("SUPPLIER"), S("PRODUCT"), {S("SUPPLIER_ID")}, false, setNull);
    b.Relate(S("WAREHOUSE"), S("STOCK"), {S("WAREHOUSE_ID")}, true, cascade);
    b.Relate(S("PRODUCT"), S("STOCK"), {S("PRODUCT_ID")}, true, cascade);
    b.Relate(S("CUSTOMER"), S("ORDERS"), {S("CUSTOMER_ID")}, true, restrict);
    b.Relate(S("ADDRESS"), S("ORDERS"), {S("SHIP_TO_ID")}, false, setNull);
    b.Relate(S("ORDERS"), S("ORDER_LINE"), {S("ORDER_ID")}, true, cascade);
    b.Relate(S("PRODUCT"), S("ORDER_LINE"), {S("PRODUCT_ID")}, true, restrict);
    b.Relate(S("ORDERS"), S("PAYMENT"), {S("ORDER_ID")}, true, cascade);
    b.Relate(S("ORDERS"), S("SHIPMENT"), {S("ORDER_ID")}, true, cascade);
    b.Relate(S("WAREHOUSE"), S("SHIPMENT"), {S("WAREHOUSE_ID")}, true, restrict, S("NO ACTION"));
    b.Relate(S("PRODUCT"), S("REVIEW"), {S("PRODUCT_ID")}, true, cascade);
    b.Relate(S("CUSTOMER"), S("REVIEW"), {S("CUSTOMER_ID")}, true, cascade);
    b.Relate(S("ORDERS"), S("ORDER_COUPON"), {S("ORDER_ID")}, true, cascade);
    b.Relate(S("COUPON"), S("ORDER_COUPON"), {S("COUPON_CODE")}, true, restrict);
    b.Relate(S("ORDERS"), S("ORDER_AUDIT"), {S("ORDER_ID")}, true, cascade);
}

// Triggers, their functions where the system needs them, the order number sequence and the views.
void BuildCode(TShopBuilder& b) {
    TDbDesigner& d = b.Designer();
    TTableData* product = b.TableData(S("PRODUCT"));
    TTableData* orders = b.TableData(S("ORDERS"));
    const QString audit = S("Keeps the history of order status changes");
    if (b.Is(TSystem::PostgreSQL)) {
        auto* seq = static_cast<TSequence*>(d.Sequences()->CreateItem());
        seq->SetName(S("SEQ_ORDER_NO"));
        seq->SetCounterType(TCounterType::aitSequence);
        seq->Properties().Write(S("START"), S("100000"));
        seq->FComments = S("Order numbers printed on invoices");

        auto* group = b.Objects().CreateObject<TDbRoutineGroup>();
        group->GenerateObjectID();
        group->SetName(S("TRIGGER_FUNCTIONS"));
        group->SetLeft(40);
        group->SetTop(1300);
        const auto function = [&](const QString& name, const QString& body, const QString& comment) {
            auto* r = static_cast<TRoutine*>(group->RoutineGroupData()->FRoutines.CreateItem());
            r->SetName(name);
            r->FRoutineType = S("FUNCTION");
            r->FComments = comment;
            r->FCreateScript = S("CREATE FUNCTION %ROUTINE_NAME%() RETURNS trigger LANGUAGE plpgsql AS $$\r\n"
                                 "BEGIN\r\n") +
                               body + S("\r\nEND\r\n$$;");
        };
        function(S("SET_UPDATED_AT"), S("  NEW.\"UPDATED_AT\" := CURRENT_TIMESTAMP;\r\n  RETURN NEW;"),
                 S("Stamps the row's UPDATED_AT"));
        function(S("LOG_ORDER_STATUS"),
                 S("  INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
                   "  VALUES (NEW.\"ID\", OLD.\"STATUS\", NEW.\"STATUS\");\r\n  RETURN NEW;"),
                 audit);
        b.Trigger(product, S("TR_PRODUCT_UPDATED"),
                  S("CREATE TRIGGER %TRIGGER_NAME% BEFORE UPDATE ON %TABLE_NAME%\r\n"
                    "FOR EACH ROW EXECUTE FUNCTION \"SET_UPDATED_AT\"();"),
                  S("Keeps UPDATED_AT current"));
        b.Trigger(orders, S("TR_ORDERS_STATUS"),
                  S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE OF [STATUS] ON %TABLE_NAME%\r\n"
                    "FOR EACH ROW WHEN (OLD.[STATUS] IS DISTINCT FROM NEW.[STATUS])\r\n"
                    "EXECUTE FUNCTION \"LOG_ORDER_STATUS\"();"),
                  audit);
    } else if (b.Is(TSystem::MySQL)) {
        // One statement each: the client then needs no delimiter change.
        b.Trigger(product, S("TR_PRODUCT_UPDATED"),
                  S("CREATE TRIGGER %TRIGGER_NAME% BEFORE UPDATE ON %TABLE_NAME%\r\n"
                    "FOR EACH ROW SET NEW.[UPDATED_AT] = CURRENT_TIMESTAMP;"),
                  S("Keeps UPDATED_AT current"));
        b.Trigger(orders, S("TR_ORDERS_STATUS"),
                  S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE ON %TABLE_NAME%\r\n"
                    "FOR EACH ROW INSERT INTO `ORDER_AUDIT` (`ORDER_ID`, `OLD_STATUS`, `NEW_STATUS`)\r\n"
                    "SELECT NEW.[ID], OLD.[STATUS], NEW.[STATUS] FROM DUAL WHERE NOT (OLD.[STATUS] <=> "
                    "NEW.[STATUS]);"),
                  audit);
    } else {
        b.Trigger(
            product, S("TR_PRODUCT_UPDATED"),
            S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE ON %TABLE_NAME%\r\n"
              "FOR EACH ROW WHEN NEW.[UPDATED_AT] IS OLD.[UPDATED_AT]\r\nBEGIN\r\n"
              "  UPDATE %TABLE_NAME% SET [UPDATED_AT] = CURRENT_TIMESTAMP WHERE [ID] = NEW.[ID];\r\nEND;"),
            S("Keeps UPDATED_AT current"));
        b.Trigger(orders, S("TR_ORDERS_STATUS"),
                  S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE OF [STATUS] ON %TABLE_NAME%\r\n"
                    "FOR EACH ROW WHEN OLD.[STATUS] IS NOT NEW.[STATUS]\r\nBEGIN\r\n"
                    "  INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
                    "  VALUES (NEW.[ID], OLD.[STATUS], NEW.[STATUS]);\r\nEND;"),
                  audit);
    }
    b.View(S("V_ORDER_TOTALS"),
           S("SELECT o.\"ID\" AS ORDER_ID, c.\"NAME\" AS CUSTOMER_NAME, o.\"STATUS\" AS STATUS,\r\n"
             "       SUM(l.\"QUANTITY\" * (l.\"UNIT_PRICE\" - l.\"DISCOUNT\")) AS LINES_TOTAL\r\n"
             "FROM \"ORDERS\" o\r\n"
             "JOIN \"CUSTOMER\" c ON c.\"ID\" = o.\"CUSTOMER_ID\"\r\n"
             "LEFT JOIN \"ORDER_LINE\" l ON l.\"ORDER_ID\" = o.\"ID\"\r\n"
             "GROUP BY o.\"ID\", c.\"NAME\", o.\"STATUS\""),
           S("Order value from its lines, for the customer's 'My orders' page"));
    b.View(S("V_PRODUCT_STOCK"),
           S("SELECT p.\"SKU\" AS SKU, p.\"NAME\" AS NAME, COALESCE(SUM(s.\"QUANTITY\"), 0) AS ON_HAND\r\n"
             "FROM \"PRODUCT\" p\r\n"
             "LEFT JOIN \"STOCK\" s ON s.\"PRODUCT_ID\" = p.\"ID\"\r\n"
             "GROUP BY p.\"SKU\", p.\"NAME\""),
           S("Stock on hand over all warehouses"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString data = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ENTIVA_DATA_DIR);
    SchemaRegistry().LoadSchemas(data + QStringLiteral("/schema"));
    QDir().mkpath(data + QStringLiteral("/examples"));
    const std::pair<const char*, TSystem> targets[] = {
        {"POSTGRESQL9", TSystem::PostgreSQL}, {"SQLITE3", TSystem::SQLite}, {"MYSQL5", TSystem::MySQL}};
    try {
        for (const auto& [id, system] : targets) {
            const QString schema = QString::fromLatin1(id);
            if (!QFileInfo::exists(data + QStringLiteral("/schema/") + schema + QStringLiteral(".ini")))
                continue;
            TShopBuilder b(schema, system);
            BuildTables(b);
            BuildRelationships(b);
            BuildCode(b);
            const QString file = data + QStringLiteral("/examples/shop_") + schema + QStringLiteral(".ntm");
            b.Designer().SaveToFile(file);
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(file)));
        }
    } catch (const EntivaError& e) {
        std::fprintf(stderr, "entiva-make-examples: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
