// The to-do list of a document: a browser with New, Edit and Delete, and the editor of one item.
// Every change is one undo step and marks the document modified.
#pragma once

#include "diagram/TodoList.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TUserPrompts;
class TfrmDesigner;

class TfrmTodoListEditor : public QDialog {
    Q_OBJECT
public:
    TfrmTodoListEditor(TTodoItem& Item, const TTodoList& List, QWidget* Parent = nullptr);
    void accept() override;

    QLineEdit* edDescription;
    QComboBox* cbOwner;
    QComboBox* cbCategory;
    QSpinBox* sePriority;
    QPlainTextEdit* edComments;
    QCheckBox* cbCompleted;

private:
    TTodoItem& FItem;
};

class TfrmTodoListBrowser : public QDialog {
    Q_OBJECT
public:
    TfrmTodoListBrowser(TfrmDesigner& Designer, TUserPrompts& Prompts, QWidget* Parent = nullptr);

    QTreeWidget& List() const { return *lvTodo; }
    // Sorts by the column's text ignoring case; the same column again reverses the order.
    void SortBy(int Column);
    void NewClick();
    void EditClick();
    void DeleteClick();
    // Shows the item editor; tests replace it to answer without a modal window.
    std::function<bool(TTodoItem& Item)> EditItem;

private:
    void Fill();
    void UpdateButtons();
    int SelectedIndex() const;

    TfrmDesigner& FDesigner;
    TUserPrompts& FPrompts;
    QTreeWidget* lvTodo;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    int FSortColumn = -1;
    bool FAscending = true;
};

void ExecuteTodoList(QWidget* Parent, TfrmDesigner& Designer, TUserPrompts& Prompts);
