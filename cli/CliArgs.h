// Command-line parsing shared by the entiva-cli subcommands: positional arguments, options with a
// value, flags, and the exit codes of the tool.
#pragma once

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

// Output helpers: stdout and stderr in UTF-8.
void Out(const QString& line);
void Err(const QString& line);
