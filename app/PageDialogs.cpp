/*
 * Builds four modal dialogs over a TfrmDesigner's document and applies their results as undo
 * steps. Each Execute function constructs its dialog and runs exec(). Only when the result is
 * Accepted does it call the dialog's Apply, which opens a TDocumentEdit, changes the page or
 * pages, and then commits or discards that edit. TCheckList is shared by the three selection
 * dialogs: each item carries a raw object pointer in Qt::UserRole, and Apply casts it back to the
 * type the constructor stored. The copying dialogs count a page's objects before copying, so that
 * PlaceCopies is handed only the objects just added.
 */
#include "PageDialogs.h"

#include "FormSettings.h"
#include "UserPrompts.h"
#include "frmDesigner.h"

#include "diagram/DbConnector.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "diagram/Render.h"
#include "model/FontData.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The buttons are parented to Dialog, so Qt deletes them with it; OK goes through accept(), which
// a subclass may override to refuse closing.
QDialogButtonBox* OkCancel(QDialog* Dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, Dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
    return buttons;
}

// The button keeps its text; only its icon becomes a 32x14 swatch filled with Color.
void ShowColor(QPushButton* Button, TColor Color) {
    QPixmap swatch(32, 14);
    swatch.fill(Render::ToQColor(Color));
    Button->setIcon(QIcon(swatch));
    Button->setIconSize(swatch.size());
}

// Red goes in the low byte: red 0x12, green 0x34, blue 0x56 gives 0x563412.
TColor FromQColor(const QColor& C) {
    return TColor(C.red() | (C.green() << 8) | (C.blue() << 16));
}

// Copies List onto the active page as one undo step named Caption; the number of objects added.
int CopyToActivePage(TfrmDesigner& Designer, const std::vector<TDesignObject*>& List,
                     const QString& Caption) {
    TDesignerCanvas& canvas = Designer.Canvas();
    TDesignPage& page = canvas.ActivePage();
    // The edit is opened before copying, so the copy and the placing form one step; with nothing
    // added it is discarded and no step is made.
    TDocumentEdit edit(Designer.Document(), Caption);
    // The count before copying marks where the new objects start in the page's list; PlaceCopies
    // gets it together with the rectangle CopyFromList returns.
    const int before = page.ObjectList().Count();
    int added = 0;
    const QRect origin = page.CopyFromList(List, added);
    if (added == 0) {
        edit.Discard();
        return 0;
    }
    canvas.PlaceCopies(page, before, origin);
    edit.Commit();
    return added;
}

// Null is skipped, and a pointer already present is not added again, so a relation reached from
// two chosen tables is copied once; first-seen order is kept.
void AddUnique(std::vector<TDesignObject*>& List, TDesignObject* Object) {
    if (Object && std::find(List.begin(), List.end(), Object) == List.end()) List.push_back(Object);
}

} // namespace

// --- page properties

