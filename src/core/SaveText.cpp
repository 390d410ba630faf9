#include "core/SaveText.h"

#include <lzf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace hr {

const char* describe(SaveTextError error) {
    switch (error) {
        case SaveTextError::None:
            return "no error";
        case SaveTextError::BadBase64:
            return "the save text is not valid Base64";
        case SaveTextError::BadLzfStream:
            return "the compressed save data is truncated or corrupt";
        case SaveTextError::TooLarge:
            return "the save data unpacks to more than 16 MiB";
        case SaveTextError::NotAscii:
            return "the save data holds bytes outside 7-bit ASCII";
    }
    return "unknown error";
}

std::string encodeSaveText(std::string_view json) {
    return encodeBase64(compressLzf(toSaveAscii(json)));
}

DecodedSaveText decodeSaveText(std::string_view saveText) {
    DecodedSaveText result;
    std::optional<std::string> packed = decodeBase64(saveText);
    if (!packed) {
        result.error = SaveTextError::BadBase64;
        return result;
    }
    LzfUnpacked unpacked = decompressLzf(*packed);
    if (unpacked.error != SaveTextError::None) {
        result.error = unpacked.error;
        return result;
    }
    for (char c : unpacked.bytes)
        if (static_cast<unsigned char>(c) > 0x7F) {
            result.error = SaveTextError::NotAscii;
            return result;
        }
    result.json = std::move(unpacked.bytes);
    return result;
}

// ---- ASCII -------------------------------------------------------------------------------------

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 when the byte there does
// not start one (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
size_t utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0;  // overlong
        if (lead == 0xED) secondMax = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;  // overlong
        if (lead == 0xF4) secondMax = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < secondMin || byte(i + 1) > secondMax) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string toSaveAscii(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // Runs of ASCII, nearly all of a save, are copied whole.
        size_t run = i;
        // Eight bytes at a time while none of them has its top bit set.
        for (uint64_t word; run + sizeof word <= utf8.size(); run += sizeof word) {
            std::memcpy(&word, utf8.data() + run, sizeof word);
            if (word & 0x8080808080808080u) break;
        }
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        out.append(utf8, i, run - i);
        if (run == utf8.size()) break;
        out.push_back('?');
        size_t length = utf8SequenceLength(utf8, run);
        i = run + (length == 0 ? 1 : length);
    }
    return out;
}

// ---- Base64 ------------------------------------------------------------------------------------

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeBase64Values() {
    std::array<int8_t, 256> values{};
    for (auto& v : values) v = -1;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> kBase64Values = makeBase64Values();

}  // namespace

std::string encodeBase64(std::string_view bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        o[0] = kBase64Alphabet[group >> 18 & 63];
        o[1] = kBase64Alphabet[group >> 12 & 63];
        o[2] = kBase64Alphabet[group >> 6 & 63];
        o[3] = kBase64Alphabet[group & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {  // the last group; the padding is already in place
        uint32_t group = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        o[0] = kBase64Alphabet[group >> 18 & 63];
        o[1] = kBase64Alphabet[group >> 12 & 63];
        if (rest == 2) o[2] = kBase64Alphabet[group >> 6 & 63];
    }
    return out;
}

std::optional<std::string> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty()) padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
    std::string out(text.size() / 4 * 3 - padding, '\0');
    size_t o = 0;
    for (size_t i = 0; i < text.size(); i += 4) {
        const size_t symbols = i + 4 == text.size() ? 4 - padding : 4;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            int value = 0;
            if (k < symbols) {
                value = kBase64Values[static_cast<unsigned char>(text[i + k])];
                if (value < 0) return std::nullopt;  // also catches "=" anywhere but the end
            }
            group = group << 6 | static_cast<uint32_t>(value);
        }
        out[o++] = static_cast<char>(group >> 16 & 0xFF);
        if (symbols > 2) out[o++] = static_cast<char>(group >> 8 & 0xFF);
        if (symbols > 3) out[o++] = static_cast<char>(group & 0xFF);
    }
    return out;
}

// ---- LZF ---------------------------------------------------------------------------------------

namespace {

// The most one input byte can become: a three-byte back-reference copies 264 bytes.
constexpr size_t kLzfMaxExpansion = 88;

}  // namespace

std::string compressLzf(std::string_view bytes) {
    if (bytes.empty()) return {};
    // liblzf reads two bytes ahead at the start; give a one-byte input a second one to read.
    std::array<char, 2> padded{};
    const char* input = bytes.data();
    if (bytes.size() < padded.size()) {
        std::memcpy(padded.data(), bytes.data(), bytes.size());
        input = padded.data();
    }
    const auto inputLength = static_cast<unsigned int>(bytes.size());
    // Incompressible data grows by one byte in 32, plus a few; four times the input always fits.
    const size_t limit = 4 * bytes.size() + 16;
    std::string out;
    for (size_t capacity = 2 * bytes.size(); capacity <= limit && capacity <= UINT_MAX; capacity *= 2) {
        out.resize(capacity);
        unsigned int written =
            lzf_compress(input, inputLength, out.data(), static_cast<unsigned int>(capacity));
        if (written > 0) {
            out.resize(written);
            return out;
        }
    }
    // Unreachable with liblzf's bounds; an empty stream then reads back as an empty save.
    return {};
}

LzfUnpacked decompressLzf(std::string_view stream, size_t maxBytes) {
    LzfUnpacked result;
    if (stream.empty()) return result;  // liblzf would read one byte before checking the length
    if (stream.size() > UINT_MAX / kLzfMaxExpansion) {
        result.error = SaveTextError::TooLarge;
        return result;
    }
    const size_t mostPossible = stream.size() * kLzfMaxExpansion;
    const size_t ceiling = std::min({mostPossible, maxBytes, static_cast<size_t>(UINT_MAX)});
    size_t capacity = std::min(2 * stream.size(), ceiling);
    while (true) {
        result.bytes.resize(capacity);
        errno = 0;
        unsigned int length = lzf_decompress(stream.data(), static_cast<unsigned int>(stream.size()),
                                             result.bytes.data(), static_cast<unsigned int>(capacity));
        if (length > 0) {
            result.bytes.resize(length);
            return result;
        }
        const bool outputFull = errno == E2BIG;
        if (!outputFull || capacity >= ceiling) {
            result.bytes.clear();
            // A full buffer at the most the stream could ever produce means the stream lies.
            result.error =
                outputFull && capacity < mostPossible ? SaveTextError::TooLarge : SaveTextError::BadLzfStream;
            return result;
        }
        capacity = std::min(capacity * 2, ceiling);
    }
}

}  // namespace hr
