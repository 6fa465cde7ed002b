// The domain editor: name, description, the data type (typed or taken from the datatype repository)
// with its parameters, "Generate" and comments.
// It keeps a snapshot of the domain, which Cancel puts back.
#pragma once

#include "frmEditorBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TDomain;
class TParameterList;

class TfrmDomainEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmDomainEditor(TDomain& Domain, const TEditorOptions& Options, QWidget* Parent);

    QLineEdit& NameBox() const { return *edName; }
    QComboBox& DataType() const { return *cbDataType; }
    TParameterList& Parameters() const { return *FParameters; }
    QCheckBox& NotNull() const { return *cbNotNull; }
    // "Datatype Repository...": the chosen entry gives the domain its name, type, values and
    // description (and Not null when the entry is not nullable).
    void TakeFromRepository();
    // How the repository's selection dialog runs; exec() unless replaced.
    std::function<int(QDialog& Dialog)> RunDialog;

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    void TypeChosen();

    TDomain& FDomain;
    QTabWidget* FPages;
    QLineEdit* edName;
    QLineEdit* edDescription;
    QComboBox* cbDataType;
    QCheckBox* cbGenerate;
    QCheckBox* cbNotNull;
    TParameterList* FParameters;
    QPlainTextEdit* edComments;
};
