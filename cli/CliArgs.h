// Command-line parsing shared by the entiva-cli subcommands: positional arguments, options with a
// value, flags, and the exit codes of the tool.
#pragma once

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

enum ExitCode { ExitOk = 0, ExitProblems = 1, ExitUsage = 2 };

class CliArgs {
public:
    // valueOptions: options that take a value ("--schema-dir"); flags: options without one.
    // Raises UsageError for an unknown option or a missing value.
    CliArgs(const QStringList& args, const QSet<QString>& valueOptions, const QSet<QString>& flags);

    const QStringList& Positional() const { return FPositional; }
    bool Has(const QString& option) const { return FValues.contains(option); }
    QString Value(const QString& option, const QString& defaultValue = {}) const;
    QStringList Values(const QString& option) const { return FValues.value(option); }

private:
    QStringList FPositional;
    QMap<QString, QStringList> FValues;
};

struct UsageError {
    QString Message;
};

// Now, or the time SOURCE_DATE_EPOCH names (seconds since 1970, UTC), so that dates written into
// scripts and archives can be reproduced; raises UsageError for another value.
QDateTime ReproducibleNow();

// Text for the terminal: control characters shown as \n, \r, \t, \e or \xHH, so that a name,
// comment or text from a model or a database can neither split a line nor drive the terminal (an
// escape sequence could set its title or clear the screen). The JSON forms keep the exact text.
QString Printable(QStringView text);
// Tab-separated fields, each Printable, so that a tab inside a field cannot make another field.
QString Fields(const QStringList& fields);

// Output helpers: stdout and stderr in UTF-8, one line each. Out shows every control character but
// the tab as Printable does; Err keeps line breaks too (messages may run over several lines). OutJson
// writes a JSON text as it is: JSON escapes control characters itself.
void Out(const QString& line);
void Err(const QString& line);
void OutJson(const QByteArray& json);
