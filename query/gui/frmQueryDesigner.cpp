/*
 * Builds the query designer dialog: a list of source tables, a scrolling work area with a framed
 * window per placed table, a grid of output columns and a read-only SQL preview. A TQueryDesign
 * holds every piece of state; each user action edits it and then calls Refresh, which refills the
 * windows, resizes the work area, rebuilds the grid and rewrites the preview. Tables are dragged
 * from the list by row number, and fields are dragged between windows as "table id:field row" to
 * make joins. Prompts, messages and the file dialog go through callable members set in the
 * constructor, and the Execute button works only when OnExecuteSQL is set.
 */
#include "frmQueryDesigner.h"

#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDrag>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Drag formats private to this dialog: the table list sends comma-separated source rows, a field
// drag sends "table id:field row".
const QString kTableMime = QStringLiteral("application/x-entiva-query-table");
const QString kFieldMime = QStringLiteral("application/x-entiva-query-field");
// Index 0, "Unsorted", stands for an empty SortType; SetSortType clears sorting for any text other
// than the two directions.
const QStringList kSortTypes = {QStringLiteral("Unsorted"), QStringLiteral("Ascending"),
                                QStringLiteral("Descending")};

// gcCriteria is the first of three criteria columns, so the grid has ten columns in all.
enum GridColumn { gcField, gcAlias, gcTable, gcShow, gcSort, gcSortOrder, gcGroup, gcCriteria };

// Projects P onto AB with t clamped to [0,1], so past either end the nearer end counts. Example:
// A=(0,0), B=(10,0), P=(15,3): t=1.5 becomes 1, nearest is (10,0), distance √34≈5.83. A
// zero-length segment uses A.
double DistanceToSegment(QPointF P, QPointF A, QPointF B) {
    const QPointF d = B - A;
    const double length = d.x() * d.x() + d.y() * d.y();
    const double t = length == 0 ? 0 : std::clamp(QPointF::dotProduct(P - A, d) / length, 0.0, 1.0);
    const QPointF nearest = A + t * d;
    return std::hypot(P.x() - nearest.x(), P.y() - nearest.y());
}

// A list of table names that drags its selection as names.
class TTableSourceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Sends the dragged items' row numbers, e.g. "0,3"; the work area's drop splits them and
    // InsertTable reads them as indexes into the source tables.
    QMimeData* mimeData(const QList<QListWidgetItem*>& Items) const override {
        QStringList rows;
        for (const QListWidgetItem* item : Items)
            rows << QString::number(row(item));
        auto* data = new QMimeData;
        data->setData(kTableMime, rows.join(u',').toUtf8());
        return data;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// TQueryTableWindow

TQueryTableWindow::TQueryTableWindow(TfrmQueryDesigner& Designer, int TableId, QWidget* Parent)
    : QFrame(Parent), FDesigner(Designer), FTableId(TableId), FTitle(new QLabel(this)),
      FFields(new QListWidget(this)) {
    // Title and field list report to eventFilter: the title moves the window, and the list's
    // viewport starts field drags and takes field drops.
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    FTitle->setAutoFillBackground(true);
    FTitle->setBackgroundRole(QPalette::Highlight);
    FTitle->setForegroundRole(QPalette::HighlightedText);
    FTitle->setContentsMargins(4, 2, 4, 2);
    FTitle->setCursor(Qt::SizeAllCursor);
    FTitle->installEventFilter(this);
    FFields->setAccessibleName(QStringLiteral("Fields"));
    FFields->setDragEnabled(true);
    FFields->setAcceptDrops(true);
    FFields->viewport()->installEventFilter(this);
    FFields->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(FTitle);
    layout->addWidget(FFields);
    resize(170, 150);
    // Check state changes made by Fill also raise itemChanged; FFilling keeps those from going
    // back into the design. The row is the field index, "*" at 0.
    connect(FFields, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
        if (FFilling) return;
        FDesigner.Design().CheckField(FTableId, FFields->row(Item), Item->checkState() == Qt::Checked);
        FDesigner.Refresh();
    });
    // Join lines are anchored to field rows, so scrolling the list repaints the work area.
    connect(FFields->verticalScrollBar(), &QScrollBar::valueChanged, parentWidget(),
            [this] { parentWidget()->update(); });
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // One menu, opened from either the title or the list at the clicked point.
    const auto menu = [this](QPoint At) {
        QMenu m(this);
        m.addAction(QStringLiteral("Select All"), this, [this] {
            FDesigner.Design().SelectAll(FTableId);
            FDesigner.Refresh();
        });
        m.addAction(QStringLiteral("Unselect All"), this, [this] {
            FDesigner.Design().UnselectAll(FTableId);
            FDesigner.Refresh();
        });
        m.addAction(QStringLiteral("Change Table Alias"), this, [this] { FDesigner.ChangeAlias(FTableId); });
        m.addAction(QStringLiteral("Remove Table"), this, [this] { FDesigner.RemoveTable(FTableId); });
        m.exec(At);
    };
    FTitle->setContextMenuPolicy(Qt::CustomContextMenu);
    FFields->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTitle, &QWidget::customContextMenuRequested, this,
            [this, menu](QPoint P) { menu(FTitle->mapToGlobal(P)); });
    connect(FFields, &QWidget::customContextMenuRequested, this,
            [this, menu](QPoint P) { menu(FFields->mapToGlobal(P)); });
}

