// The shop example built through the library for any target system (see ShopExample.h).
#include "ShopExample.h"

#include "dbms/DataTypeDefs.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "model/Column.h"
#include "model/IndexKey.h"
#include "model/Model.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

#include <QRegularExpression>
#include <map>

namespace {

// Systems whose SQL dialects differ in what the example needs: trigger bodies, the current time,
// Boolean literals and view syntax.
enum class TFamily {
    // Several schema ids share one value: FamilyOf sends MARIADB ids to MySQL and INTERBASE ids to
    // Firebird, so dialect code written for a value serves every id mapped to it.
    PostgreSQL,
    MySQL,
    SQLite,
    Firebird,
    SqlServer,
    Oracle,
    DB2,
    Informix,
    Access,
    MaxDB,
    Ingres
};

// Compares the schema id, ignoring case, against each prefix in table order and returns the first
// match, so any id that begins with POSTGRESQL picks PostgreSQL whatever follows. An id matching
// none throws EntivaError; the builder's constructor calls this, so such a system stops the whole
// example before any table is made.
TFamily FamilyOf(const QString& SchemaId) {
    static const std::pair<const char*, TFamily> prefixes[] = {{"POSTGRESQL", TFamily::PostgreSQL},
                                                               {"MYSQL", TFamily::MySQL},
                                                               {"MARIADB", TFamily::MySQL},
                                                               {"SQLITE", TFamily::SQLite},
                                                               {"FIREBIRD", TFamily::Firebird},
                                                               {"INTERBASE", TFamily::Firebird},
                                                               {"MSSQLSERVER", TFamily::SqlServer},
                                                               {"ORACLE", TFamily::Oracle},
                                                               {"DB2", TFamily::DB2},
                                                               {"INFORMIX", TFamily::Informix},
                                                               {"MSACCESS", TFamily::Access},
                                                               {"MAXDB", TFamily::MaxDB},
                                                               {"INGRES", TFamily::Ingres}};
    for (const auto& [prefix, family] : prefixes)
        if (SchemaId.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return family;
    throw EntivaError(QStringLiteral("No example dialect for ") + SchemaId);
}

// Shorthand for the UTF-8 literals used throughout; each call builds a new QString.
QString S(const char* Text) {
    return QString::fromUtf8(Text);
}

// One model under construction: tables laid out on the main page in rows of five.
class TShopBuilder {
public:
    // Throws before touching anything when the designer has no schema. Otherwise it resolves the
    // family once, which can throw as well, and then overwrites the model's title, author and
    // comments.
    explicit TShopBuilder(TDbDesigner& ADesigner) : FDesigner(ADesigner) {
        if (!FDesigner.Schema()) throw EntivaError(QStringLiteral("The example needs a target system"));
        FSchema = FDesigner.Schema();
        FFamily = FamilyOf(FSchema->FSchemaId);
        TModel& model = *FDesigner.Model();
        model.FTitle = QStringLiteral("Shop");
        model.FAuthor = QStringLiteral("Entiva examples");
        model.FComments = QStringLiteral("An order and stock database: customers, catalogue, orders, "
                                         "payments, shipments and reviews.");
    }

    TDbDesigner& Designer() { return FDesigner; }
    const TSchema& Schema() const { return *FSchema; }
    // Every box and relationship goes into the main page's object list; no other page is touched.
    TDesignObjectList& Objects() { return FDesigner.DesignPages()->MainPage()->ObjectList(); }
    TFamily Family() const { return FFamily; }
    bool Is(TFamily Family) const { return FFamily == Family; }
    // FBoxes.at throws std::out_of_range for a name never passed to Table, so a table must exist
    // before it is looked up; BuildCode looks up PRODUCT and ORDERS this way.
    TTableData* TableData(const QString& Name) const { return FBoxes.at(Name)->TableData(); }

    // A portable type name as this system spells it: the first of the preferred names it has (dates
    // are DATETIME where a TIMESTAMP is something else or has surprising defaults), else the
    // translation table's choice.
    QString Type(const QString& Portable) const {
        // For TIMESTAMP the candidates are tried as DATETIME, then TIMESTAMP, so a system defining
        // both gets DATETIME. For INTEGER on a system that defines only INT, INTEGER fails the
        // check and INT is returned.
        static const std::map<QString, QStringList> preferred = {
            {S("TIMESTAMP"), {S("DATETIME"), S("TIMESTAMP")}},
            {S("INTEGER"), {S("INTEGER"), S("INT")}},
            {S("NUMERIC"), {S("NUMERIC"), S("DECIMAL")}},
        };
        const auto it = preferred.find(Portable);
        // A type without an entry in the map is tried under its own name, so VARCHAR stays VARCHAR
        // wherever the system defines it.
        for (const QString& name : it != preferred.end() ? it->second : QStringList{Portable})
            if (FSchema->DataTypeDefExists(name)) return name;
        // Reached only when no candidate name is defined. The false flag is passed as it stands;
        // MakeAutoIncrement passes true to the same call.
        return FSchema->TranslateDataType(Portable, false);
    }

    // The SQL that gives the current date and time as a column default.
    QString Now() const {
        // Only DB2, Informix, Access and MaxDB have their own spelling. PostgreSQL, MySQL, SQLite,
        // Firebird, SQL Server, Oracle and Ingres all take the default. BuildTables puts the
        // result as the DEFAULT of the CREATED_AT, ORDERED_AT, PAID_AT, WRITTEN_AT and CHANGED_AT
        // columns.
        switch (FFamily) {
        case TFamily::DB2:
            return S("CURRENT TIMESTAMP");
        case TFamily::Informix:
            return S("CURRENT YEAR TO SECOND");
        case TFamily::Access:
            return S("Now()");
        case TFamily::MaxDB:
            return S("TIMESTAMP");
        default:
            return S("CURRENT_TIMESTAMP");
        }
    }

    // Firebird's BOOLEAN (from version 3) takes no number.
    QString True() const {
        // Tests the raw schema id with a case-sensitive FIREBIRD prefix rather than the family, so
        // INTERBASE ids never take this branch. The BOOLEAN check tells apart the Firebird systems
        // that define that type. Every other system, MySQL included, gets the number 1.
        const bool firebirdBoolean =
            FSchema->FSchemaId.startsWith(u"FIREBIRD") && FSchema->DataTypeDefExists(S("BOOLEAN"));
        return Is(TFamily::PostgreSQL) || firebirdBoolean ? S("TRUE") : S("1");
    }

    // A constraint, index or trigger name cut to the system's longest name (DB2 8 allows 18); the
    // example's names stay distinct when cut.
    QString Fit(const QString& Name) const {
        // An FMaxNameLength of zero or less means no limit, and the name is kept whole. With a
        // limit of 18, CC_ORDER_LINE_DISCOUNT (22 characters) becomes CC_ORDER_LINE_DISC. Keys,
        // checks, triggers and relationship names pass through here; table names do not.
        return FSchema->FMaxNameLength > 0 ? Name.left(FSchema->FMaxNameLength) : Name;
    }

    // Text written with standard double-quoted identifiers, in this system's quotes.
    QString Quoted(const QString& SQL) const {
        // Each double-quoted run that holds no inner quote has its quotes replaced by
        // FIdentQuoteStart and FIdentQuoteEnd. With square-bracket quotes, "ORDER_AUDIT" becomes
        // [ORDER_AUDIT]. Names already written in brackets, such as [STATUS], are left untouched.
        // The regular expression is static, so it is compiled once.
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        QString result = SQL;
        result.replace(quoted, FSchema->FIdentQuoteStart + QStringLiteral("\\1") + FSchema->FIdentQuoteEnd);
        return result;
    }

    // Creates a table box on the main page, gives it the next grid cell and records it under its
    // name in FBoxes; a repeated name replaces the earlier entry. With AutoId the table gets an ID
    // primary key that becomes the system's auto-increment. Tables with natural or composite keys
    // pass false and call PrimaryKey themselves.
    TTableData* Table(const QString& Name, const QString& Comment, bool AutoId = true) {
        auto* box = Objects().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(Name);
        Place(*box);
        FBoxes[Name] = box;
        TTableData* t = box->TableData();
        t->SetComment(Comment);
        if (AutoId) {
            TColumn* id = Column(t, QStringLiteral("ID"), QStringLiteral("INTEGER"));
            id->SetPrimaryKey(true);
            MakeAutoIncrement(*t, *id);
            id->FDescription = QStringLiteral("Assigned by the database");
            // Runs after the primary-key flag is set, as in PrimaryKey, so the constraint includes
            // ID.
            t->UpdatePrimaryKeyConstraint();
        }
        return t;
    }

    // Params: LENGTH, DECIMALS, DEFAULT, CHECK ...; those the system's type does not have are left out,
    // and the rest checked as loading checks them, so that the model is what its saved file holds.
    TColumn* Column(TTableData* T, const QString& Name, const QString& PortableType, bool Required = false,
                    std::initializer_list<std::pair<const char*, QString>> Params = {}) {
        // Every parameter is written by name first, and the whole set is validated only
        // afterwards. When the chosen type has no input fields, the pointer is null, no validation
        // runs and every written value stays.
        TColumn* c = T->Columns()->CreateColumn(Name);
        c->SetDataTypeDef(Type(PortableType));
        c->SetRequired(Required);
        for (const auto& [name, value] : Params)
            c->DataTypeDefValues().Write(QString::fromLatin1(name), value);
        if (const TInputFields* fields = c->GetDataTypeDefInputFields())
            c->DataTypeDefValues().Validate(*fields);
        return c;
    }

    // ColumnByName's result is used directly, so each name must already be a column of T. The
    // flags are set one by one and the constraint is rebuilt once, after all of them.
    void PrimaryKey(TTableData* T, const QStringList& Columns) {
        for (const QString& name : Columns)
            T->Columns()->ColumnByName(name)->SetPrimaryKey(true);
        T->UpdatePrimaryKeyConstraint();
    }

    // Each column name ending in " DESC" loses those five characters and is added descending, so
    // "CHANGED_AT DESC" adds CHANGED_AT with the descending flag. Unique and Constraint are
    // separate flags: the example sets Constraint only together with Unique, on UQ_ keys, and
    // clears both on IX_ indexes.
    TIndexKey* Key(TTableData* T, const QString& Name, const QStringList& Columns, bool Unique,
                   bool Constraint, const QString& Comment = QString()) {
        TIndexKey* key = T->IndexKeys()->CreateIndex();
        key->SetNameMask(Fit(Name));
        key->FUnique = Unique;
        key->FConstraint = Constraint;
        key->FComment = Comment;
        for (const QString& column : Columns) {
            const bool desc = column.endsWith(QStringLiteral(" DESC"));
            key->AddColumn(desc ? column.chopped(5) : column, desc);
        }
        return key;
    }

    // Does nothing when the system does not use check constraints. Column CHECK parameters go
    // through Column instead and are not affected. The condition is stored exactly as given,
    // bracketed column names included, and its name is cut by Fit.
    void Check(TTableData* T, const QString& Name, const QString& Condition) {
        if (!FSchema->FUseCheckConstraints) return;
        TCheckConstraint* check = T->CheckConstraints()->CreateCheckConstraint();
        check->SetNameMask(Fit(Name));
        check->FCondition = Condition;
    }

    // The code is stored exactly as given. BuildCode passes it through Quoted first, and the
    // %TRIGGER_NAME% and %TABLE_NAME% placeholders stay in the stored text.
    void Trigger(TTableData* T, const QString& Name, const QString& Code, const QString& Comment) {
        TTrigger* trigger = T->Triggers()->CreateTrigger();
        trigger->SetNameMask(Fit(Name));
        trigger->FCode = Code;
        trigger->FComment = Comment;
    }

    // Parent -> child; the child's columns are named FkColumns (created when missing).
    void Relate(const QString& Parent, const QString& Child, const QStringList& FkColumns, bool Mandatory,
                const QString& OnDelete, const QString& OnUpdate = QStringLiteral("CASCADE")) {
        // Both tables are looked up by name, which throws std::out_of_range when either was never
        // created, and linked by object id. The relationship derives its name from the two tables,
        // and Fit then trims it. FkColumns is paired with the parent's primary key by position, so
        // it needs at least one name per parent key column. Every parent in the example has a
        // one-column key; for example, COUNTRY's CODE maps to ADDRESS.COUNTRY_CODE.
        auto* relation = Objects().CreateObject<TDbRelation>();
        relation->GenerateObjectID();
        relation->SetSourceObjectID(FBoxes.at(Parent)->ObjectID());
        relation->SetTargetObjectID(FBoxes.at(Child)->ObjectID());
        TRelationshipData* data = relation->RelationshipData();
        data->MaskName(*FBoxes.at(Parent)->TableData(), *FBoxes.at(Child)->TableData());
        data->SetName(Fit(data->Name()));
        const QStringList parentKey = FBoxes.at(Parent)->TableData()->Columns()->GetPrimaryKeyStrings();
        for (int i = 0; i < parentKey.size(); ++i)
            data->AddKey(parentKey[i], FkColumns[i]);
        data->FParentMandatory = Mandatory;
        // Both rules pass through Rule against the actions the system lists. For example, RESTRICT
        // on a system that lists NO ACTION but not RESTRICT becomes NO ACTION.
        data->FDeleteRule = Rule(OnDelete, FSchema->FRefIntOnDelete);
        // SQL Server refuses a second cascading path to a table, which updates through the address
        // and the customer would give; the example's keys never change, so updates need no action.
        data->FUpdateRule =
            Rule(Is(TFamily::SqlServer) ? S("NO ACTION") : OnUpdate, FSchema->FRefIntOnUpdate);
        relation->SyncForeignKey(); // reads the flag back from existing child columns
        // SyncForeignKey may have set the flag from columns that were already there, such as
        // STOCK.WAREHOUSE_ID. The wanted value is therefore set again before ApplyMandatoryFlag
        // runs.
        data->FParentMandatory = Mandatory;
        data->ApplyMandatoryFlag();
    }

    // Views take the next grid cells just as tables do. They are not entered in FBoxes, so Relate
    // and TableData cannot find them.
    void View(const QString& Name, const QString& SQL, const QString& Comment) {
        auto* view = Objects().CreateObject<TDbView>();
        view->GenerateObjectID();
        view->SetName(Name);
        Place(*view);
        view->ViewData()->FSQL = Quoted(SQL);
        view->ViewData()->SetComment(Comment);
        // Runs on the converted text, so the view's columns are taken from SQL that already
        // carries the system's quotes.
        view->ViewData()->SQLExtractColumns();
    }

private:
    // Provisional position on a grid of 260 by 300 cells, five to a row. The seventh box (FCount
    // 6) lands in column 1 and row 1, at left 300 and top 340. FPlaced keeps the same order, so
    // Arrange can rebuild the grid with measured sizes.
    void Place(TBoxObject& Box) {
        Box.SetLeft(kMargin + (FCount % kColumns) * 260);
        Box.SetTop(kMargin + (FCount / kColumns) * 300);
        FPlaced.push_back(&Box);
        ++FCount;
    }

public:
    // Measured boxes in their grid cells: each column as wide as its widest box, each row as high as
    // its highest, with gaps for the lines between them; then every relationship is routed.
    void Arrange(const TTextMeasurer* Measurer) {
        TDesignPage& page = *FDesigner.DesignPages()->MainPage();
        if (Measurer) {
            // Bounds are measured first, so Width and Height below reflect each box's contents.
            page.InitObjectBounds(*Measurer);
            // The row count is rounded up. The 16 tables and 2 views make 18 boxes, which gives 4
            // rows, the last holding 3.
            std::vector<int> widths(kColumns, 0), heights((FPlaced.size() + kColumns - 1) / kColumns, 0);
            for (size_t i = 0; i < FPlaced.size(); ++i) {
                widths[i % kColumns] = std::max(widths[i % kColumns], FPlaced[i]->Width());
                heights[i / kColumns] = std::max(heights[i / kColumns], FPlaced[i]->Height());
            }
            for (size_t i = 0; i < FPlaced.size(); ++i) {
                int x = kMargin, y = kMargin;
                // x is the margin plus each earlier column's width and one gap. Box 7 sits in
                // column 2, so x = 40 + widths[0] + 90 + widths[1] + 90.
                for (size_t c = 0; c < i % kColumns; ++c)
                    x += widths[c] + kGap;
                for (size_t r = 0; r < i / kColumns; ++r)
                    y += heights[r] + kGap;
                FPlaced[i]->SetLeft(x);
                FPlaced[i]->SetTop(y);
            }
            // The routine groups below the grid.
            int bottom = kMargin;
            for (const int h : heights)
                bottom += h + kGap;
            for (TDesignObject* group : page.ObjectList().GetObjectType(dotsRoutineGroups)) {
                auto* box = static_cast<TBoxObject*>(group);
                box->SetLeft(kMargin);
                box->SetTop(bottom);
            }
        }
        // Lines are generated even without a measurer; in that case they follow the provisional
        // positions from Place.
        for (TDesignObject* relation :
             page.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
            static_cast<TDbRelation*>(relation)->GenerateLines();
        if (Measurer) page.InitObjectBounds(*Measurer);
    }

private:
    static constexpr int kColumns = 5;
    static constexpr int kMargin = 40;
    static constexpr int kGap = 90; // room for the relationship lines and their symbols
    // Raw pointers into the page's objects, in placement order. Index i holds the box that had
    // FCount i when it was placed.
    std::vector<TBoxObject*> FPlaced;

    // The system's own auto-increment: a serial type, an identity column, or a trigger filling the
    // column from a sequence or generator.
    void MakeAutoIncrement(TTableData& T, TColumn& Id) {
        // Asks for the system's auto-increment form of the column's current type and stops when no
        // definition exists under that name. The column is then switched to that type.
        const QString type = FSchema->TranslateDataType(Id.DataTypeDef(), true);
        const TDataTypeDef* def = FSchema->GetDataTypeDef(type);
        if (!def) return;
        Id.SetDataTypeDef(type);
        if (def->IsSerial() && type != Id.DataTypeDef()) return;
        // A type that is not an auto-increment type stays a plain column type. When
        // FAutoIncrementType is #TRIGGER#, the table also gets a trigger that fills the column.
        if (!def->IsAutoIncrement()) return;
        Id.SetAutoIncrement(true);
        if (def->FAutoIncrementType == u"#TRIGGER#") T.CreateAutoIncrementTrigger(Id.GetName());
    }

    // The wanted referential action; NO ACTION, or no clause at all, when the system has not got it.
    static QString Rule(const QString& Wanted, const QStringList& Offered) {
        // The match ignores case, so "restrict" matches RESTRICT. When the wanted action is
        // missing, NO ACTION is used if offered; otherwise the result is an empty QString. For
        // example, SET NULL on a system that offers only CASCADE and RESTRICT gives the empty
        // result.
        if (Offered.contains(Wanted, Qt::CaseInsensitive)) return Wanted;
        return Offered.contains(S("NO ACTION"), Qt::CaseInsensitive) ? S("NO ACTION") : QString();
    }

    TDbDesigner& FDesigner;
    // Set only in the constructor, after the null check, so the other members can dereference it.
    const TSchema* FSchema = nullptr;
    TFamily FFamily;
    // Table name to box, for tables only; Relate and TableData look tables up here.
    std::map<QString, TDbTable*> FBoxes;
    // Counts every box Place has positioned, tables and views alike.
    int FCount = 0;
};

// Creates all sixteen tables in this order, which is also their order in the grid. Most foreign
// key columns are left to Relate. Those a key or index needs, such as STOCK.PRODUCT_ID or
// ORDER_AUDIT.ORDER_ID, are created here first.
void BuildTables(TShopBuilder& b) {
    const QString now = b.Now();
    const bool pg = b.Is(TFamily::PostgreSQL);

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
    // NUMERIC becomes NUMERIC, or DECIMAL where only that is defined. LENGTH 12 with DECIMALS 2
    // allows up to 12 digits, 2 of them after the point.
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
    // Written as a table check and not as a column CHECK, so it is skipped entirely on systems
    // without check constraints.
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
    // The default is TRUE on PostgreSQL and on Firebird with BOOLEAN, and 1 elsewhere. The column
    // type itself goes through Type, so it is BOOLEAN only where the system defines that name.
    b.Column(product, S("ACTIVE"), S("BOOLEAN"), true, {{"DEFAULT", b.True()}});
    b.Column(product, S("UPDATED_AT"), S("TIMESTAMP"), false);
    b.Key(product, S("UQ_PRODUCT_SKU"), {S("SKU")}, true, true);
    TIndexKey* byName = b.Key(product, S("IX_PRODUCT_NAME"), {S("NAME")}, false, false);
    // The index type is set only when the system lists BTREE; otherwise it keeps whatever the new
    // index started with.
    if (b.Schema().FIndexTypes.contains(S("BTREE"))) byName->FIndexType = S("BTREE");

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
    // On PostgreSQL the order number is a BIGINT whose default draws from SEQ_ORDER_NO, the
    // sequence BuildCode creates. The sequence name is double-quoted inside a column default,
    // which does not pass through Quoted. Elsewhere the column is a plain VARCHAR(20) with no
    // default.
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
    // Compares two columns, so it must be a table check rather than a CHECK parameter on one
    // column.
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
    // DB2 takes no nullable column in a unique constraint; its unique index allows the missing number.
    b.Key(shipment, S("UQ_SHIPMENT_TRACKING"), {S("CARRIER"), S("TRACKING_NO")}, true, !b.Is(TFamily::DB2));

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
    // Key splits off the DESC suffix, so this index is ordered by ORDER_ID ascending, then
    // CHANGED_AT descending.
    b.Key(audit, S("IX_ORDER_AUDIT_ORDER"), {S("ORDER_ID"), S("CHANGED_AT DESC")}, false, false);
}

void BuildRelationships(TShopBuilder& b) {
    // Without foreign keys no relationship is made, and the child columns that only Relate
    // creates, such as ADDRESS.CUSTOMER_ID, never exist.
    if (!b.Schema().FUseForeignKeys) return;
    const QString cascade = S("CASCADE"), restrict = S("RESTRICT"), setNull = S("SET NULL");
    // Relate creates each child column that is missing, such as ADDRESS.CUSTOMER_ID here. Every
    // SET NULL relationship below is also non-mandatory.
    b.Relate(S("CUSTOMER"), S("ADDRESS"), {S("CUSTOMER_ID")}, true, cascade);
    b.Relate(S("COUNTRY"), S("ADDRESS"), {S("COUNTRY_CODE")}, true, restrict);
    b.Relate(S("COUNTRY"), S("SUPPLIER"), {S("COUNTRY_CODE")}, false, setNull);
    b.Relate(S("CATEGORY"), S("PRODUCT"), {S("CATEGORY_ID")}, true, restrict);
    b.Relate(S("SUPPLIER"), S("PRODUCT"), {S("SUPPLIER_ID")}, false, setNull);
    b.Relate(S("WAREHOUSE"), S("STOCK"), {S("WAREHOUSE_ID")}, true, cascade);
    b.Relate(S("PRODUCT"), S("STOCK"), {S("PRODUCT_ID")}, true, cascade);
    b.Relate(S("CUSTOMER"), S("ORDERS"), {S("CUSTOMER_ID")}, true, restrict);
    // The child column is SHIP_TO_ID rather than a name built from ADDRESS, because FkColumns
    // names it explicitly.
    b.Relate(S("ADDRESS"), S("ORDERS"), {S("SHIP_TO_ID")}, false, setNull);
    b.Relate(S("ORDERS"), S("ORDER_LINE"), {S("ORDER_ID")}, true, cascade);
    b.Relate(S("PRODUCT"), S("ORDER_LINE"), {S("PRODUCT_ID")}, true, restrict);
    b.Relate(S("ORDERS"), S("PAYMENT"), {S("ORDER_ID")}, true, cascade);
    b.Relate(S("ORDERS"), S("SHIPMENT"), {S("ORDER_ID")}, true, cascade);
    // This is the only call that overrides the CASCADE update default.
    b.Relate(S("WAREHOUSE"), S("SHIPMENT"), {S("WAREHOUSE_ID")}, true, restrict, S("NO ACTION"));
    b.Relate(S("PRODUCT"), S("REVIEW"), {S("PRODUCT_ID")}, true, cascade);
    b.Relate(S("CUSTOMER"), S("REVIEW"), {S("CUSTOMER_ID")}, true, cascade);
    b.Relate(S("ORDERS"), S("ORDER_COUPON"), {S("ORDER_ID")}, true, cascade);
    b.Relate(S("COUPON"), S("ORDER_COUPON"), {S("COUPON_CODE")}, true, restrict);
    b.Relate(S("ORDERS"), S("ORDER_AUDIT"), {S("ORDER_ID")}, true, cascade);
}

// PostgreSQL runs trigger bodies as functions, kept in a routine group on the page.
void BuildPostgresFunctions(TShopBuilder& b, const QString& AuditComment) {
    // Placed at a fixed 40, 1300, which keeps that position only when Arrange runs without a
    // measurer.
    auto* group = b.Objects().CreateObject<TDbRoutineGroup>();
    group->GenerateObjectID();
    group->SetName(S("TRIGGER_FUNCTIONS"));
    group->SetLeft(40);
    group->SetTop(1300);
    // Each function's script keeps %ROUTINE_NAME% as a placeholder and wraps the body in a plpgsql
    // BEGIN/END with CRLF line ends. The names given here must match the quoted names in
    // TriggerCode's EXECUTE PROCEDURE calls.
    const auto function = [&](const QString& name, const QString& body, const QString& comment) {
        auto* r = static_cast<TRoutine*>(group->RoutineGroupData()->FRoutines.CreateItem());
        r->SetName(name);
        r->FRoutineType = S("FUNCTION");
        r->FComments = comment;
        r->FCreateScript = S("CREATE FUNCTION %ROUTINE_NAME%() RETURNS trigger LANGUAGE plpgsql AS $$\r\n"
                             "BEGIN\r\n") +
                           body + S("\r\nEND\r\n$$;");
    };
    // Stored as written, without Quoted, with its identifiers already in PostgreSQL's double
    // quotes.
    function(S("SET_UPDATED_AT"), S("  NEW.\"UPDATED_AT\" := CURRENT_TIMESTAMP;\r\n  RETURN NEW;"),
             S("Stamps the row's UPDATED_AT"));
    function(S("LOG_ORDER_STATUS"),
             S("  INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
               "  VALUES (NEW.\"ID\", OLD.\"STATUS\", NEW.\"STATUS\");\r\n  RETURN NEW;"),
             AuditComment);
}

// The two triggers in the system's dialect: PRODUCT stamps UPDATED_AT, ORDERS logs status changes
// into ORDER_AUDIT. Identifiers of other tables are written in double quotes and converted.
struct TTriggerCode {
    // Code for PRODUCT's UPDATED_AT trigger; empty when the family has no template, which
    // BuildCode reads as "no triggers".
    QString Updated;
    // Code for ORDERS' status log trigger, which writes into ORDER_AUDIT.
    QString Status;
};

TTriggerCode TriggerCode(const TShopBuilder& b) {
    switch (b.Family()) {
    // Both triggers call the functions BuildPostgresFunctions creates. IS DISTINCT FROM counts a
    // change to or from NULL as a change.
    case TFamily::PostgreSQL:
        // EXECUTE PROCEDURE: the spelling every version accepts.
        return {S("CREATE TRIGGER %TRIGGER_NAME% BEFORE UPDATE ON %TABLE_NAME%\r\n"
                  "FOR EACH ROW EXECUTE PROCEDURE \"SET_UPDATED_AT\"();"),
                S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE OF [STATUS] ON %TABLE_NAME%\r\n"
                  "FOR EACH ROW WHEN (OLD.[STATUS] IS DISTINCT FROM NEW.[STATUS])\r\n"
                  "EXECUTE PROCEDURE \"LOG_ORDER_STATUS\"();")};
    // <=> is MySQL's null-safe equality, so a change to or from NULL is logged, and the SELECT ...
    // WHERE inserts no row when the status did not change.
    case TFamily::MySQL:
        // One statement each: the client then needs no delimiter change.
        return {
            S("CREATE TRIGGER %TRIGGER_NAME% BEFORE UPDATE ON %TABLE_NAME%\r\n"
              "FOR EACH ROW SET NEW.[UPDATED_AT] = CURRENT_TIMESTAMP;"),
            S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE ON %TABLE_NAME%\r\n"
              "FOR EACH ROW INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
              "SELECT NEW.[ID], OLD.[STATUS], NEW.[STATUS] FROM DUAL WHERE NOT (OLD.[STATUS] <=> "
              "NEW.[STATUS]);")};
    // The stamping trigger fires only when an update left UPDATED_AT as it was, so an update that
    // sets the stamp itself is not overwritten. It runs after the update and writes the stamp back
    // with its own UPDATE by ID.
    case TFamily::SQLite:
        return {
            S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE ON %TABLE_NAME%\r\n"
              "FOR EACH ROW WHEN NEW.[UPDATED_AT] IS OLD.[UPDATED_AT]\r\nBEGIN\r\n"
              "  UPDATE %TABLE_NAME% SET [UPDATED_AT] = CURRENT_TIMESTAMP WHERE [ID] = NEW.[ID];\r\nEND;"),
            S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE OF [STATUS] ON %TABLE_NAME%\r\n"
              "FOR EACH ROW WHEN OLD.[STATUS] IS NOT NEW.[STATUS]\r\nBEGIN\r\n"
              "  INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
              "  VALUES (NEW.[ID], OLD.[STATUS], NEW.[STATUS]);\r\nEND;")};
    case TFamily::Firebird:
        // The script template brackets procedural code with its own terminator.
        return {S("CREATE TRIGGER %TRIGGER_NAME% FOR %TABLE_NAME% ACTIVE BEFORE UPDATE POSITION 0 AS\r\n"
                  "BEGIN\r\n  NEW.[UPDATED_AT] = CURRENT_TIMESTAMP;\r\nEND"),
                S("CREATE TRIGGER %TRIGGER_NAME% FOR %TABLE_NAME% ACTIVE AFTER UPDATE POSITION 0 AS\r\n"
                  "BEGIN\r\n  IF (OLD.[STATUS] <> NEW.[STATUS]) THEN\r\n"
                  "    INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
                  "    VALUES (NEW.[ID], OLD.[STATUS], NEW.[STATUS]);\r\nEND")};
    // These triggers fire once per statement. Joining the inserted and deleted pseudo-tables on ID
    // stamps and logs every row that a multi-row update changed.
    case TFamily::SqlServer:
        return {
            S("CREATE TRIGGER %TRIGGER_NAME% ON %TABLE_NAME% AFTER UPDATE AS\r\nBEGIN\r\n"
              "  SET NOCOUNT ON;\r\n"
              "  UPDATE p SET [UPDATED_AT] = CURRENT_TIMESTAMP\r\n"
              "  FROM %TABLE_NAME% p JOIN inserted i ON i.[ID] = p.[ID];\r\nEND"),
            S("CREATE TRIGGER %TRIGGER_NAME% ON %TABLE_NAME% AFTER UPDATE AS\r\nBEGIN\r\n"
              "  SET NOCOUNT ON;\r\n"
              "  INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
              "  SELECT i.[ID], d.[STATUS], i.[STATUS] FROM inserted i JOIN deleted d ON d.[ID] = i.[ID]\r\n"
              "  WHERE d.[STATUS] <> i.[STATUS];\r\nEND")};
    // The body refers to :NEW and :OLD, while the WHEN clause uses NEW and OLD without colons, as
    // Oracle's syntax has it.
    case TFamily::Oracle:
        return {S("CREATE OR REPLACE TRIGGER %TRIGGER_NAME% BEFORE UPDATE ON %TABLE_NAME%\r\n"
                  "FOR EACH ROW\r\nBEGIN\r\n  :NEW.[UPDATED_AT] := CURRENT_TIMESTAMP;\r\nEND;"),
                S("CREATE OR REPLACE TRIGGER %TRIGGER_NAME% AFTER UPDATE OF [STATUS] ON %TABLE_NAME%\r\n"
                  "FOR EACH ROW WHEN (OLD.[STATUS] <> NEW.[STATUS])\r\nBEGIN\r\n"
                  "  INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
                  "  VALUES (:NEW.[ID], :OLD.[STATUS], :NEW.[STATUS]);\r\nEND;")};
    // REFERENCING names the row images N and O. Each trigger is a single statement without BEGIN
    // and END.
    case TFamily::DB2:
        return {S("CREATE TRIGGER %TRIGGER_NAME% NO CASCADE BEFORE UPDATE ON %TABLE_NAME%\r\n"
                  "REFERENCING NEW AS N FOR EACH ROW MODE DB2SQL\r\n"
                  "SET N.[UPDATED_AT] = CURRENT TIMESTAMP"),
                S("CREATE TRIGGER %TRIGGER_NAME% AFTER UPDATE OF [STATUS] ON %TABLE_NAME%\r\n"
                  "REFERENCING OLD AS O NEW AS N FOR EACH ROW MODE DB2SQL\r\n"
                  "WHEN (O.[STATUS] <> N.[STATUS])\r\n"
                  "INSERT INTO \"ORDER_AUDIT\" (\"ORDER_ID\", \"OLD_STATUS\", \"NEW_STATUS\")\r\n"
                  "VALUES (N.[ID], O.[STATUS], N.[STATUS])")};
    default:
        // Informix, Access, MaxDB and Ingres land here, so the example has no triggers for them.
        return {}; // written by hand where a system has triggers of another shape
    }
}

