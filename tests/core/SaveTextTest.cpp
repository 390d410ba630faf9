// The save text codec: ASCII folding, Base64, LZF through liblzf, and the whole chain.

#include "core/SaveText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/SaveTestRecords.h"

namespace hr {
namespace {

// ---- ASCII -------------------------------------------------------------------------------------

TEST(SaveAscii, OneQuestionMarkPerCodePointAndPerInvalidByte) {
    // The strings carry their own length, so a zero byte can be part of a case: the first row is
    // 16 characters long, and its length of 17 takes in the literal's closing zero as well.
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"ASCII, controls included", std::string("plain {\"a\":1}\t\x01\x7f", 17),
         std::string("plain {\"a\":1}\t\x01\x7f", 17)},
        {"two-byte", "Zo\xC3\xAB", "Zo?"},
        {"inside a long run",
         "0123456789abc\xC3\xA9"
         "defghijklmnopq\xE7\x8E\xA9",
         "0123456789abc?defghijklmnopq?"},
        {"three-byte Chinese", "\xE7\x8E\xA9\xE5\xAE\xB6", "??"},
        {"four-byte emoji", "a\xF0\x9F\x98\x80z", "a?z"},
        {"stray continuation byte", "a\x80z", "a?z"},
        {"sequence cut short at the end", "a\xE7\x8E", "a??"},
        {"sequence cut short by ASCII",
         "\xE7\x8E"
         "a",
         "??a"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong three-byte", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"never valid lead byte", "\xFF\xFE", "??"},
    };
    for (const auto& c : cases) EXPECT_EQ(toSaveAscii(c.in), c.out) << c.what;
}

// ---- Base64 ------------------------------------------------------------------------------------

TEST(SaveBase64, KnownVectorsBothWays) {
    // Lengths 0 to 6 go through each remainder of three, so endings with two, one and no padding
    // signs all occur.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(encodeBase64(plain), encoded);
        // The expected value is wrapped in an optional so that a failed decode and a decoded empty
        // string stay different: "" must give a present, empty string.
        EXPECT_EQ(decodeBase64(encoded), std::optional<std::string>(plain)) << encoded;
    }
    // All 256 values, so that zero bytes and bytes above 127 are covered too.
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
    EXPECT_EQ(decodeBase64(encodeBase64(everyByte)), everyByte);
    // Bytes 252 253 254 encode as "/P3+" and the remaining 255 as "/w==", which puts "+/" side by
    // side.
    EXPECT_NE(encodeBase64(everyByte).find("+/"), std::string::npos);  // the standard alphabet, not URL-safe
}

TEST(SaveBase64, RejectsAnythingButPaddedStandardBase64) {
    // Missing or short padding, padding before the end, spaces and line breaks, foreign characters
    // and the URL-safe alphabet. "Zg==Zg==" is two valid texts joined, and still refused because
    // padding may stand only at the very end.
    const char* bad[] = {"Zg",       "Zg=",   "Zm9",    "Zg==Zg==",   "Z===", "====",
                         "Zm9v!A==", " Zg==", "Zg==\n", "Zm9v\nYmFy", "Zm-_", "Zg=A"};
    for (const char* text : bad) EXPECT_FALSE(decodeBase64(text)) << '"' << text << '"';
}

// ---- LZF ---------------------------------------------------------------------------------------

