// The text catalogue: authored texts shown in English whole, as patterns with their pieces
// looked up again, and piece by piece between colour tags; what it cannot cover is shown as
// authored and remembered.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/text/TextCatalog.h"
#include "support/Files.h"

namespace hr {
namespace {

class TextCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        catalog.addEnglish("民兵", "Militia");
        catalog.addEnglish("弓箭手", "Archer");
        catalog.addEnglish("{0} 波", "Wave {0}");
        catalog.addEnglish("{0} 升到 {1} 级", "{0} reached level {1}");
        catalog.addEnglish("自动重新开始", "Auto restart");
        catalog.addEnglish("在", "in");
        catalog.addEnglish("{0} 秒后", "{0} s");
        catalog.addEnglish("新的最高波数!", "New highest wave!");
        catalog.addEnglish("新的最高波数!  {0} 蓝图", "New highest wave!  {0} blueprints");
        catalog.setLanguage(Language::English);
    }
    TextCatalog catalog;
};

TEST_F(TextCatalogTest, ShowsEnglishForWholeTextsPatternsAndPiecesBetweenTags) {
    struct Case {
        std::string authored, shown;
    };
    const Case cases[] = {
        {"民兵", "Militia"},
        {"3 波", "Wave 3"},
        {"20,000 波", "Wave 20,000"},
        {"弓箭手 升到 25 级", "Archer reached level 25"},  // a piece of a pattern is looked up too
        {"新的最高波数!  +1 蓝图", "New highest wave!  +1 blueprints"},  // the longer pattern wins
        {"<color=white>自动重新开始</color> 在 <color=yellow>45 秒后</color>",
         "<color=white>Auto restart</color> in <color=yellow>45 s</color>"},
        {"民兵\n3 波", "Militia\nWave 3"},
        {"DPS: 1.2K", "DPS: 1.2K"},  // nothing Chinese: shown as it is
    };
    for (const Case& c : cases) EXPECT_EQ(catalog.display(c.authored), c.shown) << c.authored;
    EXPECT_TRUE(catalog.misses().empty());
}

TEST_F(TextCatalogTest, AnUncoveredTextIsShownAsAuthoredAndRemembered) {
    EXPECT_EQ(catalog.display("未知的文字"), "未知的文字");
    EXPECT_EQ(catalog.display("未知 升到 3 级"), "未知 升到 3 级");  // its piece has no entry
    EXPECT_FALSE(catalog.english("<color=red>未知</color> 波"));
    EXPECT_EQ(catalog.misses().size(), 2u);

    catalog.setLanguage(Language::Chinese);
    catalog.clearMisses();
    EXPECT_EQ(catalog.display("3 波"), "3 波");
    EXPECT_TRUE(catalog.misses().empty());
}

TEST(TextCatalog, FilesAreReadWholeAndAuthoringMistakesAreNamed) {
    testsupport::TempDir dir;
    auto write = [&](const char* name, const char* text) { std::ofstream(dir.path() / name) << text; };
    write("a.json", R"({"继续": "Continue", "{0} 击杀": "{0} kills"})");
    TextCatalog catalog;
    catalog.loadEnglish(dir.path());
    catalog.setLanguage(Language::English);
    EXPECT_EQ(catalog.display("12 击杀"), "12 kills");

    const char* mistakes[] = {
        R"({"继续": "Go on"})",          // the same text given other English
        R"(["继续"])",                   // not an object
        R"({"{0}{1} 波": "Wave {0}"})",  // two placeholders side by side cannot be told apart
        R"({"继续": 3})",
    };
    for (const char* text : mistakes) {
        write("b.json", text);
        TextCatalog again;
        EXPECT_THROW(again.loadEnglish(dir.path()), std::runtime_error) << text;
    }
}

TEST(TextCatalog, LanguageCodesAndLocales) {
    EXPECT_EQ(languageFromCode("zh"), Language::Chinese);
    EXPECT_EQ(languageFromCode("en"), Language::English);
    EXPECT_FALSE(languageFromCode("fr"));
    EXPECT_EQ(languageFromLocale("zh_CN.UTF-8"), Language::Chinese);
    EXPECT_EQ(languageFromLocale("zh_TW"), Language::Chinese);
    for (const char* locale : {"en_GB.UTF-8", "C", "", "de_DE"})
        EXPECT_EQ(languageFromLocale(locale), Language::English) << locale;
    EXPECT_TRUE(TextCatalog::hasChineseCharacters("生命"));
    EXPECT_TRUE(TextCatalog::hasChineseCharacters("Wave！"));  // full-width punctuation
    EXPECT_FALSE(TextCatalog::hasChineseCharacters("Wave 3 — 10 HP…"));
}

}  // namespace
}  // namespace hr