// Items are rebuilt only when the count differs; otherwise only the ticks and texts change.
// Checked must be as long as the list.
void TQueryTableWindow::Fill(const TQueryTable& Table) {
    FFilling = true;
    FTitle->setText(Table.Alias);
    FTitle->setToolTip(Table.Name);
    setAccessibleName(Table.Alias);
    if (FFields->count() != Table.Fields.size()) {
        FFields->clear();
        for (const QString& field : Table.Fields) {
            auto* item = new QListWidgetItem(field, FFields);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        }
    }
    for (int i = 0; i < FFields->count(); ++i)
        FFields->item(i)->setCheckState(Table.Checked[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
}

// The row's middle, clamped to the visible list, so a scrolled-off field pins its line to the top
// or bottom edge; an empty rect, as for index -1, gives the top. X is this window's left or right
// edge in work area coordinates.
QPoint TQueryTableWindow::FieldAnchor(int Field, bool Right) const {
    QRect row = FFields->visualItemRect(FFields->item(Field));
    int y = std::clamp(row.center().y(), 0, FFields->viewport()->height());
    if (row.isEmpty()) y = 0;
    const QPoint inList = FFields->viewport()->mapTo(parentWidget(), QPoint(0, y));
    return {Right ? x() + width() : x(), inList.y()};
}

// Title events return false so the label still gets them. A move places the window at the pointer
// minus the grab offset, kept at 0 or more, and stores the position in the design.
bool TQueryTableWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FTitle) {
        // The title moves the window.
        if (Event->type() == QEvent::MouseButtonPress) {
            FDragOffset = static_cast<QMouseEvent*>(Event)->position().toPoint();
            raise();
        } else if (Event->type() == QEvent::MouseMove &&
                   (static_cast<QMouseEvent*>(Event)->buttons() & Qt::LeftButton)) {
            const QPoint to = mapToParent(
                FTitle->mapToParent(static_cast<QMouseEvent*>(Event)->position().toPoint()) - FDragOffset);
            move(QPoint(std::max(0, to.x()), std::max(0, to.y())));
            FDesigner.Design().MoveTable(FTableId, pos());
            parentWidget()->update();
        }
        return false;
    }
    // A field dropped on a field of this window joins the two.
    if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(Event);
        if (drag->mimeData()->hasFormat(kFieldMime)) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (Event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(Event);
        // The source reads "table id:field row"; an out-of-range row gives an empty name, which
        // AddLink refuses like "*" or an unknown field. A field dropped on its own window makes no
        // link.
        const QStringList source = QString::fromUtf8(drop->mimeData()->data(kFieldMime)).split(u':');
        const QListWidgetItem* target =
            FFields->itemAt(FFields->viewport()->mapFrom(FFields->viewport(), drop->position().toPoint()));
        if (source.size() == 2 && target) {
            const TQueryTable* from = FDesigner.Design().Table(source[0].toInt());
            if (from && from->Id != FTableId)
                FDesigner.Design().AddLink(from->Id, from->Fields.value(source[1].toInt()), FTableId,
                                           target->text());
            FDesigner.Refresh();
        }
        drop->acceptProposedAction();
        return true;
    } else if (Watched == FFields->viewport() && Event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(Event);
        const QListWidgetItem* item = FFields->itemAt(move->position().toPoint());
        // Only the left button and a row past 0 start a drag, so "*" can't be joined. exec returns
        // after the drop ends.
        if ((move->buttons() & Qt::LeftButton) && item && FFields->row(item) > 0) {
            auto* drag = new QDrag(this);
            auto* data = new QMimeData;
            data->setData(kFieldMime, QStringLiteral("%1:%2").arg(FTableId).arg(FFields->row(item)).toUtf8());
            drag->setMimeData(data);
            drag->exec(Qt::LinkAction | Qt::CopyAction);
            return true;
        }
    }
    return QFrame::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------------------------------
// TQueryWorkArea

TQueryWorkArea::TQueryWorkArea(TfrmQueryDesigner& Designer, QWidget* Parent)
    : QWidget(Parent), FDesigner(Designer) {
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Work area"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // Refresh grows the area past this minimum to cover its windows.
    setMinimumSize(900, 500);
}

// Both ends at zero when a window or table is missing; paintEvent skips lines whose ends coincide.
std::pair<QPoint, QPoint> TQueryWorkArea::LinkLine(const TQueryLink& Link) const {
    const TQueryTableWindow* a = FDesigner.Window(Link.Table1);
    const TQueryTableWindow* b = FDesigner.Window(Link.Table2);
    const TQueryTable* ta = FDesigner.Design().Table(Link.Table1);
    const TQueryTable* tb = FDesigner.Design().Table(Link.Table2);
    if (!a || !b || !ta || !tb) return {};
    // Each end on the side that faces the other window.
    const bool aLeft = a->geometry().center().x() <= b->geometry().center().x();
    // When A is left of B, A's end sits on its right edge and B's on its left, and the other way
    // round.
    return {a->FieldAnchor(int(ta->Fields.indexOf(Link.Field1)), aLeft),
            b->FieldAnchor(int(tb->Fields.indexOf(Link.Field2)), !aLeft)};
}

// Searched from the last link down, so the one painted last wins where lines cross; within 4
// pixels counts as a hit.
int TQueryWorkArea::LinkAt(QPoint Point) const {
    const std::vector<TQueryLink>& links = FDesigner.Design().Links();
    for (int i = int(links.size()) - 1; i >= 0; --i) {
        const auto [a, b] = LinkLine(links[size_t(i)]);
        if (DistanceToSegment(Point, a, b) <= 4) return i;
    }
    return -1;
}

void TQueryWorkArea::SelectLink(int Index) {
    FSelectedLink = Index;
    update();
}

// Outer joins are dashed; the operator is written at the middle of the line unless it is "=".
void TQueryWorkArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const std::vector<TQueryLink>& links = FDesigner.Design().Links();
    for (int i = 0; i < int(links.size()); ++i) {
        const auto [a, b] = LinkLine(links[size_t(i)]);
        if (a == b) continue;
        const bool selected = i == FSelectedLink;
        QPen pen(palette().color(selected ? QPalette::Highlight : QPalette::Text), selected ? 3 : 1.5);
        if (links[size_t(i)].Kind != TJoinKind::Inner) pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawLine(a, b);
        p.setBrush(pen.color());
        p.drawEllipse(a, 3, 3);
        p.drawEllipse(b, 3, 3);
        const QString op = JoinOperators()[links[size_t(i)].Operator];
        if (op != u"=") p.drawText((a + b) / 2 + QPoint(4, -4), op);
    }
}

