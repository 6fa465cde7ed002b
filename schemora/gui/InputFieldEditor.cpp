/*
 * Edits one input field list in a tree on the left and the current field's properties in a group
 * box on the right. Fill rebuilds the tree from the list, and each row carries a raw pointer to
 * its field; ShowField copies one field into the controls. Commit goes the other way: it checks
 * the controls with InputFieldDefinition and writes the text into the field. Changing row, Insert,
 * As Default and Select commit first, and a refused commit keeps the user on that field. FFilling
 * marks the editor's own changes to the tree so CurrentChanged ignores them.
 */
#include "InputFieldEditor.h"

#include "frmSelectDefaultInput.h"
#include "schemora/DefaultInputs.h"
#include "schemora/SchemaEditState.h"
#include "ui/Buttons.h"

#include "dbms/DataTypeDefs.h"
#include "foundation/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The combo box rows are added in this order, so Commit reads the type back as kTypes[row] and the
// Boolean handler tests the same row.
const TInputType kTypes[] = {TInputType::ipUnknown, TInputType::ipText, TInputType::ipInteger,
                             TInputType::ipFloat, TInputType::ipBoolean};

// Input names are macro names: the space key does nothing while one is typed.
class TNoSpaceFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows a Space key press before the line edit sees it; every other event
    // goes on as usual.
    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space)
            return true;
        return QObject::eventFilter(Object, Event);
    }
};

} // namespace

