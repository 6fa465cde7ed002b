// The connection editor: a record's name, its catalog reader, and the connection string composed from
// the driver's fields (a DSN list for ODBC), shown one item per line; "Test connection" opens the
// database on a worker thread. A password typed here goes to the desktop's secret store when the user
// asks for it and one runs, never into the record.
#pragma once

#include "database/Connection.h"
#include "database/ConnectionString.h"

#include <QDialog>
#include <QFutureWatcher>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDbSession;

class TfrmConnectionEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConnectionEditor(QWidget* Parent = nullptr);
    ~TfrmConnectionEditor() override;

    void ReadData(const TConnection& Connection);
    // Raises EntivaError with the first failing message ("A valid name is a required.").
    void CheckData();
    void WriteData(TConnection& Connection) const;

    // The composed connection string, as the record will store it.
    TConnectionString ConnectionString() const;
    // Starts "Test connection"; TestFinished reports the outcome.
    void TestConnection();

Q_SIGNALS:
    void TestFinished(bool Ok, const QString& Message);

protected:
    void accept() override;

private:
    void cbxDriverChange();
    void cbxCatalogChange();
    void SelectDriver(const QString& Driver);
    // The first driver of the list that is installed here.
    static QString PreferredDriver();
    void UpdateMemo();
    void btnBrowseClick();
    void TestDone();

    QFormLayout* FFields = nullptr;
    QLineEdit* edtName;
    QComboBox* cbxCatalog;
    QComboBox* cbxDriver;
    QLineEdit* edtHost;
    QSpinBox* edtPort;
    QComboBox* cbxDatabase;
    QPushButton* btnBrowse;
    QLineEdit* edtUser;
    QLineEdit* edtPassword;
    QCheckBox* chkRemember;
    QLineEdit* edtOptions;
    QPlainTextEdit* memConnectionString;
    QCheckBox* chkManualLogin;
    QPushButton* btnTest;
    QLabel* lblTest;
    // Items of a stored string that the fields do not show, kept as they were.
    QList<TConnectionItem> FOtherItems;
    std::unique_ptr<TDbSession> FTestSession;
    QFutureWatcher<void> FTestWatcher;
};
