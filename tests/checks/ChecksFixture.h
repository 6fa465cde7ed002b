// A small model document for the checks tests: tables with typed columns, relationships, views and
// routine groups on the main page of a real document over the shipped schemas.
#pragma once

#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "checks/Validate.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Sequence.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

struct TModelBuilder {
    explicit TModelBuilder(const QString& SchemaId) { D.SetSchema(SchemaId); }

    TDesignObjectList& Objects() const { return D.DesignPages()->MainPage()->ObjectList(); }

    // Columns as "NAME TYPE" ("ID INTEGER"); a column named ID is the primary key.
    TTableData& Table(const QString& Name, const QStringList& Columns) {
        TDbTable* box = Objects().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(Name);
        for (const QString& nameAndType : Columns) {
            const QStringList words = nameAndType.split(u' ');
            TColumn* column = box->TableData()->Columns()->CreateColumn(words[0]);
            column->SetDataTypeDef(words.value(1, QStringLiteral("INTEGER")));
            column->SetPrimaryKey(words[0] == u"ID");
        }
        box->TableData()->UpdatePrimaryKeyConstraint();
        return *box->TableData();
    }
    TDbTable* Box(const QString& Name) const {
        return static_cast<TDbTable*>(D.DesignPages()->MainPage()->GetTableByName(Name));
    }
    TRelationshipData& Relation(const QString& Parent, const QString& Child) {
        auto* line = Objects().CreateObject<TDbRelation>();
        line->GenerateObjectID();
        line->Link(*Box(Parent), *Box(Child));
        line->RelationshipData()->MaskName(*Box(Parent)->TableData(), *Box(Child)->TableData());
        line->SyncForeignKey();
        return *line->RelationshipData();
    }
    TViewData& View(const QString& Name, const QString& SQL) {
        auto* view = Objects().CreateObject<TDbView>();
        view->GenerateObjectID();
        view->SetName(Name);
        view->ViewData()->FSQL = SQL;
        view->ViewData()->SQLExtractColumns();
        return *view->ViewData();
    }
    TRoutine& Routine(const QString& Group, const QString& Name, const QString& Code) {
        auto* box = static_cast<TDbRoutineGroup*>(
            D.DesignPages()->MainPage()->GetObjectByName(Group, TDesignObjectType::dotRoutineGroup));
        if (!box) {
            box = Objects().CreateObject<TDbRoutineGroup>();
            box->GenerateObjectID();
            box->SetName(Group);
        }
        auto* routine = static_cast<TRoutine*>(box->RoutineGroupData()->FRoutines.CreateItem());
        routine->SetName(Name);
        routine->FCreateScript = Code;
        return *routine;
    }
    TSequence& Counter(const QString& Name, TCounterType Type) {
        auto* s = static_cast<TSequence*>(D.Sequences()->CreateItem());
        s->SetName(Name);
        s->SetCounterType(Type);
        return *s;
    }

    TDbDesigner D{ShippedSchemas()};
};

// "ID NUMBER" for each line of a writer, in order.
inline std::vector<std::pair<QString, int>> Findings(const TWriterObject& Writer) {
    std::vector<std::pair<QString, int>> lines;
    for (const TWriterItem& item : Writer.Items())
        lines.emplace_back(item.ID, item.MessageID);
    return lines;
}

inline bool HasFinding(const TWriterObject& Writer, const QString& ID, int Message) {
    for (const TWriterItem& item : Writer.Items())
        if (item.ID == ID && item.MessageID == Message) return true;
    return false;
}
