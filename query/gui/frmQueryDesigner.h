// "Query Designer": the page's tables in a list, a work area where their windows are placed (a check
// list of "*" and the columns each) and joined by lines from field to field, the grid of output columns
// (field, alias, table, show, sort, sort order, group, three criteria) and the statement's preview. It
// works on names only and never changes the model; Execute SQL hands the statement to the caller.
#pragma once

#include "query/QueryDesign.h"

#include <QDialog>
#include <QFrame>
#include <functional>
#include <map>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QTableWidget;
class TQueryDesignerConfig;
class TfrmQueryDesigner;

// One table window of the work area.
class TQueryTableWindow : public QFrame {
    Q_OBJECT
public:
    TQueryTableWindow(TfrmQueryDesigner& Designer, int TableId, QWidget* Parent);
    int TableId() const { return FTableId; }
    QListWidget& Fields() const { return *FFields; }
    void Fill(const TQueryTable& Table);
    // The field's row centre in the work area's coordinates, at the window's left or right edge.
    QPoint FieldAnchor(int Field, bool Right) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TfrmQueryDesigner& FDesigner;
    int FTableId;
    QLabel* FTitle;
    QListWidget* FFields;
    QPoint FDragOffset;
    bool FFilling = false;
};

// The work area: the table windows and the join lines between them.
class TQueryWorkArea : public QWidget {
    Q_OBJECT
public:
    explicit TQueryWorkArea(TfrmQueryDesigner& Designer, QWidget* Parent);
    // The link under Point (in this widget), or -1.
    int LinkAt(QPoint Point) const;
    int SelectedLink() const { return FSelectedLink; }
    void SelectLink(int Index);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // The two ends of a link's line.
    std::pair<QPoint, QPoint> LinkLine(const TQueryLink& Link) const;

    TfrmQueryDesigner& FDesigner;
    int FSelectedLink = -1;
};

class TfrmQueryDesigner : public QDialog {
    Q_OBJECT
public:
    struct TSourceTable {
        QString Name;
        QStringList Columns;
    };
    TfrmQueryDesigner(std::vector<TSourceTable> Tables, std::vector<TQueryRelation> Relations,
                      QString OpenQuote, QString CloseQuote, TQueryDesignerConfig& Config,
                      QString ScriptFolder, QWidget* Parent = nullptr);

    // Seams (dialogs unless replaced)
    std::function<void(const QString& Message)> ShowMessage;
    std::function<bool(const QString& Question)> Confirm;
    std::function<std::optional<QString>(const QString& Current)> AskAlias;
    std::function<QString()> AskSaveFile;
    // Execute SQL: runs the statement on the document's connection; the command is off without it.
    std::function<void(const QString& Sql)> OnExecuteSQL;

    TQueryDesign& Design() { return FDesign; }
    QListWidget& TableList() const { return *lvTables; }
    QTableWidget& Grid() const { return *FGrid; }
    QPlainTextEdit& Preview() const { return *FPreview; }
    TQueryWorkArea& WorkArea() const { return *FWorkArea; }
    TQueryTableWindow* Window(int TableId) const;
    QString SqlText() const { return FDesign.Sql().join(u'\n'); }

    // The table of the list at Row, at Position or at the next insert position; its id. Several
    // selected tables go side by side, each a window's width to the right of the one before.
    int InsertTable(int Row, std::optional<QPoint> Position = std::nullopt);
    void InsertSelectedTables();
    void RemoveTable(int TableId);
    void ChangeAlias(int TableId);
    void EditLink(int Index); // "Join properties"
    void NewQuery();
    bool SaveToFile();
    void CopyToClipboard();
    void ExecuteSql();
    void EditOptions();
    void SetGroupBy(bool On);
    // After any change: windows, grid and preview shown anew.
    void Refresh();

private:
    void FillGrid();
    void GridChanged(int Row, int Column);
    void ApplyOptions();
    QWidget* ColumnButtons();

    std::vector<TSourceTable> FSources;
    std::vector<TQueryRelation> FRelations;
    TQueryDesignerConfig& FConfig;
    QString FScriptFolder;
    TQueryDesign FDesign;
    QPoint FInsertAt{30, 30};
    bool FFilling = false;
    QListWidget* lvTables;
    TQueryWorkArea* FWorkArea;
    QScrollArea* FScroll;
    QTableWidget* FGrid;
    QPlainTextEdit* FPreview;
    QCheckBox* cbGroupBy;
    std::map<int, TQueryTableWindow*> FWindows;
};
