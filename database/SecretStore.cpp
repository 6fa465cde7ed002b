/*
 * Runs QtKeychain read, write and delete jobs to completion under one service name, failing at
 * once without a session bus or key; passwords read or written mark the process not dumpable.
 */
#include "SecretStore.h"

#include "SecretMemory.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// Runs a keychain job to its end in a local event loop; true when it succeeded.
bool RunJob(QKeychain::Job& Job) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    Job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&Job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    Job.start();
    loop.exec();
    return Job.error() == QKeychain::NoError;
}

} // namespace

namespace SecretStore {

bool Available() {
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

std::optional<QString> ReadPassword(const QString& Key) {
    if (!Available() || Key.isEmpty()) return std::nullopt;
    QKeychain::ReadPasswordJob job(ServiceName);
    job.setKey(Key);
    if (!RunJob(job)) return std::nullopt;
    HoldingSecret(job.textData());
    return job.textData();
}

bool WritePassword(const QString& Key, const QString& Password) {
    // Marked before the availability check, so a password held only in memory still counts.
    HoldingSecret(Password);
    if (!Available() || Key.isEmpty()) return false;
    QKeychain::WritePasswordJob job(ServiceName);
    job.setKey(Key);
    job.setTextData(Password);
    return RunJob(job);
}

bool DeletePassword(const QString& Key) {
    if (!Available() || Key.isEmpty()) return false;
    QKeychain::DeletePasswordJob job(ServiceName);
    job.setKey(Key);
    return RunJob(job);
}

} // namespace SecretStore