TfrmDesignPageEditor::TfrmDesignPageEditor(TDesignPage& Page, TUserPrompts& Prompts, QWidget* Parent)
    : QDialog(Parent), FPage(Page), FPrompts(Prompts) {
    setObjectName(QStringLiteral("PAGE_EDITOR"));
    setWindowTitle(QStringLiteral("Page Properties"));
    // The tab widget is kept as a member so accept() can switch back to the General tab at index
    // 0.
    tabs = new QTabWidget(this);

    auto* general = new QWidget;
    edName = new QLineEdit(Page.Name(), general);
    edName->setAccessibleName(QStringLiteral("Page name"));
    edDescription = new QPlainTextEdit(Page.Comment(), general);
    edDescription->setAccessibleName(QStringLiteral("Description"));
    auto* generalLayout = new QFormLayout(general);
    generalLayout->addRow(QStringLiteral("Page name"), edName);
    generalLayout->addRow(QStringLiteral("Description"), edDescription);
    tabs->addTab(general, QStringLiteral("General"));

    auto* style = new QWidget;
    auto* fontBox = new QGroupBox(QStringLiteral(" Font "), style);
    lblExample = new QLabel(QStringLiteral("Example"), fontBox);
    lblExample->setAlignment(Qt::AlignCenter);
    lblExample->setMinimumHeight(48);
    lblExample->setFrameShape(QFrame::StyledPanel);
    auto* change = new QPushButton(QStringLiteral("Change"), fontBox);
    auto* fontLayout = new QHBoxLayout(fontBox);
    fontLayout->addWidget(lblExample, 1);
    fontLayout->addWidget(change);
    auto* optionBox = new QGroupBox(QStringLiteral(" Options "), style);
    btnPageColor = new QPushButton(QStringLiteral("Background color"), optionBox);
    cbShadow = new QCheckBox(QStringLiteral("Display drop shadow"), optionBox);
    btnShadowColor = new QPushButton(QStringLiteral("Shadow color"), optionBox);
    auto* optionLayout = new QVBoxLayout(optionBox);
    optionLayout->addWidget(btnPageColor);
    optionLayout->addWidget(cbShadow);
    optionLayout->addWidget(btnShadowColor);
    auto* defaults = new QPushButton(QStringLiteral("Back to default style"), style);
    auto* styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(fontBox);
    styleLayout->addWidget(optionBox);
    styleLayout->addWidget(defaults);
    styleLayout->addStretch(1);
    tabs->addTab(style, QStringLiteral("Style"));

    // The font dialog starts from the sample label's font; FFontData is parsed first, so fields
    // the dialog does not set, such as its colour, are kept.
    connect(change, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont font =
            QFontDialog::getFont(&ok, lblExample->font(), this, QString(), QFontDialog::ScalableFonts);
        if (!ok) return;
        TFontData data = ParseFontData(FFontData);
        data.Name = font.family();
        // pointSize() is -1 for a font sized in pixels; the earlier size is kept then.
        data.Size = font.pointSize() > 0 ? font.pointSize() : data.Size;
        data.Height = 0;
        data.Bold = font.bold();
        data.Italic = font.italic();
        data.Underline = font.underline();
        // Only the dialog's stored style changes here; the page itself changes in Apply.
        ShowStyle(FontDataToStr(data), FPageColor, cbShadow->isChecked(), FShadowColor);
    });
    connect(btnPageColor, &QPushButton::clicked, this, [this] {
        // An invalid colour means the colour dialog was cancelled, and nothing changes.
        const QColor c = QColorDialog::getColor(Render::ToQColor(FPageColor), this);
        if (c.isValid()) ShowStyle(FFontData, FromQColor(c), cbShadow->isChecked(), FShadowColor);
    });
    connect(btnShadowColor, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Render::ToQColor(FShadowColor), this);
        if (c.isValid()) ShowStyle(FFontData, FPageColor, cbShadow->isChecked(), FromQColor(c));
    });
    connect(defaults, &QPushButton::clicked, this, &TfrmDesignPageEditor::BackToDefaultStyle);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(OkCancel(this));
    // Fills the stored style and the controls from the page, so OK with no edits writes the same
    // values back.
    ShowStyle(Page.FontData(), Page.PageColor(), Page.ObjectShadow(), Page.ObjectShadowColor());
    resize(440, 400);
}

// Every style change passes through here, so the three stored fields, the sample label and both
// swatches stay in step; the shadow flag is not stored but read from the checkbox in Apply.
void TfrmDesignPageEditor::ShowStyle(const QString& FontData, int PageColor, bool Shadow, int ShadowColor) {
    FFontData = FontData;
    FPageColor = PageColor;
    FShadowColor = ShadowColor;
    const TFontData data = ParseFontData(FontData);
    QFont font(data.Name);
    // QFont refuses a point size of zero or less, so at least 1 is passed.
    font.setPointSize(std::max(1, data.Size));
    font.setBold(data.Bold);
    font.setItalic(data.Italic);
    font.setUnderline(data.Underline);
    lblExample->setFont(font);
    lblExample->setText(QStringLiteral("Example"));
    QPalette palette = lblExample->palette();
    palette.setColor(QPalette::Window, Render::ToQColor(PageColor));
    palette.setColor(QPalette::WindowText, Render::ToQColor(data.Color));
    // Without auto-fill the label does not paint its Window colour, and the page colour would not
    // show behind the sample.
    lblExample->setAutoFillBackground(true);
    lblExample->setPalette(palette);
    ShowColor(btnPageColor, PageColor);
    ShowColor(btnShadowColor, ShadowColor);
    cbShadow->setChecked(Shadow);
}

