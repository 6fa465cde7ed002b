// The compare window (see frmCompareDiagram.h).
#include "frmCompareDiagram.h"

#include "compare/CompareObjectList.h"
#include "compare/DatabaseCompare.h"
#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"
#include "sqlgen/gui/frmDDLViewer.h"
#include "ui/TextCompare.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of lvCompare. Current and Revision hold one-line texts; the Revision header is
// set by ExecuteDatabase or ExecuteRevision.
enum TColumn { colCategory, colCurrent, colDirection, colRevision };
// Data of a row: the two texts as they are (the cells show them on one line).
constexpr int kCurrentRole = Qt::UserRole;
// Held on the colCategory cell. RowSelected reads them to fill the text view with the texts as
// they are, line breaks included.
constexpr int kRevisionRole = Qt::UserRole + 1;
// Set only on rows that show texts. Headings, separators and "--- NONE ---" rows lack it, so
// selecting them empties the text view.
constexpr int kHasTextsRole = Qt::UserRole + 2;
// Data of a difference entry: its row in the comparison list.
constexpr int kRowRole = Qt::UserRole;

// Background of every cell of a row that carries a difference item, the rows that also get an
// entry in lstDifferences.
const QColor kItemRow(252, 220, 220);

// A text on one line: trimmed, each CR shown as "#13" and each LF as "#10".
QString OneLine(const QString& Text) {
    // Example: "  a\r\nb " becomes "a#13#10b". Trimming first drops outer line breaks before they
    // are replaced.
    QString line = Text.trimmed();
    return line.replace(u'\r', QStringLiteral("#13")).replace(u'\n', QStringLiteral("#10"));
}

// Parent is the connection's context, so the click handler is disconnected when Parent is
// destroyed.
QPushButton* Button(const QString& Text, QWidget* Parent, const std::function<void()>& Click) {
    auto* button = new QPushButton(Text, Parent);
    QObject::connect(button, &QPushButton::clicked, Parent, Click);
    return button;
}

} // namespace

