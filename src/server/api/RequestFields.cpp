#include "server/api/RequestFields.h"

// SSE2 is part of every x86-64 processor; it lets the parser copy long strings 16 bytes at a time.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>

#include <cstring>

namespace hr::server {

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

namespace {

constexpr int kMaxDepth = 32;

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

[[noreturn]] void notAnObject() {
    throw ApiError(ErrorKind::InvalidParams, "The request body is not a JSON object.",
                   {{"body", {"The request body must be one JSON object in UTF-8."}}});
}

nlohmann::json toJson(const rapidjson::Value& v, int depth) {
    if (depth > kMaxDepth) notAnObject();
    switch (v.GetType()) {
        case rapidjson::kNullType:
            return nullptr;
        case rapidjson::kFalseType:
            return false;
        case rapidjson::kTrueType:
            return true;
        case rapidjson::kStringType:
            return std::string(v.GetString(), v.GetStringLength());
        case rapidjson::kNumberType:
            if (v.IsInt64()) return v.GetInt64();
            if (v.IsUint64()) return v.GetUint64();
            return v.GetDouble();
        case rapidjson::kArrayType: {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& item : v.GetArray()) out.push_back(toJson(item, depth + 1));
            return out;
        }
        default: {
            nlohmann::json out = nlohmann::json::object();
            // A repeated key keeps its last value.
            for (const auto& m : v.GetObject())
                out[std::string(m.name.GetString(), m.name.GetStringLength())] = toJson(m.value, depth + 1);
            return out;
        }
    }
}

}  // namespace

RequestFields RequestFields::parse(const std::string& body) {
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return RequestFields(nlohmann::json::object(), "");
    // RapidJSON reads long strings (a save is 8 KB of text) several times faster than the
    // general JSON library, which then holds the small tree the handlers read.
    // The parser reads up to the terminating NUL of c_str(), so a NUL inside is refused first.
    if (!isValidUtf8(body) || std::memchr(body.data(), 0, body.size())) notAnObject();
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(body.c_str());
    if (document.HasParseError() || !document.IsObject()) notAnObject();
    return RequestFields(toJson(document, 0), "");
}

const nlohmann::json* RequestFields::find(const char* key) const {
    auto it = json_.find(key);
    if (it == json_.end() || it->is_null()) return nullptr;
    return &*it;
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
    const nlohmann::json* value = find(key);
    if (!value) {
        fail(key, std::string("The ") + key + " field is required.");
        return {};
    }
    if (!value->is_string()) {
        fail(key, std::string("The field ") + key + " must be a string.");
        return {};
    }
    std::string text = value->get<std::string>();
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
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        fail(key, std::string("The field ") + key + " must be true or false.");
        return fallback;
    }
    return value->get<bool>();
}

std::optional<int64_t> RequestFields::optionalInt(const char* key, int64_t min, int64_t max) {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    bool inRange = false;
    int64_t result = 0;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
            uint64_t u = value->get<uint64_t>();
            inRange = u <= static_cast<uint64_t>(max) && max >= 0 && static_cast<int64_t>(u) >= min;
            result = static_cast<int64_t>(u);
        } else {
            result = value->get<int64_t>();
            inRange = result >= min && result <= max;
        }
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
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_array() || value->size() > maxItems) {
        fail(key, std::string("The field ") + key + " must be a list of at most " + std::to_string(maxItems) +
                      " strings.");
        return std::nullopt;
    }
    std::vector<std::string> items;
    for (const auto& item : *value) {
        if (!item.is_string()) {
            fail(key, std::string("Every element of ") + key + " must be a string.");
            return std::nullopt;
        }
        items.push_back(item.get<std::string>());
        if (!checkText(key, items.back())) return std::nullopt;
    }
    return items;
}

std::optional<std::vector<std::pair<std::string, std::string>>> RequestFields::optionalStringMap(
    const char* key) {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        fail(key, std::string("The field ") + key + " must be an object of string values.");
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& [name, item] : value->items()) {
        if (!item.is_string()) {
            fail(key, std::string("The value of ") + key + "." + name + " must be a string.");
            continue;
        }
        if (!checkText(key, name)) continue;
        items.emplace_back(name, item.get<std::string>());
        checkText(key, items.back().second);
    }
    return items;
}

std::optional<std::vector<RequestFields>> RequestFields::optionalObjectList(const char* key,
                                                                            size_t maxItems) {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_array() || value->size() > maxItems) {
        fail(key, std::string("The field ") + key + " must be a list of at most " + std::to_string(maxItems) +
                      " objects.");
        return std::nullopt;
    }
    std::vector<RequestFields> items;
    for (size_t i = 0; i < value->size(); ++i) {
        const auto& item = (*value)[i];
        std::string name = prefix_ + key + "[" + std::to_string(i) + "].";
        if (!item.is_object()) {
            fail(std::string(key) + "[" + std::to_string(i) + "]", "Each element must be an object.");
            continue;
        }
        items.push_back(RequestFields(item, name));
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
