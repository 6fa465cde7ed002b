// The console's schema tree: "Tables", "Views", "Routines" and "System" (with its "Tables" and
// "Views"), each read from the database when first expanded (on the session's thread; the tree stays
// usable meanwhile). A table or view expands into its columns, key columns marked; its pop-up menu
// generates SELECT (and for tables INSERT, UPDATE, DELETE) texts; "Refresh" forgets what was read.
#pragma once

#include "console/SchemaBrowser.h"
#include "console/TableStatements.h"

#include <QWidget>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class TDbSession;

class TSCfrmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TSCfrmBrowser(TDbSession& Session, QWidget* Parent = nullptr);

    QTreeWidget* Tree() const { return FTree; }
    // The quotes of generated texts (the console's settings).
    TIdentifierQuotes Quotes;
    // Receives a generated text (the console puts it into the current tab).
    std::function<void(const QString& Text)> OnGenerated;

    // Expands a node and waits until its children are read (tests).
    void Load(QTreeWidgetItem* Item);
    void Refresh();
    // The generated text of a table or view node; raises EntivaError "Unable to read column data..."
    void Generate(QTreeWidgetItem* Item, TTableStatement Kind);
    QTreeWidgetItem* FindItem(const QString& Path) const; // "Tables/ORDERS"

private:
    enum TRole { roleKind = Qt::UserRole + 1, roleLoaded, roleName };
    enum TKind { kindFolder, kindTable, kindView, kindRoutine, kindColumn, kindNoData };
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* Parent, const QString& Caption, TSchemaFolder Folder);
    void Expand(QTreeWidgetItem* Item, bool Wait);
    void Fill(QTreeWidgetItem* Item, const QStringList& Names, const QList<TSchemaColumn>& Columns);
    void ContextMenu(const QPoint& Pos);
    QStringList Columns(QTreeWidgetItem* Item);

    TDbSession& FSession;
    QTreeWidget* FTree;
};
