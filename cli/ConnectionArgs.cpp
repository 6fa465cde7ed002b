// Connecting from the command line (see ConnectionArgs.h).
#include "ConnectionArgs.h"

#include "database/Catalog.h"
#include "database/ConnectionUrl.h"
#include "database/SecretMemory.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"

#include <QFile>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace {

// Read on every OpenOptionsOf call. When it is set, even to an empty value, it is used as the
// password.
const char* const kPasswordVariable = "ENTIVA_PASSWORD";

// Reads a line from the terminal with echo off; empty when there is no terminal.
std::optional<QString> AskPassword(const QString& Prompt) {
    // Nothing is asked when standard input is not a terminal (a pipe or a file), even if /dev/tty
    // could be opened.
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    QFile tty(QStringLiteral("/dev/tty"));
    // The prompt and the answer go through /dev/tty, not stdout and stdin, so they never mix with
    // the command's output.
    if (!tty.open(QIODevice::ReadWrite)) return std::nullopt;
    const int fd = tty.handle();
    termios saved{};
    // If the terminal modes cannot be read, nothing is asked, because echo could not be restored
    // afterwards.
    if (tcgetattr(fd, &saved) != 0) return std::nullopt;
    termios silent = saved;
    // Only echo is cleared; canonical input stays on, so the terminal still delivers the answer
    // line by line.
    silent.c_lflag &= ~tcflag_t(ECHO);
    tty.write(Prompt.toUtf8());
    tty.flush();
    // TCSAFLUSH also discards input typed before the prompt, so stray keystrokes do not become
    // part of the password.
    tcsetattr(fd, TCSAFLUSH, &silent);
    QByteArray line;
    char c = 0;
    // Reads one byte at a time until a newline, end of input or a read error. The newline is not
    // kept, and an early end returns what was typed so far.
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    // Echo is restored before the closing newline is written, since the user's Enter was not
    // echoed.
    tcsetattr(fd, TCSAFLUSH, &saved);
    tty.write("\n");
    return QString::fromUtf8(line);
}

} // namespace

// --connect takes precedence: when it is given, --connection and --config-dir are not looked at.
std::unique_ptr<TConnection> ConnectionOf(const CliArgs& Args, bool Writable) {
    auto connection = std::make_unique<TConnection>();
    if (Args.Has(QStringLiteral("--connect"))) {
        const TResult<TConnectionTarget> target = ParseConnectionUrl(Args.Value(QStringLiteral("--connect")));
        // A malformed URL is a usage error (exit 2), while an unknown saved name further down is
        // an EntivaError.
        if (!target) throw UsageError{target.Message()};
        connection->FName = QStringLiteral("command line");
        TConnectionString text = target->Text;
        // Reading a catalog never creates a database: a missing SQLite file is an error, not a new file.
        if (target->Catalog == TCatalogId::SQLite3 && !Writable)
            text.SetValue(ConnectionKey::Options, QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The text is joined again after the read-only option may have been added.
        connection->FText = text.Join();
        connection->FCatalog = target->Catalog;
        return connection;
    }
    // With neither option, the name is empty and is looked up like any other, which ends in the
    // not-found error.
    const QString name = Args.Value(QStringLiteral("--connection"));
    // Saved connections are read from Connections.xml in --config-dir, or in the user's
    // configuration folder when --config-dir is not given.
    const QString file =
        Args.Value(QStringLiteral("--config-dir"), UserConfigDir()) + QStringLiteral("/Connections.xml");
    TConnections list;
    if (const TResult<bool> loaded = list.LoadFromFile(file); !loaded) throw EntivaError(loaded.Message());
    const TConnection* saved = list.Find(name);
    if (!saved)
        throw EntivaError(QStringLiteral("No saved connection is named \"%1\" in \"%2\"").arg(name, file));
    // The record is returned through Copy because list, and the record inside it, go away when
    // this function returns.
    return saved->Copy();
}

TOpenOptions OpenOptionsOf(const CliArgs& args) {
    TOpenOptions open;
    // A record saved with a password in the secret store answers before the prompt; a URL has none.
    open.UseSecretStore = args.Has(QStringLiteral("--connection"));
    // The environment variable comes before both the secret store and the prompt.
    if (qEnvironmentVariableIsSet(kPasswordVariable)) {
        open.Password = qEnvironmentVariable(kPasswordVariable);
        HoldingSecret(*open.Password);
    }
    // Without a terminal the callback still answers, with an empty password rather than no login,
    // so the open goes on and the server decides.
    open.Prompt = [](const TLogin& Login) -> std::optional<TLogin> {
        const std::optional<QString> password =
            AskPassword(QStringLiteral("Password for %1: ")
                            .arg(Login.UserName.isEmpty() ? QStringLiteral("the database") : Login.UserName));
        if (!password) return TLogin{Login.UserName, QString()};
        return TLogin{Login.UserName, *password};
    };
    return open;
}

void ChooseReaderOfSystem(TConnection& Connection, const QString& SchemaId) {
    // Only the catch-all catalog is replaced; a connection that already names a reader keeps it.
    if (Connection.FCatalog == TCatalogId::AdoFramework) Connection.FCatalog = CatalogIdOfSchema(SchemaId);
}

void ChooseReaderOfSystem(TLiveSession& Connection, const QString& SchemaId) {
    if (Connection.Catalog() == TCatalogId::AdoFramework) Connection.SetCatalog(CatalogIdOfSchema(SchemaId));
}
