// Runs entiva-cli as a user would, with its output and exit code.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct CliResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

inline CliResult RunCli(const QStringList& args, const QString& configDir = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!configDir.isEmpty()) env.insert(QStringLiteral("ENTIVA_CONFIG_DIR"), configDir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ENTIVA_CLI), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