// A click away from any line selects -1, which clears the selection.
void TQueryWorkArea::mousePressEvent(QMouseEvent* Event) {
    setFocus();
    SelectLink(LinkAt(Event->position().toPoint()));
}

void TQueryWorkArea::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (const int link = LinkAt(Event->position().toPoint()); link >= 0) FDesigner.EditLink(link);
}

// The two "All rows from" actions are ticked from the kind: Full ticks both.
void TQueryWorkArea::contextMenuEvent(QContextMenuEvent* Event) {
    const int index = LinkAt(Event->pos());
    if (index < 0) return;
    SelectLink(index);
    TQueryDesign& design = FDesigner.Design();
    const TQueryLink& link = design.Links()[size_t(index)];
    const QString a = design.Table(link.Table1)->Alias;
    const QString b = design.Table(link.Table2)->Alias;
    QMenu menu(this);
    menu.addAction(a + QStringLiteral(" <> ") + b, this, [this, index] { FDesigner.EditLink(index); });
    menu.addSeparator();
    const auto kind = [&](const QString& Alias, bool First) {
        QAction* action = menu.addAction(QStringLiteral("All rows from %1").arg(Alias));
        action->setCheckable(true);
        const TJoinKind k = link.Kind;
        action->setChecked(k == TJoinKind::Full || k == (First ? TJoinKind::AllFrom1 : TJoinKind::AllFrom2));
        // The new kind comes from both flags after the toggle. Example: AllFrom1 with the second
        // action ticked gives both flags, so Full; unticking the only flag gives Inner.
        connect(action, &QAction::toggled, this, [this, index, First](bool On) {
            const TJoinKind k = FDesigner.Design().Links()[size_t(index)].Kind;
            bool one = k == TJoinKind::AllFrom1 || k == TJoinKind::Full;
            bool two = k == TJoinKind::AllFrom2 || k == TJoinKind::Full;
            (First ? one : two) = On;
            FDesigner.Design().SetLinkKind(index, one && two ? TJoinKind::Full
                                                  : one      ? TJoinKind::AllFrom1
                                                  : two      ? TJoinKind::AllFrom2
                                                             : TJoinKind::Inner);
            FDesigner.Refresh();
        });
    };
    kind(a, true);
    kind(b, false);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Swap Direction"), this, [this, index] {
        FDesigner.Design().SwapLink(index);
        FDesigner.Refresh();
    });
    menu.addAction(QStringLiteral("Remove Join"), this, [this, index] {
        FDesigner.Design().RemoveLink(index);
        SelectLink(-1);
        FDesigner.Refresh();
    });
    menu.exec(Event->globalPos());
}

