// Connection passwords in the desktop's secret store, through QtKeychain. Where no secret service
// runs (no session bus, no keyring) every call fails at once and the caller asks the user instead.
// Calls wait in a local event loop, so they belong on a thread that has one (the program's main thread).
#pragma once

#include <QString>
#include <optional>

namespace SecretStore {

inline const QString ServiceName = QStringLiteral("Entiva");

// Whether a secret service can be reached at all (a session bus is announced).
bool Available();
std::optional<QString> ReadPassword(const QString& Key);
bool WritePassword(const QString& Key, const QString& Password);
bool DeletePassword(const QString& Key);

} // namespace SecretStore
