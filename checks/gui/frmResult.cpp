/*
 * Shows the items of a TWriterObject as rows, one per item, with the category cell replaced by an
 * icon. Row index equals item index in FWriter->Items(), and FindObject and FindModelObject rely
 * on that to map the current row back to its item. Find and Edit resolve an item to a domain or
 * sequence, or to a design object on its page, and emit signals. Save writes the writer's output
 * text, and Print renders the same cells as an HTML table. Each command is both a button and a
 * shortcut action on the list.
 */
#include "frmResult.h"

#include "checks/ModelValidation.h"
#include "checks/Validate.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "model/DbRoutineGroup.h"
#include "model/Domain.h"
#include "model/Sequence.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Categories other than hint, warning and error get the contents-view icon.
QIcon CategoryIcon(const QWidget& Widget, const QString& Category) {
    QStyle::StandardPixmap pixmap = QStyle::SP_FileDialogContentsView; // a search line
    if (Category == TValidate::HintCategory) pixmap = QStyle::SP_MessageBoxInformation;
    if (Category == TValidate::WarningCategory) pixmap = QStyle::SP_MessageBoxWarning;
    if (Category == TValidate::ErrorCategory) pixmap = QStyle::SP_MessageBoxCritical;
    return Widget.style()->standardIcon(pixmap);
}

// The design object a routine line points to is the group box that holds the routine.
TDesignObject* RoutineGroupOf(const TDesignPage& Page, std::int64_t SessionID) {
    // Returns the first routine group box on the page whose routine data holds that session ID, or
    // nullptr when none does.
    const TDesignObjectList& objects = Page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (const auto* group = dynamic_cast<const TDbRoutineGroup*>(objects.Item(i));
            group && group->RoutineGroupData())
            if (group->RoutineGroupData()->FRoutines.LocateSessionID(SessionID)) return objects.Item(i);
    return nullptr;
}

} // namespace

// The widget owns the writer for its whole life; the title is the writer's display caption with
// surrounding spaces removed.
TfrmResult::TfrmResult(TDbDesigner& Document, std::unique_ptr<TWriterObject> Writer, QWidget* Parent)
    : QWidget(Parent), FDocument(Document), FWriter(std::move(Writer)), FList(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("RESULT"));
    setWindowTitle(FWriter->DisplayCaption().trimmed());
    FList->setRootIsDecorated(false);
    FList->setAlternatingRowColors(true);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setContextMenuPolicy(Qt::ActionsContextMenu);
    FList->setUniformRowHeights(true);

    auto* find = new QPushButton(tr("&Find Object"), this);
    auto* edit = new QPushButton(tr("&Edit..."), this);
    auto* save = new QPushButton(tr("&Save Output To File..."), this);
    auto* print = new QPushButton(tr("&Print Output..."), this);
    // The action text drops the '&' mnemonic. WidgetWithChildrenShortcut keeps the keys local to
    // this panel, so several result panels do not compete for them.
    const auto command = [this](QPushButton* Button, const QKeySequence& Key, void (TfrmResult::*Slot)()) {
        auto* action = new QAction(Button->text().remove(u'&'), this);
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, Slot);
        connect(Button, &QPushButton::clicked, this, Slot);
        FList->addAction(action);
        addAction(action);
    };
    // Return on the list finds the object, the same as a double-click.
    command(find, QKeySequence(Qt::Key_Return), &TfrmResult::FindObjectClick);
    command(edit, QKeySequence(Qt::CTRL | Qt::Key_E), &TfrmResult::EditClick);
    command(save, QKeySequence::Save, &TfrmResult::SaveOutputClick);
    command(print, QKeySequence::Print, &TfrmResult::PrintOutputClick);
    connect(FList, &QTreeWidget::itemDoubleClicked, this, &TfrmResult::FindObjectClick);

    // The caption with its counts is the list's tab in the result panel; it is not repeated here.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(find);
    buttons->addWidget(edit);
    buttons->addWidget(save);
    buttons->addWidget(print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(FList);
    Fill();
}

TfrmResult::~TfrmResult() = default;

// Runs model validation into a new TValidate built with the filter and hands it to a new panel,
// which keeps it. The panel is created with the given parent and has none when Parent is null.
TfrmResult* TfrmResult::Validate(TDbDesigner& Document, const TValidateFilter& Filter, QWidget* Parent) {
    auto writer = std::make_unique<TValidate>(Filter);
    ValidateObjects(Document, *writer);
    return new TfrmResult(Document, std::move(writer), Parent);
}