void TQueryWorkArea::keyPressEvent(QKeyEvent* Event) {
    // Delete removes the selected join and clears the selection, since later indexes move down.
    if (FSelectedLink >= 0 && Event->key() == Qt::Key_Delete) {
        FDesigner.Design().RemoveLink(FSelectedLink);
        SelectLink(-1);
        FDesigner.Refresh();
        return;
    }
    if (FSelectedLink >= 0 && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
        FDesigner.EditLink(FSelectedLink);
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TQueryWorkArea::dragEnterEvent(QDragEnterEvent* Event) {
    if (Event->mimeData()->hasFormat(kTableMime)) Event->acceptProposedAction();
}

// Each dropped table lands 20 pixels lower and further right than the one before.
void TQueryWorkArea::dropEvent(QDropEvent* Event) {
    const QStringList rows = QString::fromUtf8(Event->mimeData()->data(kTableMime)).split(u',');
    QPoint at = Event->position().toPoint();
    for (const QString& row : rows) {
        FDesigner.InsertTable(row.toInt(), at);
        at += QPoint(20, 20);
    }
    Event->acceptProposedAction();
}

// ---------------------------------------------------------------------------------------------------
// TfrmQueryDesigner

TfrmQueryDesigner::TfrmQueryDesigner(std::vector<TSourceTable> Tables, std::vector<TQueryRelation> Relations,
                                     QString OpenQuote, QString CloseQuote, TQueryDesignerConfig& Config,
                                     QString ScriptFolder, QWidget* Parent)
    : QDialog(Parent), FSources(std::move(Tables)), FRelations(std::move(Relations)), FConfig(Config),
      FScriptFolder(std::move(ScriptFolder)) {
    setWindowTitle(QStringLiteral("Query Designer"));
    FDesign.OpenQuote = std::move(OpenQuote);
    FDesign.CloseQuote = std::move(CloseQuote);
    // The dialog's prompts go through these members; this constructor fills them with message
    // boxes and input dialogs.
    ShowMessage = [this](const QString& Message) { QMessageBox::warning(this, windowTitle(), Message); };
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
    AskAlias = [this](const QString& Current) -> std::optional<QString> {
        bool ok = false;
        const QString alias = QInputDialog::getText(this, QStringLiteral("Change Table Alias"),
                                                    QStringLiteral("Enter a new alias for the table:"),
                                                    QLineEdit::Normal, Current, &ok);
        return ok ? std::optional<QString>(alias) : std::nullopt;
    };
    AskSaveFile = [this] {
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Save to File"), FScriptFolder,
            QStringLiteral("SQL Files (*.sql *.SQL);;Text Files (*.txt *.TXT);;All Files (*)"));
    };

    lvTables = new TTableSourceList(this);
    lvTables->setAccessibleName(QStringLiteral("Tables"));
    lvTables->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvTables->setDragEnabled(true);
    for (const TSourceTable& t : FSources)
        lvTables->addItem(t.Name);
    lvTables->setCurrentRow(0);
    connect(lvTables, &QListWidget::itemActivated, this, [this] { InsertSelectedTables(); });

    FWorkArea = new TQueryWorkArea(*this, this);
    FScroll = new QScrollArea(this);
    FScroll->setWidget(FWorkArea);
    // The area keeps the size Refresh gives it, so larger windows make the scroll bars appear.
    FScroll->setWidgetResizable(false);

    FGrid = new QTableWidget(0, 10, this);
    FGrid->setAccessibleName(QStringLiteral("Columns"));
    FGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Field"), QStringLiteral("Alias"), QStringLiteral("Table"), QStringLiteral("Show"),
         QStringLiteral("Sort"), QStringLiteral("Sort Order"), QStringLiteral("Group"),
         QStringLiteral("Criteria"), QStringLiteral("Or"), QStringLiteral("Or")});
    FGrid->horizontalHeader()->setStretchLastSection(true);
    // The group column shows only while grouping; SetGroupBy toggles it.
    FGrid->setColumnHidden(gcGroup, true);
    connect(FGrid, &QTableWidget::cellChanged, this, &TfrmQueryDesigner::GridChanged);

    FPreview = new QPlainTextEdit(this);
    FPreview->setAccessibleName(QStringLiteral("SQL"));
    FPreview->setReadOnly(true);
    FPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* actions = new QHBoxLayout;
    const auto button = [&](const QString& Caption, const std::function<void()>& Run) {
        auto* b = new QPushButton(Caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, Run);
        actions->addWidget(b);
        return b;
    };
    button(QStringLiteral("&New Query"), [this] { NewQuery(); });
    button(QStringLiteral("&Save to File..."), [this] { SaveToFile(); });
    button(QStringLiteral("&Copy to Clipboard"), [this] { CopyToClipboard(); });
    QPushButton* execute = button(QStringLiteral("E&xecute SQL"), [this] { ExecuteSql(); });
    button(QStringLiteral("&Options..."), [this] { EditOptions(); });
    actions->addStretch();
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    actions->addWidget(close);
    // Execute SQL is offered once the caller can run statements.
    QMetaObject::invokeMethod(
        this, [this, execute] { execute->setEnabled(bool(OnExecuteSQL)); }, Qt::QueuedConnection);

    auto* tablesPane = new QWidget(this);
    auto* tablesLayout = new QVBoxLayout(tablesPane);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    auto* tablesLabel = new QLabel(QStringLiteral("&Tables"), tablesPane);
    tablesLabel->setBuddy(lvTables);
    tablesLayout->addWidget(tablesLabel);
    tablesLayout->addWidget(lvTables);
    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(tablesPane);
    top->addWidget(FScroll);
    top->setStretchFactor(1, 1);
    auto* gridPane = new QWidget(this);
    auto* gridLayout = new QVBoxLayout(gridPane);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(ColumnButtons());
    gridLayout->addWidget(FGrid);
    auto* main = new QSplitter(Qt::Vertical, this);
    main->addWidget(top);
    main->addWidget(gridPane);
    main->addWidget(FPreview);
    main->setStretchFactor(0, 3);
    main->setStretchFactor(1, 2);
    main->setStretchFactor(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(main, 1);
    layout->addLayout(actions);
    resize(1100, 760);
    // Options go into the design before the first Refresh, so the first preview already follows
    // them.
    ApplyOptions();
    Refresh();
}