TfrmCompareDiagram::TfrmCompareDiagram(TDbDesigner& Source, TDesignerCanvas& Canvas, const QString& DesignID,
                                       const QString& ScriptFolder, QWidget* Parent)
    : QDialog(Parent), FSource(Source), FCanvas(Canvas), FDesignID(DesignID), FScriptFolder(ScriptFolder) {
    setWindowTitle(QStringLiteral("Compare"));
    setObjectName(QStringLiteral("frmCompareDiagram"));
    setSizeGripEnabled(true);
    resize(1000, 700);
    // Returns true only for Ok. It is a member so that UpdateModel's question can be answered
    // without a message box.
    FConfirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    // The default shows the script viewer modally. AlterScript calls it after the viewer is set
    // up.
    ShowViewer = [](TfrmDDLViewer& Viewer) { Viewer.exec(); };

    // The difference list with its header and buttons.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    lblCount = new QLabel(left);
    leftLayout->addWidget(lblCount);
    lblWarnings = new QLabel(left);
    lblWarnings->setWordWrap(true);
    lblWarnings->hide();
    leftLayout->addWidget(lblWarnings);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(Button(QStringLiteral("&Find Object"), left, [this] { FindObject(); }));
    leftButtons->addWidget(Button(QStringLiteral("&Select All"), left, [this] { SelectAll(true); }));
    leftButtons->addWidget(Button(QStringLiteral("&Unselect All"), left, [this] { SelectAll(false); }));
    leftLayout->addLayout(leftButtons);
    lstDifferences = new QListWidget(left);
    lstDifferences->setObjectName(QStringLiteral("lstDifferences"));
    leftLayout->addWidget(lstDifferences);
    // itemChanged also fires when Build adds entries and sets their check states, which is why
    // Build blocks the list's signals.
    connect(lstDifferences, &QListWidget::itemChanged, this, &TfrmCompareDiagram::ItemTicked);
    connect(lstDifferences, &QListWidget::itemActivated, this, [this] { FindObject(); });

    // The rows, and under them the two texts of the selected row.
    lvCompare = new QTreeWidget(this);
    lvCompare->setObjectName(QStringLiteral("lvCompare"));
    lvCompare->setRootIsDecorated(false);
    lvCompare->setUniformRowHeights(true);
    lvCompare->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCompare->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Current"), QString(), QString()});
    lvCompare->header()->resizeSection(colCategory, 220);
    lvCompare->header()->resizeSection(colCurrent, 280);
    lvCompare->header()->resizeSection(colDirection, 40);
    connect(lvCompare, &QTreeWidget::currentItemChanged, this, &TfrmCompareDiagram::RowSelected);
    // Activating a row toggles the tick of the entry that points at that row. The resulting
    // itemChanged runs ItemTicked, so the list decides whether the tick holds.
    connect(lvCompare, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* Row) {
        for (int i = 0; i < lstDifferences->count(); ++i)
            if (QListWidgetItem* entry = lstDifferences->item(i);
                entry->data(kRowRole).toInt() == lvCompare->indexOfTopLevelItem(Row))
                entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    auto* textPanel = new QWidget(this);
    auto* textLayout = new QVBoxLayout(textPanel);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(0);
    // A header of its own above the text view, not tied to its content. FollowTextView sizes its
    // sections to the TTextCompare layout.
    FTextHeader = new QHeaderView(Qt::Horizontal, textPanel);
    auto* headerModel = new QStandardItemModel(0, 3, FTextHeader);
    headerModel->setHorizontalHeaderLabels(
        {QStringLiteral("Line"), QStringLiteral("Current"), QStringLiteral("Revision")});
    FTextHeader->setModel(headerModel);
    FTextHeader->setStretchLastSection(true);
    FTextHeader->setSectionsClickable(false);
    FTextHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Fixed to its hint so the vertical splitter gives all extra height to the text view.
    FTextHeader->setFixedHeight(FTextHeader->sizeHint().height());
    textLayout->addWidget(FTextHeader);
    FTextView = new TTextCompare(textPanel);
    FTextView->SetIdleColor(palette().color(QPalette::Text));
    FTextView->SetGutterColor(QColor(255, 243, 234)); // 15398143
    FTextView->SetDividerColor(QColor(192, 192, 192));
    textLayout->addWidget(FTextView);
    connect(FTextView, &TTextCompare::layoutChanged, this, &TfrmCompareDiagram::FollowTextView);

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(lvCompare);
    right->addWidget(textPanel);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 700});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button(QStringLiteral("&Alter Script"), this, [this] { AlterScript(); }));
    btnUpdateModel = Button(QStringLiteral("Update &Model"), this, [this] { UpdateModel(); });
    buttons->addWidget(btnUpdateModel);
    auto* close = Button(QStringLiteral("Close"), this, [this] { accept(); });
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
}

TfrmCompareDiagram::~TfrmCompareDiagram() = default;

TCompareObjectList& TfrmCompareDiagram::List() const {
    // Exactly one source exists after ExecuteDatabase or ExecuteRevision. Before either, this
    // dereferences a null list.
    return FDatabase ? FDatabase->List() : *FCompareList;
}

void TfrmCompareDiagram::ExecuteDatabase(std::unique_ptr<TDatabaseComparison> Comparison) {
    // FCompareDB gates UpdateModel, which only a database comparison can apply.
    FCompareDB = true;
    FDatabase = std::move(Comparison);
    lvCompare->headerItem()->setText(colRevision, QStringLiteral("Revision: Database"));
    btnUpdateModel->setEnabled(true);
    Build();
}

void TfrmCompareDiagram::ExecuteRevision(std::unique_ptr<TDbDesigner> Revision, const QString& DestName) {
    FCompareDB = false;
    FTarget = std::move(Revision);
    // The revision document is kept in FTarget beside the list that compares FSource with it.
    FCompareList = std::make_unique<TCompareObjectList>(FSource, *FTarget);
    FCompareList->FKeepRows = true;
    lvCompare->headerItem()->setText(colRevision, DestName);
    // A revision cannot be applied to the model. UpdateModel also returns early because FCompareDB
    // is false.
    btnUpdateModel->setEnabled(false);
    FCompareList->Compare(false);
    Build();
}

QString TfrmCompareDiagram::HeaderText() const {
    return lblCount->text();
}

