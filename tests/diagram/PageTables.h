// Tables on a page as the canvas tests draw them: INTEGER columns, "ID" the primary key, measured.
#pragma once

#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/TextMeasurer.h"
#include "model/Column.h"

inline TDbTable* AddTable(TDesignPage& Page, const TTextMeasurer& Measurer, const QString& Name,
                          const QRect& Bounds, const QStringList& Columns) {
    TDbTable* box = Page.ObjectList().CreateObject<TDbTable>();
    box->GenerateObjectID();
    box->SetName(Name);
    for (const QString& c : Columns) {
        TColumn* column = box->TableData()->Columns()->CreateColumn(c);
        column->SetDataTypeDef(QStringLiteral("INTEGER"));
        column->SetPrimaryKey(c == u"ID");
    }
    box->SetBoundsRect(Bounds);
    box->CalcBounds(Measurer);
    return box;
}