void TfrmDesignPageEditor::BackToDefaultStyle() {
    // Any answer other than Yes leaves the controls as they are.
    if (FPrompts.Ask(this, QStringLiteral("Restore default page settings?"), false) != TAnswer::Yes) return;
    // The model's defaults go into the controls only: the page takes them on OK.
    const TDesignerControl* designer = dynamic_cast<const TDesignerControl*>(FPage.Designer());
    if (!designer) return;
    ShowStyle(designer->DefaultFontData(), designer->DefaultPageColor(), designer->DefaultObjectShadow(),
              designer->DefaultObjectShadowColor());
}

void TfrmDesignPageEditor::accept() {
    // A name of only whitespace is refused: the dialog stays open on the General tab with the name
    // focused, so exec() does not return yet.
    if (edName->text().trimmed().isEmpty()) {
        tabs->setCurrentIndex(0);
        edName->setFocus();
        FPrompts.ShowError(this, QStringLiteral("Name is a required field."));
        return;
    }
    QDialog::accept();
}

void ExecutePageProperties(QWidget* Parent, TfrmDesigner& Designer, TUserPrompts& Prompts) {
    TDesignPage& page = Designer.Canvas().ActivePage();
    TfrmDesignPageEditor dialog(page, Prompts, Parent);
    TFormPlacement placement(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    // Apply runs only after OK; a cancelled dialog leaves the page untouched and makes no undo
    // step.
    dialog.Apply(Designer);
}

void TfrmDesignPageEditor::Apply(TfrmDesigner& Designer) {
    // The six setters and the page sort all fall into this one undo step; the pages are sorted
    // after the new name is set.
    TDocumentEdit edit(Designer.Document(), QStringLiteral("Edit page properties"));
    FPage.SetName(edName->text());
    FPage.SetComment(edDescription->toPlainText());
    FPage.SetFontData(FFontData);
    FPage.SetPageColor(FPageColor);
    FPage.SetObjectShadow(cbShadow->isChecked());
    FPage.SetObjectShadowColor(FShadowColor);
    Designer.Document().DesignPages()->SortPages();
    edit.Commit();
}

// --- check list

TCheckList::TCheckList(QWidget* Parent) : QWidget(Parent) {
    FList = new QListWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FList);
}

void TCheckList::Add(const QString& Text, void* Data) {
    auto* item = new QListWidgetItem(Text, FList);
    // Items start unchecked; Data is stored untyped, and callers cast it back to what they added.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(Data));
}

void TCheckList::Sort() {
    // The sort is by text; each item's stored pointer moves with it, so Checked still pairs every
    // pointer with its text.
    FList->sortItems();
}

// The result follows the list's current order, which after Sort is text order, not the order of
// Add.
std::vector<void*> TCheckList::Checked() const {
    std::vector<void*> checked;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->checkState() == Qt::Checked)
            checked.push_back(FList->item(i)->data(Qt::UserRole).value<void*>());
    return checked;
}

// Matches whole texts, case-sensitively; items that are already checked stay checked and none are
// unchecked.
void TCheckList::Check(const QStringList& Texts) {
    for (int i = 0; i < FList->count(); ++i)
        if (Texts.contains(FList->item(i)->text())) FList->item(i)->setCheckState(Qt::Checked);
}

// --- Copy to Page

