/*
 * A modal dialog that edits one repository entry: its name, datatype, description, nullability and
 * the datatype's parameters, shown in a TParameterList. The edits live in the widgets and in
 * FValues, and they reach the entry only when accept finds no Problem. Choosing another datatype
 * resets FValues to the new definition's defaults and reloads the parameter table.
 */
#include "frmDatatypeEditor.h"

#include "dbms/Schema.h"
#include "dbms/UserTypes.h"
#include "ui/ParameterList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmDatatypeEditor::TfrmDatatypeEditor(TUserType& Entry, QWidget* Parent)
    : QDialog(Parent), edName(new QLineEdit(this)), cbType(new QComboBox(this)),
      edDescription(new QLineEdit(this)), cbNullable(new QCheckBox(tr("&Nullable"), this)),
      tblValues(new TParameterList(this)), FEntry(Entry), FValues(Entry.FDataTypeDefValues) {
    setWindowTitle(tr("Datatype editor"));
    setObjectName(QStringLiteral("DATATYPE_EDITOR"));
    if (const TSchema* schema = FEntry.Schema())
        for (const TDataTypeDef* def : schema->GetDataTypeDefs())
            cbType->addItem(def->FName);
    // An entry of a type the schema does not define keeps it until another is chosen.
    if (!FEntry.FDataTypeDef.isEmpty() && cbType->findText(FEntry.FDataTypeDef) < 0)
        cbType->addItem(FEntry.FDataTypeDef);
    // An empty type finds index -1 and leaves no selection, which Problem then reports.
    cbType->setCurrentIndex(cbType->findText(FEntry.FDataTypeDef));
    // Connected only after the initial selection, so opening the dialog does not reset the entry's
    // parameters to defaults.
    connect(cbType, &QComboBox::currentIndexChanged, this, &TfrmDatatypeEditor::TypeChanged);
    edName->setText(FEntry.FName);
    edDescription->setText(FEntry.FDescription);
    cbNullable->setChecked(FEntry.FNullable);
    tblValues->setAccessibleName(tr("Parameters"));
    ShowValues();

    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow(tr("N&ame:"), edName);
    form->addRow(tr("&Datatype:"), cbType);
    form->addRow(tr("D&escription:"), edDescription);
    form->addRow(QString(), cbNullable);
    form->addRow(tr("&Parameters:"), tblValues);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(page, tr("Definition"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmDatatypeEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmDatatypeEditor::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(440, 420);
}

// Null without a schema, or when the chosen name is not one of the schema's types.
const TDataTypeDef* TfrmDatatypeEditor::Type() const {
    return FEntry.Schema() ? FEntry.Schema()->GetDataTypeDef(cbType->currentText()) : nullptr;
}

void TfrmDatatypeEditor::ShowValues() {
    tblValues->Load(Type(), FValues);
}

void TfrmDatatypeEditor::TypeChanged() {
    const TDataTypeDef* def =
        FEntry.Schema() ? FEntry.Schema()->GetDataTypeDef(cbType->currentText()) : nullptr;
    // Every change of datatype discards the parameters entered so far.
    FValues.Clear();
    if (def) def->FInputFields.GetDefaultValues(FValues);
    ShowValues();
}

QString TfrmDatatypeEditor::Problem() const {
    if (edName->text().trimmed().isEmpty()) return tr("Name is a required field.");
    if (cbType->currentIndex() < 0) return tr("No datatype selected.");
    // The checks run in this order, and only the first problem found is shown.
    if (const std::optional<QString> missing = tblValues->Check()) return *missing;
    return QString();
}

void TfrmDatatypeEditor::accept() {
    if (const QString problem = Problem(); !problem.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), problem);
        return;
    }
    FEntry.FName = edName->text().trimmed();
    // Setting an empty type first makes the next call always look up the definition again, because
    // SetDataTypeDef returns early for the type it already holds.
    FEntry.SetDataTypeDef(QString()); // the definition is looked up again, values set below
    FEntry.SetDataTypeDef(cbType->currentText());
    // A type the schema does not define has no fields to show: its values stay as they were.
    if (Type()) tblValues->Store(FValues);
    // Assigned after SetDataTypeDef, because that call replaced the entry's values with defaults.
    FEntry.FDataTypeDefValues = FValues;
    FEntry.FDescription = edDescription->text();
    FEntry.FNullable = cbNullable->isChecked();
    QDialog::accept();
}
