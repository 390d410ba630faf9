// The ten-step tutorial as a new player meets it: launched from a fresh data folder, driven only
// by taps on what each step points to, with everything else under the dimmed background out of
// reach, and ending at step 99 with the game saved.

#include <gtest/gtest.h>

#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/NewTowersPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PreferencesStore.h"
#include "ui/LaunchedGame.h"
#include "ui/MusicManager.h"
#include "ui/SoundManager.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

class TutorialTest : public LaunchedGame {
protected:
    // A new player: the intro, skipped, then the game scene with the tutorial at step 1.
    void startAsNewPlayer() {
        launch("IntroScene");
        frames(30);
        tap("skipButton");
        for (int i = 0; i < 200 && scenes->activeScene()->name() != "GameScene"; ++i) frames(1);
        ASSERT_EQ(scenes->activeScene()->name(), "GameScene");
        frames(1);
    }
    int step() const { return DataManager::Instance->onTutNum; }
    bool onScreen(std::string_view name) {
        UiElement* e = find(name);
        return e && e->activeInHierarchy();
    }
    TowerPlacement& dungeonSlot(int num) {
        return *TowerManager::Instance->listPlacementsDungeon[static_cast<size_t>(num - 1)];
    }
};

TEST_F(TutorialTest, TheTenStepsFollowTheTapsTheyAskForAndEndSaved) {
    startAsNewPlayer();
    EXPECT_TRUE(onScreen("eulaPanel")) << "a new player has not accepted the agreement";
    tap("acceptEulaButton");
    EXPECT_TRUE(GameManager::Instance->hasAcceptedEULA);
    EXPECT_FALSE(onScreen("eulaPanel"));

    // 1: the menu button, lifted above the dimmed field; a slot under the dim takes no tap.
    ASSERT_EQ(step(), 1);
    EXPECT_TRUE(onScreen("tutBg"));
    EXPECT_TRUE(onScreen("tut1Panel"));
    EXPECT_TRUE(onScreen("tut1ArrowToMainMenu"));
    tapWorld(dungeonSlot(2).transform().position());
    EXPECT_FALSE(TowerManager::Instance->buildTowerMenu->activeSelf());
    tap("tut1MainMenuButton");

    // 2: the heroes' unlock page, its cell lifted; the menu's close button is under the dim.
    ASSERT_EQ(step(), 2);
    EXPECT_FALSE(onScreen("tut1Panel"));
    EXPECT_TRUE(onScreen("mainMenu"));
    EXPECT_TRUE(onScreen("heroUnlockPanel"));
    EXPECT_TRUE(onScreen("tut2Panel"));
    EXPECT_EQ(find("tut1MainMenuButton")->parent(), find("tut1MainMenuButtonParent")) << "put back";
    tap("mainMenuCloseButton");
    EXPECT_TRUE(onScreen("mainMenu"));
    Tower* firstHero = TowerManager::Instance->commonTowers.front();
    ASSERT_FALSE(firstHero->isUnlocked);
    EXPECT_NE(find("tut2UnlockCell")->parent(), find("tut2UnlockCellParent")) << "lifted above the dim";
    tap("buttonUnlock1");  // the first pull, which the tutorial pays for
    EXPECT_FALSE(onScreen("tutBg"));
    frames(120);  // the reveal, then the pull
    EXPECT_TRUE(firstHero->isUnlocked);
    EXPECT_EQ(GameManager::Instance->resBps, 0);
    ASSERT_TRUE(onScreen("summaryPanel"));
    EXPECT_EQ(NewTowersPanel::Instance->listNormalCells.front().name->text, firstHero->subClass->towerName);
    EXPECT_TRUE(onScreen("tut2SummaryPanel"));
    EXPECT_EQ(find("tut2UnlockCell")->parent(), find("tut2UnlockCellParent")) << "put back";
    tap("closeResultsButton");

    // 3: back on the field, the dungeon's second slot glowing; only that slot opens the list.
    ASSERT_EQ(step(), 3);
    EXPECT_FALSE(onScreen("mainMenu"));
    EXPECT_FALSE(onScreen("tutBg"));
    EXPECT_TRUE(onScreen("tut3Panel"));
    EXPECT_TRUE(onScreen("tut3PlacementGlow"));
    tap("tut1MainMenuButton");
    EXPECT_FALSE(onScreen("mainMenu")) << "the menu stays shut at step 3";
    tapWorld(dungeonSlot(1).transform().position());
    EXPECT_EQ(step(), 3);
    tapWorld(dungeonSlot(2).transform().position());

    // 4: the build list, with the new hero's cell lifted.
    ASSERT_EQ(step(), 4);
    EXPECT_FALSE(onScreen("tut3Panel"));
    EXPECT_TRUE(onScreen("buildTowerScreen"));
    EXPECT_TRUE(onScreen("tut4Panel"));
    UiElement* cell = Tutorial::Instance->tut4HeroCell;
    ASSERT_NE(cell, nullptr);
    tapAt(cell->find("buildButton")->rect().center());

    // 5: the hero stands on the slot and its upgrade button is lifted, paid for by the tutorial.
    ASSERT_EQ(step(), 5);
    EXPECT_EQ(dungeonSlot(2).thisTower.get(), firstHero);
    EXPECT_EQ(cell->parent(), find("buildCellGrid")) << "the cell is back in its list";
    EXPECT_TRUE(onScreen("tut5Panel"));
    ASSERT_TRUE(onScreen("upgradeButton"));
    tap("upgradeButton");

    // 6 to 9: explanations, each with its continue button; 10 ends the tutorial.
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(firstHero->level, 2);
    EXPECT_EQ(find("upgradeMenu")->parent(), find("upgradeTowerPanel"));
    for (int s = 6; s <= 9; ++s) {
        ASSERT_EQ(step(), s);
        const std::string panel = "tut" + std::to_string(s) + "Panel";
        EXPECT_TRUE(onScreen(panel));
        EXPECT_EQ(PreferencesStore::Instance->hasKey(DataManager::userDataKey), false) << "nothing saved yet";
        tap(panel + "Continue");
        EXPECT_FALSE(onScreen(panel));
    }
    EXPECT_EQ(step(), DataManager::tutorialFinished);
    EXPECT_FALSE(onScreen("tutBg"));
    EXPECT_TRUE(PreferencesStore::Instance->hasKey(DataManager::userDataKey)) << "saved at once";

    // The next launch goes straight to the game, the first hero on its slot.
    const int firstHeroID = firstHero->subClass->towerID;
    restart("GameScene");
    EXPECT_EQ(step(), DataManager::tutorialFinished);
    ASSERT_TRUE(dungeonSlot(2).thisTower);
    EXPECT_EQ(dungeonSlot(2).thisTower->subClass->towerID, firstHeroID);
    EXPECT_TRUE(GameManager::Instance->hasAcceptedEULA);
    EXPECT_FALSE(onScreen("eulaPanel"));
}

TEST_F(TutorialTest, TheMuteButtonSwitchesMusicAndSoundsTogether) {
    startAsNewPlayer();
    tap("acceptEulaButton");
    GameManager& g = *GameManager::Instance;
    ASSERT_TRUE(g.settingsMusic && g.settingsSounds);
    tap("tutMuteButton");
    EXPECT_FALSE(g.settingsMusic);
    EXPECT_FALSE(g.settingsSounds);
    EXPECT_FALSE(MusicManager::Instance->audioSource.enabled());
    EXPECT_FALSE(SoundManager::Instance->audioSource.enabled());
    EXPECT_EQ(element<UiImage>("soundImage").sprite, "soundOff");
    tap("tutMuteButton");
    EXPECT_TRUE(g.settingsMusic && g.settingsSounds);
    EXPECT_TRUE(MusicManager::Instance->audioSource.enabled() && SoundManager::Instance->audioSource.enabled());
    EXPECT_EQ(element<UiImage>("soundImage").sprite, "soundOn");
    EXPECT_EQ(step(), 1) << "muting is no step of its own";
}

}  // namespace
}  // namespace hr
