// A new, empty SQLite database file: the database stands in for the desktop database of other
// platforms as the one a user can create from the program without a server.
#pragma once

#include <QString>

// Builds the database under a temporary name beside Path and renames it over Path, so an existing file
// is replaced only by a complete new one, and a failure leaves it as it was. Raises EntivaError.
void CreateSQLiteDatabaseFile(const QString& Path);