// The rows and the difference list from the list's rows; the items they point at belong to the
// list built last, so nothing of an earlier build is kept.
void TfrmCompareDiagram::Build() {
    // Blocked so that clearing and refilling runs neither RowSelected nor ItemTicked against items
    // being removed.
    const QSignalBlocker rows(lvCompare);
    const QSignalBlocker entries(lstDifferences);
    // The selection is cleared with the rows, so the texts of the old selection are dropped too.
    FTextView->Execute(QString(), QString());
    lvCompare->clear();
    lstDifferences->clear();
    FillRows();
    // The count is that of the entries, one per row with an item, not the number of rows.
    lblCount->setText(QStringLiteral("%1 difference(s) found...").arg(lstDifferences->count()));
    const QStringList warnings = FDatabase ? FDatabase->Warnings() : QStringList();
    lblWarnings->setText(warnings.join(u'\n'));
    lblWarnings->setVisible(!warnings.isEmpty());
}

void TfrmCompareDiagram::FillRows() {
    const std::vector<TCompareRow>& rows = List().Rows();
    QList<QTreeWidgetItem*> items;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCompareRow& row = rows[i];
        // A blank top-level item before each level-0 row except the first. It has no kHasTextsRole
        // and no entry.
        if (row.Level == 0 && i > 0) items.append(new QTreeWidgetItem()); // the separator
        auto* item = new QTreeWidgetItem();
        // Three spaces of indent per level. For example, level 2 gives six leading spaces.
        item->setText(colCategory, QString(row.Level * 3, u' ') + row.Category);
        const bool texts = !row.Heading && row.Category != QStringLiteral("--- NONE ---");
        if (texts) {
            item->setText(colCurrent, OneLine(row.Current));
            item->setText(colDirection, row.Direction);
            item->setText(colRevision, OneLine(row.Revision));
            item->setTextAlignment(colDirection, Qt::AlignCenter);
            item->setData(colCategory, kCurrentRole, row.Current);
            item->setData(colCategory, kRevisionRole, row.Revision);
            item->setData(colCategory, kHasTextsRole, true);
        }
        if (row.Heading) {
            QFont bold = item->font(colCategory);
            bold.setBold(true);
            item->setFont(colCategory, bold);
        }
        if (row.Item) {
            for (int c = colCategory; c <= colRevision; ++c)
                item->setBackground(c, kItemRow);
            // Entry indexes in kRowRole count the separators. Rows [A level 0, b level 1 with
            // item, C level 0 with item] become items A=0, b=1, separator=2, C=3, so C's entry
            // stores 3, its top-level index after addTopLevelItems.
            auto* entry = new QListWidgetItem(
                QStringLiteral("  %1 %2  [ %3 ]")
                    .arg(row.Item->GetTypeName(), row.Item->FDirection, row.Item->QualifiedName()));
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(row.Item->FChecked ? Qt::Checked : Qt::Unchecked);
            entry->setData(kRowRole, int(items.size()));
            // A raw pointer into the list built last. It stays valid only until that list is
            // replaced, which is why UpdateModel clears the entries first.
            entry->setData(kRowRole + 1, QVariant::fromValue(static_cast<void*>(row.Item)));
            lstDifferences->addItem(entry);
        }
        items.append(item);
    }
    lvCompare->addTopLevelItems(items);
}

namespace {
// Reads back the pointer stored by FillRows under kRowRole + 1.
TCompareObject* ItemOf(const QListWidgetItem* Entry) {
    return static_cast<TCompareObject*>(Entry->data(kRowRole + 1).value<void*>());
}
} // namespace

