/*
 * Edits a domain in place. The constructor snapshots the domain, then may give it a generated name
 * and the schema's default type before the widgets read it. Choosing a type or taking a repository
 * entry writes into the domain at once. Name, description, flags, comments and parameter values
 * reach the domain only in WriteBack. Without a schema the type list has only its empty item and
 * the repository button is disabled.
 */
#include "frmDomainEditor.h"

#include "dbms/Schema.h"
#include "dbms/UserTypes.h"
#include "dbms/gui/frmDatatypeSelect.h"
#include "model/Domain.h"
#include "model/Model.h"
#include "model/UserTypeUse.h"
#include "ui/ParameterList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmDomainEditor::TfrmDomainEditor(TDomain& Domain, const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Domain"), Options, Parent), FDomain(Domain),
      FPages(new QTabWidget(this)) {
    // The snapshot is taken before the name and type defaults below change the domain.
    TakeSnapshot(Domain);
    const TSchema* schema = Domain.Designer() ? Domain.Designer()->Schema() : nullptr;
    // Only an unnamed domain with an owner gets a generated name, from the model's template or
    // "NEW_DOMAIN".
    if (Domain.GetName().isEmpty() && Domain.Owner()) {
        const TModel* model = Domain.Designer()->Model();
        Domain.SetName(
            Domain.Owner()->GenerateName(model ? model->FDomainNameTPL : QStringLiteral("NEW_DOMAIN"), 1));
    }
    // The schema's default type is filled in only when a schema is present.
    if (Domain.DataTypeDef().isEmpty() && schema) Domain.SetDataTypeDef(schema->FDefaultDataType);
    auto* page = new QWidget(FPages);
    edName = new QLineEdit(Domain.GetName(), page);
    edName->setAccessibleName(QStringLiteral("Name"));
    edDescription = new QLineEdit(Domain.FDescription, page);
    edDescription->setAccessibleName(QStringLiteral("Description"));
    cbDataType = new QComboBox(page);
    cbDataType->setAccessibleName(QStringLiteral("Datatype"));
    // The leading empty item lets the list show that no type is chosen.
    cbDataType->addItem(QString());
    if (schema)
        for (const TDataTypeDef* def : schema->GetDataTypeDefs())
            cbDataType->addItem(def->FName);
    // currentTextChanged is not connected yet, so this selection does not run TypeChosen and the
    // domain's parameter values are kept.
    cbDataType->setCurrentText(Domain.DataTypeDef());
    cbNotNull = new QCheckBox(QStringLiteral("&Not null"), page);
    cbNotNull->setChecked(Domain.FRequired);
    cbGenerate = new QCheckBox(QStringLiteral("Generate"), page);
    cbGenerate->setChecked(Domain.FGenerateDB);
    FParameters = new TParameterList(page);
    FParameters->Load(Domain.DataTypeDefObject(), Domain.DataTypeDefValues());
    connect(cbDataType, &QComboBox::currentTextChanged, this, &TfrmDomainEditor::TypeChosen);
    // The repository dialog runs modally through RunDialog, which can be replaced to avoid exec.
    RunDialog = [](QDialog& Dialog) { return Dialog.exec(); };
    auto* repository = new QPushButton(QStringLiteral("Datatype &Repository..."), page);
    repository->setEnabled(schema != nullptr);
    connect(repository, &QPushButton::clicked, this, &TfrmDomainEditor::TakeFromRepository);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(cbDataType, 1);
    typeRow->addWidget(repository);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Name"), edName);
    form->addRow(QStringLiteral("Description"), edDescription);
    form->addRow(QStringLiteral("Datatype"), typeRow);
    form->addRow(QStringLiteral("Parameters"), FParameters);
    form->addRow(cbNotNull);
    form->addRow(cbGenerate);
    FPages->addTab(page, QStringLiteral("General"));
    edComments = AddCommentsPage(FPages, Domain.FComments);
    LayOutPages(FPages);
    resize(460, 440);
}

// A new type brings its own parameters with their defaults.
void TfrmDomainEditor::TypeChosen() {
    // The type is written into the domain at once, before OK, and the parameters are reloaded for
    // it.
    FDomain.SetDataTypeDef(cbDataType->currentText());
    FParameters->Load(FDomain.DataTypeDefObject(), FDomain.DataTypeDefValues());
}

void TfrmDomainEditor::TakeFromRepository() {
    const TSchema* schema = FDomain.Designer() ? FDomain.Designer()->Schema() : nullptr;
    if (!schema) return;
    TfrmDatatypeSelect dialog(*schema, Options().RepositoryFolder, false, this);
    // A cancelled dialog or an empty selection changes nothing. Only the first selected entry is
    // applied.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.Selected().empty()) return;
    const TUserType& entry = *dialog.Selected().front();
    ApplyUserType(FDomain, entry);
    edName->setText(FDomain.GetName());
    edDescription->setText(FDomain.FDescription);
    // Nullability goes only to the check box; it reaches FRequired in WriteBack.
    cbNotNull->setChecked(!entry.FNullable);
    {
        const QSignalBlocker block(cbDataType); // the entry's values stay; a chosen type would reset them
        // The entry's type may be missing from the schema's list, so it is added for the list to
        // be able to show it.
        if (cbDataType->findText(FDomain.DataTypeDef()) < 0) cbDataType->addItem(FDomain.DataTypeDef());
        cbDataType->setCurrentText(FDomain.DataTypeDef());
    }
    // Reloaded here because the blocked signal kept TypeChosen from running.
    FParameters->Load(FDomain.DataTypeDefObject(), FDomain.DataTypeDefValues());
}

bool TfrmDomainEditor::CheckInput() {
    const QString name = edName->text().trimmed();
    if (name.isEmpty()) {
        Fail(QStringLiteral("Name is a required field."), edName, FPages);
        return false;
    }
    // The uniqueness check runs only for a domain that has an owner.
    if (FDomain.Owner() && !FDomain.Owner()->CheckName(FDomain, name)) {
        Fail(QStringLiteral("Domain name already exists."), edName, FPages);
        return false;
    }
    // The list's text is checked rather than the domain, which TypeChosen may have set to an empty
    // type.
    if (cbDataType->currentText().trimmed().isEmpty()) {
        Fail(QStringLiteral("No datatype selected."), cbDataType, FPages);
        return false;
    }
    if (const std::optional<QString> error = FParameters->Check()) {
        Fail(*error, FParameters, FPages);
        return false;
    }
    return true;
}

void TfrmDomainEditor::WriteBack() {
    FDomain.SetName(edName->text().trimmed());
    FDomain.FDescription = edDescription->text();
    FDomain.FComments = edComments->toPlainText();
    FDomain.FGenerateDB = cbGenerate->isChecked();
    FDomain.FRequired = cbNotNull->isChecked();
    // The parameter widgets' values are written into the domain's value list.
    FParameters->Store(FDomain.DataTypeDefValues());
}