// The order number sequence, the triggers (with the functions they need) and the views.
void BuildCode(TShopBuilder& b) {
    TDbDesigner& d = b.Designer();
    const TSchema& schema = b.Schema();
    const QString audit = S("Keeps the history of order status changes");
    // When a system uses both sequences and generators, a sequence is made. START 100000 makes the
    // first order number six digits long.
    if (schema.FUseSequences || schema.FUseGenerators) {
        auto* seq = static_cast<TSequence*>(d.Sequences()->CreateItem());
        seq->SetName(S("SEQ_ORDER_NO"));
        seq->SetCounterType(schema.FUseSequences ? TCounterType::aitSequence : TCounterType::aitGenerator);
        seq->Properties().Write(S("START"), S("100000"));
        seq->FComments = S("Order numbers printed on invoices");
    }
    const TTriggerCode code = TriggerCode(b);
    // The PostgreSQL functions are created only inside this branch, so the routine group exists
    // exactly when the triggers that call it do. b.TableData throws if PRODUCT or ORDERS were not
    // built.
    if (schema.FUseTriggers && !code.Updated.isEmpty()) {
        if (b.Is(TFamily::PostgreSQL)) BuildPostgresFunctions(b, audit);
        b.Trigger(b.TableData(S("PRODUCT")), S("TR_PRODUCT_UPDATED"), b.Quoted(code.Updated),
                  S("Keeps UPDATED_AT current"));
        b.Trigger(b.TableData(S("ORDERS")), S("TR_ORDERS_STATUS"), b.Quoted(code.Status), audit);
    }
    // The query language of the desktop database has no COALESCE and wants nested joins.
    if (!schema.FUseViews || b.Is(TFamily::Access)) return;
    // The LEFT JOIN keeps orders without lines, whose LINES_TOTAL is then NULL. Each line adds
    // QUANTITY * (UNIT_PRICE - DISCOUNT); for example, 3 * (10.00 - 1.50) = 25.50.
    b.View(S("V_ORDER_TOTALS"),
           S("SELECT o.\"ID\" AS ORDER_ID, c.\"NAME\" AS CUSTOMER_NAME, o.\"STATUS\" AS STATUS,\r\n"
             "       SUM(l.\"QUANTITY\" * (l.\"UNIT_PRICE\" - l.\"DISCOUNT\")) AS LINES_TOTAL\r\n"
             "FROM \"ORDERS\" o\r\n"
             "JOIN \"CUSTOMER\" c ON c.\"ID\" = o.\"CUSTOMER_ID\"\r\n"
             "LEFT JOIN \"ORDER_LINE\" l ON l.\"ORDER_ID\" = o.\"ID\"\r\n"
             "GROUP BY o.\"ID\", c.\"NAME\", o.\"STATUS\""),
           S("Order value from its lines, for the customer's 'My orders' page"));
    // COALESCE turns the NULL sum of a product with no STOCK rows into 0.
    b.View(S("V_PRODUCT_STOCK"),
           S("SELECT p.\"SKU\" AS SKU, p.\"NAME\" AS NAME, COALESCE(SUM(s.\"QUANTITY\"), 0) AS ON_HAND\r\n"
             "FROM \"PRODUCT\" p\r\n"
             "LEFT JOIN \"STOCK\" s ON s.\"PRODUCT_ID\" = p.\"ID\"\r\n"
             "GROUP BY p.\"SKU\", p.\"NAME\""),
           S("Stock on hand over all warehouses"));
}

} // namespace

// The order of calls is required. Relate looks up the boxes and primary keys that BuildTables
// made, and BuildCode looks up PRODUCT and ORDERS. Arrange comes last so that every placed box,
// views included, is laid out and every relationship is routed.
void BuildShopExample(TDbDesigner& Designer, const TTextMeasurer* Measurer) {
    TShopBuilder b(Designer);
    BuildTables(b);
    BuildRelationships(b);
    BuildCode(b);
    b.Arrange(Measurer);
}
