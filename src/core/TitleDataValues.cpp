/*
 * Looks up the backend's title data by key and reads entries as text or as whole numbers, giving
 * nothing when an entry is absent or malformed.
 */
#include "core/TitleDataValues.h"

#include <charconv>

#include "platform/Log.h"

namespace hr {

std::optional<int> parseWholeNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts a minus sign but no plus, so a leading plus is skipped here.
    if (first != last && *first == '+') ++first;
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12a" stops early and is refused, as are empty text and
    // numbers beyond int.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

std::optional<std::string> TitleDataValues::text(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> TitleDataValues::integer(const std::string& key) const {
    auto it = data_.find(key);
    // A missing key is silent; only an entry that is present but unreadable is logged.
    if (it == data_.end()) return std::nullopt;
    auto value = parseWholeNumber(it->second);
    if (!value) Log::error("title data " + key + " is not a whole number: ignored");
    return value;
}

}  // namespace hr
