// The compare window's test bench: a model with its canvas, pictures of windows, and a database
// comparison driven through the window as a designer drives it.
#pragma once

#include "ReverseTestUtils.h"
#include "compare/gui/frmCompareDiagram.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/DocumentEdit.h"
#include "model/Column.h"
#include "reverse/ServerForm.h"
#include "sqlgen/gui/frmDDLViewer.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTreeWidget>

namespace comparetest {

inline void SavePicture(QWidget& Window, const QString& Name) {
    Window.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    EXPECT_TRUE(Window.grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/") + Name + QStringLiteral(".png")));
}

inline TTableData& Table(TDbDesigner& D, const QString& Name) {
    auto* table = static_cast<TDbTable*>(D.DesignPages()->MainPage()->GetTableByName(Name));
    EXPECT_NE(table, nullptr) << Name.toStdString();
    return *table->TableData();
}

// A change of the model as one edit.
inline void Change(TDbDesigner& D, const std::function<void()>& Work) {
    TDocumentEdit edit(D, QStringLiteral("Change"));
    Work();
    edit.Commit();
}

// Ticks the difference entries whose text contains each of Names.
inline void Tick(QListWidget& List, const QStringList& Names) {
    for (const QString& name : Names) {
        bool found = false;
        for (int i = 0; i < List.count(); ++i)
            if (List.item(i)->text().contains(name)) {
                List.item(i)->setCheckState(Qt::Checked);
                found = true;
            }
        EXPECT_TRUE(found) << name.toStdString();
    }
}

// The script that Alter Script shows in the DDL Viewer.
inline QString AlterScriptOf(TfrmCompareDiagram& Window, const QString& Picture = QString()) {
    QString script;
    Window.ShowViewer = [&](TfrmDDLViewer& Viewer) {
        EXPECT_EQ(Viewer.windowTitle(), QStringLiteral("Update"));
        script = Viewer.ActiveText();
        if (!Picture.isEmpty()) SavePicture(Viewer, Picture);
    };
    Window.AlterScript();
    return script;
}

inline TReverseEngineeringConfig CompareOptions() {
    TReverseEngineeringConfig options;
    options.AppendScriptTerm = true;
    return options;
}

// What the main window does after reading the database: the model's server form in its own place.
inline void Refine(TDatabaseComparison& Comparison, TDbDesigner& Model, TLiveSession& Connection) {
    static const TFixedTextMeasurer measurer;
    if (Comparison.WantsServerForm())
        Comparison.UseServerForm(
            ReadServerForm(Connection, Model, ShippedSchemas(), {}, CompareOptions(), measurer));
}

// The database compared with the model as the window gets it: read as the wizard reads it, then refined.
inline std::unique_ptr<TDatabaseComparison> CompareWithDatabase(TDbDesigner& Model,
                                                                TLiveSession& Connection) {
    reversetest::TReversed read = reversetest::Reverse(Connection, Model.Model()->FSchemaId);
    EXPECT_EQ(read.Failures, 0);
    auto comparison = std::make_unique<TDatabaseComparison>(Model, std::move(read.Model), CompareOptions(),
                                                            QStringList(), true);
    Refine(*comparison, Model, Connection);
    return comparison;
}

// The differences entiva-cli compare --connect finds, one DIRECTION<TAB>KIND<TAB>NAME line each.
inline QStringList Items(const TCompareObjectList& List) {
    QStringList items;
    for (int i = 0; i < List.Count(); ++i)
        items << List.Item(i)->FDirection + u'\t' + List.Item(i)->GetTypeName() + u'\t' +
                     List.Item(i)->QualifiedName();
    return items;
}

} // namespace comparetest
