// The "Datatype editor": one entry of the datatype repository (name, type of the schema,
// description, nullable, and the type's parameter values). Choosing another type resets the values
// to its defaults. Edits a copy; OK writes it back to the entry.
#pragma once

#include "dbms/DataTypeDefs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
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
    QTableWidget* tblValues;

private:
    void TypeChanged();
    void ShowValues();
    TInputFieldValues Values() const;

    TUserType& FEntry;
    TInputFieldValues FValues;
};
