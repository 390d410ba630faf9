#pragma once
// The database layout and its migrations, tracked in the table schema_version.

#include "server/storage/SqlConnection.h"

namespace hr::server {

// Brings the database up to the newest layout; safe when several processes start at once.
// Returns the version reached.
int migrateSchema(SqlConnection& connection);
int latestSchemaVersion();

}  // namespace hr::server
