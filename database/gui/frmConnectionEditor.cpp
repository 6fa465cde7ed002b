/*
 * Edits one TConnection in a form: ReadData spreads the record's connection string over the
 * driver's fields, and ConnectionString joins them again. Keys the form has no field for are kept
 * in FOtherItems and written back. The driver table kDrivers decides which fields are shown, the
 * default port and the system each driver implies. cbxDriverChange and cbxCatalogChange keep
 * driver and system in step. A test opens the connection on a separate TDbSession, and a watcher
 * reports the outcome to TestDone.
 */
#include "frmConnectionEditor.h"

#include "database/DbSession.h"
#include "database/OdbcCatalog.h"
#include "database/SecretStore.h"
#include "foundation/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

struct TDriverInfo {
    const char* Driver;
    const char* Label;
    TCatalogId Catalog;
    // The server's default port, shown in the Port field's special text; 0 when the driver has
    // none.
    int Port;
    bool File;   // the database is a file on this machine (or the server's)
    bool Server; // reached by host and port
    bool Login;  // takes a user and password
};

// Order matters: rows appear in the driver list in this order, and PreferredDriver takes the first
// one installed.
constexpr TDriverInfo kDrivers[] = {
    {"QPSQL", "PostgreSQL", TCatalogId::PostgreSQL9, 5432, false, true, true},
    {"QMARIADB", "MariaDB", TCatalogId::MySQL5, 3306, false, true, true},
    {"QMYSQL", "MySQL", TCatalogId::MySQL5, 3306, false, true, true},
    {"QIBASE", "Firebird / InterBase", TCatalogId::Firebird2, 3050, true, true, true},
    {"QSQLITE", "SQLite", TCatalogId::SQLite3, 0, true, false, false},
    {"QODBC", "ODBC data source", TCatalogId::AdoFramework, 0, false, false, true},
};

// The driver that reaches a system's databases; ODBC for the systems without a driver of their own.
const char* DriverOfCatalog(TCatalogId Catalog) {
    switch (Catalog) {
    case TCatalogId::PostgreSQL8:
    case TCatalogId::PostgreSQL9:
        return "QPSQL";
    case TCatalogId::MySQL5:
        // MySQL goes through the MariaDB driver when it is installed, otherwise through the MySQL
        // driver.
        return QSqlDatabase::isDriverAvailable(QStringLiteral("QMARIADB")) ? "QMARIADB" : "QMYSQL";
    case TCatalogId::Firebird2:
    case TCatalogId::Interbase2007:
    case TCatalogId::Interbase2009:
    case TCatalogId::InterbaseXE:
        return "QIBASE";
    case TCatalogId::SQLite3:
        return "QSQLITE";
    default:
        return "QODBC";
    }
}

// An exact, case-sensitive match on the driver name; null for a driver not in the table.
const TDriverInfo* DriverInfo(const QString& Driver) {
    for (const TDriverInfo& d : kDrivers)
        if (Driver == QLatin1String(d.Driver)) return &d;
    return nullptr;
}

