#pragma once
// SQLite writes each WAL frame as two write() calls, its header and its page, so a commit of a
// batch of saves costs the writer a hundred or more system calls. The VFS here is SQLite's own
// with one difference: a connection's writes to its WAL are gathered while they follow one
// another and go to the file together (in pieces under 128 KB) once the transaction's commit
// frame is complete (or sooner: before a read of what they hold, a sync, a size change or a
// write elsewhere in the file, and at once while the file's page size is not yet known). Every commit is
// therefore in the file before SQLite makes it visible to readers and before COMMIT returns,
// exactly as without it; only the number of calls changes. Reads of the WAL (every frame a
// checkpoint copies) are served from a read-only mapping of the file where it is known to reach,
// a copy instead of a system call each.

namespace hr::server {

// Registers the VFS on first use (not as the default) and answers its name for sqlite3_open_v2.
const char* walBufferingVfsName();

}  // namespace hr::server
