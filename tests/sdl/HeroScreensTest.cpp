// The heroes' screens as a player sees them: the unlock page with open, closed and unaffordable
// buttons, a batch's reveal and its results, the information sheet of a regular and an exotic
// hero, the roster with locked, owned and placed heroes, and the build list covering what cannot
// be built. In both languages.

#include <gtest/gtest.h>

#include "heroes/NewTowersPanel.h"
#include "heroes/TowerBuildMenu.h"
#include "heroes/TowerInfoMenu.h"
#include "heroes/TowerUnlockMenu.h"
#include "heroes/ViewHeroesPanel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "sdl/LocalizedScreens.h"
#include "ui/MainMenu.h"

namespace hr {
namespace {

class HeroScreens : public testsupport::LocalizedScreens {
  protected:
    void SetUp() override {
        LocalizedScreens::SetUp();
        game().statHighestWave = 130;
        game().resBps = 400;
        game().resGems = 50;
        for (int id : {111, 112, 211, 311, 121, 221, 131}) hero(id);
        place(111, 1);
        place(211, 2);
        towers().upgradeTowerMenu->setActive(false);
        ui().updateResourcePanel();
        run(0.5f);
    }
    // The main menu opened on its page `name`, as its tabs open it.
    void showPage(const std::string& name) {
        MainMenu::Instance->openOnPage(name);
        frame();
    }
    void closeMenu() {
        ui().mainMenu->setActive(false);
        frame();
    }
    void shoot(const std::string& name) { shootAs(name); }
};

TEST_P(HeroScreens, UnlockPageResultsAndSheets) {
    showPage("heroUnlockPanel");
    shoot("hero-unlock");
    TowerUnlockMenu::Instance->clickedBuyAmtButton(1);
    TowerUnlockMenu::Instance->clickedButtonUnlock(1);
    run(1.5f);
    shoot("hero-pull-reveal");
    run(3.0f);
    ASSERT_TRUE(NewTowersPanel::Instance->summaryPanel->activeSelf());
    shoot("hero-pull-results");
    NewTowersPanel::Instance->clickedCloseResults();
    closeMenu();

    TowerInfoMenu::open(&hero(111));
    frame();
    shoot("hero-info");
    game().exotic1Tree2 = 2;
    game().exotic1Tree6 = 1;
    TowerInfoMenu::open(towers().exoticMelee);
    frame();
    shoot("hero-info-exotic");
    TowerInfoMenu::Instance->clickExitButton();

    showPage("heroViewPanel");
    shoot("hero-roster");
    ViewHeroesPanel::Instance->clickedRosterPage(2);
    shoot("hero-roster-3");
    closeMenu();

    towers().activePlacement = towers().listTowerPlacements[3];
    towers().buildTowerMenu->setActive(true);
    frame();
    TowerBuildMenu::Instance->clickedBuildPage(1);
    shoot("build-list-covered");
}

INSTANTIATE_TEST_SUITE_P(Languages, HeroScreens, ::testing::Values(Language::Chinese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& l) {
                             return std::string(languageCode(l.param));
                         });

}  // namespace
}  // namespace hr
