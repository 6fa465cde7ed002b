// The object browser tool window: the objects of a page of the active document as a tree by kind,
// each listed by name; choosing one selects and shows it on the canvas. It follows the active
// document (Bind) and rebuilds when the document or its page changes.
#pragma once

#include <QDockWidget>
#include <QPointer>

class QComboBox;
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
    void Refill();

Q_SIGNALS:
    // A double click or Enter on an object's entry.
    void editRequested(TDesignObject* Object);

private:
    void FillPage();
    void MirrorSelection();
    void ItemChosen(QTreeWidgetItem* Item);

    QPointer<TfrmDesigner> FDesigner;
    QComboBox* cbPages;
    QLineEdit* edSelection;
    QTreeWidget* FTree;
    bool FImages = true;
    bool FAutoExpand = false;
    bool FFilling = false;
};