void TfrmResult::Fill() {
    FList->clear();
    FList->setHeaderLabels(FWriter->ColumnTitles());
    for (const TWriterItem& item : FWriter->Items()) {
        QStringList cells = FWriter->RowCells(item);
        // The category remains available as the row's tooltip.
        cells[0].clear(); // the category is shown as its icon
        auto* row = new QTreeWidgetItem(FList, cells);
        row->setIcon(0, CategoryIcon(*this, item.Category));
        row->setToolTip(0, item.Category);
    }
    FList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Columns from 1 up to the second-to-last are sized to their contents; the last column is left
    // to the header's own sizing.
    for (int c = 1; c < FList->columnCount() - 1; ++c)
        FList->resizeColumnToContents(c);
    if (FList->topLevelItemCount() > 0) FList->setCurrentItem(FList->topLevelItem(0));
}

// Returns nullptr for items that are neither design objects nor routines. It throws when the page
// or the object cannot be found; otherwise it activates the page, makes the object its only
// selection and notifies the document.
TDesignObject* TfrmResult::FindObject() {
    const int index = FList->indexOfTopLevelItem(FList->currentItem());
    if (index < 0) return nullptr;
    const TWriterItem& item = FWriter->Items()[size_t(index)];
    if (item.WriterObjectType != TWriterObjectType::wtDesignObject &&
        item.WriterObjectType != TWriterObjectType::wtRoutine)
        return nullptr;
    TDesignPage* page = FDocument.DesignPages()->GetPage(item.PageID);
    if (!page) throw EntivaError(tr("Page \"%1\" not found.").arg(item.PageName));
    TDesignObject* object =
        item.WriterObjectType == TWriterObjectType::wtRoutine
            ? RoutineGroupOf(*page, item.SessionID)
            : static_cast<TDesignObject*>(page->ObjectList().LocateSessionID(item.SessionID));
    if (!object) throw EntivaError(tr("Unable to locate object."));
    FDocument.SetActivePage(page);
    page->ClearSelected();
    page->Select(object, true);
    FDocument.SelectionChanged();
    return object;
}

// Only domain and sequence items resolve here; other items return nullptr so that callers fall
// back to FindObject. A missing domain or sequence throws instead.
TInterfaceObject* TfrmResult::FindModelObject() const {
    const int index = FList->indexOfTopLevelItem(FList->currentItem());
    if (index < 0) return nullptr;
    const TWriterItem& item = FWriter->Items()[size_t(index)];
    TInterfaceObject* object = nullptr;
    if (item.WriterObjectType == TWriterObjectType::wtDomain)
        object = FDocument.Domains()->LocateSessionID(item.SessionID);
    else if (item.WriterObjectType == TWriterObjectType::wtSequence)
        object = FDocument.Sequences()->LocateSessionID(item.SessionID);
    else
        return nullptr;
    if (!object) throw EntivaError(tr("Unable to locate object."));
    return object;
}

void TfrmResult::FindObjectClick() {
    try {
        // Model objects are tried first. The second signal argument is false here and true in
        // EditClick, which separates finding from editing.
        if (TInterfaceObject* object = FindModelObject())
            Q_EMIT modelObjectRequested(object, false);
        else if (TDesignObject* found = FindObject())
            Q_EMIT objectFound(found);
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void TfrmResult::EditClick() {
    try {
        if (TInterfaceObject* object = FindModelObject())
            Q_EMIT modelObjectRequested(object, true);
        else if (TDesignObject* found = FindObject())
            Q_EMIT editRequested(found);
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void TfrmResult::SaveOutput(const QString& FileName) const {
    WriteTextFile(FileName, FWriter->OutputText());
}

void TfrmResult::SaveOutputClick() {
    // The suggested file is Results.txt next to the document's file, or just Results.txt when the
    // document has no file name.
    const QString folder =
        FDocument.FileName().isEmpty() ? QString() : QFileInfo(FDocument.FileName()).path();
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Save messages..."),
        folder.isEmpty() ? QStringLiteral("Results.txt") : folder + QStringLiteral("/Results.txt"),
        tr("Text files (*.txt);;All files (*)"));
    if (file.isEmpty()) return;
    try {
        SaveOutput(file);
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, tr("Save messages..."), e.message());
    }
}

void TfrmResult::PrintOutput(QPrinter& Printer) const {
    // The heading and every cell are HTML-escaped; unlike the list, the printout keeps the
    // category as text in the first column.
    QString html = QStringLiteral("<h3>%1</h3><table cellspacing=\"0\" cellpadding=\"2\"><tr>")
                       .arg(QString(QStringLiteral("Entiva - ") + windowTitle()).toHtmlEscaped());
    for (const QString& title : FWriter->ColumnTitles())
        html += QStringLiteral("<th align=\"left\">%1</th>").arg(title.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const TWriterItem& item : FWriter->Items()) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : FWriter->RowCells(item))
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    QTextDocument document;
    document.setHtml(html + QStringLiteral("</table>"));
    document.print(&Printer);
}

void TfrmResult::PrintOutputClick() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) PrintOutput(printer);
}