// A second LZF compressor, written here from the format alone, with a hash table of 2^hlog
// entries: the game must read streams from any correct compressor, not only liblzf's.
std::string compressWithHashBits(std::string_view in, int hlog) {
    // Latest position seen for each hash value; -1 means none yet. hlog must be from 1 to 31, as
    // the hash below is shifted right by 32 - hlog.
    std::vector<int64_t> table(size_t{1} << hlog, -1);
    std::string out;
    std::string literals;
    // A control byte below 32 announces that many literals plus one, so longer runs are split: 70
    // literals become runs of 32, 32 and 6 with control bytes 31, 31 and 5.
    auto flushLiterals = [&] {
        for (size_t at = 0; at < literals.size(); at += 32) {
            size_t n = std::min<size_t>(32, literals.size() - at);
            out.push_back(static_cast<char>(n - 1));
            out.append(literals, at, n);
        }
        literals.clear();
    };
    // Through uint8_t, because a plain char may be negative and would spread its sign over the
    // whole hash input.
    auto byte = [&](size_t k) { return static_cast<uint8_t>(in[k]); };
    for (size_t i = 0; i < in.size();) {
        size_t length = 0;
        size_t distance = 0;
        if (i + 3 <= in.size()) {
            uint32_t v = uint32_t{byte(i)} << 16 | uint32_t{byte(i + 1)} << 8 | byte(i + 2);
            uint32_t slot = (v * 2654435761u) >> (32 - hlog);
            int64_t candidate = table[slot];
            table[slot] = static_cast<int64_t>(i);
            // The offset field has 13 bits and holds the distance minus one, so 8192 is the
            // farthest reach.
            if (candidate >= 0 && i - static_cast<size_t>(candidate) <= 8192) {
                // Different bytes can share a slot, so the match is counted from its first byte.
                // It may run past i into bytes not yet written, as the reader copies one byte at a
                // time; 264 is the longest length the format can express.
                auto c = static_cast<size_t>(candidate);
                while (length < 264 && i + length < in.size() && in[c + length] == in[i + length]) ++length;
                distance = i - c;
            }
        }
        // A length code of 0 would read as a literal run, so matches shorter than three bytes stay
        // literals.
        if (length < 3) {
            literals.push_back(in[i++]);
            continue;
        }
        // Waiting literals come before the match in the text, so they must be written first.
        flushLiterals();
        size_t lengthCode = length - 2;
        size_t offset = distance - 1;
        // Lengths 3 to 8 fit in the top three bits; code 7 says that another length byte follows.
        // Length 3 at distance 1 gives 20 00, and length 264 at distance 8192 gives FF FF FF.
        out.push_back(static_cast<char>((std::min<size_t>(lengthCode, 7) << 5) | (offset >> 8)));
        if (lengthCode >= 7) out.push_back(static_cast<char>(lengthCode - 7));
        out.push_back(static_cast<char>(offset & 0xFF));
        i += length;
    }
    flushLiterals();
    return out;
}

TEST(SaveLzf, ReadsStreamsMadeWithOtherHashTableSizes) {
    const std::string json = saveRecordJsonForTests();
    for (int hlog : {4, 10, 14, 16}) {
        std::string stream = compressWithHashBits(json, hlog);
        // Literals alone would make the stream longer than the text, so a shorter one proves that
        // it holds back-references.
        ASSERT_LT(stream.size(), json.size()) << "hlog " << hlog;
        LzfUnpacked unpacked = decompressLzf(stream);
        EXPECT_EQ(unpacked.error, SaveTextError::None) << "hlog " << hlog;
        EXPECT_TRUE(unpacked.bytes == json) << "hlog " << hlog;
    }
}

TEST(SaveLzf, LongestBackReferenceAtTheFarthestOffsetAndLongestLiteralRuns) {
    // The fixed seed repeats the same bytes on each run, and random bytes make a copy from a wrong
    // offset show up.
    std::mt19937 random(7);
    std::string literals(8192, '\0');
    for (char& c : literals) c = static_cast<char>(random());
    std::string stream;
    for (size_t at = 0; at < literals.size(); at += 32) {
        stream.push_back(31);  // a run of 32 literals
        stream.append(literals, at, 32);
    }
    // 264 bytes (7 + 255 + 2) copied from 8192 bytes back (offset field 8191).
    stream += "\xFF\xFF\xFF";
    // And a back-reference that overlaps its own output: 264 copies of the last byte.
    stream += std::string("\xE0\xFF\x00", 3);

    LzfUnpacked unpacked = decompressLzf(stream);
    ASSERT_EQ(unpacked.error, SaveTextError::None);
    // With 8192 bytes written, going 8192 back lands on the very first byte.
    std::string expected = literals + literals.substr(0, 264);
    expected += std::string(264, expected.back());
    EXPECT_TRUE(unpacked.bytes == expected);
}

