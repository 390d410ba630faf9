#include "server/storage/UserDataFormat.h"

// SSE2 is part of every x86-64 processor; the reader and writer then pass long runs of plain
// characters 16 bytes at a time.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>

namespace hr::server {

std::string encodeUserData(const std::vector<records::UserDataEntry>& entries) {
    size_t capacity = 2;
    for (const auto& e : entries) capacity += e.key.size() + e.value.size() + 32;
    rapidjson::StringBuffer buffer(nullptr, capacity);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& e : entries) {
        writer.Key(e.key.data(), static_cast<rapidjson::SizeType>(e.key.size()));
        writer.StartArray();
        writer.String(e.value.data(), static_cast<rapidjson::SizeType>(e.value.size()));
        writer.Int(e.isPublic ? 1 : 0);
        writer.Int64(e.updatedAtMs);
        writer.EndArray();
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::vector<records::UserDataEntry> decodeUserData(std::string text) {
    rapidjson::Document document;
    // In place: the strings are unescaped where they stand and scanned 16 bytes at a time. A
    // reader given a length instead takes the 8 KB of a save one character at a time, which
    // was most of the cost of a save on the writer.
    document.ParseInsitu(text.data());
    if (document.HasParseError() || !document.IsObject())
        throw SqlError("a stored user data record is damaged");
    std::vector<records::UserDataEntry> entries;
    entries.reserve(document.MemberCount());
    // Through a const view: rapidjson's mutable member iterators compare ambiguously in C++20.
    for (const auto& member : std::as_const(document).GetObject()) {
        const auto& fields = member.value;
        if (!fields.IsArray() || fields.Size() != 3 || !fields[0].IsString() || !fields[1].IsInt() ||
            !fields[2].IsInt64())
            throw SqlError("a stored user data record is damaged");
        entries.push_back(
            records::UserDataEntry{std::string(member.name.GetString(), member.name.GetStringLength()),
                                   std::string(fields[0].GetString(), fields[0].GetStringLength()),
                                   fields[1].GetInt() != 0, fields[2].GetInt64()});
    }
    return entries;
}

}  // namespace hr::server
