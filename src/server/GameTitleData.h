#pragma once
// The title data the game reads, for a server that runs without an operator (the game's
// embedded backend): defaults written once, and a tournament date that moves on by itself.

#include <cstdint>
#include <string>

#include "server/storage/SqlConnection.h"

namespace hr::server {

// Midnight of the coming tournament day (Sunday or Wednesday, UTC): today when today is one,
// else the next one; as "yyyy-MM-dd HH:mm:ss".
std::string comingTournamentDate(int64_t unixNow);

// Writes each of the game's title data keys that is missing, and moves "TournamentDate" to the
// coming tournament day when it lies in the past. Keys an operator has set are kept.
// Returns true when anything was written.
bool seedGameTitleData(SqlConnection& c, const std::string& titleId, int64_t unixNow);

}  // namespace hr::server
