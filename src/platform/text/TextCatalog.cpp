/*
 * Finds the English for authored Chinese text from pairs read out of JSON files. addEnglish sorts
 * each pair into exact_ or, when it has numbered placeholders, into patterns_. display asks
 * english, which tries the text as a whole and then piece by piece; a pattern match translates its
 * own Chinese pieces the same way, down to a fixed depth. display keeps its results in shown_,
 * which is emptied whenever the language or the entries change, and notes untranslated texts in
 * misses_. Nothing here takes a lock, so calls from several threads need one outside.
 */
#include "platform/text/TextCatalog.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace hr {

namespace {

// Composed texts nest a few levels at most (a name in a phrase in a sentence).
constexpr int kMaxDepth = 4;
// display() remembers this many texts before it starts afresh; combat's changing numbers would
// otherwise grow it without end.
constexpr size_t kShownLimit = 8192;

// The next code point of UTF-8 `s` at `i`, advancing `i`; a broken or cut sequence reads as
// one byte.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A stray continuation byte has extra 0 and lands here too. The value returned is at most
    // 0xFF, which isChinese never accepts, so broken bytes do not count as Chinese.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
    // bytes. E4 B8 AD gives 4, then 0x138, then 0x4E2D.
    char32_t cp = c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += extra + 1;
    return cp;
}

// Punctuation and full-width forms count as well, so a text whose only such character is a
// full-width comma still needs a translation.
bool isChinese(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF)     // radicals, CJK symbols and punctuation, kana, ideographs
           || (cp >= 0xF900 && cp <= 0xFAFF)  // compatibility ideographs
           || (cp >= 0xFF00 && cp <= 0xFFEF)  // full-width forms
           || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// The result is a view into s, and lead is the number of spaces before it, which lets
// translateWhole put the outer spaces back.
std::string_view trimSpaces(std::string_view s, size_t& lead) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) {
        lead = s.size();
        return {};
    }
    size_t e = s.find_last_not_of(' ');
    lead = b;
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string_view languageCode(Language language) {
    return language == Language::English ? "en" : "zh";
}

std::optional<Language> languageFromCode(std::string_view code) {
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

// Only the first two characters matter, so "zh_CN.UTF-8" is Chinese; an empty locale, like any
// other, is English.
Language languageFromLocale(std::string_view locale) {
    return locale.substr(0, 2) == "zh" ? Language::Chinese : Language::English;
}

TextCatalog& TextCatalog::instance() {
    static TextCatalog catalog;
    return catalog;
}

void TextCatalog::setLanguage(Language language) {
    if (language == language_) return;
    language_ = language;
    shown_.clear();
}

// Leaves the chosen language as it is.
void TextCatalog::clear() {
    exact_.clear();
    patterns_.clear();
    shown_.clear();
    misses_.clear();
}

// A folder that does not exist is no error and adds nothing. A bad file throws, and the entries
// added before it stay.
void TextCatalog::loadEnglish(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting fixes the load order, which decides between patterns
    // with equally long literals.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        // With exceptions off, a syntax error gives a discarded value, so the check below can name
        // the file.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            throw std::runtime_error(file.string() + ": not a JSON object of texts");
        for (const auto& [authored, english] : j.items()) {
            if (!english.is_string())
                throw std::runtime_error(file.string() + ": \"" + authored + "\" has no English text");
            try {
                addEnglish(authored, english.get<std::string>());
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(file.string() + ": " + e.what());
            }
        }
    }
}

