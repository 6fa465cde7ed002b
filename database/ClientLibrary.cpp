#include "ClientLibrary.h"

#include "foundation/Errors.h"

#include <QString>
#include <dlfcn.h>
#include <mutex>

namespace {

// The sonames of the client libraries whose headers we build against; the Qt SQL drivers load the
// same libraries, so a connection and our calls on its handle share one copy.
struct TLibraryName {
    const char* System;
    const char* SoName;
};
constexpr TLibraryName kLibraries[] = {
    {"PostgreSQL", "libpq.so.5"},
    {"SQLite", "libsqlite3.so.0"},
    {"Firebird", "libfbclient.so.2"},
    {"ODBC", "libodbc.so.2"},
};

void* Open(TClientLibrary Library) {
    const TLibraryName& name = kLibraries[int(Library)];
    // Kept open to the end of the process, as a linked library would be.
    void* handle = dlopen(name.SoName, RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw EntivaError(QStringLiteral("The %1 client library cannot be loaded: %2")
                              .arg(QString::fromLatin1(name.System), QString::fromLocal8Bit(dlerror())));
    return handle;
}

} // namespace

void* ClientSymbol(TClientLibrary Library, const char* Name) {
    static std::mutex mutex;
    static void* handles[std::size(kLibraries)] = {};
    void* handle = nullptr;
    {
        const std::lock_guard lock(mutex);
        void*& opened = handles[int(Library)];
        if (!opened) opened = Open(Library);
        handle = opened;
    }
    void* symbol = dlsym(handle, Name);
    if (!symbol)
        throw EntivaError(
            QStringLiteral("The %1 client library has no function %2")
                .arg(QString::fromLatin1(kLibraries[int(Library)].System), QString::fromLatin1(Name)));
    return symbol;
}
