#pragma once
// Saving and loading a record through one table of its fields.
//
// A record type lists its persistent fields once, as RecordField entries (name and member);
// writeRecord turns the record into one JSON object with the keys in table order, and
// readRecord sets every field whose key is present. readRecord checks the whole text before
// it changes anything, so a text that is not a JSON object, or that holds a value of the wrong
// type, leaves the record exactly as it was.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Log.h"
#include "platform/json/FlatJson.h"

namespace hr {

template <class Record>
struct RecordField {
    using Member = std::variant<bool Record::*, int Record::*, float Record::*, double Record::*,
                                std::string Record::*>;
    std::string_view name;  // a C++ identifier (the member's own name), so it never needs escaping
    Member member;
};

template <class Record>
std::string writeRecord(const Record& record, std::span<const RecordField<Record>> fields) {
    FlatJsonWriter writer;
    for (const auto& field : fields)
        std::visit([&](auto member) { writer.addNamed(field.name, record.*member); }, field.member);
    return std::move(writer).finish();
}

// A record's text from its last writing, with the values it was written from: a record unchanged
// since (most of the roster between two saves) is not formatted again. Numbers are compared bit
// for bit, since 0 and -0 are written differently.
struct WrittenRecord {
    using Value = std::variant<bool, int, float, double, std::string>;
    std::vector<Value> values;
    std::string text;
};

namespace record_detail {

template <class T>
bool sameValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

}  // namespace record_detail

template <class Record>
const std::string& writeRecord(const Record& record, std::span<const RecordField<Record>> fields,
                               WrittenRecord& memo) {
    bool same = memo.values.size() == fields.size();
    for (size_t i = 0; same && i < fields.size(); ++i)
        same = std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                const T* kept = std::get_if<T>(&memo.values[i]);
                return kept && record_detail::sameValue(*kept, record.*member);
            },
            fields[i].member);
    if (same) return memo.text;
    memo.text = writeRecord(record, fields);
    memo.values.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        std::visit([&](auto member) { memo.values[i] = record.*member; }, fields[i].member);
    return memo.text;
}

// The quoted forms of a record's texts from its last writing. A record whose texts are long and
// mostly the same from one writing to the next (the save's nested records) keeps one, so that
// only the texts that changed are quoted again.
struct QuotedTexts {
    struct Entry {
        std::string text;
        std::string quoted;
    };
    std::vector<Entry> byField;
};

template <class Record>
std::string writeRecord(const Record& record, std::span<const RecordField<Record>> fields,
                        QuotedTexts& memo) {
    memo.byField.resize(fields.size());
    FlatJsonWriter writer;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& field = fields[i];
        if (const auto* text = std::get_if<std::string Record::*>(&field.member)) {
            QuotedTexts::Entry& entry = memo.byField[i];
            const std::string& value = record.**text;
            // Never written yet (a quoted text is never empty), or changed since.
            if (entry.quoted.empty() || entry.text != value) {
                entry.text = value;
                entry.quoted.clear();
                FlatJsonWriter::appendQuoted(entry.quoted, value);
            }
            writer.addNamedQuoted(field.name, entry.quoted);
        } else {
            std::visit([&](auto member) { writer.addNamed(field.name, record.*member); }, field.member);
        }
    }
    return std::move(writer).finish();
}