QWidget* TfrmQueryDesigner::ColumnButtons() {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& Caption, const std::function<void()>& Run) {
        auto* b = new QPushButton(Caption, bar);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, Run);
        layout->addWidget(b);
    };
    const auto row = [this] { return FGrid->currentRow(); };
    // A new empty column goes in at the current row, or row 0 with none current. Example: five
    // columns, row 2 current: added at 5, moved to 2.
    button(QStringLiteral("&Insert Row"), [this, row] {
        const int at = std::max(0, row());
        FDesign.AddColumn(TQueryColumn{});
        FDesign.MoveColumn(int(FDesign.Columns().size()) - 1,
                           std::min(at, int(FDesign.Columns().size()) - 1));
        Refresh();
        FGrid->setCurrentCell(at, gcField);
    });
    button(QStringLiteral("&Delete Row"), [this, row] {
        if (row() < 0) return;
        // A row of a checked field takes the tick off its window too.
        const TQueryColumn column = FDesign.Columns()[size_t(row())];
        FDesign.RemoveColumn(row());
        if (const TQueryTable* t = FDesign.Table(column.Table)) {
            const int field = int(t->Fields.indexOf(column.Field));
            const bool still =
                std::any_of(FDesign.Columns().begin(), FDesign.Columns().end(), [&](const auto& c) {
                    return c.Table == column.Table && c.Field == column.Field;
                });
            // The tick is removed only when no other column shows the same field, because
            // unchecking removes all columns of that field.
            if (field >= 0 && !still) FDesign.CheckField(column.Table, field, false);
        }
        Refresh();
    });
    button(QStringLiteral("Move &Up"), [this, row] {
        // The first row can't move up; the selection follows the moved row.
        if (row() <= 0) return;
        const int to = row() - 1;
        FDesign.MoveColumn(row(), to);
        Refresh();
        FGrid->setCurrentCell(to, gcField);
    });
    button(QStringLiteral("Move Do&wn"), [this, row] {
        if (row() < 0 || row() + 1 >= int(FDesign.Columns().size())) return;
        const int to = row() + 1;
        FDesign.MoveColumn(row(), to);
        Refresh();
        FGrid->setCurrentCell(to, gcField);
    });
    cbGroupBy = new QCheckBox(QStringLiteral("Add &Group By"), bar);
    connect(cbGroupBy, &QCheckBox::toggled, this, [this](bool On) { SetGroupBy(On); });
    layout->addWidget(cbGroupBy);
    button(QStringLiteral("Clear C&riteria"), [this] {
        FDesign.ClearCriteria();
        Refresh();
    });
    layout->addStretch();
    return bar;
}

