// Every text the game ships has its English form: the texts of the content files (screens,
// heroes, enemies, maps), and what the game scene's screens and banners hold once played.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Content.h"
#include "heroes/TowerBuildMenu.h"
#include "platform/scene/Visual.h"
#include "platform/ui/UiCanvas.h"
#include "support/GameFixture.h"
#include "support/TextCoverage.h"

namespace hr {
namespace {

// Recurses through arrays and objects of any depth and appends matches to out without clearing it.
// Iterating a JSON object yields its values, so keys are not checked, and numbers, booleans and
// nulls are passed over.
void chineseStrings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        if (TextCatalog::hasChineseCharacters(j.get_ref<const std::string&>()))
            out.push_back(j.get<std::string>());
    } else if (j.is_structured()) {
        for (const auto& v : j) chineseStrings(v, out);
    }
}

std::string listed(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += "\n  \"" + t + "\"";
    return out;
}

TEST(TextCoverage, EveryTextOfTheContentFilesHasEnglish) {
    testsupport::useShippedCatalogue(Language::English);
    const std::filesystem::path content = contentDir();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        // The first component of the relative path decides: text/a.json is skipped, while
        // maps/text.json is still checked.
        if (std::filesystem::relative(entry.path(), content).begin()->string() == "text") continue;
        ++files;
        std::ifstream in(entry.path());
        std::vector<std::string> texts;
        // Malformed JSON makes parse throw, which fails the test instead of passing over the file.
        chineseStrings(nlohmann::json::parse(in), texts);
        std::vector<std::string> missing;
        for (const auto& t : texts)
            if (!TextCatalog::instance().english(t)) missing.push_back(t);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every file with gaps.
        EXPECT_TRUE(missing.empty()) << entry.path().string()
                                     << " has texts without English:" << listed(missing);
    }
    // Without a minimum count, a folder holding no JSON would pass, since the loop would have
    // nothing to check.
    EXPECT_GE(files, 9) << "the content folder was found";
    testsupport::useShippedCatalogue(Language::Chinese);
}

class GameTextsInEnglish : public GameFixture {
  protected:
    // The catalogue outlives a single test, so the language is put back here, which runs even if
    // the test body stops at a fatal failure.
    void TearDown() override {
        testsupport::useShippedCatalogue(Language::Chinese);
        GameFixture::TearDown();
    }
};

// Texts built while playing (numbers in phrases, hero names in cells, banners) are covered by
// the catalogue's patterns.
TEST_F(GameTextsInEnglish, WhatTheScreensHoldWhilePlayingHasEnglish) {
    testsupport::useShippedCatalogue(Language::English);
    for (int id : {111, 211, 311}) hero(id);
    Tower& placed = place(111, 1);
    game().resGold = 1'000'000;
    game().onWaveNum = 10;
    enemies().needNewWave = true;
    run(3.0f);
    towers().activePlacement = towers().listTowerPlacements[1];
    towers().buildTowerMenu->setActive(true);
    frame();
    std::vector<std::string> missing;
    // Called once per screen state; missing is captured by reference and gathers the finds of all
    // three calls.
    auto check = [&] {
        for (UiCanvas* canvas : UiCanvas::canvasesInOrder())
            for (const auto& t : testsupport::textsWithoutEnglish(canvas->root())) missing.push_back(t);
        // Labels of scene visuals are read separately from the canvas trees walked above.
        scene->forEach<Visual>([&](const Visual& v) {
            if (TextCatalog::hasChineseCharacters(v.label) && !TextCatalog::instance().english(v.label))
                missing.push_back(v.label);
        });
    };
    check();
    towers().buildTowerMenu->setActive(false);
    towers().activeTower = &placed;
    towers().activePlacement = towers().listTowerPlacements[0];
    towers().upgradeTowerMenu->setActive(true);
    frame();
    check();
    ui().highestWavePanelText = "+1";
    ui().highestWavePanel->setActive(true);
    ui().bossIncomingPanel->setActive(true);
    ui().defeatPanel->setActive(true);
    frame();
    check();
    // unique drops only neighbouring equals, so sorting comes first: B, A, B becomes A, B, B and
    // then A, B.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    EXPECT_TRUE(missing.empty()) << "texts without English:" << listed(missing);
}

}  // namespace
}  // namespace hr
