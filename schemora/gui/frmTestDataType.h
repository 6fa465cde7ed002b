// "Testing: NAME": the parameters of a data type definition with their defaults; Test shows the
// type's script expanded with the values given.
#pragma once

#include <QDialog>
#include <functional>

class TDataTypeDef;
class TParameterList;

class TfrmTestDataType : public QDialog {
    Q_OBJECT
public:
    TfrmTestDataType(const TDataTypeDef& Def, QWidget* Parent = nullptr);
    // The type's script with the values of the rows.
    QString Expansion() const;
    // Shows the expansion; a message box unless a test sets another.
    std::function<void(QWidget* Parent, const QString& Text)> ShowResult;

private:
    const TDataTypeDef& FDef;
    TParameterList* FList;
};
