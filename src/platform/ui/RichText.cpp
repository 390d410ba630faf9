/*
 * Splits a tagged text into runs of one colour in three steps: the source is cut into text,
 * opening and closing tokens, the tags are paired, and a stack of colours then follows the tokens
 * to build the runs. Pairing has to be finished before the runs are built, since a tag that found
 * no partner is appended as ordinary text. The tokens are views into the source; the runs own
 * copies.
 */
#include "platform/ui/RichText.h"

#include <optional>

namespace hr {

namespace {

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

struct Token {
    enum class Kind { Text, Open, Close } kind;
    std::string_view text;  // the source characters, shown as written when the tag does not pair
    Color color;            // for Open
    bool paired = false;
};

// "<color=X>" at the start of `rest`, X a colour (quotes allowed, as in "<color="red">").
std::optional<Color> readOpenTag(std::string_view rest, size_t& length) {
    if (!rest.starts_with(kOpenPrefix)) return std::nullopt;
    size_t end = rest.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = rest.substr(kOpenPrefix.size(), end - kOpenPrefix.size());
    // The size test keeps a lone quote mark from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    std::optional<Color> color = Color::parse(value);
    // Set on success only. With a quoted red the '>' is at index 12, so the value spans 7 to 11
    // and the length is 13.
    if (color) length = end + 1;
    return color;
}

std::vector<Token> tokenize(std::string_view source) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    auto flushText = [&](size_t upTo) {
        if (upTo > textStart)
            tokens.push_back({Token::Kind::Text, source.substr(textStart, upTo - textStart), {}});
    };
    for (size_t i = 0; i < source.size();) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        std::string_view rest = source.substr(i);
        size_t length = 0;
        if (std::optional<Color> color = readOpenTag(rest, length)) {
            flushText(i);
            tokens.push_back({Token::Kind::Open, rest.substr(0, length), *color});
        } else if (rest.starts_with(kClose)) {
            flushText(i);
            length = kClose.size();
            tokens.push_back({Token::Kind::Close, rest.substr(0, length), {}});
        } else {
            // A '<' that begins no tag stays part of the current text, because textStart does not
            // move.
            ++i;
            continue;
        }
        i += length;
        textStart = i;
    }
    flushText(source.size());
    return tokens;
}

// Pairs each closing tag with the nearest open one before it.
void pairTags(std::vector<Token>& tokens) {
    // Indexes of the opening tags still waiting for a partner, innermost last. With red opened,
    // then blue, then a single closing tag, that tag takes blue and red stays unpaired.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].paired = true;
            tokens[i].paired = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view source, Color baseColor) {
    std::vector<Token> tokens = tokenize(source);
    pairTags(tokens);

    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back())
            runs.back().text += text;
        else
            runs.push_back({std::string(text), colors.back()});
    };
    for (const Token& t : tokens) {
        if (!t.paired) {
            append(t.text);
        } else if (t.kind == Token::Kind::Open) {
            colors.push_back(t.color);
        } else {
            // The base colour is never popped: each paired closing tag comes after the opening tag
            // that pushed its colour.
            colors.pop_back();
        }
    }
    return runs;
}

std::string stripRichText(std::string_view source) {
    std::string plain;
    for (const TextRun& run : parseRichText(source, Color::white())) plain += run.text;
    return plain;
}

}  // namespace hr
