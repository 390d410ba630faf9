#pragma once
// Colour tags inside texts: "<color=blue>12</color>", "<color=#C80000>...</color>", nested.
// A tag whose colour cannot be read, an opening tag without its closing tag and a closing tag
// without its opening tag are not tags: they are shown as written, so an authoring slip stays
// visible instead of swallowing the text after it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace hr {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// The visible text of `source` split into runs of one colour each (adjacent runs of the same
// colour are merged); text outside every tag has `baseColor`.
std::vector<TextRun> parseRichText(std::string_view source, Color baseColor);

// The visible text alone, tags removed.
std::string stripRichText(std::string_view source);

}  // namespace hr
