#pragma once
// The save text: the compact form in which the save record travels to the device store and to
// the backend. JSON text → 7-bit ASCII → raw LZF (no header, no length) → standard Base64.
//
// Decoding never trusts its input: every step reports a clear failure instead of crashing, and
// unpacking stops at kMaxUnpackedSaveBytes so that a hostile stream cannot make the game
// allocate without bound.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

// A real save unpacks to a few tens of kilobytes; anything near this is not a save.
inline constexpr size_t kMaxUnpackedSaveBytes = 16u << 20;

enum class SaveTextError {
    None,
    BadBase64,     // not standard, padded Base64
    BadLzfStream,  // truncated or corrupt compressed data
    TooLarge,      // would unpack to more than kMaxUnpackedSaveBytes
    NotAscii,      // unpacked bytes outside 7-bit ASCII
};

// A short English phrase for the log and the inspector, e.g. "the save text is not valid Base64".
const char* describe(SaveTextError error);

struct DecodedSaveText {
    std::string json;  // the record's JSON text when error is None
    SaveTextError error = SaveTextError::None;
    bool ok() const { return error == SaveTextError::None; }
};

// The whole chain. An empty JSON text gives an empty save text and back.
std::string encodeSaveText(std::string_view json);
DecodedSaveText decodeSaveText(std::string_view saveText);

// ---- The steps, for the inspector and the tests ----

// Every UTF-8 code point outside ASCII becomes one "?", and so does every byte that is not part
// of a well-formed UTF-8 sequence; ASCII passes through unchanged.
std::string toSaveAscii(std::string_view utf8);

// RFC 4648 standard alphabet with "=" padding; decoding accepts nothing else (no whitespace, no
// line breaks, no missing padding).
std::string encodeBase64(std::string_view bytes);
std::optional<std::string> decodeBase64(std::string_view text);

// Raw LZF through liblzf. The output buffer starts at twice the input length and doubles until
// the result fits.
std::string compressLzf(std::string_view bytes);

struct LzfUnpacked {
    std::string bytes;
    SaveTextError error = SaveTextError::None;  // None, BadLzfStream or TooLarge
};
LzfUnpacked decompressLzf(std::string_view stream, size_t maxBytes = kMaxUnpackedSaveBytes);

}  // namespace hr
