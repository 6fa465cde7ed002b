/*
 * Fills a designer's main page with a synthetic model for benchmarks. GenerateModel lays out
 * numbered tables on a grid through AddGridTable and gives each the same column set. It then links
 * the tables with AddRelationship, which refers to them by the ObjectID each got on creation.
 */
#include "ModelGenerator.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "model/Column.h"

#include <QRect>
#include <vector>

TDbTable* AddGridTable(TDesignObjectList& Objects, int Index, int PerRow) {
    TDbTable* box = Objects.CreateObject<TDbTable>();
    box->GenerateObjectID();
    box->SetName(QStringLiteral("TABLE_%1").arg(Index, 4, 10, QLatin1Char('0')));
    // Boxes are 200 by 240 on a 250 by 300 pitch, which leaves gaps of 50 and 60; with PerRow 40,
    // Index 41 lands at (250, 300).
    box->SetBoundsRect(QRect((Index % PerRow) * 250, (Index / PerRow) * 300, 200, 240));
    return box;
}

void AddRelationship(TDesignObjectList& Objects, const TDbTable& Parent, const TDbTable& Child) {
    auto* relation = Objects.CreateObject<TDbRelation>();
    relation->GenerateObjectID();
    relation->SetSourceObjectID(Parent.ObjectID());
    relation->SetTargetObjectID(Child.ObjectID());
    relation->RelationshipData()->MaskName(*Parent.TableData(), *Child.TableData());
    relation->SyncForeignKey();
}

void GenerateModel(TDbDesigner& Designer, int Tables, int Columns, int Relationships) {
    TDesignObjectList& objects = Designer.DesignPages()->MainPage()->ObjectList();
    std::vector<TDbTable*> tables;
    for (int t = 0; t < Tables; ++t) {
        TDbTable* box = AddGridTable(objects, t, 40);
        TTableData* data = box->TableData();
        data->SetComment(QStringLiteral("Rows of table %1 where \"a\" < 'b'").arg(t));
        for (int c = 0; c < Columns; ++c) {
            TColumn* column = data->Columns()->CreateColumn(c == 0 ? QStringLiteral("ID")
                                                                   : QStringLiteral("COL_%1").arg(c));
            column->SetDataTypeDef(c == 0 ? QStringLiteral("INTEGER") : QStringLiteral("VARCHAR"));
            column->SetPrimaryKey(c == 0);
            column->SetRequired(c < 3);
        }
        tables.push_back(box);
    }
    // With fewer than two tables no relationship is made, which also keeps the modulo below from
    // dividing by zero.
    for (int r = 0; r < Relationships && Tables > 1; ++r) {
        const TDbTable& parent = *tables[size_t(r % Tables)];
        // Each pass of Tables relationships moves the child one step further on: with 2000 tables,
        // r = 5 links table 5 to 6 and r = 2005 links 5 to 7.
        const TDbTable& child = *tables[size_t((r % Tables + 1 + r / Tables) % Tables)];
        AddRelationship(objects, parent, child);
    }
}
