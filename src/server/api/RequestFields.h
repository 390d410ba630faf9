#pragma once
// Reads the fields of one request body and collects everything wrong with them.
//
// Every accessor records a problem instead of throwing, so that one answer lists all bad
// fields at once in "errorDetails"; finish() then throws InvalidParams if anything was wrong.
// Texts are checked for the NUL character, which no store can keep. A key given twice counts
// with its last value. The fields are read straight from the parsed body, which the elements of
// object lists share.

// SSE2 is part of every x86-64 processor; it lets the parser copy long strings 16 bytes at a time.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/api/ApiError.h"

namespace hr::server {

// A parsed body whose parser stacks come from the same pool as its values.
using JsonDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>,
                                                rapidjson::MemoryPoolAllocator<>>;

class RequestFields {
  public:
    // An empty body counts as an empty object; anything else must be a JSON object.
    static RequestFields parse(const std::string& body);

    std::string requiredString(const char* key, size_t minChars, size_t maxChars);
    std::optional<std::string> optionalString(const char* key, size_t maxChars);
    bool optionalBool(const char* key, bool fallback);
    std::optional<int64_t> optionalInt(const char* key, int64_t min, int64_t max);
    int64_t requiredInt(const char* key, int64_t min, int64_t max);
    std::optional<std::vector<std::string>> optionalStringList(const char* key, size_t maxItems);
    // An object of text values in which null marks a key to remove (no value), in key order.
    std::optional<std::vector<std::pair<std::string, std::optional<std::string>>>> optionalStringOrNullMap(
        const char* key);
    // An array of objects; each element is read through its own RequestFields named key[i].
    std::optional<std::vector<RequestFields>> optionalObjectList(const char* key, size_t maxItems);

    void fail(const std::string& key, std::string message);
    bool ok() const { return details_.empty(); }
    // Throws ApiError(InvalidParams) with all collected problems; for nested lists the
    // problems of the elements are merged into their parent first.
    void finish();
    void absorb(const RequestFields& element);

  private:
    RequestFields(std::shared_ptr<const JsonDocument> document, const rapidjson::Value* object,
                  std::string prefix)
        : document_(std::move(document)), object_(object), prefix_(std::move(prefix)) {}
    // The key's value; null when it is absent or null.
    const rapidjson::Value* find(const char* key) const;
    bool checkText(const std::string& key, const std::string& text);

    std::shared_ptr<const JsonDocument> document_;
    const rapidjson::Value* object_;  // inside document_
    std::string prefix_;
    ErrorDetails details_;
};

// Number of Unicode code points in UTF-8 text (the text is already known to be valid UTF-8).
size_t utf8Length(std::string_view text);
bool isValidUtf8(std::string_view text);
// What a stored text must be, whichever way it arrives (a request body or the admin command
// line): valid UTF-8 without NUL, minChars to maxChars code points. Empty when it is; else why
// not, naming it `what`.
std::string textProblem(std::string_view what, std::string_view text, size_t minChars, size_t maxChars);

}  // namespace hr::server