// True for the keys the form edits, in any case; all other keys are kept aside by ReadData.
bool FieldKey(const QString& Name) {
    for (const QString& key :
         {ConnectionKey::Driver, ConnectionKey::Host, ConnectionKey::Port, ConnectionKey::Database,
          ConnectionKey::UserId, ConnectionKey::Password, ConnectionKey::Options})
        if (Name.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

TfrmConnectionEditor::TfrmConnectionEditor(QWidget* Parent)
    : QDialog(Parent), edtName(new QLineEdit(this)), cbxCatalog(new QComboBox(this)),
      cbxDriver(new QComboBox(this)), edtHost(new QLineEdit(this)), edtPort(new QSpinBox(this)),
      cbxDatabase(new QComboBox(this)), btnBrowse(new QPushButton(tr("Browse..."), this)),
      edtUser(new QLineEdit(this)), edtPassword(new QLineEdit(this)),
      chkRemember(new QCheckBox(tr("Remember in the desktop's secret store"), this)),
      edtOptions(new QLineEdit(this)), memConnectionString(new QPlainTextEdit(this)),
      chkManualLogin(new QCheckBox(tr("Always ask password before login"), this)),
      btnTest(new QPushButton(tr("Test connection"), this)), lblTest(new QLabel(this)) {
    setWindowTitle(tr("Connection Properties"));
    setObjectName(QStringLiteral("CONNECTION_EDITOR"));

    // Reader names, sorted alphabetically, each with its id.
    std::vector<TCatalogId> ids = KnownCatalogIds();
    std::sort(ids.begin(), ids.end(), [](TCatalogId a, TCatalogId b) {
        return GetCatalogName(a).compare(GetCatalogName(b), Qt::CaseInsensitive) < 0;
    });
    for (TCatalogId id : ids)
        cbxCatalog->addItem(GetCatalogName(id), int(id));
    auto* note =
        new QLabel(tr("The database setting is used for reverse engineering and the compare-to-database "
                      "feature. Select \"Ado Framework\" when the database is not listed."),
                   this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: gray"));

    // A driver not installed here stays listed, for records that name it, but cannot be chosen.
    for (const TDriverInfo& d : kDrivers) {
        const QString driver = QString::fromLatin1(d.Driver);
        const bool installed = QSqlDatabase::isDriverAvailable(driver);
        cbxDriver->addItem(installed ? tr(d.Label) : tr("%1 (not installed)").arg(tr(d.Label)), driver);
        // The combo box's own item model gives each row a flag that disables it.
        if (!installed)
            if (auto* model = qobject_cast<QStandardItemModel*>(cbxDriver->model()))
                model->item(cbxDriver->count() - 1)->setEnabled(false);
    }
    edtPort->setRange(0, 65535);
    // Port 0 shows as "default", and ConnectionString then writes no Port key.
    edtPort->setSpecialValueText(tr("default"));
    cbxDatabase->setEditable(true);
    // Typed text stays in the edit field and is not added as a list item.
    cbxDatabase->setInsertPolicy(QComboBox::NoInsert);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setPlaceholderText(tr("not stored in the connection file"));
    // Remembering is only offered when a secret store is available.
    chkRemember->setEnabled(SecretStore::Available());
    if (!SecretStore::Available())
        chkRemember->setToolTip(
            tr("No secret service runs on this desktop: the password is asked for at connect time."));
    memConnectionString->setReadOnly(true);
    memConnectionString->setFixedHeight(fontMetrics().lineSpacing() * 6);

    auto* database = new QHBoxLayout;
    database->addWidget(cbxDatabase, 1);
    database->addWidget(btnBrowse);
    auto* fields = new QFormLayout;
    // Kept so cbxDriverChange can show and hide whole rows.
    FFields = fields;
    fields->addRow(tr("Driver"), cbxDriver);
    fields->addRow(tr("Host"), edtHost);
    fields->addRow(tr("Port"), edtPort);
    fields->addRow(tr("Database"), database);
    fields->addRow(tr("User"), edtUser);
    fields->addRow(tr("Password"), edtPassword);
    fields->addRow(QString(), chkRemember);
    fields->addRow(tr("Options"), edtOptions);
    auto* group = new QGroupBox(tr("Connection"), this);
    group->setLayout(fields);

    auto* test = new QHBoxLayout;
    test->addWidget(btnTest);
    test->addWidget(lblTest, 1);
    lblTest->setWordWrap(true);

    auto* top = new QFormLayout;
    top->addRow(tr("Connection name"), edtName);
    top->addRow(tr("Database"), cbxCatalog);
    top->addRow(QString(), note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmConnectionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(new QLabel(tr("Connection string"), this));
    layout->addWidget(memConnectionString);
    layout->addWidget(chkManualLogin);
    layout->addLayout(test);
    layout->addWidget(buttons);
    setMinimumWidth(520);

    connect(cbxDriver, &QComboBox::currentIndexChanged, this, &TfrmConnectionEditor::cbxDriverChange);
    // activated fires only on the user's choice, so cbxDriverChange setting the system does not
    // call cbxCatalogChange back.
    connect(cbxCatalog, &QComboBox::activated, this, &TfrmConnectionEditor::cbxCatalogChange);
    for (QLineEdit* edit : {edtHost, edtUser, edtOptions})
        connect(edit, &QLineEdit::textChanged, this, &TfrmConnectionEditor::UpdateMemo);
    connect(edtPort, &QSpinBox::valueChanged, this, &TfrmConnectionEditor::UpdateMemo);
    connect(cbxDatabase, &QComboBox::currentTextChanged, this, &TfrmConnectionEditor::UpdateMemo);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmConnectionEditor::btnBrowseClick);
    connect(btnTest, &QPushButton::clicked, this, &TfrmConnectionEditor::TestConnection);
    connect(&FTestWatcher, &QFutureWatcher<void>::finished, this, &TfrmConnectionEditor::TestDone);
    SelectDriver(PreferredDriver());
    // Called directly because when index 0 is the preferred driver, selecting it emits no change
    // and the fields would stay unset.
    cbxDriverChange();
}

QString TfrmConnectionEditor::PreferredDriver() {
    for (const TDriverInfo& d : kDrivers)
        if (QSqlDatabase::isDriverAvailable(QString::fromLatin1(d.Driver)))
            return QString::fromLatin1(d.Driver);
    // With no driver installed, the first entry is used anyway.
    return QString::fromLatin1(kDrivers[0].Driver);
}

void TfrmConnectionEditor::SelectDriver(const QString& Driver) {
    // A driver not in the list leaves the selection unchanged.
    if (const int index = cbxDriver->findData(Driver); index >= 0) cbxDriver->setCurrentIndex(index);
}

// The system chosen picks its driver, unless the driver chosen reaches it already (ODBC reaches many).
void TfrmConnectionEditor::cbxCatalogChange() {
    const QString driver =
        QString::fromLatin1(DriverOfCatalog(TCatalogId(cbxCatalog->currentData().toInt())));
    // Example: picking a system that maps to QODBC while QODBC is selected keeps the driver.
    if (driver != cbxDriver->currentData().toString()) SelectDriver(driver);
}

TfrmConnectionEditor::~TfrmConnectionEditor() {
    // A test still connecting ends with the window; its outcome has no one to tell.
    if (FTestSession) try {
            // Waits for a running test, so its session is not destroyed while the worker still
            // uses it; an error is dropped.
            FTestWatcher.future().waitForFinished();
        } catch (const std::exception&) {
        }
}

void TfrmConnectionEditor::cbxDriverChange() {
    const TDriverInfo* info = DriverInfo(cbxDriver->currentData().toString());
    const bool odbc = info && QLatin1String(info->Driver) == u"QODBC";
    // Only the fields the chosen system uses are shown: a file has no host, SQLite no login.
    const bool server = !info || info->Server, login = !info || info->Login;
    edtHost->setEnabled(server);
    edtPort->setEnabled(server);
    edtUser->setEnabled(login);
    edtPassword->setEnabled(login);
    FFields->setRowVisible(edtHost, server);
    FFields->setRowVisible(edtPort, server);
    FFields->setRowVisible(edtUser, login);
    FFields->setRowVisible(edtPassword, login);
    FFields->setRowVisible(chkRemember, login);
    chkManualLogin->setVisible(login);
    // Sets the special text only for a driver with a default port; otherwise the previous text
    // stays.
    btnBrowse->setVisible(info && info->File);
    if (info && info->Port > 0) edtPort->setSpecialValueText(tr("default (%1)").arg(info->Port));
    const QString database = cbxDatabase->currentText();
    cbxDatabase->clear();
    if (odbc) cbxDatabase->addItems(OdbcDataSourceNames());
    // The database list is refilled for ODBC data sources, but the typed or stored name is kept.
    cbxDatabase->setCurrentText(database);
    const QString driver = cbxDriver->currentData().toString();
    // When the chosen driver is not the one the selected system maps to, the system moves to the
    // driver's own. Example: choosing QPSQL while SQLite is selected selects PostgreSQL 9, while
    // PostgreSQL 8 with QPSQL stays.
    if (info && driver != QLatin1String(DriverOfCatalog(TCatalogId(cbxCatalog->currentData().toInt()))) &&
        cbxCatalog->findData(int(info->Catalog)) >= 0)
        cbxCatalog->setCurrentIndex(cbxCatalog->findData(int(info->Catalog)));
    UpdateMemo();
}

void TfrmConnectionEditor::btnBrowseClick() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Database file"), cbxDatabase->currentText());
    if (!file.isEmpty()) cbxDatabase->setCurrentText(file);
}

TConnectionString TfrmConnectionEditor::ConnectionString() const {
    TConnectionString s;
    s.SetValue(ConnectionKey::Driver, cbxDriver->currentData().toString());
    // Hidden fields write no key: an SQLite string has no Host, Port or User.
    if (edtHost->isEnabled()) s.SetValue(ConnectionKey::Host, edtHost->text().trimmed());
    if (edtPort->isEnabled() && edtPort->value() > 0)
        s.SetValue(ConnectionKey::Port, QString::number(edtPort->value()));
    s.SetValue(ConnectionKey::Database, cbxDatabase->currentText().trimmed());
    if (edtUser->isEnabled()) s.SetValue(ConnectionKey::UserId, edtUser->text().trimmed());
    s.SetValue(ConnectionKey::Options, edtOptions->text().trimmed());
    // Keys the form does not edit are appended last, so they survive a round through the editor.
    for (const TConnectionItem& item : FOtherItems)
        s.Append(item.Name, item.Value);
    return s;
}

void TfrmConnectionEditor::UpdateMemo() {
    memConnectionString->setPlainText(ConnectionString().Lines().join(u'\n'));
}

void TfrmConnectionEditor::ReadData(const TConnection& Connection) {
    edtName->setText(Connection.FName);
    // The index is looked up now but set at the end, after the driver change signals below, which
    // may move the system.
    const int catalog = cbxCatalog->findData(int(Connection.FCatalog));
    chkManualLogin->setChecked(Connection.FManualLogin);
    const TResult<TConnectionString> text = TConnectionString::Parse(Connection.FText);
    FOtherItems.clear();
    const bool fresh = Connection.FText.trimmed().isEmpty();
    if (fresh) SelectDriver(PreferredDriver());
    // A connection string that fails to parse leaves every field as it was.
    if (text) {
        // Upper-cased so a stored "qpsql" matches the table's QPSQL.
        if (const int driver = cbxDriver->findData(text->Value(ConnectionKey::Driver).toUpper()); driver >= 0)
            cbxDriver->setCurrentIndex(driver);
        edtHost->setText(text->Value(ConnectionKey::Host));
        // A missing Port gives 0, shown as "default".
        edtPort->setValue(text->Value(ConnectionKey::Port).toInt());
        cbxDatabase->setCurrentText(text->Value(ConnectionKey::Database));
        edtUser->setText(text->Value(ConnectionKey::UserId));
        edtOptions->setText(text->Value(ConnectionKey::Options));
        for (const TConnectionItem& item : text->Items())
            if (!FieldKey(item.Name)) FOtherItems.append(item);
    }
    // A new record's system is the one its driver reaches; a stored record keeps its own, and an id
    // without an entry leaves the first entry selected.
    if (fresh)
        cbxDriverChange();
    else
        cbxCatalog->setCurrentIndex(catalog >= 0 ? catalog : 0);
    UpdateMemo();
}

void TfrmConnectionEditor::CheckData() {
    if (edtName->text().trimmed().isEmpty()) {
        edtName->setFocus();
        // Focus moves to the name so the user can correct it.
        throw EntivaError(tr("A valid name is a required."));
    }
}

void TfrmConnectionEditor::WriteData(TConnection& Connection) const {
    Connection.FName = edtName->text().trimmed();
    Connection.FText = ConnectionString().Join();
    Connection.FCatalog = TCatalogId(cbxCatalog->currentData().toInt());
    Connection.FManualLogin = chkManualLogin->isChecked();
    // The password goes only to the secret store, never into FText, and only when its field is
    // enabled, Remember is checked and it is not empty.
    if (edtPassword->isEnabled() && chkRemember->isChecked() && !edtPassword->text().isEmpty())
        SecretStore::WritePassword(Connection.SecretKey(), edtPassword->text());
}

void TfrmConnectionEditor::accept() {
    try {
        CheckData();
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        // A failed check keeps the window open.
        return;
    }
    QDialog::accept();
}

void TfrmConnectionEditor::TestConnection() {
    // Only one test runs at a time; the button is disabled until TestDone.
    if (FTestSession) return;
    // A throwaway record built from the current fields; the typed password is passed directly, not
    // read from the secret store.
    TConnection probe;
    probe.FName = edtName->text();
    probe.FText = ConnectionString().Join();
    TConnectParams params;
    try {
        TOpenOptions options;
        options.Password = edtPassword->text();
        params = probe.PrepareOpen(options);
    } catch (const EntivaError& e) {
        Q_EMIT TestFinished(false, e.message());
        lblTest->setText(e.message());
        return;
    }
    lblTest->setText(tr("Connecting..."));
    btnTest->setEnabled(false);
    FTestSession = std::make_unique<TDbSession>();
    // Opens on the session's worker; the watcher calls TestDone when it finishes.
    FTestWatcher.setFuture(FTestSession->OpenAsync(params));
}

void TfrmConnectionEditor::TestDone() {
    QString message = tr("Connection succeeded.");
    bool ok = true;
    try {
        // Rethrows the error stored by the open; only EntivaError is turned into a message.
        FTestWatcher.future().waitForFinished();
    } catch (const EntivaError& e) {
        ok = false;
        message = e.message();
    }
    // Dropping the session allows the next test.
    FTestSession.reset();
    btnTest->setEnabled(true);
    lblTest->setText(message);
    Q_EMIT TestFinished(ok, message);
}
