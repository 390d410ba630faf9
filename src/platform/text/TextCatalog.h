#pragma once
// The game's texts in the player's language.
//
// Screens and game code keep the authored (Chinese) texts in the UI model, exactly as written:
// the model, its tests and the save never depend on the language. What is drawn passes through
// display(), which gives the English form when English is chosen.
//
// The English catalogue is a set of JSON files, each one object of authored text -> English
// text. A key holding {0}, {1}, ... is a pattern for a text built from pieces: "{0} 波" ->
// "Wave {0}" covers "3 波" and "20000 波". A placeholder's piece is itself looked up, so a
// hero's name inside a composed text is translated too. A text that no entry covers whole is
// translated piece by piece between its colour tags and line breaks, so that a rich text
// needs entries for its words, not for every colour it is shown in.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hr {

enum class Language { Chinese, English };

// "zh" and "en"; and back, accepting nothing else.
std::string_view languageCode(Language language);
std::optional<Language> languageFromCode(std::string_view code);
// The language a system locale such as "zh_CN.UTF-8" or "en_GB" asks for: Chinese for zh*,
// English for anything else (an empty locale or "C" included).
Language languageFromLocale(std::string_view locale);

class TextCatalog {
  public:
    // The catalogue the renderer uses.
    static TextCatalog& instance();

    Language language() const { return language_; }
    void setLanguage(Language language);

    // Adds every *.json file of `folder` (none is fine). A malformed file, or a key given twice
    // with different English, throws std::runtime_error naming the file and the key.
    void loadEnglish(const std::filesystem::path& folder);
    void addEnglish(std::string authored, std::string english);
    void clear();

    // What `authored` shows in the current language: itself in Chinese; in English its
    // translation, or the text as it is where no entry covers it (remembered in misses()).
    const std::string& display(const std::string& authored);
    // The English form of `authored` when entries cover all of it.
    std::optional<std::string> english(std::string_view authored) const;

    // Whether `text` holds CJK characters or full-width punctuation, which no English text has.
    static bool hasChineseCharacters(std::string_view text);

    // Texts shown in English that kept Chinese characters, since the catalogue was cleared.
    const std::set<std::string>& misses() const { return misses_; }
    void clearMisses() { misses_.clear(); }

  private:
    struct Pattern {
        std::string authored;
        std::string english;
        std::vector<std::string> literals;  // literals[i] comes before placeholder i
        std::vector<int> slots;             // the placeholder numbers, in order of appearance
        size_t literalLength = 0;
    };

    std::optional<std::string> translateWhole(std::string_view text, int depth) const;
    std::optional<std::string> translatePieces(std::string_view text, int depth) const;
    std::optional<std::string> matchPattern(const Pattern& p, std::string_view text, int depth) const;

    Language language_ = Language::Chinese;
    std::unordered_map<std::string, std::string> exact_;
    std::vector<Pattern> patterns_;  // most literal text first, so the most specific one wins
    std::unordered_map<std::string, std::string> shown_;  // display() results, English only
    std::set<std::string> misses_;
};

}  // namespace hr
