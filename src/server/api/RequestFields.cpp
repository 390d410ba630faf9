#include "server/api/RequestFields.h"

#include <cstddef>
#include <cstring>
#include <map>

namespace hr::server {

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Whole-body UTF-8 check, ahead of parsing: bodies are nearly all ASCII, which this passes
// eight bytes at a time, and the parser can then take its fast path for long strings.
bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int extra;
        uint32_t min;
        uint32_t cp;
        if ((*p & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = *p & 0x1F;
        } else if ((*p & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = *p & 0x0F;
        } else if ((*p & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = *p & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values beyond Unicode are not UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

std::string textProblem(std::string_view what, std::string_view text, size_t minChars, size_t maxChars) {
    if (!isValidUtf8(text)) return std::string(what) + " is not valid UTF-8.";
    if (text.find('\0') != std::string_view::npos) return std::string(what) + " must not contain the NUL character.";
    const size_t length = utf8Length(text);
    if (length < minChars || length > maxChars)
        return std::string(what) + " must have " + std::to_string(minChars) + " to " + std::to_string(maxChars) +
               " characters.";
    return {};
}

namespace {

constexpr int kMaxDepth = 32;

[[noreturn]] void notAnObject() {
    throw ApiError(ErrorKind::InvalidParams, "The request body is not a JSON object.",
                   {{"body", {"The request body must be one JSON object in UTF-8."}}});
}

// Bodies nest a level or two; anything nested deeper than this is refused as a whole.
bool withinDepth(const rapidjson::Value& v, int depth) {
    if (depth > kMaxDepth) return false;
    if (v.IsArray())
        for (const auto& item : v.GetArray())
            if (!withinDepth(item, depth + 1)) return false;
    if (v.IsObject())
        for (const auto& m : v.GetObject())
            if (!withinDepth(m.value, depth + 1)) return false;
    return true;
}

std::string textOf(const rapidjson::Value& v) {
    return std::string(v.GetString(), v.GetStringLength());
}

// An object's members by name, a repeated name keeping its last value.
std::map<std::string, const rapidjson::Value*> membersOf(const rapidjson::Value& object) {
    std::map<std::string, const rapidjson::Value*> members;
    for (const auto& m : object.GetObject()) members[textOf(m.name)] = &m.value;
    return members;
}

// A parsed body and the pool its values live in. The pool starts in a buffer of its own, and
// the parser's stacks are taken from it too, so that a small body costs this one allocation;
// RapidJSON's defaults allocated five more blocks per parse (a chunk, two stacks and an
// allocator object for each). Larger bodies go on in chunks about their own size.
struct ParsedBody {
    static constexpr size_t kInlineBytes = 2048;
    static constexpr size_t kStackBytes = 256;
    explicit ParsedBody(size_t chunkBytes)
        : pool(inlineChunk, sizeof inlineChunk, chunkBytes, &chunks), document(&pool, kStackBytes, &pool) {}
    alignas(std::max_align_t) char inlineChunk[kInlineBytes];
    rapidjson::CrtAllocator chunks;
    rapidjson::MemoryPoolAllocator<> pool;
    JsonDocument document;
};

}  // namespace

RequestFields RequestFields::parse(const std::string& body) {
    // A body without fields ("{}" for most reads) shares one empty object and parses nothing.
    static const std::shared_ptr<const JsonDocument> noFields = [] {
        auto parsed = std::make_shared<ParsedBody>(0);
        parsed->document.SetObject();
        return std::shared_ptr<const JsonDocument>(parsed, &parsed->document);
    }();
    constexpr std::string_view kBlank = " \t\r\n";
    const size_t first = body.find_first_not_of(kBlank);
    if (first == std::string::npos ||
        (body.compare(first, 2, "{}") == 0 && body.find_first_not_of(kBlank, first + 2) == std::string::npos))
        return RequestFields(noFields, noFields.get(), "");
    // The chunks after the first are sized to the body, which the values' texts seldom exceed.
    // RapidJSON's default chunk of 64 KB made each parse allocate and free 64 KB, and glibc
    // sweeps all its small free lists on every free that large.
    auto parsed = std::make_shared<ParsedBody>(body.size() + 1024);
    std::shared_ptr<JsonDocument> document(parsed, &parsed->document);
    // RapidJSON reads long strings (a save is 8 KB of text) several times faster than the
    // general JSON library, and the handlers read their fields from its tree directly.
    // The parser reads up to the terminating NUL of c_str(), so a NUL inside is refused first.
    if (!isValidUtf8(body) || std::memchr(body.data(), 0, body.size())) notAnObject();
    document->Parse<rapidjson::kParseIterativeFlag>(body.c_str());
    if (document->HasParseError() || !document->IsObject() || !withinDepth(*document, 0)) notAnObject();
    return RequestFields(document, document.get(), "");
}

const rapidjson::Value* RequestFields::find(const char* key) const {
    const rapidjson::Value* found = nullptr;
    const size_t length = std::strlen(key);
    for (const auto& m : object_->GetObject())
        if (m.name.GetStringLength() == length && std::memcmp(m.name.GetString(), key, length) == 0)
            found = &m.value;
    return found && !found->IsNull() ? found : nullptr;
}

void RequestFields::fail(const std::string& key, std::string message) {
    details_[prefix_ + key].push_back(std::move(message));
}

bool RequestFields::checkText(const std::string& key, const std::string& text) {
    if (text.find('\0') == std::string::npos) return true;
    fail(key, "The field " + key + " must not contain the NUL character.");
    return false;
}

std::string RequestFields::requiredString(const char* key, size_t minChars, size_t maxChars) {
    const rapidjson::Value* value = find(key);
    if (!value) {
        fail(key, std::string("The ") + key + " field is required.");
        return {};
    }
    if (!value->IsString()) {
        fail(key, std::string("The field ") + key + " must be a string.");
        return {};
    }
    std::string text = textOf(*value);
    size_t length = utf8Length(text);
    if (length < minChars || length > maxChars) {
        fail(key, std::string("The field ") + key + " must be a string with a minimum length of " +
                      std::to_string(minChars) + " and a maximum length of " + std::to_string(maxChars) +
                      ".");
        return {};
    }
    if (!checkText(key, text)) return {};
    return text;
}

std::optional<std::string> RequestFields::optionalString(const char* key, size_t maxChars) {
    if (!find(key)) return std::nullopt;
    std::string text = requiredString(key, 0, maxChars);
    return text;
}

bool RequestFields::optionalBool(const char* key, bool fallback) {
    const rapidjson::Value* value = find(key);
    if (!value) return fallback;
    if (!value->IsBool()) {
        fail(key, std::string("The field ") + key + " must be true or false.");
        return fallback;
    }
    return value->GetBool();
}

std::optional<int64_t> RequestFields::optionalInt(const char* key, int64_t min, int64_t max) {
    const rapidjson::Value* value = find(key);
    if (!value) return std::nullopt;
    bool inRange = false;
    int64_t result = 0;
    if (value->IsInt64()) {
        result = value->GetInt64();
        inRange = result >= min && result <= max;
    } else if (value->IsUint64()) {  // beyond the signed range
        uint64_t u = value->GetUint64();
        inRange = u <= static_cast<uint64_t>(max) && max >= 0 && static_cast<int64_t>(u) >= min;
        result = static_cast<int64_t>(u);
    }
    if (!inRange) {
        fail(key, std::string("The field ") + key + " must be a whole number between " + std::to_string(min) +
                      " and " + std::to_string(max) + ".");
        return std::nullopt;
    }
    return result;
}

int64_t RequestFields::requiredInt(const char* key, int64_t min, int64_t max) {
    if (!find(key)) {
        fail(key, std::string("The ") + key + " field is required.");
        return 0;
    }
    return optionalInt(key, min, max).value_or(0);
}

std::optional<std::vector<std::string>> RequestFields::optionalStringList(const char* key, size_t maxItems) {
    const rapidjson::Value* value = find(key);
    if (!value) return std::nullopt;
    if (!value->IsArray() || value->Size() > maxItems) {
        fail(key, std::string("The field ") + key + " must be a list of at most " + std::to_string(maxItems) +
                      " strings.");
        return std::nullopt;
    }
    std::vector<std::string> items;
    for (const auto& item : value->GetArray()) {
        if (!item.IsString()) {
            fail(key, std::string("Every element of ") + key + " must be a string.");
            return std::nullopt;
        }
        items.push_back(textOf(item));
        if (!checkText(key, items.back())) return std::nullopt;
    }
    return items;
}

std::optional<std::vector<std::pair<std::string, std::optional<std::string>>>>
RequestFields::optionalStringOrNullMap(const char* key) {
    const rapidjson::Value* value = find(key);
    if (!value) return std::nullopt;
    if (!value->IsObject()) {
        fail(key, std::string("The field ") + key + " must be an object of string values.");
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> items;
    for (const auto& [name, item] : membersOf(*value)) {
        if (item->IsNull())
            items.emplace_back(name, std::nullopt);
        else if (item->IsString())
            items.emplace_back(name, textOf(*item));
        else
            fail(key, std::string("The value of ") + key + "." + name + " must be a string.");
    }
    return items;
}

std::optional<std::vector<RequestFields>> RequestFields::optionalObjectList(const char* key,
                                                                            size_t maxItems) {
    const rapidjson::Value* value = find(key);
    if (!value) return std::nullopt;
    if (!value->IsArray() || value->Size() > maxItems) {
        fail(key, std::string("The field ") + key + " must be a list of at most " + std::to_string(maxItems) +
                      " objects.");
        return std::nullopt;
    }
    std::vector<RequestFields> items;
    for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
        const auto& item = (*value)[i];
        std::string name = prefix_ + key + "[" + std::to_string(i) + "].";
        if (!item.IsObject()) {
            fail(std::string(key) + "[" + std::to_string(i) + "]", "Each element must be an object.");
            continue;
        }
        items.push_back(RequestFields(document_, &item, name));
    }
    return items;
}

void RequestFields::absorb(const RequestFields& element) {
    for (const auto& [key, messages] : element.details_)
        for (const auto& m : messages) details_[key].push_back(m);
}

void RequestFields::finish() {
    if (details_.empty()) return;
    std::string message = "Invalid input parameters";
    throw ApiError(ErrorKind::InvalidParams, message, details_);
}

}  // namespace hr::server
