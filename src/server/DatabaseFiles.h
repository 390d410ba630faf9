#pragma once
// The mode of an SQLite database's files. SQLite creates its WAL and shared-memory files with
// the mode of the database file, so making that file first, with the operator's mode rather
// than the umask's, covers every file of the database.

#include <string>

namespace hr::server {

// Creates the database file (and the lock file a serving process holds beside it) with `mode`
// when they do not exist yet; existing files keep theirs. Nothing for a PostgreSQL location.
void createDatabaseFiles(const std::string& location, unsigned mode);

}  // namespace hr::server
