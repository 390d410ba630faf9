/*
 * Reads a JSON object one level deep and writes JSON text piece by piece. Reader goes once through
 * the text, stores the top-level members in order, and only checks and skips nested objects and
 * arrays. Texts are views into the input, or into the result's own unescaped strings when they
 * held escapes, so the input must outlive the parsed object. FlatJsonWriter appends keys and
 * values to one string in call order: a key, then its value, and finish() last.
 */
#include "platform/json/FlatJson.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace hr {

// Gives wording for messages. Integer and Unsigned share one, as they differ only in the range
// they hold.
const char* FlatJsonValue::kindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a truth value";
        case Kind::Integer:
        case Kind::Unsigned: return "a whole number";
        case Kind::Float: return "a number";
        case Kind::String: return "a text";
        case Kind::Nested: return "an object or array";
    }
    return "?";
}

// Searches from the back, so the last of duplicate keys wins: {"a":1,"a":2} gives 2. The pointer
// leads into members and is lost when that changes.
const FlatJsonValue* FlatJsonObject::find(std::string_view key) const {
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

namespace {

// Deeper nesting than this is refused rather than followed, so that no text can exhaust the stack.
constexpr int kMaxDepth = 256;

// A recursive-descent parser over one text, used once. Its methods return false on failure, and
// pos_ then stays near the trouble for the message.
class Reader {
public:
    Reader(std::string_view text, FlatJsonObject& out) : text_(text), out_(out) {}

    bool parseObject() {
        skipSpace();
        if (!consume('{')) return fail("the text is not a JSON object");
        skipSpace();
        if (consume('}')) return atEnd();
        for (;;) {
            skipSpace();
            std::string_view key;
            // This also refuses a trailing comma: after the ',' in {"a":1,} the loop expects
            // another key and finds '}'.
            if (peek() != '"') return fail("a key in quotes expected");
            if (!readString(key)) return false;
            skipSpace();
            if (!consume(':')) return fail("':' expected after a key");
            skipSpace();
            FlatJsonValue value;
            if (!readValue(value)) return false;
            out_.members.emplace_back(key, value);
            skipSpace();
            if (consume(',')) continue;
            if (consume('}')) return atEnd();
            return fail("',' or '}' expected");
        }
    }

    const std::string& error() const { return error_; }

private:
    // '\0' stands for the end of the text. A real NUL byte looks the same, but no rule accepts it,
    // so it ends in an error too.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool consume(char c) {
        // The second test keeps pos_ from moving past the end when peek() gives '\0' there.
        if (peek() != c || pos_ >= text_.size()) return false;
        ++pos_;
        return true;
    }
    void skipSpace() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos_;
        }
    }
    // Keeps the first message only. An inner method can therefore report the precise cause while
    // its callers call fail again on the way out.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at offset " + std::to_string(pos_);
        return false;
    }
    bool atEnd() {
        skipSpace();
        return pos_ == text_.size() || fail("text after the end of the object");
    }
    // Compares just the word's length; in "truex" the x is caught by the caller, which expects a
    // ',' or a closing bracket next.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return fail("unknown value");
        pos_ += word.size();
        return true;
    }

    // The first character decides the kind. Whatever starts no other value goes to readNumber,
    // which reports it as unknown. A nested value keeps its kind but none of its content.
    bool readValue(FlatJsonValue& v) {
        switch (peek()) {
            case '"': v.kind = FlatJsonValue::Kind::String; return readString(v.text);
            case 't': v.kind = FlatJsonValue::Kind::Bool, v.boolean = true; return literal("true");
            case 'f': v.kind = FlatJsonValue::Kind::Bool, v.boolean = false; return literal("false");
            case 'n': v.kind = FlatJsonValue::Kind::Null; return literal("null");
            case '{':
            case '[': v.kind = FlatJsonValue::Kind::Nested; return skipNested(1);
            default: return readNumber(v);
        }
    }

    // Checks and skips one nested object or array.
    bool skipNested(int depth) {
        // The outer object is not counted, so 256 levels inside it pass and the 257th is refused.
        if (depth > kMaxDepth) return fail("nesting too deep");
        // The caller has seen '{' or '[' at pos_, so the read is in range.
        char open = text_[pos_++];
        char close = open == '{' ? '}' : ']';
        skipSpace();
        if (consume(close)) return true;
        for (;;) {
            skipSpace();
            if (open == '{') {
                std::string_view key;
                if (peek() != '"' || !readString(key)) return fail("a key in quotes expected");
                skipSpace();
                if (!consume(':')) return fail("':' expected after a key");
                skipSpace();
            }
            char c = peek();
            // Nested values recurse from here and not through readValue, which would start the
            // depth again at 1 and defeat the limit.
            if (c == '{' || c == '[') {
                if (!skipNested(depth + 1)) return false;
            } else {
                FlatJsonValue ignored;
                if (!readValue(ignored)) return false;
            }
            skipSpace();
            if (consume(',')) continue;
            if (consume(close)) return true;
            return fail(std::string("',' or '") + close + "' expected");
        }
    }

    // Follows the JSON grammar by hand first, because from_chars alone would be looser. The number
    // is stored in the narrowest fitting form: integer, then unsignedInteger, then floating.
    bool readNumber(FlatJsonValue& v) {
        const size_t start = pos_;
        bool fraction = false;
        consume('-');
        // A leading 0 stands alone: "01" stops after the 0, and the caller then fails on the 1.
        if (peek() == '0') {
            ++pos_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
        } else {
            return fail("unknown value");
        }
        if (consume('.')) {
            fraction = true;
            if (!std::isdigit(static_cast<unsigned char>(peek()))) return fail("digits expected after '.'");
            while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            // An exponent makes the number a Float even if its value is whole: 1e2 is not an
            // Integer.
            fraction = true;
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!std::isdigit(static_cast<unsigned char>(peek()))) return fail("digits expected in the exponent");
            while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
        }
        // The spelling is kept beside the value, so digits lost by a conversion to floating can
        // still be read from text.
        v.text = text_.substr(start, pos_ - start);
        const char* first = v.text.data();
        const char* last = first + v.text.size();
        if (!fraction) {
            if (std::from_chars(first, last, v.integer).ec == std::errc()) {
                v.kind = FlatJsonValue::Kind::Integer;
                return true;
            }
            if (v.text[0] != '-' && std::from_chars(first, last, v.unsignedInteger).ec == std::errc()) {
                v.kind = FlatJsonValue::Kind::Unsigned;
                return true;
            }
        }
        // Also reached by whole numbers too large for both integer forms.
        v.kind = FlatJsonValue::Kind::Float;
        auto res = std::from_chars(first, last, v.floating);
        // Refuses a number such as 1e999, which no finite value can hold.
        if (res.ec != std::errc() || !std::isfinite(v.floating)) return fail("number out of range");
        return true;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Adds up four digits from the left: "00e9" gives 14 * 16 + 9 = 233. Moves pos_ past them.
    bool readHex4(uint32_t& out) {
        if (pos_ + 4 > text_.size()) return fail("four hex digits expected after \\u");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hexValue(text_[pos_++]);
            if (h < 0) return fail("four hex digits expected after \\u");
            out = out * 16 + static_cast<uint32_t>(h);
        }
        return true;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate, which the caller ensures. The
    // first byte tells the length and each later one carries six bits: 0xE9 becomes 0xC3 0xA9.
    static void appendUtf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    // Checks one UTF-8 sequence starting at pos_ and moves past it.
    bool skipUtf8() {
        auto lead = static_cast<unsigned char>(text_[pos_]);
        // Below 0xC2 are stray continuation bytes and leads that could only start overlong
        // two-byte forms; from 0xF5 up the code point would pass 0x10FFFF.
        int length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || pos_ + length > text_.size()) return fail("invalid UTF-8");
        // Strips the length marker: for three bytes the mask is 0xFF >> 4 = 0x0F. The bytes E2 82
        // AC then give 2, 0x82 and at last 0x20AC.
        uint32_t cp = lead & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i) {
            auto c = static_cast<unsigned char>(text_[pos_ + i]);
            if ((c & 0xC0) != 0x80) return fail("invalid UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point for each length, indexed by the length; a smaller one is an
        // overlong form, such as E0 80 80.
        const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail("invalid UTF-8");
        pos_ += length;
        return true;
    }

    // A string starting at the opening quote. Without escapes it points into the text.
    bool readString(std::string_view& out) {
        ++pos_;  // the opening quote
        const size_t start = pos_;
        std::string* unescaped = nullptr;
        // Start of the stretch not yet copied. Each escape first flushes the plain text before it,
        // and the tail is added after the loop.
        size_t copiedUpTo = start;
        for (;;) {
            if (pos_ >= text_.size()) return fail("unterminated text");
            auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') break;
            // JSON allows these characters only as escapes, so a raw line break in a text is
            // refused.
            if (c < 0x20) return fail("control character in a text");
            if (c >= 0x80) {
                if (!skipUtf8()) return false;
                continue;
            }
            if (c != '\\') {
                ++pos_;
                continue;
            }
            // Made at the first escape, so plain texts cost no copy. Views lead into these
            // strings, so the container must keep its elements in place as it grows.
            if (!unescaped) unescaped = &out_.unescaped.emplace_back();
            unescaped->append(text_.substr(copiedUpTo, pos_ - copiedUpTo));
            ++pos_;
            if (pos_ >= text_.size()) return fail("unterminated text");
            char e = text_[pos_++];
            switch (e) {
                case '"': unescaped->push_back('"'); break;
                case '\\': unescaped->push_back('\\'); break;
                case '/': unescaped->push_back('/'); break;
                case 'b': unescaped->push_back('\b'); break;
                case 'f': unescaped->push_back('\f'); break;
                case 'n': unescaped->push_back('\n'); break;
                case 'r': unescaped->push_back('\r'); break;
                case 't': unescaped->push_back('\t'); break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!readHex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        // A high surrogate means something only with a low one in a second escape
                        // right behind it.
                        if (text_.substr(pos_, 2) != "\\u") return fail("unpaired surrogate");
                        pos_ += 2;
                        if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF) return fail("unpaired surrogate");
                        // Each half gives ten bits: D83D and DE00 make 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return fail("unpaired surrogate");
                    }
                    appendUtf8(*unescaped, cp);
                    break;
                }
                default: return fail("unknown escape");
            }
            copiedUpTo = pos_;
        }
        if (unescaped) {
            unescaped->append(text_.substr(copiedUpTo, pos_ - copiedUpTo));
            out = *unescaped;
        } else {
            out = text_.substr(start, pos_ - start);
        }
        ++pos_;  // the closing quote
        return true;
    }

    std::string_view text_;
    FlatJsonObject& out_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// The caller must keep text alive as long as the result, whose values point into it. A null error