TfrmCopyReference::TfrmCopyReference(TfrmDesigner& Designer, QWidget* Parent)
    : QDialog(Parent), FDesigner(Designer) {
    setObjectName(QStringLiteral("COPYTOPAGE"));
    setWindowTitle(QStringLiteral("Copy to Page..."));
    const TDesignPage& active = Designer.Canvas().ActivePage();
    auto* header = new QLabel(QStringLiteral(" From \"%1\"").arg(active.Name()), this);
    FPages = new TCheckList(this);
    FPages->List().setAccessibleName(QStringLiteral("Pages"));
    const TDesignPages& pages = *Designer.Document().DesignPages();
    // The active page and the main page are left out, so neither can be a target.
    for (int i = 0; i < pages.Count(); ++i)
        if (pages.Item(i) != &active && !pages.Item(i)->MainPage())
            FPages->Add(pages.Item(i)->Name(), pages.Item(i));
    FPages->Sort();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(FPages);
    layout->addWidget(OkCancel(this));
    resize(320, 360);
}

// Each checked page receives the active page's objects; count and the object count before copying
// are taken per page, so PlaceCopies handles only that page's new objects.
int TfrmCopyReference::Apply() {
    TDesignPage& active = FDesigner.Canvas().ActivePage();
    TDocumentEdit edit(FDesigner.Document(), QStringLiteral("Copy to Page"));
    int copied = 0;
    for (void* p : FPages->Checked()) {
        auto& page = *static_cast<TDesignPage*>(p);
        const int before = page.ObjectList().Count();
        int count = 0;
        const QRect origin = page.CopyFromPage(active, count);
        // A page that received nothing is not placed.
        if (count > 0) FDesigner.Canvas().PlaceCopies(page, before, origin);
        copied += count;
    }
    // Copying marks the document modified like every other edit; nothing copied leaves no step.
    if (copied == 0)
        edit.Discard();
    else
        edit.Commit();
    return copied;
}

void ExecuteCopyToPage(QWidget* Parent, TfrmDesigner& Designer) {
    TfrmCopyReference dialog(Designer, Parent);
    TFormPlacement placement(dialog);
    if (dialog.exec() == QDialog::Accepted) dialog.Apply();
}

// --- Add Model Objects

namespace {
// The two tables are indexed by tab: 0 tables, 1 views, 2 routine groups; Apply relies on tab 0
// holding tables.
constexpr TDesignObjectTypes kAddTypes[] = {dotsTables, dotsViews, dotsRoutineGroups};
// %1 takes the checked count of the tab, e.g. "Tables (3) ".
const char* const kAddCaptions[] = {"Tables (%1) ", "Views (%1) ", "Routinegroups (%1) "};
} // namespace

