// A small model document for the tests: tables with typed columns, relationships, views, routine
// groups and counters on the main page of a real document over the shipped schemas.
#pragma once

#include "ShippedSchemas.h"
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

struct TModelBuilder {
    explicit TModelBuilder(const QString& SchemaId = QStringLiteral("POSTGRESQL9")) { D.SetSchema(SchemaId); }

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
        if (box->TableData()->Columns()->PrimaryKeyCount() > 0 &&
            !box->TableData()->IndexKeys()->LocatePrimaryKey())
            box->TableData()->IndexKeys()->CreatePrimaryKeyConstraint();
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