// ShowError and ChooseDefaults start as a message box and the selection dialog; the editor calls
// them only through these members, so a test can replace them after construction.
TInputFieldEditor::TInputFieldEditor(const TDefaultInputs& Defaults, QWidget* Parent)
    : QWidget(Parent), FDefaults(Defaults) {
    ShowError = [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QString(), message);
    };
    ChooseDefaults = [](QWidget* parent, const QStringList& lines) {
        return TfrmSelectDefaultInput::Choose(parent, lines);
    };

    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("inputList"));
    FList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    FList->setRootIsDecorated(false);
    FList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(FList, &QTreeWidget::currentItemChanged, this, &TInputFieldEditor::CurrentChanged);

    FGroup = new QGroupBox(QStringLiteral(" Input Properties "), this);
    FName = new QLineEdit(FGroup);
    FName->setObjectName(QStringLiteral("inputName"));
    // The filter is parented to FName, so it lives and dies with the line edit.
    FName->installEventFilter(new TNoSpaceFilter(FName));
    FType = new QComboBox(FGroup);
    FType->setObjectName(QStringLiteral("inputType"));
    for (TInputType type : kTypes)
        FType->addItem(InputTypeName(type));
    FRequired = new QCheckBox(QStringLiteral("&Required"), FGroup);
    FReadOnly = new QCheckBox(QStringLiteral("Read-&Only"), FGroup);
    FPickList = new QPlainTextEdit(FGroup);
    FPickList->setObjectName(QStringLiteral("inputPickList"));
    FPickList->setTabChangesFocus(true);
    FDefault = new QLineEdit(FGroup);
    FDefault->setObjectName(QStringLiteral("inputDefault"));
    // A Boolean is chosen from its two texts: required and pick-only.
    connect(FType, &QComboBox::activated, this, [this](int index) {
        // activated fires only on the user's choice, not on ShowField's setCurrentIndex, so a
        // stored Boolean field keeps its own Required and Read-Only flags when it is shown.
        if (kTypes[index] == TInputType::ipBoolean) {
            FRequired->setChecked(true);
            FReadOnly->setChecked(true);
        }
    });
    auto* form = new QFormLayout(FGroup);
    form->addRow(QStringLiteral("&Name"), FName);
    form->addRow(QStringLiteral("&Input type"), FType);
    auto* flags = new QHBoxLayout;
    flags->addWidget(FRequired);
    flags->addWidget(FReadOnly);
    flags->addStretch();
    form->addRow(flags);
    form->addRow(QStringLiteral("&Picklist"), FPickList);
    form->addRow(QStringLiteral("De&fault Value"), FDefault);

    FInsert = PlainButton(QStringLiteral("Insert"), this, [this] { InsertClick(); });
    FDelete = PlainButton(QStringLiteral("Delete"), this, [this] { DeleteClick(); });
    FAsDefault = PlainButton(QStringLiteral("As Default"), this, [this] { AsDefaultClick(); });
    FSelect = PlainButton(QStringLiteral("Select..."), this, [this] { SelectClick(); });
    FInsert->setObjectName(QStringLiteral("inputInsert"));
    FDelete->setObjectName(QStringLiteral("inputDelete"));
    FAsDefault->setObjectName(QStringLiteral("inputAsDefault"));
    FSelect->setObjectName(QStringLiteral("inputSelect"));
    // Insert and Delete on the list do what the buttons do.
    connect(new QShortcut(QKeySequence(Qt::Key_Insert), FList, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] { InsertClick(); });
    connect(new QShortcut(QKeySequence::Delete, FList, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] { DeleteClick(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {FInsert, FDelete, FAsDefault, FSelect})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(FList);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addWidget(FGroup, 1);
    // Starts with no list: the group, the tree, Insert and Select stay disabled until an owner
    // calls SetFields.
    SetFields(nullptr);
}

// The controls are not written into the list shown before; owners call Commit first when those
// edits must be kept.
void TInputFieldEditor::SetFields(TInputFields* Fields) {
    FFields = Fields;
    FCurrent = nullptr;
    Fill(QString());
}

// Rebuilds the tree and selects the field named Current, else the first row, else nothing.
// FFilling stays set while the tree is cleared and refilled so CurrentChanged ignores those
// signals, and ShowField runs only after it is cleared.
void TInputFieldEditor::Fill(const QString& Current) {
    FFilling = true;
    FList->clear();
    FCurrent = nullptr;
    QTreeWidgetItem* select = nullptr;
    for (int i = 0; FFields && i < FFields->Count(); ++i) {
        TInputField* field = FFields->Field(i);
        auto* item = new QTreeWidgetItem(FList, {field->FName, InputTypeName(field->FInputType)});
        // Each row keeps its field's address, which CurrentChanged and Fill read back to show that
        // field.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(field)));
        if (!select && !Current.isEmpty() && field->FName == Current) select = item;
    }
    if (!select && FList->topLevelItemCount() > 0) select = FList->topLevelItem(0);
    FList->setCurrentItem(select);
    FFilling = false;
    ShowField(select ? static_cast<TInputField*>(select->data(0, Qt::UserRole).value<void*>()) : nullptr);
}

void TInputFieldEditor::ShowField(TInputField* Field) {
    FCurrent = Field;
    FGroup->setEnabled(Field != nullptr);
    FName->setText(Field ? Field->FName : QString());
    FType->setCurrentIndex(Field ? int(Field->FInputType) : 0);
    FRequired->setChecked(Field && Field->FRequired);
    FReadOnly->setChecked(Field && Field->FReadOnly);
    FPickList->setPlainText(Field ? Field->FPickList.join(u'\n') : QString());
    FDefault->setText(Field ? Field->FDefaultValue : QString());
    UpdateButtons();
}

void TInputFieldEditor::UpdateButtons() {
    FInsert->setEnabled(FFields != nullptr);
    FSelect->setEnabled(FFields != nullptr);
    FDelete->setEnabled(FCurrent != nullptr);
    FAsDefault->setEnabled(FCurrent != nullptr);
    FList->setEnabled(FFields != nullptr);
}

// Writes the definition into the current field only when it differs from AsTemplate, so an
// untouched field emits no edited signal; with no field or no list there is nothing to write.
bool TInputFieldEditor::Commit() {
    if (!FCurrent || !FFields) return true;
    // Trailing empty pick-list lines are dropped: "Yes\nNo\n" splits into three parts and keeps
    // only "Yes" and "No".
    QStringList pickList = FPickList->toPlainText().split(u'\n');
    while (!pickList.isEmpty() && pickList.back().isEmpty())
        pickList.removeLast();
    QString text;
    try {
        // qMax turns an index of -1 (no current row) into 0; a refused definition leaves the field
        // as it was.
        text =
            InputFieldDefinition(FName->text(), kTypes[qMax(0, FType->currentIndex())],
                                 FRequired->isChecked(), FReadOnly->isChecked(), pickList, FDefault->text());
    } catch (const EntivaError& e) {
        ShowError(this, e.message());
        return false;
    }
    if (text == FCurrent->AsTemplate()) return true;
    FCurrent->SetTemplate(text);
    // The list keeps its fields sorted by name: a renamed field takes its new place.
    FFields->Decode(FFields->Encode());
    // Fill rebuilds every row and FCurrent from the re-read list and reselects the field by its
    // new name.
    Fill(FName->text());
    Q_EMIT edited();
    return true;
}

// The wanted row's name is taken before committing, because a commit that changes the field
// rebuilds the tree and deletes Item; the row is then found again by name, and the first match
// wins.
void TInputFieldEditor::CurrentChanged(QTreeWidgetItem* Item, QTreeWidgetItem* Previous) {
    if (FFilling) return;
    const QString wanted = Item ? Item->text(0) : QString();
    if (Previous && FCurrent && !Commit()) {
        // Refused: the user stays on the field to mend it.
        FFilling = true;
        // Without FFilling this reselection would re-enter CurrentChanged and commit again.
        FList->setCurrentItem(Previous);
        FFilling = false;
        return;
    }
    for (int i = 0; i < FList->topLevelItemCount(); ++i)
        if (FList->topLevelItem(i)->text(0) == wanted) {
            QTreeWidgetItem* item = FList->topLevelItem(i);
            FFilling = true;
            FList->setCurrentItem(item);
            FFilling = false;
            ShowField(static_cast<TInputField*>(item->data(0, Qt::UserRole).value<void*>()));
            return;
        }
}

// Commits the current field first, then inserts each definition on its own: a refused one is
// reported and the rest still go in. The last one inserted is selected, or the first row when none
// was, and edited is emitted either way.
void TInputFieldEditor::Insert(const QStringList& Definitions) {
    if (!Commit()) return;
    QString last;
    for (const QString& definition : Definitions) {
        try {
            last = FFields->InsertField(definition)->FName;
        } catch (const EntivaError& e) {
            ShowError(this, e.message());
        }
    }
    Fill(last);
    Q_EMIT edited();
    FName->setFocus();
}

void TInputFieldEditor::InsertClick() {
    // Inserts a placeholder definition; selecting its name lets the user type over it at once.
    Insert({QStringLiteral("NEW_INPUT:T00")});
    FName->selectAll();
}

// Drops the current field without committing its controls and then shows the first remaining row.
void TInputFieldEditor::DeleteClick() {
    if (!FCurrent) return;
    FFields->RemoveField(FCurrent);
    FCurrent = nullptr;
    Fill(QString());
    Q_EMIT edited();
}

void TInputFieldEditor::AsDefaultClick() {
    // Commits first so the default stored is what the controls show; with no current field there
    // is nothing to append. A failed Append is reported and changes no field.
    if (!Commit() || !FCurrent) return;
    try {
        FDefaults.Append(FCurrent->AsTemplate());
    } catch (const EntivaError& e) {
        ShowError(this, e.message());
    }
}

// A defaults file that cannot be read is reported and no dialog opens; an empty choice (cancel)
// inserts nothing.
void TInputFieldEditor::SelectClick() {
    QStringList lines;
    try {
        lines = FDefaults.Read();
    } catch (const EntivaError& e) {
        ShowError(this, e.message());
        return;
    }
    const QStringList chosen = ChooseDefaults(this, lines);
    if (!chosen.isEmpty()) Insert(chosen);
}
