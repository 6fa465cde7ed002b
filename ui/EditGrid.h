// The grids of the editors: a table view that is filled from the keyboard (Enter and Tab move on to
// the next cell and edit it, F2 or typing edits, Insert adds a row, Delete removes one, Ctrl+Up and
// Ctrl+Down move the current row), and the delegates of its cells: an editable drop-down that takes
// typed text, a spin box, and check cells toggled by click or space. The owner handles the row signals.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class TEditGrid : public QTableView {
    Q_OBJECT
public:
    explicit TEditGrid(QWidget* Parent = nullptr);

    // Makes Row current in the column shown first (after the owner changed the rows).
    void SelectRow(int Row);
    // An open cell editor hands its text to the model and closes (before OK reads the rows).
    void CommitEdit();
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

Q_SIGNALS:
    void insertRequested();
    void deleteRequested();
    // Enter or Tab on the last cell of the last row: the owner may add a row to go on typing.
    void appendRequested();
    void moveRequested(int Delta);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
};

// Enter in an editor commits it and moves on to the next cell, as Tab does.
class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;
};

// An editable drop-down: the choices come from Choices for the cell; any typed text is taken.
// ReadOnly offers the choices only.
class TComboDelegate : public TGridDelegate {
    Q_OBJECT
public:
    using TChoices = std::function<QStringList(const QModelIndex& Index)>;
    TComboDelegate(TChoices Choices, bool ReadOnly, QObject* Parent = nullptr);

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

private:
    TChoices FChoices;
    bool FReadOnly;
};

class TSpinDelegate : public TGridDelegate {
    Q_OBJECT
public:
    TSpinDelegate(int Minimum, int Maximum, QObject* Parent = nullptr);

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

private:
    int FMinimum;
    int FMaximum;
};

// A check cell drawn centred; a click or the space bar flips it through the model's CheckStateRole.
class TCheckDelegate : public TGridDelegate {
    Q_OBJECT
public:
    using TGridDelegate::TGridDelegate;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    bool editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
                     const QModelIndex& Index) override;
};