// Null for an id with no window.
TQueryTableWindow* TfrmQueryDesigner::Window(int TableId) const {
    const auto it = FWindows.find(TableId);
    return it == FWindows.end() ? nullptr : it->second;
}

// An unknown row gives -1 and places nothing. A given position leaves FInsertAt alone; without one
// the table goes at FInsertAt, which then steps by 20 and goes back to (30,30) when a 170×150
// window at the next position would leave the area.
int TfrmQueryDesigner::InsertTable(int Row, std::optional<QPoint> Position) {
    if (Row < 0 || size_t(Row) >= FSources.size()) return -1;
    QPoint at = Position.value_or(FInsertAt);
    if (!Position) {
        // The next insert position steps down and right while it stays inside the work area.
        FInsertAt += QPoint(20, 20);
        if (!FWorkArea->rect().contains(FInsertAt + QPoint(170, 150))) FInsertAt = QPoint(30, 30);
    }
    const TSourceTable& source = FSources[size_t(Row)];
    // Relationships are passed only while auto linking is on in the options.
    const int id = FDesign.AddTable(source.Name, source.Columns, at,
                                    FConfig.LinkTables ? FRelations : std::vector<TQueryRelation>{});
    auto* window = new TQueryTableWindow(*this, id, FWorkArea);
    window->move(at);
    window->show();
    FWindows[id] = window;
    Refresh();
    return id;
}

void TfrmQueryDesigner::InsertSelectedTables() {
    const QPoint start = FInsertAt;
    int k = 0;
    for (int row = 0; row < lvTables->count(); ++row)
        if (lvTables->item(row)->isSelected()) InsertTable(row, start + QPoint(190 * k, 20 * k)), ++k;
    FInsertAt = start + QPoint(20, 20);
    if (!FWorkArea->rect().contains(FInsertAt + QPoint(170, 150))) FInsertAt = QPoint(30, 30);
}

void TfrmQueryDesigner::RemoveTable(int TableId) {
    FDesign.RemoveTable(TableId);
    // The call can come from that window's own menu, so deletion waits for the event loop. The
    // selected join index is cleared because link indexes shift.
    if (TQueryTableWindow* window = Window(TableId)) window->deleteLater();
    FWindows.erase(TableId);
    FWorkArea->SelectLink(-1);
    Refresh();
}

void TfrmQueryDesigner::ChangeAlias(int TableId) {
    const TQueryTable* table = FDesign.Table(TableId);
    if (!table) return;
    const std::optional<QString> alias = AskAlias(table->Alias);
    if (!alias) return;
    QString error;
    // On a clash the message shows and the alias stays; Refresh runs either way.
    if (!FDesign.SetAlias(TableId, *alias, &error)) ShowMessage(error);
    Refresh();
}

