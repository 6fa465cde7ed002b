// The console's Options dialog: identifier quotes for generated texts, the batch terminator, the
// time-out, cancel on error, comment removal, logging errors only, and a new query at the start. OK
// checks the values (the failing field takes the focus) and writes them into the settings.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TSCConfig;

class TSCfrmOptions : public QDialog {
    Q_OBJECT
public:
    TSCfrmOptions(TSCConfig& Config, QWidget* Parent = nullptr);

    // The first failing check's message, empty when the values are good (OK then stores them).
    QString CheckData();
    void accept() override;

    QLineEdit* edtQuoteStart;
    QLineEdit* edtQuoteEnd;
    QCheckBox* cbxQuotedIdentifiers;
    QLineEdit* edtTerminator;
    QLineEdit* edtTimeout;
    QCheckBox* cbxCancelOnError;
    QCheckBox* cbxRemoveComments;
    QCheckBox* cbxLogErrorsOnly;
    QCheckBox* cbxStartNewQuery;

private:
    TSCConfig& FConfig;
};
