#pragma once
// The database layout and its migrations, tracked in the table schema_version.

#include "server/storage/SqlConnection.h"

namespace hr::server {

int latestSchemaVersion();
// Brings the database up to layout `target` (the newest unless a test asks for an older one, to
// fill it the way an earlier server did); safe when several processes start at once. Returns
// the version reached.
int migrateSchema(SqlConnection& connection, int target = latestSchemaVersion());

}  // namespace hr::server