TEST(SaveLzf, CorruptTruncatedOrOversizedStreamsFailCleanly) {
    const std::string good = compressLzf(saveRecordJsonForTests());
    struct Case {
        const char* what;
        std::string stream;
        SaveTextError expected;
    };
    // In the first row 04 announces five literals and two follow. In the second, 20 01 asks for a
    // distance of 2 when one byte has been written. The next two end before the offset byte and
    // before the extra length byte that E0 calls for.
    const Case cases[] = {
        {"literal run longer than the stream",
         std::string("\x04"
                     "ab",
                     3),
         SaveTextError::BadLzfStream},
        {"back-reference before the start",
         std::string("\x00"
                     "a"
                     "\x20\x01",
                     4),
         SaveTextError::BadLzfStream},
        {"back-reference without its offset",
         std::string("\x01"
                     "ab"
                     "\x20",
                     4),
         SaveTextError::BadLzfStream},
        {"long back-reference without its length",
         std::string("\x01"
                     "ab"
                     "\xE0",
                     4),
         SaveTextError::BadLzfStream},
        {"cut in the middle", good.substr(0, good.size() / 2 + 1), SaveTextError::BadLzfStream},
    };
    for (const auto& c : cases) {
        LzfUnpacked unpacked = decompressLzf(c.stream);
        EXPECT_EQ(unpacked.error, c.expected) << c.what;
        // A failed stream hands back nothing, not even the part unpacked before the damage.
        EXPECT_TRUE(unpacked.bytes.empty()) << c.what;
    }

    // A small stream that would unpack far beyond the limit: one byte, then copies of it.
    std::string bomb(
        "\x00"
        "a",
        2);
    // Each three bytes add 264, so 302 bytes unpack to 26401: over the first limit below, within
    // the second.
    for (int i = 0; i < 100; ++i) bomb += std::string("\xE0\xFF\x00", 3);
    EXPECT_EQ(decompressLzf(bomb, 10000).error, SaveTextError::TooLarge);
    EXPECT_TRUE(decompressLzf(bomb, 100000).bytes == std::string(1 + 100 * 264, 'a'));
}

TEST(SaveLzf, RoundTripsAnySize) {
    std::mt19937 random(11);
    // One and two bytes are too short for a match, 31 and 33 lie on either side of a full literal
    // run, and 70000 goes well beyond the 8192-byte window.
    for (size_t size : {size_t{1}, size_t{2}, size_t{3}, size_t{31}, size_t{33}, size_t{70000}}) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 7);  // compressible
        EXPECT_TRUE(decompressLzf(compressLzf(bytes)).bytes == bytes) << size;
        for (char& c : bytes) c = static_cast<char>(random());  // not compressible: the buffer must grow
        EXPECT_TRUE(decompressLzf(compressLzf(bytes)).bytes == bytes) << size;
    }
    EXPECT_EQ(compressLzf(""), "");
}

// ---- The whole chain ---------------------------------------------------------------------------

TEST(SaveTextChain, RoundTripsARealRecordAsStandardBase64) {
    const std::string json = saveRecordJsonForTests();
    const std::string text = encodeSaveText(json);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Base64 adds a third, so LZF has to bring the record below three eighths of its size to pass.
    EXPECT_LT(text.size(), json.size() / 2);
    DecodedSaveText decoded = decodeSaveText(text);
    ASSERT_TRUE(decoded.ok()) << describe(decoded.error);
    EXPECT_TRUE(decoded.json == json);
    // An empty text counts as readable, not as damage.
    EXPECT_TRUE(decodeSaveText("").ok());
}

TEST(SaveTextChain, EachDamageGetsItsOwnFailure) {
    const std::string text = encodeSaveText(saveRecordJsonForTests());
    // Without its first character the length is no longer a multiple of four.
    EXPECT_EQ(decodeSaveText(text.substr(1)).error, SaveTextError::BadBase64);
    // Valid Base64 around a stream that announces six literals and has two, so the failure comes
    // from the second stage.
    EXPECT_EQ(decodeSaveText(encodeBase64("\x05"
                                          "ab"))
                  .error,
              SaveTextError::BadLzfStream);
    // Both outer layers are sound here; what fails is the check of the unpacked bytes.
    EXPECT_EQ(decodeSaveText(encodeBase64(compressLzf("caf\xC3\xA9"))).error, SaveTextError::NotAscii);
    for (auto error : {SaveTextError::BadBase64, SaveTextError::BadLzfStream, SaveTextError::TooLarge,
                       SaveTextError::NotAscii})
        EXPECT_FALSE(std::string(describe(error)).empty());
}

}  // namespace
}  // namespace hr
