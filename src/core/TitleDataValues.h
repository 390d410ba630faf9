#pragma once
// The backend's title data as the game reads it: every value is text, and the keys an operator
// gives numbers must hold whole numbers. A value that is not one is an operator's mistake: it is
// logged and the key is treated as absent.

#include <map>
#include <optional>
#include <string>

namespace hr {

class TitleDataValues {
  public:
    explicit TitleDataValues(const std::map<std::string, std::string>& data) : data_(data) {}

    std::optional<std::string> text(const std::string& key) const;
    std::optional<int> integer(const std::string& key) const;

  private:
    const std::map<std::string, std::string>& data_;
};

// A whole number in the 32-bit range, optionally signed, nothing else around it.
std::optional<int> parseWholeNumber(const std::string& text);

}  // namespace hr
