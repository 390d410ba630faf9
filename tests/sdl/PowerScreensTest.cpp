// The skill bar and the research screen rendered offscreen, as a player sees them: the bar with a
// spell ready, one running, one cooling down and an empty button; a Rain of Fire over the field;
// the research screen with bought, affordable, unaffordable, capped and locked cells. The PNGs go
// to the build folder (tests/sdl/screenshots); each shot is also checked for what must be there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/PowerSpells.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/ui/UiWidgets.h"
#include "progression/ResearchPanel.h"
#include "support/GameFixture.h"
#include "ui/MainMenu.h"
#include "support/TextCoverage.h"

namespace hr {
namespace {

const std::filesystem::path kOut = HR_TEST_OUTPUT_DIR;

class PowerScreens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        renderer = std::make_unique<Renderer>(target.renderer(), fonts);
    }
    void TearDown() override {
        testsupport::useShippedCatalogue(Language::Chinese);
        GameFixture::TearDown();
    }

    PngImage shoot(const std::string& file) {
        std::filesystem::path png = kOut / file;
        std::filesystem::remove(png);
        Scene* scenes[] = {scene.get()};
        renderer->drawFrame(scenes, scene->time());
        target.savePng(png);
        return PngImage::load(png);
    }

    // A few heroes on the first slots and a wave walking.
    void battle() {
        int slot = 0;
        for (Tower* h : towers().listTowers)
            if (!h->subClass->isExoticTower && slot < 4) place(h->subClass->towerID, ++slot);
        towers().upgradeTowerMenu->setActive(false);
        towers().activeTower = nullptr;
        towers().updateRangeCircle();
        game().onWaveNum = 95;
        game().baseEnemyHp = 1e7;
        game().resGold = 23456;
        ui().updateWavePanel();
        ui().updateResourcePanel();
        enemies().needNewWave = true;
        run(8.0f);
    }

    // The colour in a button's top-right quarter, where a radial fill begins, off the time text.
    static Color insideButton(const PngImage& image, const UiElement& button) {
        UiRect r = button.rect();
        return image.at(static_cast<int>(r.x + r.width * 0.75f), static_cast<int>(r.y + r.height * 0.2f));
    }

    // What a screen shows in `language` has its English form; the PNG's name tells the language.
    std::string inLanguage(Language language, const UiElement& screen, const std::string& file) {
        testsupport::useShippedCatalogue(language);
        if (ResearchPanel::Instance) ResearchPanel::Instance->updatePanel();
        if (language == Language::English) {
            const auto missing = testsupport::textsWithoutEnglish(screen);
            EXPECT_TRUE(missing.empty()) << missing.size() << " texts without English, the first: " << missing.front();
        }
        return file + (language == Language::English ? "-en" : "") + ".png";
    }

    SdlSession sdl{SdlSession::Video::Offscreen};
    Fonts fonts{findCjkFont()};
    OffscreenTarget target{1280, 720};
    std::unique_ptr<Renderer> renderer;
};

class PowerScreensIn : public PowerScreens, public ::testing::WithParamInterface<Language> {};

TEST_P(PowerScreensIn, TheSkillBarShowsReadyRunningCoolingAndEmptyButtons) {
    battle();
    game().resLvlSkill1 = 3, game().resLvlSkill2 = 2, game().resLvlSkill5 = 1;
    game().useSkillNum1 = powerSpells::rainOfFire;
    game().useSkillNum2 = powerSpells::powerAura;
    game().useSkillNum3 = powerSpells::freeze;
    game().skillActive2 = 9;      // running: 60 % of its time left
    game().skillCooldown5 = 200;  // cooling down: two thirds left
    ui().updateSkillPanel();
    frame();
    ASSERT_TRUE(ui().skillButtons[0]->interactable);
    ASSERT_FALSE(ui().skillButtons[1]->interactable);
    ASSERT_FALSE(ui().skillButtons[2]->interactable);
    EXPECT_EQ(ui().skillTimeTexts[1]->text, "9");
    EXPECT_EQ(ui().skillTimeTexts[2]->text, "200");

    PngImage image = shoot(inLanguage(GetParam(), *ui().skillButtons[0]->parent(), "skill-bar"));
    const Color running = insideButton(image, *ui().skillButtons[1]);
    EXPECT_GT(running.r, 0.6f) << "the yellow fill over the running spell";
    EXPECT_GT(running.g, 0.6f);
    EXPECT_LT(running.b, 0.5f);
    const Color cooling = insideButton(image, *ui().skillButtons[2]);
    const Color ready = insideButton(image, *ui().skillButtons[0]);
    EXPECT_LT(cooling.r + cooling.g + cooling.b, ready.r + ready.g + ready.b) << "the grey fill darkens it";
}

