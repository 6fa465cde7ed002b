// The object browser tool window: the objects of a page of the active document as a tree by kind,
// each listed by name under its kind's picture; choosing one selects and shows it on the canvas. The
// text field above filters the tree as the user types; the line below names the canvas selection.
// It follows the active document (Bind) and rebuilds when the document or its page changes.
#pragma once

#include <QDockWidget>
#include <QPointer>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TConfig;
class TDesignObject;
class TfrmDesigner;

class TObjectBrowser : public QDockWidget {
    Q_OBJECT
public:
    explicit TObjectBrowser(QWidget* Parent = nullptr);

    void Bind(TfrmDesigner* Designer);
    void ApplyOptions(const TConfig& Config);
    QTreeWidget& Tree() const { return *FTree; }
    // The line that mirrors the canvas selection: name, "   [ ", kind, " ]".
    QString SelectionText() const;
    // Types Text into the filter field.
    void SetFilter(const QString& Text);
    void Refill();

Q_SIGNALS:
    // A double click or Enter on an object's entry.
    void editRequested(TDesignObject* Object);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillPage();
    void RefreshObjects(const std::vector<std::int64_t>& IDs);
    void ApplyFilter();
    void MirrorSelection();
    void ItemChosen(QTreeWidgetItem* Item);

    QPointer<TfrmDesigner> FDesigner;
    QComboBox* cbPages;
    QLineEdit* edFilter;
    QLabel* lbSelection;
    QTreeWidget* FTree;
    bool FImages = true;
    bool FAutoExpand = false;
    bool FFilling = false;
};