void TextCatalog::addEnglish(std::string authored, std::string english) {
    // A new entry can change the translation of a text already shown, so the remembered results go
    // first.
    shown_.clear();
    if (authored.find('{') == std::string::npos) {
        // emplace leaves an existing entry alone, so repeating a pair is harmless and only
        // different English is refused.
        auto [it, added] = exact_.emplace(authored, english);
        if (!added && it->second != english)
            throw std::runtime_error("\"" + authored + "\" is given twice with different English");
        return;
    }
    Pattern p;
    p.authored = authored;
    p.english = english;
    std::string literal;
    // Splits the text into literals and slots, always one literal more than slots. "第{0}天" gives
    // the literals "第" and "天", slot 0 and a literalLength of 6, counted in bytes. Braces around
    // anything but digits stay literal text.
    for (size_t i = 0; i < authored.size(); ++i) {
        size_t close = authored.find('}', i);
        if (authored[i] == '{' && close != std::string::npos && close > i + 1 &&
            std::all_of(authored.begin() + static_cast<long>(i) + 1,
                        authored.begin() + static_cast<long>(close),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            // Without text between two placeholders, nothing would tell where the first piece
            // ends.
            if (!p.slots.empty() && literal.empty())
                throw std::runtime_error("\"" + authored +
                                         "\" has two placeholders with nothing between them");
            p.literalLength += literal.size();
            p.literals.push_back(std::move(literal));
            literal.clear();
            p.slots.push_back(std::stoi(authored.substr(i + 1, close - i - 1)));
            i = close;
        } else {
            literal += authored[i];
        }
    }
    p.literalLength += literal.size();
    p.literals.push_back(std::move(literal));
    if (p.slots.empty()) {  // braces, but no placeholder in them
        exact_.insert_or_assign(p.authored, p.english);
        return;
    }
    if (p.literalLength == 0) throw std::runtime_error("\"" + authored + "\" is nothing but placeholders");
    for (const Pattern& q : patterns_)
        if (q.authored == p.authored) {
            if (q.english != p.english)
                throw std::runtime_error("\"" + authored + "\" is given twice with different English");
            return;
        }
    // Keeps the patterns with the most literal text first, equal ones in load order.
    // translateWhole takes the first match, so "攻击力{0}" is tried before the looser "攻击{0}".
    auto at = std::find_if(patterns_.begin(), patterns_.end(),
                           [&](const Pattern& q) { return q.literalLength < p.literalLength; });
    patterns_.insert(at, std::move(p));
}

bool TextCatalog::hasChineseCharacters(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        if (isChinese(nextCodePoint(text, i))) return true;
    }
    return false;
}

std::optional<std::string> TextCatalog::matchPattern(const Pattern& p, std::string_view text,
                                                     int depth) const {
    const std::string& first = p.literals.front();
    const std::string& last = p.literals.back();
    // Each slot needs at least one byte. This length check also keeps the first and last literals
    // from overlapping and the subtraction below from going under zero.
    if (text.size() < p.literalLength + p.slots.size() || text.substr(0, first.size()) != first ||
        text.substr(text.size() - last.size()) != last)
        return std::nullopt;
    const size_t end = text.size() - last.size();

    std::map<int, std::string> pieces;
    // Tries every place the literals can stand, the shortest pieces first.
    std::function<bool(size_t, size_t)> place = [&](size_t slot, size_t pos) -> bool {
        const bool lastSlot = slot + 1 == p.slots.size();
        auto accept = [&](std::string_view piece) {
            // A piece is a word or a number: a line break ends it.
            if (piece.find('\n') != std::string_view::npos) return false;
            // A Chinese piece must have a translation of its own, otherwise this placement fails
            // and the search moves on to a longer piece.
            if (hasChineseCharacters(piece)) {
                std::optional<std::string> t = translateWhole(piece, depth + 1);
                if (!t) t = translatePieces(piece, depth + 1);
                if (!t) return false;
                pieces[p.slots[slot]] = *t;
            } else {
                pieces[p.slots[slot]] = std::string(piece);
            }
            return true;
        };
        if (lastSlot) return end > pos && accept(text.substr(pos, end - pos));
        const std::string& next = p.literals[slot + 1];
        // Starting at pos + 1 keeps the piece from being empty, and the bound keeps the literal
        // out of the closing one. For "等级{0}/{1}", the text "等级1/2/3" gives "1" and "2/3".
        for (size_t q = text.find(next, pos + 1); q != std::string_view::npos && q + next.size() <= end;
             q = text.find(next, q + 1)) {
            if (accept(text.substr(pos, q - pos)) && place(slot + 1, q + next.size())) return true;
        }
        return false;
    };
    if (!place(0, first.size())) return std::nullopt;

    std::string out;
    // The English may use the placeholders in another order or more than once; a number with no
    // piece is copied as it stands.
    for (size_t i = 0; i < p.english.size(); ++i) {
        size_t close = p.english.find('}', i);
        if (p.english[i] == '{' && close != std::string::npos && close > i + 1) {
            std::string_view number(p.english.data() + i + 1, close - i - 1);
            if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                auto it = pieces.find(std::stoi(std::string(number)));
                if (it != pieces.end()) {
                    out += it->second;
                    i = close;
                    continue;
                }
            }
        }
        out += p.english[i];
    }
    return out;
}

