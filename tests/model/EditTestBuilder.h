// A real document for the editing sessions' tests: tables with typed columns and relationships on its
// main page, over the shipped schemas.
#pragma once

#include "ShippedSchemas.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "model/DbRelation.h"

// Puts tables and relationships on the designer's main page. Call Table for both ends before
// Relation, because Relation finds the boxes by name.
struct Builder {
    explicit Builder(const QString& SchemaId = QStringLiteral("POSTGRESQL9")) { D.SetSchema(SchemaId); }

    TDesignObjectList& Objects() const { return D.DesignPages()->MainPage()->ObjectList(); }
    // Columns as "NAME TYPE"; a column named ID is the primary key.
    TTableData& Table(const QString& Name, const QStringList& Columns) {
        auto* box = Objects().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(Name);
        for (const QString& nameAndType : Columns) {
            const QStringList words = nameAndType.split(u' ');
            TColumn* column = box->TableData()->Columns()->CreateColumn(words[0]);
            // A column given without a type becomes INTEGER.
            column->SetDataTypeDef(words.value(1, QStringLiteral("INTEGER")));
            column->SetPrimaryKey(words[0] == u"ID");
        }
        // A primary key constraint is created only when an ID column exists and the table has no
        // such constraint yet. UpdatePrimaryKeyConstraint then matches it to the key columns.
        if (box->TableData()->Columns()->PrimaryKeyCount() > 0 &&
            !box->TableData()->IndexKeys()->LocatePrimaryKey())
            box->TableData()->IndexKeys()->CreatePrimaryKeyConstraint();
        box->TableData()->UpdatePrimaryKeyConstraint();
        return *box->TableData();
    }
    TDbTable* Box(const QString& Name) const {
        // The cast assumes the named object on the main page is a table. A missing name gives a
        // null that Relation would dereference.
        return static_cast<TDbTable*>(D.DesignPages()->MainPage()->GetTableByName(Name));
    }
    TRelationshipData& Relation(const QString& Parent, const QString& Child) {
        auto* line = Objects().CreateObject<TDbRelation>();
        line->GenerateObjectID();
        line->Link(*Box(Parent), *Box(Child));
        // The relationship is named from the parent and child table data before SyncForeignKey
        // runs on the linked line.
        line->RelationshipData()->MaskName(*Box(Parent)->TableData(), *Box(Child)->TableData());
        line->SyncForeignKey();
        return *line->RelationshipData();
    }

    // Members are initialised before the constructor body runs, so SetSchema works on a designer
    // that already holds the shipped schemas.
    TDbDesigner D{ShippedSchemas()};
};