// The list's FChecked is what counts. After any tick, every entry is reset from it, so a refused
// tick, or one SetChecked changed elsewhere, shows as the list holds it. Blocking keeps these
// resets from running ItemTicked again.
void TfrmCompareDiagram::SyncTicks() {
    const QSignalBlocker block(lstDifferences);
    for (int i = 0; i < lstDifferences->count(); ++i) {
        QListWidgetItem* entry = lstDifferences->item(i);
        entry->setCheckState(ItemOf(entry)->FChecked ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmCompareDiagram::ItemTicked(QListWidgetItem* Entry) {
    // SetChecked returns a refusal text when the tick cannot be taken. It is shown only when a
    // ShowError handler is set, and SyncTicks then shows the list's state either way.
    if (const std::optional<QString> refusal =
            List().SetChecked(*ItemOf(Entry), Entry->checkState() == Qt::Checked);
        refusal && Prompts.ShowError)
        Prompts.ShowError(this, *refusal);
    SyncTicks();
}

void TfrmCompareDiagram::SelectAll(bool Checked) {
    // Tables first, so that a foreign key to a table only the database has may be ticked with it.
    for (bool tables : {true, false})
        for (int i = 0; i < lstDifferences->count(); ++i) {
            TCompareObject& item = *ItemOf(lstDifferences->item(i));
            // Refusals from SetChecked are not shown here. SyncTicks afterwards shows which ticks
            // were taken.
            if ((item.FObjectType == TCompareObjectType::cotTable) == tables)
                List().SetChecked(item, Checked);
        }
    SyncTicks();
}

void TfrmCompareDiagram::FindObject() {
    const QListWidgetItem* entry = lstDifferences->currentItem();
    // No current entry, for example an empty list, means nothing to find.
    if (!entry) return;
    // topLevelItem gives null for an index past the rows, which the next line guards.
    QTreeWidgetItem* row = lvCompare->topLevelItem(entry->data(kRowRole).toInt());
    if (!row) return;
    lvCompare->setCurrentItem(row);
    lvCompare->scrollToItem(row, QAbstractItemView::PositionAtCenter);
    lvCompare->setFocus();
}

void TfrmCompareDiagram::RowSelected() {
    const QTreeWidgetItem* row = lvCompare->currentItem();
    // No current row, or a row without texts, leaves the text view empty rather than showing stale
    // texts.
    if (!row || !row->data(colCategory, kHasTextsRole).toBool()) {
        FTextView->Execute(QString(), QString());
        return;
    }
    FTextView->Execute(row->data(colCategory, kCurrentRole).toString(),
                       row->data(colCategory, kRevisionRole).toString());
}

void TfrmCompareDiagram::FollowTextView() {
    const TTextCompareLayout& layout = FTextView->Layout();
    const int frame = FTextView->frameWidth();
    // Section 0 spans the gutter plus the view's frame, so "Line" sits over the line numbers.
    FTextHeader->resizeSection(0, layout.FGutterWidth + frame);
    // For example, gutter 30 and FOffset2 300 give 266 for "Current". The width is clamped at 0,
    // and the last section stretches over the rest.
    FTextHeader->resizeSection(1, std::max(0, layout.FOffset2 - 4 - layout.FGutterWidth));
}

void TfrmCompareDiagram::AlterScript() {
    TDDLViewerTexts texts;
    texts.CreateCaption = QStringLiteral("Update");
    try {
        // GetAlterScript may raise EntivaError. Then the message is shown, if a handler is set,
        // and no viewer opens.
        List().GetAlterScript(texts.CreateText);
    } catch (const EntivaError& e) {
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
        return;
    }
    // Read after the script is built, so the warnings are those of this build.
    texts.Warnings = List().Warnings();
    TfrmDDLViewer viewer(FSource.Schema(), FDesignID, texts, FScriptFolder, this);
    viewer.setWindowTitle(QStringLiteral("Update"));
    viewer.Prompts = Prompts;
    // Without OnExecuteSQL the viewer gets no execute handler.
    if (OnExecuteSQL) viewer.SetExecuteHandler(OnExecuteSQL);
    ShowViewer(viewer);
}

void TfrmCompareDiagram::UpdateModel() {
    // Only a database comparison can be applied. A revision comparison leaves the model alone.
    if (!FCompareDB || !FDatabase) return;
    if (!FConfirm(QStringLiteral("Update model?"))) return;
    // The items point into the list that the update replaces: the window lets go of them first.
    {
        const QSignalBlocker rows(lvCompare);
        const QSignalBlocker entries(lstDifferences);
        lstDifferences->clear();
        lvCompare->clear();
    }
    try {
        // The comparison builds its list anew on success and on failure, so the Build below always
        // reads a list whose items are alive.
        FDatabase->UpdateModel(FCanvas);
        // Runs only after the update went through. A throw from either call skips it.
        if (RefineComparison) RefineComparison(*FDatabase);
    } catch (const SilentAbort&) {
    } catch (const EntivaError& e) {
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
    }
    Build();
}