namespace record_detail {

// Each converter returns false when the JSON value cannot be a value of the field's type.
inline bool convert(const FlatJsonValue& v, bool& out) {
    if (v.kind != FlatJsonValue::Kind::Bool) return false;
    out = v.boolean;
    return true;
}

inline bool convert(const FlatJsonValue& v, int& out) {
    if (v.kind == FlatJsonValue::Kind::Integer && v.integer >= std::numeric_limits<int>::min() &&
        v.integer <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(v.integer);
        return true;
    }
    if (v.kind == FlatJsonValue::Kind::Unsigned && v.unsignedInteger <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(v.unsignedInteger);
        return true;
    }
    return false;
}

// "-0", which the writer gives a floating field holding negative zero, is the whole number 0 to
// the reader: the field keeps the sign it was written with.
inline bool isNegativeZero(const FlatJsonValue& v) {
    return v.kind == FlatJsonValue::Kind::Integer && v.integer == 0 && v.text.starts_with('-');
}

inline bool convert(const FlatJsonValue& v, float& out) {
    switch (v.kind) {
        case FlatJsonValue::Kind::Integer:
            out = isNegativeZero(v) ? -0.0f : static_cast<float>(v.integer);
            return true;
        case FlatJsonValue::Kind::Unsigned: out = static_cast<float>(v.unsignedInteger); return true;
        case FlatJsonValue::Kind::Float: {
            // Read the number's own text as a float: going through double first could round twice.
            const char* first = v.text.data();
            const char* last = first + v.text.size();
            auto res = std::from_chars(first, last, out);
            if (res.ec == std::errc() && res.ptr == last) return true;
            out = static_cast<float>(v.floating);
            return std::isfinite(out);
        }
        default: return false;
    }
}

inline bool convert(const FlatJsonValue& v, double& out) {
    switch (v.kind) {
        case FlatJsonValue::Kind::Integer:
            out = isNegativeZero(v) ? -0.0 : static_cast<double>(v.integer);
            return true;
        case FlatJsonValue::Kind::Unsigned: out = static_cast<double>(v.unsignedInteger); return true;
        case FlatJsonValue::Kind::Float: out = v.floating; return std::isfinite(out);
        default: return false;
    }
}

inline bool convert(const FlatJsonValue& v, std::string& out) {
    if (v.kind != FlatJsonValue::Kind::String) return false;
    out = v.text;
    return true;
}

inline const char* typeName(bool) { return "bool"; }
inline const char* typeName(int) { return "int"; }
inline const char* typeName(float) { return "float"; }
inline const char* typeName(double) { return "double"; }
inline const char* typeName(const std::string&) { return "string"; }

}  // namespace record_detail

// Overwrites `record` from `text`. Returns false (and logs an error naming `recordName`) when
// the text is not a JSON object or a value has the wrong type; the record is then unchanged.
// An empty text changes nothing and is not an error; unknown keys are ignored.
template <class Record>
bool readRecord(Record& record, std::string_view text, std::span<const RecordField<Record>> fields,
                std::string_view recordName) {
    if (text.empty()) return true;
    std::string error;
    auto object = parseFlatJsonObject(text, &error);
    if (!object) {
        Log::error("could not load " + std::string(recordName) + ": " + error);
        return false;
    }

    // Records are written in table order, so a text of the current version matches position by
    // position; anything else (older, newer, reordered or with repeated keys) is looked up by name.
    const auto& members = object->members;
    bool positional = members.size() == fields.size();
    for (size_t i = 0; positional && i < fields.size(); ++i) positional = members[i].first == fields[i].name;
    std::unordered_map<std::string_view, const FlatJsonValue*> byKey;
    if (!positional) {
        byKey.reserve(members.size());
        for (const auto& [key, value] : members) byKey[key] = &value;  // the last of a repeated key wins
    }
    auto valueFor = [&](const RecordField<Record>& field) -> const FlatJsonValue* {
        if (positional) return &members[static_cast<size_t>(&field - fields.data())].second;
        auto found = byKey.find(field.name);
        return found == byKey.end() ? nullptr : found->second;
    };

    // Check every present value first; only a fully valid text is applied.
    for (const auto& field : fields) {
        const FlatJsonValue* value = valueFor(field);
        if (!value) continue;
        bool ok = std::visit(
            [&](auto member) {
                std::remove_cvref_t<decltype(record.*member)> converted{};
                if (record_detail::convert(*value, converted)) return true;
                Log::error("could not load " + std::string(recordName) + ": field " + std::string(field.name) +
                           " should be " + record_detail::typeName(converted) + " but is " +
                           FlatJsonValue::kindName(value->kind));
                return false;
            },
            field.member);
        if (!ok) return false;
    }
    for (const auto& field : fields)
        if (const FlatJsonValue* value = valueFor(field))
            std::visit([&](auto member) { record_detail::convert(*value, record.*member); }, field.member);
    return true;
}

}  // namespace hr
