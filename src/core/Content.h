#pragma once
// Reading the game's authored content (content/*.json). A file that is missing or malformed
// stops the game with a ContentError naming the file and the entry, so an authoring mistake is
// caught the moment it is made.

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hr {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder holding the content: set by the command line (--content-dir), else
// $HR_CONTENT_DIR, else the installed content beside the program
// (<prefix>/share/heroes-road/content for <prefix>/bin/heroes-road), else the source tree's
// content folder the build was made from.
std::filesystem::path contentDir();
void setContentDir(std::filesystem::path dir);

// Parses content file `relativePath` (e.g. "heroes.json").
nlohmann::json readContentJson(std::string_view relativePath);

// Typed access to one entry of a content file; every failure names `where` (e.g.
// "heroes.json: heroes[3] (towerID 121)").
class ContentEntry {
public:
    ContentEntry(const nlohmann::json& value, std::string where) : value_(value), where_(std::move(where)) {}

    const std::string& where() const { return where_; }
    const nlohmann::json& json() const { return value_; }
    bool has(std::string_view key) const;

    int getInt(std::string_view key) const;
    int getInt(std::string_view key, int min, int max) const;
    float getFloat(std::string_view key) const;
    bool getBool(std::string_view key) const;
    std::string getString(std::string_view key) const;
    // One of `allowed`; the index of the match.
    int getChoice(std::string_view key, std::initializer_list<std::string_view> allowed) const;
    const nlohmann::json& getArray(std::string_view key) const;
    const nlohmann::json& getObject(std::string_view key) const;

    [[noreturn]] void fail(const std::string& message) const;

private:
    const nlohmann::json& require(std::string_view key) const;

    const nlohmann::json& value_;
    std::string where_;
};

}  // namespace hr
