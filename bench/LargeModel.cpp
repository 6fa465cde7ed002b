// `bench_large_model FILE [TABLES]` writes the model the process benchmarks of scripts/bench work on: TABLES
// tables (2000 unless told) of a PostgreSQL model on one page, each with eleven columns of common types, a
// primary key, a unique key and an index, and each but the first the child of an earlier table, so that it
// gets a twelfth column, its foreign key.
#include "ModelGenerator.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "model/Column.h"
#include "model/IndexKey.h"

#include <QGuiApplication>
#include <QRect>
#include <cstdio>
#include <vector>

namespace {

struct ColumnShape {
    const char* Name;
    const char* Type;
    const char* Length;
    const char* Decimals;
    bool Required;
};

const ColumnShape kColumns[] = {
    {"ID", "INTEGER", nullptr, nullptr, true},
    {"CODE", "VARCHAR", "20", nullptr, true},
    {"NAME", "VARCHAR", "80", nullptr, true},
    {"AMOUNT", "NUMERIC", "12", "2", true},
    {"QUANTITY", "INTEGER", nullptr, nullptr, false},
    {"CREATED", "TIMESTAMP", nullptr, nullptr, true},
    {"VALID_FROM", "DATE", nullptr, nullptr, false},
    {"NOTE", "TEXT", nullptr, nullptr, false},
    {"ACTIVE", "BOOLEAN", nullptr, nullptr, true},
    {"RANK", "SMALLINT", nullptr, nullptr, false},
    {"RATE", "DOUBLE PRECISION", nullptr, nullptr, false},
};

void Generate(TDbDesigner& Designer, int Tables) {
    TDesignObjectList& objects = Designer.DesignPages()->MainPage()->ObjectList();
    std::vector<TDbTable*> tables;
    for (int t = 0; t < Tables; ++t) {
        TDbTable* box = AddGridTable(objects, t, 64);
        TTableData* data = box->TableData();
        data->SetComment(QStringLiteral("Rows of table %1").arg(t));
        for (const ColumnShape& shape : kColumns) {
            TColumn* column = data->Columns()->CreateColumn(QString::fromLatin1(shape.Name));
            column->SetDataTypeDef(QString::fromLatin1(shape.Type));
            if (shape.Length) column->DataTypeDefValues().Write(QStringLiteral("LENGTH"), shape.Length);
            if (shape.Decimals) column->DataTypeDefValues().Write(QStringLiteral("DECIMALS"), shape.Decimals);
            column->SetPrimaryKey(column->GetName() == u"ID");
            column->SetRequired(shape.Required);
        }
        data->UpdatePrimaryKeyConstraint();
        TIndexKey* unique = data->IndexKeys()->CreateIndex();
        unique->FUnique = unique->FConstraint = true;
        unique->AddColumn(QStringLiteral("CODE"), false);
        data->IndexKeys()->CreateIndex()->AddColumn(QStringLiteral("NAME"), false);
        if (t > 0) {
            AddRelationship(objects, *tables[size_t(t) * 7919 / 13 % size_t(t)], *box);
        }
        tables.push_back(box);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_large_model FILE [TABLES]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
    TDbDesigner designer(SchemaRegistry());
    designer.SetSchema(QStringLiteral("POSTGRESQL9"));
    Generate(designer, argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000);
    designer.SaveToFile(QString::fromLocal8Bit(argv[1]));
    return 0;
}
