/*
 * Turns random bytes, digests and passwords into text that can be stored and compared. Tickets,
 * player ids and SHA-256 digests share one hex routine, while password hashes keep libsodium's own
 * text form. The functions hold no state of their own, but initCrypto() has to run before the
 * others.
 */
#include "server/Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace hr::server {

namespace {

std::string toHex(const unsigned char* bytes, size_t size, bool upper) {
    static const char* lower = "0123456789abcdef";
    static const char* higher = "0123456789ABCDEF";
    const char* digits = upper ? higher : lower;
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // The high half comes first: 0xA7 gives digit 10 and then digit 7, "a7" in lowercase.
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

void initCrypto() {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string newSessionTicket() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return toHex(bytes, sizeof bytes, false);
}

std::string newPlayerId() {
    unsigned char bytes[8];
    randombytes_buf(bytes, sizeof bytes);
    return toHex(bytes, sizeof bytes, true);
}

std::string sha256Hex(std::string_view text) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return toHex(digest, sizeof digest, false);
}

std::string hashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
    // Salt and cost settings are read from the hash text itself, so hashes made with other cost
    // limits still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    // Digests of both sides have equal length, so the comparison leaks neither length nor content.
    unsigned char da[crypto_hash_sha256_BYTES];
    unsigned char db[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(da, reinterpret_cast<const unsigned char*>(a.data()), a.size());
    crypto_hash_sha256(db, reinterpret_cast<const unsigned char*>(b.data()), b.size());
    return sodium_memcmp(da, db, sizeof da) == 0;
}

}  // namespace hr::server