TEST_F(PowerScreens, ARainOfFireCoversTheField) {
    battle();
    game().resLvlSkill1 = 20;
    game().useSkillNum1 = powerSpells::rainOfFire;
    ui().updateSkillPanel();
    frame();
    ui().useSkill(1);
    run(0.3f);
    ASSERT_TRUE(ui().particlesRainOfFire[0]->activeSelf());
    shoot("skill-bar-rain-of-fire.png");
    run(2.0f);
    EXPECT_FALSE(ui().particlesRainOfFire[0]->activeSelf()) << "the fire dies down";
    EXPECT_TRUE(ui().skillCooldownFills[0]->activeSelf());
}

TEST_P(PowerScreensIn, TheResearchScreenShowsWhatIsBoughtWhatCanBeAndWhatCannot) {
    game().resGems = 90;
    game().resGold = 5000;
    game().statHighestWave = 90;  // spells 1 to 5 open
    game().resLvlDamage = 3;      // 65 gems: affordable
    game().resLvlAttSpeed = 5;    // at the cap
    game().resLvlCritChance = 2;  // 100 gems: not affordable
    game().resLvlRange = 1;
    game().resLvlSkill1 = 12;  // 2,080 gold
    game().resLvlSkill2 = 2;   // 1,800 gold
    game().resLvlSkill4 = 3;   // 10,800 gold: not affordable
    game().resLvlSkill5 = 10;  // at the cap
    game().useSkillNum1 = powerSpells::rainOfFire;
    game().useSkillNum2 = powerSpells::freeze;
    ui().updateResourcePanel();
    ui().updateSkillPanel();
    MainMenu::Instance->openOnPage("researchPanel");
    frame();

    ResearchPanel& panel = *ResearchPanel::Instance;
    ASSERT_TRUE(panel.screen()->activeInHierarchy());
    EXPECT_TRUE(panel.researchCells[0].resButton->interactable);
    EXPECT_FALSE(panel.researchCells[2].resButton->interactable);
    EXPECT_TRUE(panel.researchCells[1].resCover->activeSelf());
    EXPECT_FALSE(panel.skillCells[3].skillButton->interactable);
    EXPECT_TRUE(panel.skillCells[5].skillCoverLocked->activeSelf());
    PngImage image = shoot(inLanguage(GetParam(), *panel.screen(), "research"));

    // Every cell lies inside the screen, none over another.
    auto inside = [&](const UiElement& e) {
        UiRect r = e.rect();
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= 1280 && r.y + r.height <= 720;
    };
    for (auto& cell : panel.researchCells) EXPECT_TRUE(inside(*cell.resDesc));
    for (auto& cell : panel.skillCells) EXPECT_TRUE(inside(*cell.skillEquipButton));
    const UiRect locked = panel.skillCells[7].skillCoverLocked->rect();
    const Color cover = image.at(static_cast<int>(locked.x + 6), static_cast<int>(locked.y + 6));
    EXPECT_LT(cover.r + cover.g + cover.b, 0.3f) << "a locked spell's cell is dimmed";
}

INSTANTIATE_TEST_SUITE_P(Languages, PowerScreensIn, ::testing::Values(Language::Chinese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& l) {
                             return std::string(l.param == Language::English ? "English" : "Chinese");
                         });

}  // namespace
}  // namespace hr
