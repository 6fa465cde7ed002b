// The database client libraries that our own code calls (to cancel a statement, to create or drop a
// Firebird database, to read ODBC catalog functions), opened on their first use. A command that never
// connects then neither loads them nor the dozens of libraries they link, at every start.
#pragma once

enum class TClientLibrary { PostgreSQL, SQLite, Firebird, Odbc };

// The address of a function of the library, which is opened on the first call; an EntivaError names
// the library or the function when either is missing.
void* ClientSymbol(TClientLibrary Library, const char* Name);

// CLIENT_FUNCTION(TClientLibrary::PostgreSQL, PQcancel) is PQcancel of the client library, typed as its
// header declares it, looked up once.
#define CLIENT_FUNCTION(Library, Function)                                                                   \
    ([] {                                                                                                    \
        static auto* const function =                                                                        \
            reinterpret_cast<decltype(&Function)>(ClientSymbol(Library, #Function));                         \
        return function;                                                                                     \
    }())
