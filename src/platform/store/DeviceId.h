#pragma once
// This machine's identity towards the game's backend: a random id made once and kept in the data
// folder, so that every later start logs in to the same backend account.
//
// Whoever holds the id can log in as this player, so it is treated like a password: 128 bits
// from the system's secure random source, kept in a file only its owner may read, never logged.
// A missing or damaged file gets a new id (the player then starts a new backend account; the
// device copy of the save is not affected); a damaged file is kept aside, not overwritten.

#include <filesystem>
#include <string>
#include <string_view>

namespace hr {

inline constexpr const char* kDeviceIdFileName = "device-id";
inline constexpr const char* kDamagedDeviceIdFileName = "device-id.damaged";

// 32 lowercase hexadecimal digits.
bool isWellFormedDeviceId(std::string_view text);

// The id kept in `folder`, or a new one made and kept there. When the new one cannot be written
// (the error is logged) it is still returned, and stays unkept until keepUnkeptDeviceId manages.
std::string loadOrCreateDeviceId(const std::filesystem::path& folder);

// Whether the id last handed out is not on disk: unless a later try keeps it, the next start
// logs in to the backend as a new player.
bool deviceIdIsUnkept();
// Tries again to write the unkept id (a no-op when there is none); true when none is left unkept.
bool keepUnkeptDeviceId();

}  // namespace hr
