// The domain editor: name, description, the data type with its parameters, "Generate" and comments.
// It keeps a snapshot of the domain, which Cancel puts back.
#pragma once

#include "frmEditorBase.h"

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
