#include "platform/json/FlatJson.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hr {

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

const FlatJsonValue* FlatJsonObject::find(std::string_view key) const {
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

namespace {

// Collects the members of the top-level object; everything deeper is skipped.
class FlatObjectSax {
public:
    using json = nlohmann::json;

    explicit FlatObjectSax(FlatJsonObject& out) : out_(out) {}

    bool null() { return scalar({}); }
    bool boolean(bool v) {
        FlatJsonValue value;
        value.kind = FlatJsonValue::Kind::Bool;
        value.boolean = v;
        return scalar(std::move(value));
    }
    bool number_integer(json::number_integer_t v) {
        FlatJsonValue value;
        value.kind = FlatJsonValue::Kind::Integer;
        value.integer = v;
        return scalar(std::move(value));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        FlatJsonValue value;
        value.kind = FlatJsonValue::Kind::Unsigned;
        value.unsignedInteger = v;
        return scalar(std::move(value));
    }
    bool number_float(json::number_float_t v, const json::string_t& raw) {
        FlatJsonValue value;
        value.kind = FlatJsonValue::Kind::Float;
        value.floating = v;
        value.text = raw;
        return scalar(std::move(value));
    }
    bool string(json::string_t& v) {
        FlatJsonValue value;
        value.kind = FlatJsonValue::Kind::String;
        value.text = std::move(v);
        return scalar(std::move(value));
    }
    bool binary(json::binary_t&) { return scalar({}); }
    bool start_object(std::size_t) { return open(); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) {
        if (depth_ == 0) {
            error_ = "the text is not a JSON object";
            return false;
        }
        return open();
    }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        if (error_.empty()) error_ = ex.what();
        return false;
    }

    const std::string& error() const { return error_; }
    bool sawObject() const { return sawObject_; }

private:
    bool scalar(FlatJsonValue value) {
        if (depth_ == 0) {
            error_ = "the text is not a JSON object";
            return false;
        }
        if (depth_ == 1) out_.members.emplace_back(std::move(key_), std::move(value));
        return true;
    }
    bool open() {
        if (depth_ == 0) sawObject_ = true;
        if (depth_ == 1) {
            FlatJsonValue nested;
            nested.kind = FlatJsonValue::Kind::Nested;
            out_.members.emplace_back(std::move(key_), std::move(nested));
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    FlatJsonObject& out_;
    std::string key_;
    std::string error_;
    int depth_ = 0;
    bool sawObject_ = false;
};

}  // namespace

std::optional<FlatJsonObject> parseFlatJsonObject(std::string_view text, std::string* error) {
    FlatJsonObject object;
    FlatObjectSax sax(object);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
    if (!ok || !sax.sawObject()) {
        if (error) *error = sax.error().empty() ? "the text is not a JSON object" : sax.error();
        return std::nullopt;
    }
    return object;
}

void FlatJsonWriter::key(std::string_view k) {
    if (out_.size() > 1) out_.push_back(',');
    appendQuoted(out_, k);
    out_.push_back(':');
}

void FlatJsonWriter::add(std::string_view k, bool value) {
    key(k);
    out_ += value ? "true" : "false";
}

void FlatJsonWriter::add(std::string_view k, int value) {
    key(k);
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void FlatJsonWriter::add(std::string_view k, float value) {
    key(k);
    appendNumber(out_, value);
}

void FlatJsonWriter::add(std::string_view k, double value) {
    key(k);
    appendNumber(out_, value);
}

void FlatJsonWriter::add(std::string_view k, std::string_view value) {
    key(k);
    appendQuoted(out_, value);
}

std::string FlatJsonWriter::finish() && {
    out_.push_back('}');
    return std::move(out_);
}

void FlatJsonWriter::appendNumber(std::string& out, float value) {
    // JSON has no NaN or infinity; such a value would make the whole record unreadable.
    if (!std::isfinite(value)) value = 0.0f;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void FlatJsonWriter::appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void FlatJsonWriter::appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

}  // namespace hr