TfrmAddModelObjects::TfrmAddModelObjects(TfrmDesigner& Designer, QWidget* Parent)
    : QDialog(Parent), FDesigner(Designer) {
    setObjectName(QStringLiteral("ADDMODELOBJECTS"));
    setWindowTitle(QStringLiteral("Add Model Objects"));
    setSizeGripEnabled(true);
    auto* search = new QLineEdit(this);
    search->setPlaceholderText(QStringLiteral("Filter"));
    search->setAccessibleName(QStringLiteral("Filter"));
    search->setClearButtonEnabled(true);
    auto* tools = new QHBoxLayout;
    tools->addWidget(search, 1);
    // Kinds 0 and 1 act only on items the filter shows, 2 and 3 on every item; even kinds check
    // and odd kinds uncheck.
    const std::pair<const char*, int> buttons[] = {
        {"Select on filter", 0}, {"Deselect on filter", 1}, {"Select All", 2}, {"Deselect All", 3}};
    for (const auto& [hint, kind] : buttons) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(hint));
        b->setToolTip(QString::fromLatin1(hint));
        b->setAccessibleName(QString::fromLatin1(hint));
        tools->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, kind] {
            // Acts on the tab shown; each setCheckState emits itemChanged, which refreshes the
            // captions and the short list.
            QListWidget& list = FLists[size_t(tabs->currentIndex())]->List();
            for (int i = 0; i < list.count(); ++i) {
                QListWidgetItem* item = list.item(i);
                if (kind < 2 && item->isHidden()) continue;
                item->setCheckState(kind == 0 || kind == 2 ? Qt::Checked : Qt::Unchecked);
            }
        });
    }
    lvShortList = new QListWidget(this);
    lvShortList->setAccessibleName(QStringLiteral("Short list"));
    lvShortList->hide();
    auto* shortList = new QToolButton(this);
    shortList->setText(QStringLiteral("Short list"));
    shortList->setToolTip(QStringLiteral("Short list"));
    shortList->setCheckable(true);
    tools->addWidget(shortList);
    // The short list stays hidden until the toggle is pressed.
    connect(shortList, &QToolButton::toggled, lvShortList, &QWidget::setVisible);
    tabs = new QTabWidget(this);
    const TDesignPage& active = Designer.Canvas().ActivePage();
    const TDesignPage& main = *Designer.Document().DesignPages()->MainPage();
    for (size_t t = 0; t < 3; ++t) {
        FLists[t] = new TCheckList(tabs);
        // Candidates come from the main page's list; any whose ObjectID the active page already
        // holds is left out.
        for (const auto& [name, object] : main.ObjectList().GetObjectStrList(kAddTypes[t]))
            if (!active.ObjectList().ContainsObjectID(object->ObjectID())) FLists[t]->Add(name, object);
        FLists[t]->Sort();
        tabs->addTab(FLists[t], QString());
        // Connected after the list is filled, so adding the items does not run UpdateCaptions.
        connect(&FLists[t]->List(), &QListWidget::itemChanged, this, &TfrmAddModelObjects::UpdateCaptions);
    }
    connect(search, &QLineEdit::textChanged, this, &TfrmAddModelObjects::Filter);
    // Each list keeps its own hidden flags, so switching tabs applies the filter text to the list
    // now shown and rebuilds the short list for it.
    connect(tabs, &QTabWidget::currentChanged, this, [this, search] {
        Filter(search->text());
        UpdateCaptions();
    });
    // Gives the tabs their first captions, which addTab left empty.
    UpdateCaptions();

    auto* lists = new QHBoxLayout;
    lists->addWidget(tabs, 3);
    lists->addWidget(lvShortList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(lists, 1);
    layout->addWidget(OkCancel(this));
    resize(520, 480);
}

QString TfrmAddModelObjects::TabCaption(int Tab) const {
    return tabs->tabText(Tab);
}

// All three captions are rebuilt on every check change, each from a full pass over its list.
void TfrmAddModelObjects::UpdateCaptions() {
    for (size_t t = 0; t < 3; ++t) {
        tabs->setTabText(int(t), QString::fromLatin1(kAddCaptions[t]).arg(FLists[t]->Checked().size()));
        // The accessible name drops the trailing space, e.g. "Tables (3)".
        FLists[t]->List().setAccessibleName(tabs->tabText(int(t)).trimmed());
    }
    // The short list names what is chosen on the tab shown.
    lvShortList->clear();
    // max(0, …) covers currentIndex() being -1 when no tab is current.
    for (void* p : FLists[size_t(std::max(0, tabs->currentIndex()))]->Checked())
        lvShortList->addItem(static_cast<TDesignObject*>(p)->GetName());
}

// Only the current tab is filtered; an empty mask shows every item, otherwise a case-insensitive
// substring must match, e.g. "ord" shows "Orders".
void TfrmAddModelObjects::Filter(const QString& Mask) {
    QListWidget& list = FLists[size_t(tabs->currentIndex())]->List();
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setHidden(!Mask.isEmpty() && !list.item(i)->text().contains(Mask, Qt::CaseInsensitive));
}