// is allowed; on failure the members read so far are dropped.
std::optional<FlatJsonObject> parseFlatJsonObject(std::string_view text, std::string* error) {
    FlatJsonObject object;
    Reader reader(text, object);
    if (!reader.parseObject()) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    // Moving the object out must leave the strings in unescaped where they are, since values
    // already point at them.
    return object;
}

void FlatJsonWriter::key(std::string_view k) {
    // The size test relies on out_ holding just the opening brace before the first key; any member
    // makes it longer and needs a comma.
    if (out_.size() > 1) out_.push_back(',');
    appendQuoted(out_, k);
    out_.push_back(':');
}

// Writes the name without escaping, so it must hold no quote, backslash or control character;
// other names belong in key().
void FlatJsonWriter::identifierKey(std::string_view identifier) {
    if (out_.size() > 1) out_.push_back(',');
    out_.push_back('"');
    out_.append(identifier);
    out_.append("\":", 2);
}

void FlatJsonWriter::addValue(bool value) {
    out_ += value ? "true" : "false";
}

void FlatJsonWriter::addValue(int value) {
    // Room enough for the longest int, -2147483648, which takes 11 characters, so the result needs
    // no check.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

// Callable only on an rvalue, as it closes the object and gives the buffer away; the writer is not
// to be used after it.
std::string FlatJsonWriter::finish() && {
    out_.push_back('}');
    return std::move(out_);
}

// A separate float version keeps texts short: to_chars writes the fewest digits that read back to
// the same float, so 0.1f gives 0.1, where its double value would give 0.10000000149011612.
void FlatJsonWriter::appendNumber(std::string& out, float value) {
    // JSON has no NaN or infinity; such a value would make the whole record unreadable.
    if (!std::isfinite(value)) value = 0.0f;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// A whole value is written without a fraction: 2.0 becomes 2, which Reader returns as an Integer,
// so code reading a floating field must accept that kind too.
void FlatJsonWriter::appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

namespace {
// The characters a JSON text must escape: the control characters, the quote and the backslash.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    // Bytes from 0x80 up stay false, so UTF-8 goes into the output unchanged.
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<size_t>(c)] = true;
    table['"'] = table['\\'] = true;
    return table;
}();
}  // namespace

// Copies unescaped stretches in one piece: runStart marks the first byte not yet written, and each
// escaped character ends one stretch and starts the next.
void FlatJsonWriter::appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters: a plain char may be negative and would index outside the table.
        auto c = static_cast<unsigned char>(text[i]);
        if (!kNeedsEscape[c]) continue;
        out.append(text.substr(runStart, i - runStart));
        runStart = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default: {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
        }
    }
    out.append(text.substr(runStart));
    out.push_back('"');
}

}  // namespace hr