std::optional<std::string> TextCatalog::translateWhole(std::string_view text, int depth) const {
    if (!hasChineseCharacters(text)) return std::string(text);
    // Bounds the recursion through patterns, pieces and trimmed text. Text without Chinese has
    // already returned, so it passes at any depth.
    if (depth > kMaxDepth) return std::nullopt;
    if (auto it = exact_.find(std::string(text)); it != exact_.end()) return it->second;
    for (const Pattern& p : patterns_)
        if (auto t = matchPattern(p, text, depth)) return t;
    // A text with spaces around it is the same text.
    size_t lead = 0;
    std::string_view core = trimSpaces(text, lead);
    // Recursing only when something was trimmed keeps the text from calling itself unchanged.
    if (core.size() != text.size() && !core.empty()) {
        if (auto t = translateWhole(core, depth + 1))
            return std::string(text.substr(0, lead)) + *t + std::string(text.substr(lead + core.size()));
    }
    return std::nullopt;
}

// All or nothing: a single piece without a translation makes the whole result nothing, so no
// half-translated text comes out. If "天" is "Day", then "<b>天</b>" gives "<b>Day</b>".
std::optional<std::string> TextCatalog::translatePieces(std::string_view text, int depth) const {
    // Pieces end at colour tags and line breaks, which are kept as they are.
    std::string out;
    bool complete = true;
    size_t start = 0;
    auto flush = [&](size_t end) {
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::optional<std::string> t = translateWhole(piece, depth + 1);
            if (!t) {
                complete = false;
                out += piece;
            } else {
                out += *t;
            }
        }
    };
    bool split = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            flush(i);
            out += '\n';
            start = i + 1;
            split = true;
        } else if (text[i] == '<') {
            size_t close = text.find('>', i);
            // An opening bracket that is never closed is ordinary text and stays in the current
            // piece.
            if (close == std::string_view::npos) continue;
            flush(i);
            out += text.substr(i, close - i + 1);
            start = close + 1;
            i = close;
            split = true;
        }
    }
    // With no tag or line break the only piece is the whole text, which the callers have already
    // tried through translateWhole.
    if (!split) return std::nullopt;
    flush(text.size());
    if (!complete) return std::nullopt;
    return out;
}

std::optional<std::string> TextCatalog::english(std::string_view authored) const {
    // The whole text goes first, so an entry that itself contains tags or line breaks wins over
    // its pieces.
    if (auto t = translateWhole(authored, 0)) return t;
    return translatePieces(authored, 0);
}

// Returns either a reference to the argument itself or one into shown_. The argument must
// therefore outlive the result, and the result must not be kept past a later call, which may empty
// shown_.
const std::string& TextCatalog::display(const std::string& authored) {
    if (language_ == Language::Chinese || !hasChineseCharacters(authored)) return authored;
    if (auto it = shown_.find(authored); it != shown_.end()) return it->second;
    // Emptied before the insertion, so the entry returned below is not the one thrown away.
    if (shown_.size() >= kShownLimit) shown_.clear();
    std::optional<std::string> t = english(authored);
    if (!t) {
        // The authored text stands in for the missing English and is remembered like a
        // translation, so the full search is not repeated each time it is shown.
        misses_.insert(authored);
        t = authored;
    }
    return shown_.emplace(authored, std::move(*t)).first->second;
}

}  // namespace hr