void TfrmQueryDesigner::EditLink(int Index) {
    if (Index < 0 || size_t(Index) >= FDesign.Links().size()) return;
    // Copied, because the Set calls below change the vector it lives in.
    const TQueryLink link = FDesign.Links()[size_t(Index)];
    const QString a = FDesign.Table(link.Table1)->Alias;
    const QString b = FDesign.Table(link.Table2)->Alias;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Join properties"));
    auto* op = new QComboBox(&dialog);
    op->setAccessibleName(QStringLiteral("Operator"));
    op->addItems(JoinOperators());
    op->setCurrentIndex(link.Operator);
    auto* all1 = new QCheckBox(QStringLiteral("All rows from %1").arg(a), &dialog);
    auto* all2 = new QCheckBox(QStringLiteral("All rows from %1").arg(b), &dialog);
    all1->setChecked(link.Kind == TJoinKind::AllFrom1 || link.Kind == TJoinKind::Full);
    all2->setChecked(link.Kind == TJoinKind::AllFrom2 || link.Kind == TJoinKind::Full);
    auto* form = new QFormLayout;
    form->addRow(a + u'.' + link.Field1, op);
    form->addRow(new QLabel(b + u'.' + link.Field2, &dialog));
    form->addRow(all1);
    form->addRow(all2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    FDesign.SetLinkOperator(Index, op->currentIndex());
    // The kind applies to every link of the pair, mirrored for reversed ones.
    FDesign.SetLinkKind(Index, all1->isChecked() && all2->isChecked() ? TJoinKind::Full
                               : all1->isChecked()                    ? TJoinKind::AllFrom1
                               : all2->isChecked()                    ? TJoinKind::AllFrom2
                                                                      : TJoinKind::Inner);
    Refresh();
}

void TfrmQueryDesigner::NewQuery() {
    if (!Confirm(QStringLiteral("Start New Query?"))) return;
    // After confirmation the design, the windows and the insert position all start over; table ids
    // keep counting.
    FDesign.Clear();
    for (auto& [id, window] : FWindows)
        window->deleteLater();
    FWindows.clear();
    FInsertAt = QPoint(30, 30);
    FWorkArea->SelectLink(-1);
    Refresh();
}

bool TfrmQueryDesigner::SaveToFile() {
    const QString file = AskSaveFile();
    if (file.isEmpty()) return false;
    try {
        // Writes the preview's text; an EntivaError is shown and the save counts as failed.
        WriteTextFile(file, FPreview->toPlainText());
    } catch (const EntivaError& e) {
        ShowMessage(e.message());
        return false;
    }
    return true;
}

void TfrmQueryDesigner::CopyToClipboard() {
    QApplication::clipboard()->setText(FPreview->toPlainText());
}

void TfrmQueryDesigner::ExecuteSql() {
    // An empty statement isn't passed on.
    if (OnExecuteSQL && !SqlText().isEmpty()) OnExecuteSQL(SqlText());
}

void TfrmQueryDesigner::EditOptions() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Query Designer Options"));
    auto* quote = new QCheckBox(QStringLiteral("Enclose identifiers in quotes"), &dialog);
    auto* link = new QCheckBox(QStringLiteral("Auto link table columns"), &dialog);
    auto* preview = new QCheckBox(QStringLiteral("Show SQL preview area"), &dialog);
    auto* vertical = new QCheckBox(QStringLiteral("Vertical alignment for SQL columns"), &dialog);
    quote->setChecked(FConfig.IdentQuote);
    link->setChecked(FConfig.LinkTables);
    preview->setChecked(FConfig.SqlPreview);
    vertical->setChecked(FConfig.VertSqlColumns);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    for (QCheckBox* box : {quote, link, preview, vertical})
        layout->addWidget(box);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    // Written back to the config the caller passed in, then applied and the preview rebuilt.
    FConfig.IdentQuote = quote->isChecked();
    FConfig.LinkTables = link->isChecked();
    FConfig.SqlPreview = preview->isChecked();
    FConfig.VertSqlColumns = vertical->isChecked();
    ApplyOptions();
    Refresh();
}

void TfrmQueryDesigner::ApplyOptions() {
    FDesign.QuoteIdentifiers = FConfig.IdentQuote;
    FDesign.VerticalColumns = FConfig.VertSqlColumns;
    FPreview->setVisible(FConfig.SqlPreview);
}

void TfrmQueryDesigner::SetGroupBy(bool On) {
    FDesign.SetGroupBy(On);
    FGrid->setColumnHidden(gcGroup, !On);
    // The signal blocker keeps the box from calling this again through toggled.
    if (cbGroupBy->isChecked() != On) {
        const QSignalBlocker block(cbGroupBy);
        cbGroupBy->setChecked(On);
    }
    Refresh();
}

// Windows first, then the area size, the grid and the preview, each from the design.
void TfrmQueryDesigner::Refresh() {
    for (const TQueryTable& t : FDesign.Tables())
        if (TQueryTableWindow* window = Window(t.Id)) window->Fill(t);
    // The work area grows with its windows.
    QRect used(0, 0, 900, 500);
    // At least 900×500, grown to cover each window plus 40 pixels right and below.
    for (const auto& [id, window] : FWindows)
        used = used.united(window->geometry().adjusted(0, 0, 40, 40));
    FWorkArea->resize(used.size());
    FWorkArea->update();
    FillGrid();
    FPreview->setPlainText(SqlText());
}

