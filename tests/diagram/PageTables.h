// Tables on a page as the canvas tests draw them: INTEGER columns, "ID" the primary key, measured.
#pragma once

#include "diagram/DbConnector.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/TextMeasurer.h"
#include "model/Column.h"

#include <vector>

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

// The points a line is drawn through, to compare routes before and after an edit.
inline std::vector<QPoint> RoutePoints(const TDbConnector& Line) {
    std::vector<QPoint> points;
    for (int i = 0; i < Line.DrawPoints().Count(); ++i)
        points.push_back(Line.DrawPoints().Item(i)->XY());
    return points;
}
