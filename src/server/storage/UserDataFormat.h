#pragma once
// How a player's user data is stored: all keys in one record, so that a save is one row
// written, not one per key.
//
// The record is a JSON object of key -> [value, public (0 or 1), last update in Unix
// milliseconds], readable with the databases' own JSON functions.

#include <string>
#include <string_view>
#include <vector>

#include "server/storage/Records.h"

namespace hr::server {

std::string encodeUserData(const std::vector<records::UserDataEntry>& entries);
// Throws SqlError when the text is not such a record. Decodes in the text's own buffer.
std::vector<records::UserDataEntry> decodeUserData(std::string text);

}  // namespace hr::server
