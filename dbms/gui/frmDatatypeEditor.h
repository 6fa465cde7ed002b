// The "Datatype editor": one entry of the datatype repository (name, type of the schema,
// description, nullable, and the type's parameter values in the typed parameter list). Choosing
// another type resets the values to its defaults. Edits a copy; OK writes it back to the entry.
#pragma once

#include "dbms/DataTypeDefs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TParameterList;
class TUserType;

class TfrmDatatypeEditor : public QDialog {
    Q_OBJECT
public:
    TfrmDatatypeEditor(TUserType& Entry, QWidget* Parent = nullptr);

    // The first reason the entry cannot be taken; empty when it can.
    QString Problem() const;
    void accept() override;

    QLineEdit* edName;
    QComboBox* cbType;
    QLineEdit* edDescription;
    QCheckBox* cbNullable;
    TParameterList* tblValues; // typed: pick lists, numbers only where the type says so

private:
    void TypeChanged();
    void ShowValues();
    const TDataTypeDef* Type() const;

    TUserType& FEntry;
    TInputFieldValues FValues;
};
