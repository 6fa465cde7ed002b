// The "Datatype conversion" window of a document: a target type (a type of the system or a domain)
// with its parameter values, the columns whose name or type contains a text, and OK giving the
// ticked columns the target as one undo step.
#pragma once

#include "checks/DatatypeConversion.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class TDbDesigner;

class TfrmDatatypeConversion : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDatatypeConversion(TDbDesigner& Document, QWidget* Parent = nullptr);

    void Search();
    // Converts the ticked columns without asking; raises when none is ticked.
    void Convert();
    void accept() override;

    QComboBox* cbTarget;
    QCheckBox* cbApplyProperties;
    QTableWidget* tblValues;
    QLineEdit* edSearch;
    QTreeWidget* lvColumns;

private:
    void TargetChanged();
    void TakeTicks();

    TDbDesigner& FDocument;
    std::vector<TConversionRow> FRows;
};
