// The strict reader of flat JSON records: what it accepts, what it refuses, and how it decodes.

#include <gtest/gtest.h>

#include <string>

#include "platform/json/FlatJson.h"

namespace hr {
namespace {

// An integer that fits int64_t is read as signed, one above that but within uint64_t becomes
// Unsigned, and a number with a fraction or exponent becomes Float. The number's own text is kept
// beside the value, so 1.15 can be had without a trip through binary.
TEST(FlatJsonReader, DecodesScalarsAndKeepsNumberText) {
    std::string text =
        R"( { "a" : 1 , "b":-9223372036854775808, "c":18446744073709551615, "d":1.15, "e":-2e-3,)"
        R"( "f":true, "g":false, "h":null, "i":"x\"y\\z\/\b\f\n\r\t\u00e9\ud83d\ude00", "j":{"k":[1,{"l":[]}]}, "m":[] } )";
    std::string error;
    auto o = parseFlatJsonObject(text, &error);
    ASSERT_TRUE(o) << error;
    // Only the outer object's members count; "k" and "l" inside the nested value of "j" do not.
    ASSERT_EQ(o->members.size(), 11u);
    EXPECT_EQ(o->find("a")->integer, 1);
    EXPECT_EQ(o->find("b")->integer, INT64_MIN);
    EXPECT_EQ(o->find("c")->kind, FlatJsonValue::Kind::Unsigned);
    EXPECT_EQ(o->find("c")->unsignedInteger, UINT64_MAX);
    EXPECT_EQ(o->find("d")->kind, FlatJsonValue::Kind::Float);
    EXPECT_EQ(o->find("d")->text, "1.15");
    EXPECT_EQ(o->find("e")->floating, -2e-3);
    EXPECT_TRUE(o->find("f")->boolean);
    EXPECT_EQ(o->find("h")->kind, FlatJsonValue::Kind::Null);
    EXPECT_EQ(o->find("i")->text, "x\"y\\z/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(o->find("j")->kind, FlatJsonValue::Kind::Nested);
    EXPECT_EQ(o->find("m")->kind, FlatJsonValue::Kind::Nested);
    EXPECT_TRUE(parseFlatJsonObject("{}", &error));
    // A missing name gives a null pointer, so a result of find() has to be checked wherever the
    // member is not certain to be there.
    EXPECT_EQ(o->find("zzz"), nullptr);
}

TEST(FlatJsonReader, RefusesEverythingThatIsNotStrictJson) {
    // Beside broken syntax, the list holds a number too large for a double (1e999), surrogates
    // without their partner, a raw line break inside a string, and bytes that are not UTF-8: a cut
    // sequence (c3), an overlong form (c0 af) and an encoded surrogate (ed a0 80).
    const char* bad[] = {
        "",
        "   ",
        "[]",
        "\"text\"",
        "{",
        "{\"a\"}",
        "{\"a\":}",
        "{\"a\":1,}",
        "{a:1}",
        "{'a':1}",
        "{\"a\":01}",
        "{\"a\":1.}",
        "{\"a\":.5}",
        "{\"a\":+1}",
        "{\"a\":1e}",
        "{\"a\":1e999}",
        "{\"a\":NaN}",
        "{\"a\":tru}",
        "{\"a\":\"\\x\"}",
        "{\"a\":\"\\u12\"}",
        "{\"a\":\"\\ud800\"}",
        "{\"a\":\"\\udc00\"}",
        "{\"a\":\"line\nbreak\"}",
        "{\"a\":\"\xc3\"}",
        "{\"a\":\"\xc0\xaf\"}",
        "{\"a\":\"\xed\xa0\x80\"}",
        "{\"a\":\"unterminated}",
        "{\"a\":[1,2}",
        "{\"a\":{\"b\" 1}}",
        "{\"a\":1} trailing",
        "{\"a\":1}{}",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(parseFlatJsonObject(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FlatJsonReader, DeepNestingIsRefusedNotFollowed) {
    // The brackets are balanced, so depth alone is the reason to refuse. A reader that called
    // itself once per level without a limit could run out of stack here.
    std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string error;
    EXPECT_FALSE(parseFlatJsonObject(deep, &error));
    EXPECT_NE(error.find("nesting too deep"), std::string::npos);
    // 200 arrays inside the object must still pass, so the limit may not be lowered to that depth.
    std::string fine = "{\"a\":" + std::string(200, '[') + std::string(200, ']') + "}";
    EXPECT_TRUE(parseFlatJsonObject(fine, &error)) << error;
}

TEST(FlatJsonWriter, EscapesWhatJsonRequiresAndReadsBack) {
    FlatJsonWriter w;
    // The NUL is appended as a char, because a literal converted to std::string would end at it.
    std::string tricky = std::string("quote\" back\\ nul") + '\0' + "\x1f tab\t 玩家";
    w.add("s", tricky);
    // Written with the shortest digits that give the same float, 1.15; widened to double first it
    // would show as 1.149999976...
    w.add("f", 1.15f);
    w.add("d", 0.1);
    w.add("n", -7);
    w.add("b", true);
    w.add("key \"q\"", "literal");  // a literal is a text, not a truth value
    std::string text = std::move(w).finish();
    EXPECT_NE(text.find("\"f\":1.15"), std::string::npos);
    EXPECT_NE(text.find(R"("key \"q\"":"literal")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("s":"quote\" back\\ nul\u0000\u001f tab\t 玩家")"), std::string::npos)
        << text;  // non-ASCII stays UTF-8
    std::string error;
    auto o = parseFlatJsonObject(text, &error);
    ASSERT_TRUE(o) << error;
    // Equality of the whole string also shows that the text goes on past the embedded NUL.
    EXPECT_EQ(o->find("s")->text, tricky);
    EXPECT_EQ(o->find("d")->floating, 0.1);
}

}  // namespace
}  // namespace hr
