/*
 * Presents the edited table's columns as grid rows, one per column, with six cells each. Reads go
 * straight to the column objects. Writes go through TTableEditSession operations, and after each
 * one the whole row is refreshed and columnsEdited fires. A row drag carries only the source row
 * number as text under a MIME type of this model's own. A drop asks the session to move the column
 * by an offset and then resets the model. The model keeps no copy of the rows, so Reload must
 * follow any column the session adds or removes.
 */
#include "ColumnGridModel.h"

#include "model/Column.h"
#include "model/DbTable.h"
#include "model/TableEditSession.h"

#include <QIcon>
#include <QMimeData>
#include <algorithm>

TColumnGridModel::TColumnGridModel(TTableEditSession& ASession, QObject* Parent)
    : QAbstractTableModel(Parent), FSession(ASession) {}

int TColumnGridModel::rowCount(const QModelIndex& Parent) const {
    // A flat table: only the invisible root has rows, and the count is read from the table on
    // every call.
    return Parent.isValid() ? 0 : FSession.Table().Columns()->Count();
}

int TColumnGridModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : gcCount;
}

QVariant TColumnGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    // Indexed by Section, so the order must match TGridColumn.
    static const char* const titles[] = {"Column", "Datatype", "PK", "NN", "AI", "Description"};
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0 && Section < gcCount)
        return QString::fromLatin1(titles[Section]);
    return {};
}

QVariant TColumnGridModel::data(const QModelIndex& Index, int Role) const {
    // Rows past the current column count yield nothing, which covers indexes the view still holds
    // until the next Reload.
    if (!Index.isValid() || Index.row() >= rowCount()) return {};
    const TColumn& column = *FSession.Table().Columns()->Item(Index.row());
    const auto check = [](bool On) { return On ? Qt::Checked : Qt::Unchecked; };
    switch (Index.column()) {
    case gcName:
        if (Role == Qt::DisplayRole || Role == Qt::EditRole) return column.GetName();
        // Only foreign key columns get a tooltip.
        if (Role == Qt::ToolTipRole && column.ForeignKey()) return QStringLiteral("Foreign key");
        break;
    case gcDataType:
        // Shown as the script writes it (VARCHAR(40)); a domain by its name; edited as the type's name.
        if (Role == Qt::DisplayRole)
            return column.Domain() ? column.DataTypeDef() : column.DataTypeText(true);
        // Editing starts from the bare type definition rather than the scripted text with its
        // parameters.
        if (Role == Qt::EditRole) return column.DataTypeDef();
        break;
    case gcPrimaryKey:
        if (Role == Qt::CheckStateRole) return check(column.PrimaryKey());
        break;
    case gcRequired:
        if (Role == Qt::CheckStateRole) return check(column.Required());
        break;
    case gcAutoIncrement:
        if (Role == Qt::CheckStateRole) return check(column.AutoIncrement());
        break;
    case gcDescription:
        if (Role == Qt::DisplayRole || Role == Qt::EditRole) return column.FDescription;
        break;
    default:
        break;
    }
    return {};
}

Qt::ItemFlags TColumnGridModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    // Every cell can be dragged from or dropped on, so a row moves whichever of its cells is
    // grabbed.
    const Qt::ItemFlags base =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    switch (Index.column()) {
    case gcPrimaryKey:
    case gcRequired:
    case gcAutoIncrement:
        // The flag cells are checkable instead of editable, so setData receives CheckStateRole for
        // them.
        return base | Qt::ItemIsUserCheckable;
    default:
        return base | Qt::ItemIsEditable;
    }
}

bool TColumnGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    if (!Index.isValid()) return false;
    const int row = Index.row();
    switch (Index.column()) {
    case gcName:
        if (Role != Qt::EditRole) return false;
        FSession.RenameColumn(row, Value.toString());
        break;
    case gcDataType:
        // A blank type is refused; returning false leaves the cell showing the old type.
        if (Role != Qt::EditRole || Value.toString().trimmed().isEmpty()) return false;
        FSession.SetDataType(row, Value.toString().trimmed());
        break;
    case gcPrimaryKey:
        if (Role != Qt::CheckStateRole) return false;
        // The session flips the current flag; the check state carried in Value is not read.
        FSession.TogglePrimaryKey(row);
        break;
    case gcRequired:
        if (Role != Qt::CheckStateRole) return false;
        FSession.ToggleRequired(row);
        break;
    case gcAutoIncrement:
        if (Role != Qt::CheckStateRole) return false;
        FSession.ToggleAutoIncrement(row);
        break;
    case gcDescription:
        if (Role != Qt::EditRole) return false;
        // Unlike the other cells, the description is written straight to the column instead of
        // through a session operation.
        FSession.Table().Columns()->Item(row)->FDescription = Value.toString();
        break;
    default:
        return false;
    }
    // A flag or a rename can change other cells of the row (PK sets NN, a type clears AI).
    Q_EMIT dataChanged(index(row, 0), index(row, gcCount - 1));
    Q_EMIT columnsEdited(row);
    return true;
}

namespace {
// mimeTypes offers only this type, so drops of any other data are refused at the first check in
// dropMimeData.
const QString RowMime = QStringLiteral("application/x-entiva-column-row");
}

QStringList TColumnGridModel::mimeTypes() const {
    return {RowMime};
}

QMimeData* TColumnGridModel::mimeData(const QModelIndexList& Indexes) const {
    if (Indexes.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    // Only the first index's row is sent. A drag of several selected rows moves just the first
    // one.
    data->setData(RowMime, QByteArray::number(Indexes.front().row()));
    return data;
}

// The view copies on drop, so it removes nothing itself: the session moves the column.
bool TColumnGridModel::dropMimeData(const QMimeData* Data, Qt::DropAction, int Row, int,
                                    const QModelIndex& Parent) {
    if (!Data || !Data->hasFormat(RowMime)) return false;
    const int from = Data->data(RowMime).toInt();
    // The target is the Row between items when given, otherwise the row dropped onto, otherwise
    // the last row.
    int to = Row >= 0 ? Row : (Parent.isValid() ? Parent.row() : rowCount() - 1);
    if (to > from) --to; // the row leaves its place first
    // Example: with 5 rows, dropping row 1 before row 4 gives Row 4; to becomes 3, so the call is
    // MoveColumn(1, 2).
    to = std::clamp(to, 0, rowCount() - 1);
    // MoveColumn takes an offset, not a target row. On false the model stays as it was.
    if (to == from || !FSession.MoveColumn(from, to - from)) return false;
    // Every row between from and to has changed, so the whole model is reset rather than one row.
    Reload();
    Q_EMIT columnMoved(to);
    return true;
}

void TColumnGridModel::Reload() {
    beginResetModel();
    // Nothing is cached between these calls; the view rereads every row from the session.
    endResetModel();
}
