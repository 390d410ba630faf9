// Colour tags in texts: what is shown, and in which colour.

#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace hr {
namespace {

const Color kBase = Color::white();
const Color kBlue = Color::fromBytes(0, 0, 255);
const Color kYellow = Color::fromBytes(255, 255, 0);
// The same colour as #C80000 in the cases below, as hexadecimal C8 is 200.
const Color kDarkRed = Color::fromBytes(200, 0, 0);

// `runs` is the complete expected result. Neighbouring pieces of one colour count as a single run,
// and an empty piece leaves no run at all.
struct RichCase {
    const char* what;
    const char* source;
    std::vector<TextRun> runs;
};

class RichTextCases : public ::testing::TestWithParam<RichCase> {};

// The whole lists are compared, so a wrong number of runs or a wrong order fails as well as a
// wrong text or colour. Text outside the tags gets the base colour passed in.
TEST_P(RichTextCases, SplitsIntoColouredRuns) {
    const RichCase& c = GetParam();
    EXPECT_EQ(parseRichText(c.source, kBase), c.runs) << c.what;
}

// A tag only works as a pair with a known colour. In "<color=red>a<color=blue>b</color>c" the one
// closing tag belongs to the inner opening, so the red tag stays in the text and colours nothing.
// When a colour is refused, its closing tag is shown as written too. The alpha in #0000FF80 is
// hexadecimal 80, which is 128.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCases,
    ::testing::Values(
        RichCase{"plain text", "Wave 12", {{"Wave 12", kBase}}},
        RichCase{"named colour", "a<color=blue>b</color>c", {{"a", kBase}, {"b", kBlue}, {"c", kBase}}},
        RichCase{"hex colour", "<color=#C80000>-50</color>", {{"-50", kDarkRed}}},
        RichCase{"hex with alpha", "<color=#0000FF80>x</color>", {{"x", Color::fromBytes(0, 0, 255, 128)}}},
        RichCase{"quoted colour", "<color=\"blue\">x</color>", {{"x", kBlue}}},
        RichCase{"nested tags restore the outer colour",
                 "<color=yellow>a<color=blue>b</color>c</color>d",
                 {{"a", kYellow}, {"b", kBlue}, {"c", kYellow}, {"d", kBase}}},
        RichCase{"Chinese text between tags",
                 "解锁下个神器在<color=yellow> 25 波</color>",
                 {{"解锁下个神器在", kBase}, {" 25 波", kYellow}}},
        RichCase{"unterminated tag is shown as written",
                 "<color=blue>never closed",
                 {{"<color=blue>never closed", kBase}}},
        RichCase{"unterminated outer tag around a closed inner one",
                 "<color=red>a<color=blue>b</color>c",
                 {{"<color=red>a", kBase}, {"b", kBlue}, {"c", kBase}}},
        RichCase{"closing tag without an opening one", "a</color>b", {{"a</color>b", kBase}}},
        RichCase{
            "unknown colour is not a tag", "<color=bogus>x</color>", {{"<color=bogus>x</color>", kBase}}},
        RichCase{"short hex is not a colour", "<color=#F00>x</color>", {{"<color=#F00>x</color>", kBase}}},
        RichCase{"other tags are text", "<b>bold</b> <size=20>", {{"<b>bold</b> <size=20>", kBase}}},
        RichCase{"a lone angle bracket", "1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
        RichCase{"empty tag pair leaves nothing", "a<color=blue></color>b", {{"ab", kBase}}}));

// Only the tags go. The spaces around them are part of the text and stay.
TEST(RichText, StripKeepsOnlyTheVisibleText) {
    EXPECT_EQ(stripRichText("<color=white>自动重新开始</color> 在 <color=yellow>45 秒后</color>"),
              "自动重新开始 在 45 秒后");
}

}  // namespace
}  // namespace hr
