/*
 * Implements a table view driven from the keyboard and the delegates of its cells. keyPressEvent
 * turns Insert, Delete, Ctrl+Up/Down, and Tab or Enter on the last cell into signals for the
 * owner; other keys fall through to QTableView. Inside an open editor, TGridDelegate's event
 * filter turns Enter into a commit followed by closeEditor with EditNextItem.
 * TEditGrid::closeEditor then either emits appendRequested on the last cell, or moves the current
 * cell itself when no editor was open. The combo and spin delegates carry values between their
 * editors and the EditRole, and the check delegate paints its own box and flips CheckStateRole.
 */
#include "EditGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>

// ---------------------------------------------------------------------------------------------------
// TEditGrid

TEditGrid::TEditGrid(QWidget* Parent) : QTableView(Parent) {
    // AnyKeyPressed lets typing on a cell open its editor, so a row can be filled without F2 or a
    // double click.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    // Rows are the font height plus 8 pixels, which leaves room for the combo and spin editors
    // inside a cell.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

// Keeps the current column, so moving a row does not throw the cursor back to the first column;
// for example, current (2,3) and SelectRow(5) gives (5,3). With no current cell it uses column 0,
// and an out-of-range row or a missing model does nothing.
void TEditGrid::SelectRow(int Row) {
    if (!model() || Row < 0 || Row >= model()->rowCount()) return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model()->index(Row, column));
}

void TEditGrid::CommitEdit() {
    if (!Editing()) return;
    // The data is committed before the close so the typed text reaches the model. The base
    // closeEditor is called with NoHint, skipping this class's override, so nothing moves on and
    // no row is appended.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TEditGrid::keyPressEvent(QKeyEvent* Event) {
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    switch (Event->key()) {
    // Insert and Delete are consumed here and never reach the base view; the owner decides what
    // the rows become.
    case Qt::Key_Insert:
        Q_EMIT insertRequested();
        return;
    case Qt::Key_Delete:
        Q_EMIT deleteRequested();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Ctrl+Up sends -1 and Ctrl+Down sends +1; plain arrows fall through to the base view's
        // normal cell navigation.
        if (ctrl) {
            Q_EMIT moveRequested(Event->key() == Qt::Key_Up ? -1 : 1);
            return;
        }
        break;
    case Qt::Key_Tab:
        // Tab past the last cell goes on to a new row, as Enter does.
        if (Event->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState && model() &&
            currentIndex().row() == model()->rowCount() - 1 &&
            currentIndex().column() == model()->columnCount() - 1) {
            Q_EMIT appendRequested();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only when no editor is open: an editable cell opens its editor, while a read-only cell
        // passes a null editor to closeEditor with EditNextItem, which moves to the next cell or
        // asks for a new row. While editing, the delegate's filter has normally taken Enter
        // already.
        if (state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
            if (currentIndex().flags() & Qt::ItemIsEditable)
                edit(currentIndex());
            else
                closeEditor(nullptr, QAbstractItemDelegate::EditNextItem);
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(Event);
}

// Past the last cell, the owner is asked for a new row so that typing can go on.
void TEditGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    // The current cell is read before the base close, because the base close with EditNextItem
    // moves the current index.
    const QModelIndex at = currentIndex();
    const bool last = model() && at.isValid() && at.row() == model()->rowCount() - 1 &&
                      at.column() == model()->columnCount() - 1;
    // On the last cell, EditNextItem is downgraded to NoHint, so the base view neither moves nor
    // opens another editor before the owner adds the row.
    if (Editor)
        QTableView::closeEditor(Editor, Hint == QAbstractItemDelegate::EditNextItem && last
                                            ? QAbstractItemDelegate::NoHint
                                            : Hint);
    if (Hint != QAbstractItemDelegate::EditNextItem) return;
    if (last) {
        Q_EMIT appendRequested();
        return;
    }
    // With no editor, nothing has moved yet, so the next cell is chosen here, wrapping to column 0
    // of the next row. With 3 columns, (1,2) becomes (2,0). The last row's last cell returned
    // above, so the next row always exists.
    if (!Editor && at.isValid()) {
        const int next = at.column() + 1 < model()->columnCount() ? at.column() + 1 : 0;
        const int row = next == 0 ? at.row() + 1 : at.row();
        setCurrentIndex(model()->index(row, next));
    }
}

// ---------------------------------------------------------------------------------------------------
// Delegates

bool TGridDelegate::eventFilter(QObject* Object, QEvent* Event) {
    auto* editor = qobject_cast<QWidget*>(Object);
    if (editor && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // An open drop-down list takes Enter to choose its entry first.
            if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->view()->isVisible())
                return false;
            // Enter is committed, then closed with EditNextItem, and consumed by returning true,
            // so the view's keyPressEvent does not handle it a second time.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    // Other keys, such as Tab and Escape, keep QStyledItemDelegate's handling.
    return QStyledItemDelegate::eventFilter(Object, Event);
}

TComboDelegate::TComboDelegate(TChoices Choices, bool ReadOnly, QObject* Parent)
    : TGridDelegate(Parent), FChoices(std::move(Choices)), FReadOnly(ReadOnly) {}

QWidget* TComboDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                                      const QModelIndex& Index) const {
    // The choices are computed per cell by FChoices each time an editor opens. NoInsert keeps
    // typed text out of the drop-down's list, and the completer fills in the first matching choice
    // in any case.
    auto* combo = new QComboBox(Parent);
    combo->setEditable(!FReadOnly);
    combo->addItems(FChoices(Index));
    combo->setMaxVisibleItems(20);
    if (!FReadOnly) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return combo;
}

void TComboDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    auto* combo = static_cast<QComboBox*>(Editor);
    const QString text = Index.data(Qt::EditRole).toString();
    // MatchFixedString matches case-insensitively, so a stored "int" selects a listed "INT". An
    // editable combo still shows the stored text exactly, selected so that typing replaces it.
    const int at = combo->findText(text, Qt::MatchFixedString);
    if (at >= 0) combo->setCurrentIndex(at);
    if (combo->isEditable()) {
        combo->setEditText(text);
        combo->lineEdit()->selectAll();
    }
}

void TComboDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model,
                                  const QModelIndex& Index) const {
    auto* combo = static_cast<QComboBox*>(Editor);
    QString text = combo->currentText();
    // Typed in another case, a choice is taken as it is listed.
    if (const int at = combo->findText(text, Qt::MatchFixedString); at >= 0) text = combo->itemText(at);
    // Text that matches no choice is stored as typed; a read-only combo can only give one of its
    // choices.
    Model->setData(Index, text, Qt::EditRole);
}

TSpinDelegate::TSpinDelegate(int Minimum, int Maximum, QObject* Parent)
    : TGridDelegate(Parent), FMinimum(Minimum), FMaximum(Maximum) {}

QWidget* TSpinDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* spin = new QSpinBox(Parent);
    // QSpinBox clamps to this range. A cell whose EditRole is not a number reads as 0 through
    // toInt and is then clamped into the range.
    spin->setRange(FMinimum, FMaximum);
    return spin;
}

void TSpinDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    static_cast<QSpinBox*>(Editor)->setValue(Index.data(Qt::EditRole).toInt());
}

void TSpinDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const {
    auto* spin = static_cast<QSpinBox*>(Editor);
    // Parses text typed but not yet accepted, so value() returns what the user sees.
    spin->interpretText();
    Model->setData(Index, spin->value(), Qt::EditRole);
}

namespace {

// The size of the style's check indicator, centred in the cell and honouring the layout direction.
QRect CheckRect(const QStyleOptionViewItem& Option) {
    QStyleOptionButton button;
    const QStyle* style = Option.widget ? Option.widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, Option.widget);
    return QStyle::alignedRect(Option.direction, Qt::AlignCenter, box.size(), Option.rect);
}

} // namespace

void TCheckDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                           const QModelIndex& Index) const {
    QStyleOptionViewItem background = Option;
    initStyleOption(&background, Index);
    // The cell's background and selection are drawn with the item's own indicator and text
    // removed, so only the centred box below shows.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    const QStyle* style = Option.widget ? Option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, Painter, Option.widget);
    QStyleOptionButton box;
    box.rect = CheckRect(Option);
    box.state =
        QStyle::State_Enabled |
        (Index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, Painter, Option.widget);
}

bool TCheckDelegate::editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem&,
                                 const QModelIndex& Index) {
    // Returning false for non-checkable or disabled cells leaves the event to the view's default
    // handling.
    if (!(Index.flags() & Qt::ItemIsUserCheckable) || !(Index.flags() & Qt::ItemIsEnabled)) return false;
    bool flip = false;
    if (Event->type() == QEvent::MouseButtonRelease)
        flip = static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton;
    else if (Event->type() == QEvent::MouseButtonDblClick)
        return true; // the release of the double click flipped it already
    else if (Event->type() == QEvent::KeyPress)
        flip = static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space;
    if (!flip) return false;
    const bool on = Index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The result is whether the model accepted the new state, which also tells the view whether
    // the event was used.
    return Model->setData(Index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
