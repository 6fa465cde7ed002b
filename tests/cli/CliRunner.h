// Runs entiva-cli as a user would, with its output and exit code.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <functional>
#include <sys/resource.h>

struct CliResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// childSetup runs in the child process before entiva-cli starts (limits, signal dispositions).
inline CliResult RunCli(const QStringList& args, const QString& configDir = {},
                        const std::function<void()>& childSetup = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!configDir.isEmpty()) env.insert(QStringLiteral("ENTIVA_CONFIG_DIR"), configDir);
    p.setProcessEnvironment(env);
    if (childSetup) p.setChildProcessModifier(childSetup);
    p.start(QStringLiteral(ENTIVA_CLI), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A child setup: files may grow to `bytes` only, and a write beyond fails with EFBIG ("File too large")
// as one to a full disk fails with ENOSPC, instead of raising SIGXFSZ.
inline std::function<void()> FileSizeLimit(rlim_t bytes) {
    return [bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}
