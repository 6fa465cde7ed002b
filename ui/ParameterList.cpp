/*
 * Shows a data type's input fields as a two-column table, with read-only names in column 0 and
 * values in column 1 that TParameterDelegate edits. Load copies the field pointers into FFields,
 * orders them by where Template names them, and writes one row per field. Field, Store, Check,
 * ResetDefaults and the delegate all look up FFields by row number, so rows must keep the count
 * and order that Load gave them. Edits to column 1 raise valuesEdited, but Load blocks signals so
 * filling the rows does not.
 */
#include "ParameterList.h"

#include "EditGrid.h"
#include "dbms/DataTypeDefs.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <algorithm>

namespace {

// The editor of one field: a drop-down for Boolean and pick-list fields, else a line with the
// field's number validator.
class TParameterDelegate : public TGridDelegate {
public:
    // The delegate is parented to the list (the const_cast only satisfies QObject's parent type),
    // so it is deleted with it. The reference reads each row's field when an editor opens.
    explicit TParameterDelegate(const TParameterList& AList)
        : TGridDelegate(const_cast<TParameterList*>(&AList)), FList(AList) {}

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                          const QModelIndex& Index) const override {
        const TInputField& field = *FList.Field(Index.row());
        // A Boolean field gets exactly two fixed entries, false text first, and is never editable.
        // A pick list is editable unless the field is read-only. A field that is not required gets
        // a leading empty entry, so its value can be cleared.
        if (field.FInputType == TInputType::ipBoolean || !field.FPickList.isEmpty()) {
            auto* combo = new QComboBox(Parent);
            if (field.FInputType == TInputType::ipBoolean) {
                combo->addItems({field.BooleanText(false), field.BooleanText(true)});
            } else {
                combo->setEditable(!field.FReadOnly);
                if (!field.FRequired) combo->addItem(QString());
                combo->addItems(field.FPickList);
            }
            return combo;
        }
        auto* line = new QLineEdit(Parent);
        // Integer and float fields refuse non-numeric typing through validators owned by the line;
        // every other input type takes free text.
        if (field.FInputType == TInputType::ipInteger)
            line->setValidator(new QIntValidator(line));
        else if (field.FInputType == TInputType::ipFloat)
            line->setValidator(new QDoubleValidator(line));
        return line;
    }
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override {
        const QString text = Index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(Editor)) {
            // The stored text is matched case-insensitively to select an entry. An editable combo
            // then shows the stored text exactly, even when it is not listed.
            const int at = combo->findText(text, Qt::MatchFixedString);
            if (at >= 0) combo->setCurrentIndex(at);
            if (combo->isEditable()) combo->setEditText(text);
        } else {
            static_cast<QLineEdit*>(Editor)->setText(text);
        }
    }
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override {
        const auto* combo = qobject_cast<QComboBox*>(Editor);
        // A Boolean field stores its displayed BooleanText, not a bool value.
        Model->setData(Index, combo ? combo->currentText() : static_cast<QLineEdit*>(Editor)->text(),
                       Qt::EditRole);
    }

private:
    const TParameterList& FList;
};

} // namespace

TParameterList::TParameterList(QWidget* Parent) : QTableWidget(0, 2, Parent) {
    setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // Only the value column gets the delegate; the name column is never editable because its items
    // carry only ItemIsEnabled.
    setItemDelegateForColumn(1, new TParameterDelegate(*this));
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAccessibleName(QStringLiteral("Column Properties"));
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        // Only value edits count; changes to the name column do not raise valuesEdited.
        if (Item->column() == 1) Q_EMIT valuesEdited();
    });
}

void TParameterList::Load(const TDataTypeDef* Type, const TInputFieldValues& Values) {
    Load(Type ? &Type->FInputFields : nullptr, Values, Type ? Type->FTemplate : QString());
}

void TParameterList::Load(const TInputFields* Fields, const TInputFieldValues& Values,
                          const QString& Template) {
    // Blocks itemChanged while the rows are rebuilt, so loading never reports an edit.
    const QSignalBlocker block(this);
    FFields.clear();
    setRowCount(0);
    if (!Fields) return;
    for (int i = 0; i < Fields->Count(); ++i)
        FFields.push_back(Fields->Field(i));
    const auto place = [&](const TInputField* Field) {
        // Finds the case-insensitive position of "%NAME%" in Template. A field the template does
        // not name sorts last with Template.size(), and stable_sort keeps the fields' own order
        // among equals. With Template "%B%,%A%" and fields A, B, C, the places are 4, 0 and 7,
        // giving B, A, C. An empty template leaves the order unchanged.
        const qsizetype at = Template.indexOf(u'%' + Field->FName + u'%', 0, Qt::CaseInsensitive);
        return at < 0 ? Template.size() : at;
    };
    std::stable_sort(FFields.begin(), FFields.end(),
                     [&](const TInputField* A, const TInputField* B) { return place(A) < place(B); });
    setRowCount(int(FFields.size()));
    for (int i = 0; i < rowCount(); ++i) {
        const TInputField* field = FFields[size_t(i)];
        auto* name = new QTableWidgetItem(field->FName);
        name->setFlags(Qt::ItemIsEnabled);
        QFont font = name->font();
        // Required fields are shown bold.
        font.setBold(field->FRequired);
        name->setFont(font);
        setItem(i, 0, name);
        // A value found by name in Values wins; otherwise the field's default is shown.
        const int at = Values.IndexOfName(field->FName);
        setItem(i, 1, new QTableWidgetItem(at >= 0 ? Values.ValueAt(at) : field->FDefaultValue));
    }
    resizeColumnToContents(0);
}

void TParameterList::Store(TInputFieldValues& Values) const {
    for (int i = 0; i < rowCount(); ++i)
        Values.Write(FFields[size_t(i)]->FName, item(i, 1)->text().trimmed());
}

// Reports the first empty required field in row order. Boolean fields are skipped because their
// combo always holds one of its two texts.
std::optional<QString> TParameterList::Check() const {
    for (int i = 0; i < rowCount(); ++i)
        if (FFields[size_t(i)]->FRequired && FFields[size_t(i)]->FInputType != TInputType::ipBoolean &&
            item(i, 1)->text().trimmed().isEmpty())
            return QStringLiteral("Value required for \"%1\".").arg(FFields[size_t(i)]->FName);
    return std::nullopt;
}

void TParameterList::ResetDefaults() {
    // Unlike Load, this is not signal-blocked, so each row whose text actually changes raises
    // valuesEdited.
    for (int i = 0; i < rowCount(); ++i)
        item(i, 1)->setText(FFields[size_t(i)]->FDefaultValue);
}
