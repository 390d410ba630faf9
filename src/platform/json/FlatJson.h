#pragma once
// Reading and writing one flat JSON object of scalars: the shape of every saved record.
//
// The writer emits numbers in their shortest form that reads back to exactly the same value
// (floats as floats, so 1.15f is written "1.15"), and leaves non-ASCII text as UTF-8.
// The reader keeps each number's own text so that a float field can be read back as a float
// without passing through double first. It is a strict JSON reader (RFC 8259): anything else is
// an error with a position, never a crash, however hostile the text.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hr {

struct FlatJsonValue {
    enum class Kind { Null, Bool, Integer, Unsigned, Float, String, Nested };
    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double floating = 0.0;
    std::string_view text;  // a string's content, or a number's own text

    static const char* kindName(Kind kind);
};

// The members of the top-level object, in text order. Keys and values may point into the text
// that was parsed, which must outlive the object.
struct FlatJsonObject {
    std::vector<std::pair<std::string_view, FlatJsonValue>> members;
    const FlatJsonValue* find(std::string_view key) const;  // the last member with that key

    std::deque<std::string> unescaped;  // storage of keys and strings that held escapes
};

// The object in `text`; on failure std::nullopt and the reason in `error`. Nested objects and
// arrays are checked and kept only as Kind::Nested.
std::optional<FlatJsonObject> parseFlatJsonObject(std::string_view text, std::string* error);

class FlatJsonWriter {
public:
    FlatJsonWriter() { out_.push_back('{'); }

    // A member whose key may need escaping; the value is a truth value, a whole or floating
    // number, or a text.
    template <class Value>
    void add(std::string_view k, const Value& value) {
        key(k);
        addValue(value);
    }
    // The same for a key known to be a C++ identifier (a record's field name): it is written as
    // it stands, without looking for characters to escape.
    template <class Value>
    void addNamed(std::string_view identifier, const Value& value) {
        identifierKey(identifier);
        addValue(value);
    }
    // A text already quoted by appendQuoted, under an identifier key.
    void addNamedQuoted(std::string_view identifier, std::string_view quoted) {
        identifierKey(identifier);
        out_.append(quoted);
    }

    std::string finish() &&;

    static void appendQuoted(std::string& out, std::string_view text);
    static void appendNumber(std::string& out, float value);
    static void appendNumber(std::string& out, double value);

private:
    void key(std::string_view key);
    void identifierKey(std::string_view identifier);
    void addValue(bool value);
    void addValue(int value);
    void addValue(float value) { appendNumber(out_, value); }
    void addValue(double value) { appendNumber(out_, value); }
    void addValue(std::string_view value) { appendQuoted(out_, value); }
    void addValue(const std::string& value) { appendQuoted(out_, value); }
    void addValue(const char* value) { appendQuoted(out_, value); }  // not the bool overload
    std::string out_;
};

}  // namespace hr
