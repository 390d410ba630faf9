/*
 * Locates the content folder, parses JSON files from it and gives checked, typed access to their
 * entries. readContentJson resolves its path through contentDir; a ContentEntry wrapped around a
 * parsed value then fetches keys through require before checking their type. Files that cannot be
 * opened or parsed and entries that break a rule both end in a ContentError that starts with the
 * place at fault. The folder override is shared by the whole program, so it must be set before the
 * first read meant to use it.
 */
#include "core/Content.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hr {

namespace {

// Empty means no override, so setting an empty path brings back the search in contentDir.
std::filesystem::path g_contentDir;

// An installed game keeps its content at a fixed place beside its program (bin/ and
// share/heroes-road/content under one prefix, whichever prefix that is); a game run from its
// build folder has none there and reads the source tree's.
std::filesystem::path installedOrSourceContentDir() {
    // The error_code overloads report failure without throwing, so a system where the link cannot
    // be read falls back to the source folder.
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = program.parent_path() / HR_INSTALLED_CONTENT_DIR;
        // The test looks for heroes.json and not just the folder, so an empty or unrelated
        // directory is not taken for installed content.
        if (std::filesystem::exists(installed / "heroes.json", error)) return installed.lexically_normal();
    }
    return HR_SOURCE_CONTENT_DIR;
}

}  // namespace

// The override and the environment are consulted on every call, and only the search beside the
// program is cached. An override set later therefore still takes effect. An empty HR_CONTENT_DIR
// counts as unset.
std::filesystem::path contentDir() {
    if (!g_contentDir.empty()) return g_contentDir;
    if (const char* env = std::getenv("HR_CONTENT_DIR"); env && *env) return env;
    static const std::filesystem::path found = installedOrSourceContentDir();
    return found;
}

void setContentDir(std::filesystem::path dir) { g_contentDir = std::move(dir); }

nlohmann::json readContentJson(std::string_view relativePath) {
    std::filesystem::path path = contentDir() / relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(std::string(relativePath) + ": cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(std::string(relativePath) + ": not valid JSON: " + e.what());
    }
}

bool ContentEntry::has(std::string_view key) const { return value_.is_object() && value_.contains(key); }

// The result refers into the wrapped JSON, which the entry does not copy, so that JSON must
// outlive both the entry and the reference.
const nlohmann::json& ContentEntry::require(std::string_view key) const {
    if (!value_.is_object()) fail("is not an object");
    auto it = value_.find(key);
    if (it == value_.end()) fail("misses \"" + std::string(key) + "\"");
    return *it;
}

void ContentEntry::fail(const std::string& message) const { throw ContentError(where_ + ": " + message); }

int ContentEntry::getInt(std::string_view key) const {
    const auto& v = require(key);
    // A number written as 5.0 is parsed as floating point and refused here, while getFloat accepts
    // 5 as well as 5.0.
    if (!v.is_number_integer()) fail("\"" + std::string(key) + "\" must be a whole number");
    // Reading 64 bits first lets a value such as 3000000000 be reported as out of range instead of
    // being cut to fit an int.
    auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) fail("\"" + std::string(key) + "\" is out of range");
    return static_cast<int>(n);
}

int ContentEntry::getInt(std::string_view key, int min, int max) const {
    int n = getInt(key);
    if (n < min || n > max)
        fail("\"" + std::string(key) + "\" must be from " + std::to_string(min) + " to " + std::to_string(max) +
             ", not " + std::to_string(n));
    return n;
}

float ContentEntry::getFloat(std::string_view key) const {
    const auto& v = require(key);
    if (!v.is_number()) fail("\"" + std::string(key) + "\" must be a number");
    return v.get<float>();
}

bool ContentEntry::getBool(std::string_view key) const {
    const auto& v = require(key);
    if (!v.is_boolean()) fail("\"" + std::string(key) + "\" must be true or false");
    return v.get<bool>();
}

std::string ContentEntry::getString(std::string_view key) const {
    const auto& v = require(key);
    if (!v.is_string()) fail("\"" + std::string(key) + "\" must be a text");
    return v.get<std::string>();
}

// The position in `allowed` is the result, so with "a", "b" the text "b" returns 1, and reordering
// the list changes what callers receive. Matching is exact, including case.
int ContentEntry::getChoice(std::string_view key, std::initializer_list<std::string_view> allowed) const {
    std::string value = getString(key);
    int index = 0;
    std::string list;
    for (std::string_view a : allowed) {
        if (a == value) return index;
        list += (index ? ", " : "") + std::string(a);
        ++index;
    }
    // fail never returns, so no value is needed after it; by now the list holds every allowed
    // text.
    fail("\"" + std::string(key) + "\" must be one of " + list + ", not \"" + value + "\"");
}

const nlohmann::json& ContentEntry::getArray(std::string_view key) const {
    const auto& v = require(key);
    if (!v.is_array()) fail("\"" + std::string(key) + "\" must be a list");
    return v;
}

const nlohmann::json& ContentEntry::getObject(std::string_view key) const {
    const auto& v = require(key);
    if (!v.is_object()) fail("\"" + std::string(key) + "\" must be an object");
    return v;
}

}  // namespace hr
