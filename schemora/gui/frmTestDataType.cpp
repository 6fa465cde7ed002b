/*
 * A dialog that lets the user fill in a data type's input fields and see what the type's script
 * expands to. The parameter list starts with the field definitions and their default values. Each
 * Test click stores the current values and passes them with the script to ParseScript, then shows
 * the resulting text through ShowResult.
 */
#include "frmTestDataType.h"

#include "ui/Buttons.h"
#include "ui/ParameterList.h"

#include "dbms/DataTypeDefs.h"
#include "foundation/Errors.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QVBoxLayout>

TfrmTestDataType::TfrmTestDataType(const TDataTypeDef& Def, QWidget* Parent) : QDialog(Parent), FDef(Def) {
    setWindowTitle(QStringLiteral("Testing: ") + Def.FName);
    // This is the default, an information box; because it is assigned here, any replacement has to
    // be set after construction.
    ShowResult = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QString(), text);
    };
    FList = new TParameterList(this);
    TInputFieldValues defaults;
    Def.FInputFields.GetDefaultValues(defaults);
    FList->Load(&Def.FInputFields, defaults);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* test = buttons->addButton(QStringLiteral("&Test"), QDialogButtonBox::ActionRole);
    test->setDefault(true);
    // Only Close carries RejectRole, so Close and Escape end the dialog while Test leaves it open
    // for another try.
    buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    connect(test, &QPushButton::clicked, this, [this] {
        try {
            ShowResult(this, Expansion());
        } catch (const EntivaError& e) {
            QMessageBox::critical(this, QString(), e.message());
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList);
    layout->addWidget(buttons);
    resize(420, 300);
}

QString TfrmTestDataType::Expansion() const {
    TInputFieldValues values;
    FList->Store(values);
    return ParseScript(FDef.AsScript(), values, false);
}