int TfrmAddModelObjects::Apply() {
    std::vector<TDesignObject*> objects;
    // Tables bring all their relations with them, while views and routine groups go alone;
    // AddUnique keeps each object once, so a relation between two checked tables is listed once.
    for (void* p : FLists[0]->Checked()) {
        auto* table = static_cast<TBoxObject*>(p);
        AddUnique(objects, table);
        for (TDesignObject* relation : table->GetRelations(TGetRelationshipType::grALL))
            AddUnique(objects, relation);
    }
    for (size_t t = 1; t < 3; ++t)
        for (void* p : FLists[t]->Checked())
            AddUnique(objects, static_cast<TDesignObject*>(p));
    return CopyToActivePage(FDesigner, objects, QStringLiteral("Add Model Objects"));
}

void ExecuteAddModelObjects(QWidget* Parent, TfrmDesigner& Designer) {
    TfrmAddModelObjects dialog(Designer, Parent);
    TFormPlacement placement(dialog);
    if (dialog.exec() == QDialog::Accepted) dialog.Apply();
}

// --- Add Related Tables

TfrmAddRelatedTables::TfrmAddRelatedTables(TfrmDesigner& Designer, QWidget* Parent)
    : QDialog(Parent), FDesigner(Designer) {
    const TDesignPage& active = Designer.Canvas().ActivePage();
    const TDesignPage& main = *Designer.Document().DesignPages()->MainPage();
    TDesignObject* current = Designer.Canvas().Current();
    // FTable is the main page's object with the current object's ObjectID; it is null when nothing
    // is current or the ID is not found there.
    FTable = current ? main.ObjectList().GetObjectID(current->ObjectID()) : nullptr;
    setWindowTitle(QStringLiteral("Add Related Tables -> %1").arg(FTable ? FTable->GetName() : QString()));
    FTables = new TCheckList(this);
    FTables->List().setAccessibleName(QStringLiteral("Related tables"));
    // Only a table lists anything; for any other object the list stays empty and OK adds nothing.
    if (FTable && FTable->ObjectType() == TDesignObjectType::dotTable) {
        std::vector<TDesignObject*> listed;
        for (TDesignObject* relation :
             static_cast<TBoxObject*>(FTable)->GetRelations(TGetRelationshipType::grALL)) {
            const auto* connector = static_cast<const TDbConnector*>(relation);
            // A self relation's other end is FTable itself, so it offers no table.
            if (connector->SelfRelation()) continue;
            // The other end is whichever of source and target is not FTable.
            const std::int64_t other = connector->SourceObjectID() == FTable->ObjectID()
                                           ? connector->TargetObjectID()
                                           : connector->SourceObjectID();
            TDesignObject* table = main.ObjectList().GetObjectID(other);
            // Skipped are ends missing on the main page, tables the active page already holds, and
            // tables reached by more than one relation.
            if (!table || active.ObjectList().ContainsObjectID(other) ||
                std::find(listed.begin(), listed.end(), table) != listed.end())
                continue;
            listed.push_back(table);
            FTables->Add(table->GetName(), table);
        }
    }
    FTables->Sort();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTables);
    layout->addWidget(OkCancel(this));
    resize(320, 360);
}

int TfrmAddRelatedTables::Apply() {
    // With no current object nothing is copied and no undo step is made.
    if (!FTable) return 0;
    std::vector<TDesignObject*> objects;
    for (void* p : FTables->Checked()) {
        auto* table = static_cast<TBoxObject*>(p);
        AddUnique(objects, table);
        // Only a chosen table's relations that touch FTable are copied with it; its relations to
        // other tables stay behind.
        for (TDesignObject* relation : table->GetRelations(TGetRelationshipType::grALL)) {
            const auto* connector = static_cast<const TDbConnector*>(relation);
            if (connector->SourceObjectID() == FTable->ObjectID() ||
                connector->TargetObjectID() == FTable->ObjectID())
                AddUnique(objects, relation);
        }
    }
    return CopyToActivePage(FDesigner, objects, QStringLiteral("Add related tables"));
}

void ExecuteAddRelatedTables(QWidget* Parent, TfrmDesigner& Designer) {
    TfrmAddRelatedTables dialog(Designer, Parent);
    if (dialog.exec() == QDialog::Accepted) dialog.Apply();
}
