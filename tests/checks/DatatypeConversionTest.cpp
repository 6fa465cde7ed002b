// Bulk data type conversion: which columns a search lists, and the conversion as one undo step.
#include "ChecksFixture.h"

#include "checks/DatatypeConversion.h"
#include "dbms/UserTypes.h"
#include "foundation/Errors.h"
#include "model/UserTypeUse.h"

// The search "int" is matched, ignoring case, against both column names and type names. TEXT_ID is
// listed by BIGINT, ID by INTEGER, and POINTS by its name, while NOTE TEXT matches neither. Rows
// come sorted by table, then column, so ANSWER comes before SCORE.
TEST(DatatypeConversion, ListsByNameOrTypeAndConvertsInOneStep) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("SCORE"),
            {QStringLiteral("ID INTEGER"), QStringLiteral("POINTS VARCHAR"), QStringLiteral("NOTE TEXT")});
    m.Table(QStringLiteral("ANSWER"), {QStringLiteral("TEXT_ID BIGINT")});
    std::vector<TConversionRow> rows = FindConversionColumns(m.D, QStringLiteral("int"));
    QStringList listed;
    for (const TConversionRow& r : rows)
        listed << r.Table + u'.' + r.Column;
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ANSWER.TEXT_ID"), QStringLiteral("SCORE.ID"),
                                   QStringLiteral("SCORE.POINTS")}));

    // With no row selected, the conversion throws the same message the dialog shows.
    EXPECT_THROW_MSG(ApplyDatatypeConversion(m.D, rows, QStringLiteral("NUMERIC"), nullptr),
                     QStringLiteral("No columns selected for data type conversion"));
    const int undo = m.D.UndoCount();
    // rows[2] is SCORE.POINTS. The lower-case target "numeric" is stored upper-cased, and the type
    // object resolves to non-null.
    rows[2].Selected = true;
    ApplyDatatypeConversion(m.D, rows, QStringLiteral("numeric"), nullptr);
    EXPECT_EQ(m.D.UndoCount(), undo + 1);
    EXPECT_EQ(m.D.UndoAction(), QStringLiteral("Datatype Conversion"));
    EXPECT_EQ(rows[2].Object->DataTypeDef(), QStringLiteral("NUMERIC"));
    ASSERT_NE(rows[2].Object->GetDataTypeDefObject(), nullptr);

    auto* domain = static_cast<TDomain*>(m.D.Domains()->CreateItem());
    domain->SetName(QStringLiteral("D_KEY"));
    domain->SetDataTypeDef(QStringLiteral("BIGINT"));
    // Domains are offered as targets under an '@' prefix, and converting to one binds the column
    // to that domain.
    EXPECT_TRUE(ConversionTargets(m.D).contains(QStringLiteral("@D_KEY")));
    ApplyDatatypeConversion(m.D, rows, QStringLiteral("@D_KEY"), nullptr);
    EXPECT_EQ(rows[2].Object->Domain(), domain);
    // Each conversion is its own undo step. Undoing the domain conversion leaves the earlier
    // NUMERIC in place.
    m.D.RestoreUndo();
    const TTableData* score =
        static_cast<TTableData*>(m.D.TableDataList()->LocateByName(QStringLiteral("SCORE")));
    EXPECT_EQ(score->Columns()->ColumnByName(QStringLiteral("POINTS"))->DataTypeDef(),
              QStringLiteral("NUMERIC"));
}

TEST(UserTypeUse, EntriesBecomeUniqueMaskedColumnsAndDomainTypes) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    TTableData& t =
        m.Table(QStringLiteral("ADDRESS"), {QStringLiteral("ID"), QStringLiteral("ADDRESS_ZIP VARCHAR")});
    TUserType zip(m.D.Schema());
    // %TABLE_NAME% is replaced by the table name, giving ADDRESS_ZIP. That column already exists,
    // so the added one becomes ADDRESS_ZIP1. FNullable false makes the column required.
    zip.FName = QStringLiteral("%TABLE_NAME%_ZIP");
    zip.SetDataTypeDef(QStringLiteral("VARCHAR"));
    zip.FDataTypeDefValues.Write(QStringLiteral("LENGTH"), QStringLiteral("10"));
    zip.FDescription = QStringLiteral("postal code");
    zip.FNullable = false;
    const std::vector<TColumn*> added = AddUserTypeColumns(t, {&zip});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->GetName(), QStringLiteral("ADDRESS_ZIP1"));
    EXPECT_EQ(added[0]->DataTypeText(true), QStringLiteral("VARCHAR(10)"));
    EXPECT_TRUE(added[0]->Required());
    EXPECT_EQ(added[0]->FDescription, QStringLiteral("postal code"));

    auto* domain = static_cast<TDomain*>(m.D.Domains()->CreateItem());
    // For a domain, the entry's name is copied as it stands, with %TABLE_NAME% left unexpanded.
    ApplyUserType(*domain, zip);
    EXPECT_EQ(domain->DisplayText(), QStringLiteral("VARCHAR(10)"));
    EXPECT_EQ(domain->GetName(), zip.FName);
}
