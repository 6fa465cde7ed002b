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
#include <QVBoxLayout>
#include <algorithm>

namespace {

struct TDriverInfo {
    const char* Driver;
    const char* Label;
    TCatalogId Catalog;
    int Port;
    bool File; // the database is a file on this machine (or the server's)
};

constexpr TDriverInfo kDrivers[] = {
    {"QPSQL", "PostgreSQL", TCatalogId::PostgreSQL9, 5432, false},
    {"QMARIADB", "MariaDB", TCatalogId::MySQL5, 3306, false},
    {"QMYSQL", "MySQL", TCatalogId::MySQL5, 3306, false},
    {"QIBASE", "Firebird / InterBase", TCatalogId::Firebird2, 3050, true},
    {"QSQLITE", "SQLite", TCatalogId::SQLite3, 0, true},
    {"QODBC", "ODBC data source", TCatalogId::AdoFramework, 0, false},
};

const TDriverInfo* DriverInfo(const QString& Driver) {
    for (const TDriverInfo& d : kDrivers)
        if (Driver == QLatin1String(d.Driver)) return &d;
    return nullptr;
}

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

    for (const TDriverInfo& d : kDrivers)
        cbxDriver->addItem(tr(d.Label), QString::fromLatin1(d.Driver));
    edtPort->setRange(0, 65535);
    edtPort->setSpecialValueText(tr("default"));
    cbxDatabase->setEditable(true);
    cbxDatabase->setInsertPolicy(QComboBox::NoInsert);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setPlaceholderText(tr("not stored in the connection file"));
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
    for (QLineEdit* edit : {edtHost, edtUser, edtOptions})
        connect(edit, &QLineEdit::textChanged, this, &TfrmConnectionEditor::UpdateMemo);
    connect(edtPort, &QSpinBox::valueChanged, this, &TfrmConnectionEditor::UpdateMemo);
    connect(cbxDatabase, &QComboBox::currentTextChanged, this, &TfrmConnectionEditor::UpdateMemo);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmConnectionEditor::btnBrowseClick);
    connect(btnTest, &QPushButton::clicked, this, &TfrmConnectionEditor::TestConnection);
    connect(&FTestWatcher, &QFutureWatcher<void>::finished, this, &TfrmConnectionEditor::TestDone);
    cbxDriverChange();
}

TfrmConnectionEditor::~TfrmConnectionEditor() {
    // A test still connecting ends with the window; its outcome has no one to tell.
    if (FTestSession) try {
            FTestWatcher.future().waitForFinished();
        } catch (const std::exception&) {
        }
}

void TfrmConnectionEditor::cbxDriverChange() {
    const TDriverInfo* info = DriverInfo(cbxDriver->currentData().toString());
    const bool odbc = info && QLatin1String(info->Driver) == u"QODBC";
    const bool sqlite = info && QLatin1String(info->Driver) == u"QSQLITE";
    edtHost->setEnabled(!sqlite && !odbc);
    edtPort->setEnabled(!sqlite && !odbc);
    btnBrowse->setEnabled(info && info->File);
    const QString database = cbxDatabase->currentText();
    cbxDatabase->clear();
    if (odbc) cbxDatabase->addItems(OdbcDataSourceNames());
    cbxDatabase->setCurrentText(database);
    if (info && cbxCatalog->findData(int(info->Catalog)) >= 0)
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
    if (edtHost->isEnabled()) s.SetValue(ConnectionKey::Host, edtHost->text().trimmed());
    if (edtPort->isEnabled() && edtPort->value() > 0)
        s.SetValue(ConnectionKey::Port, QString::number(edtPort->value()));
    s.SetValue(ConnectionKey::Database, cbxDatabase->currentText().trimmed());
    s.SetValue(ConnectionKey::UserId, edtUser->text().trimmed());
    s.SetValue(ConnectionKey::Options, edtOptions->text().trimmed());
    for (const TConnectionItem& item : FOtherItems)
        s.Append(item.Name, item.Value);
    return s;
}

void TfrmConnectionEditor::UpdateMemo() {
    memConnectionString->setPlainText(ConnectionString().Lines().join(u'\n'));
}

void TfrmConnectionEditor::ReadData(const TConnection& Connection) {
    edtName->setText(Connection.FName);
    const int catalog = cbxCatalog->findData(int(Connection.FCatalog));
    chkManualLogin->setChecked(Connection.FManualLogin);
    const TResult<TConnectionString> text = TConnectionString::Parse(Connection.FText);
    FOtherItems.clear();
    if (text) {
        if (const int driver = cbxDriver->findData(text->Value(ConnectionKey::Driver).toUpper()); driver >= 0)
            cbxDriver->setCurrentIndex(driver);
        edtHost->setText(text->Value(ConnectionKey::Host));
        edtPort->setValue(text->Value(ConnectionKey::Port).toInt());
        cbxDatabase->setCurrentText(text->Value(ConnectionKey::Database));
        edtUser->setText(text->Value(ConnectionKey::UserId));
        edtOptions->setText(text->Value(ConnectionKey::Options));
        for (const TConnectionItem& item : text->Items())
            if (!FieldKey(item.Name)) FOtherItems.append(item);
    }
    // An id without an entry leaves the first entry selected.
    cbxCatalog->setCurrentIndex(catalog >= 0 ? catalog : 0);
    UpdateMemo();
}

void TfrmConnectionEditor::CheckData() {
    if (edtName->text().trimmed().isEmpty()) {
        edtName->setFocus();
        throw EntivaError(tr("A valid name is a required."));
    }
}

void TfrmConnectionEditor::WriteData(TConnection& Connection) const {
    Connection.FName = edtName->text().trimmed();
    Connection.FText = ConnectionString().Join();
    Connection.FCatalog = TCatalogId(cbxCatalog->currentData().toInt());
    Connection.FManualLogin = chkManualLogin->isChecked();
    if (chkRemember->isChecked() && !edtPassword->text().isEmpty())
        SecretStore::WritePassword(Connection.SecretKey(), edtPassword->text());
}

void TfrmConnectionEditor::accept() {
    try {
        CheckData();
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        return;
    }
    QDialog::accept();
}

void TfrmConnectionEditor::TestConnection() {
    if (FTestSession) return;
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
    FTestWatcher.setFuture(FTestSession->OpenAsync(params));
}

void TfrmConnectionEditor::TestDone() {
    QString message = tr("Connection succeeded.");
    bool ok = true;
    try {
        FTestWatcher.future().waitForFinished();
    } catch (const EntivaError& e) {
        ok = false;
        message = e.message();
    }
    FTestSession.reset();
    btnTest->setEnabled(true);
    lblTest->setText(message);
    Q_EMIT TestFinished(ok, message);
}
