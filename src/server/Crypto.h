#pragma once
// The few cryptographic steps of the backend, all through libsodium.
//
// Session tickets and player identifiers come from the system's secure random source.
// Tickets and portal tokens are kept only as SHA-256 digests (they are long random values, so
// a fast digest is enough to make a stolen database useless); passwords, which people choose,
// are kept only as argon2id hashes.

#include <string>
#include <string_view>

namespace hr::server {

// Must run once before any other call here; safe to call again.
void initCrypto();

// 32 random bytes as 64 lowercase hex digits: 256 bits, far beyond guessing.
std::string newSessionTicket();
// A player identifier in the public service's form: 16 uppercase hex digits.
std::string newPlayerId();
std::string sha256Hex(std::string_view text);
// argon2id in libsodium's self-describing text form; throws std::runtime_error when out of memory.
std::string hashPassword(std::string_view password);
bool verifyPassword(const std::string& hash, std::string_view password);
// Compares in time that does not depend on where the texts differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace hr::server