void TfrmQueryDesigner::FillGrid() {
    // FFilling makes GridChanged ignore the cellChanged signals that filling raises.
    FFilling = true;
    const int current = FGrid->currentRow();
    FGrid->setRowCount(int(FDesign.Columns().size()));
    QStringList aliases;
    for (const TQueryTable& t : FDesign.Tables())
        aliases << t.Alias;
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        const TQueryColumn& c = FDesign.Columns()[size_t(row)];
        const auto text = [&](int Column, const QString& Text) {
            auto* item = new QTableWidgetItem(Text);
            FGrid->setItem(row, Column, item);
            return item;
        };
        QTableWidgetItem* field = text(gcField, c.Field);
        if (FDesign.IsExpression(c)) field->setForeground(QColor(Qt::blue)); // an expression
        text(gcAlias, c.Alias);
        const auto combo = [&](int Column, const QStringList& Items, int Current,
                               const std::function<void(int)>& Set) {
            auto* box = new QComboBox(FGrid);
            box->addItems(Items);
            box->setCurrentIndex(Current);
            // The grid is refilled after the box's signal: the box goes with the old row.
            connect(box, &QComboBox::activated, this, [this, Set](int Index) {
                Set(Index);
                QMetaObject::invokeMethod(
                    this, [this] { Refresh(); }, Qt::QueuedConnection);
            });
            FGrid->setCellWidget(row, Column, box);
        };
        const TQueryTable* table = FDesign.Table(c.Table);
        combo(gcTable, QStringList{QString()} + aliases, table ? int(aliases.indexOf(table->Alias)) + 1 : 0,
              [this, row](int Index) {
                  // Entry 0 is blank and makes the column an expression (-1); entry k is the k-th
                  // table in design order.
                  FDesign.SetColumnTable(row, Index <= 0 ? -1 : FDesign.Tables()[size_t(Index - 1)].Id);
              });
        QTableWidgetItem* show = text(gcShow, QString());
        show->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        show->setCheckState(c.Show ? Qt::Checked : Qt::Unchecked);
        combo(gcSort, kSortTypes, c.SortType.isEmpty() ? 0 : int(kSortTypes.indexOf(c.SortType)),
              [this, row](int Index) { FDesign.SetSortType(row, kSortTypes[Index]); });
        QTableWidgetItem* order =
            text(gcSortOrder, c.SortOrder > 0 ? QString::number(c.SortOrder) : QString());
        // Without sorting the sort order cell can only be selected, not edited.
        if (c.SortType.isEmpty()) order->setFlags(Qt::ItemIsSelectable);
        // A widget in a hidden column would still be drawn: the group box only while grouping.
        if (FDesign.GroupBy())
            combo(gcGroup, GroupFunctions(), std::max(0, int(GroupFunctions().indexOf(c.GroupFunction))),
                  [this, row](int Index) { FDesign.SetColumnGroup(row, GroupFunctions()[Index]); });
        else
            FGrid->removeCellWidget(row, gcGroup);
        // Only the first three of a column's five criteria slots have grid cells.
        for (int k = 0; k < 3; ++k)
            text(gcCriteria + k, c.Criteria[size_t(k)]);
    }
    if (current >= 0 && current < FGrid->rowCount()) FGrid->setCurrentCell(current, FGrid->currentColumn());
    FFilling = false;
}

void TfrmQueryDesigner::GridChanged(int Row, int Column) {
    // Ignored while filling or for a row the design lacks; combo box columns are handled by their
    // own boxes.
    if (FFilling || Row < 0 || size_t(Row) >= FDesign.Columns().size()) return;
    const QTableWidgetItem* item = FGrid->item(Row, Column);
    if (!item) return;
    switch (Column) {
    case gcField:
        FDesign.SetColumnField(Row, item->text());
        break;
    case gcAlias:
        FDesign.SetColumnAlias(Row, item->text());
        break;
    case gcShow:
        FDesign.SetColumnShow(Row, item->checkState() == Qt::Checked);
        break;
    case gcSortOrder:
        // Only a whole number above 0 is taken; anything else leaves the order, and the refresh
        // puts the old number back.
        if (bool ok = false; item->text().toInt(&ok) > 0 && ok)
            FDesign.SetSortOrder(Row, item->text().toInt());
        break;
    default:
        if (Column >= gcCriteria) FDesign.SetCriterion(Row, Column - gcCriteria, item->text());
        break;
    }
    // Shown anew once the edit is over: the grid may not be refilled from inside its own signal.
    QMetaObject::invokeMethod(
        this, [this] { Refresh(); }, Qt::QueuedConnection);
}
