// The main menu through its buttons: each header tab shows its page and only it, each row of
// sub-tabs the same, with the markers, colours and host reports that go with them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingHost.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"
#include "ui/MainMenu.h"

namespace hr {
namespace {

class MainMenuTest : public GameFixture {
protected:
    // The recorder is hooked up after the base fixture is ready, so nothing reported during its
    // setup lands in the list. Each view is copied into a string, because it need not outlive the
    // callback.
    void SetUp() override {
        GameFixture::SetUp();
        recorder.onMessage = [this](std::string_view m) { host.emplace_back(m); };
    }
    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }
    // The result of the search is dereferenced unchecked, so the name must exist on the canvas.
    UiElement& element(std::string_view name) { return *canvas().find(name); }
    // Clicks the canvas at the element's centre instead of calling the button's handler, so layout
    // and hit testing are exercised too. A failed assertion leaves only this helper; the calling
    // test goes on.
    void press(std::string_view name) {
        ASSERT_TRUE(element(name).activeInHierarchy()) << name << " is not on screen";
        canvas().click(element(name).rect().center());
    }
    MainMenu& menu() { return *MainMenu::Instance; }
    testsupport::RecordingHost recorder;
    // Reports pile up in order through a test: the last one belongs to the latest press, unless
    // the test clears the list first.
    std::vector<std::string> host;
};

TEST_F(MainMenuTest, EveryHeaderTabShowsItsPageAndOnlyIt) {
    press("tut1MainMenuButton");
    ASSERT_TRUE(ui().mainMenu->activeSelf());
    EXPECT_EQ(host.back(), "ClickopenMainMenu");
    // The titles follow the order of the menu's button list; pages and icons are matched by the
    // same index.
    const std::vector<std::string> titles{"英雄", "研究", "收藏", "挑战", "设置", "商店"};
    ASSERT_EQ(menu().mainMenuButtons.size(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        UiButton* button = menu().mainMenuButtons[i];
        press(button->name);
        // Checks every page after each press, so a page left open by the previous tab fails as
        // surely as one that did not open.
        for (size_t k = 0; k < menu().mainMenuPanels.size(); ++k)
            EXPECT_EQ(menu().mainMenuPanels[k]->activeInHierarchy(), k == i) << button->name << " / page " << k;
        EXPECT_EQ(menu().mainMenuTitle->text, titles[i]);
        EXPECT_EQ(menu().mainMenuIcon->sprite, menu().mainMenuIcons[i]);
        EXPECT_EQ(menu().mainMenuButtonSelectedBg->rect().center(), button->rect().center());
        EXPECT_EQ(host.back(), "Click" + button->name);
    }
    press("mainMenuCloseButton");
    EXPECT_FALSE(ui().mainMenu->activeSelf());
}

// The lists run in parallel: entry n of each describes tab n. They must have equal lengths, since
// the test indexes them all by tab without checking.
struct SubTabCase {
    const char* header;
    std::vector<const char*> buttons, labels, pages;
    const char* marker;
    // The host's report for tab n, "" for none.
    std::vector<const char*> reports;
};

class SubTabs : public MainMenuTest, public ::testing::WithParamInterface<SubTabCase> {};

TEST_P(SubTabs, EachTabShowsItsPageAndOnlyIt) {
    const SubTabCase& c = GetParam();
    press("tut1MainMenuButton");
    press(c.header);
    // Backwards, so that every tab is chosen from another one.
    for (size_t i = c.buttons.size(); i-- > 0;) {
        // Drops the reports of the menu, the header and the previous tab, so the list can be
        // compared as a whole below.
        host.clear();
        press(c.buttons[i]);
        for (size_t k = 0; k < c.pages.size(); ++k) {
            EXPECT_EQ(element(c.pages[k]).activeInHierarchy(), k == i) << c.buttons[i] << " / " << c.pages[k];
            const auto& label = static_cast<UiText&>(element(c.labels[k]));
            EXPECT_EQ(label.color, k == i ? UIManager::colorGreen : UIManager::colorWhite) << c.labels[k];
        }
        // The marker sits at the button's own position shifted by 2 in y. Positions are compared
        // directly, which works for a marker and buttons placed against the same reference.
        EXPECT_EQ(element(c.marker).position, (element(c.buttons[i]).position + Vec2{0, 2}));
        // An empty report has the terminating zero as its first character, so the test then
        // demands silence; otherwise exactly one message must have been sent, not merely a
        // matching last one.
        if (*c.reports[i])
            EXPECT_EQ(host, std::vector<std::string>{std::string("Click") + c.reports[i]});
        else
            EXPECT_TRUE(host.empty()) << host.front();
    }
}

// Only the second hero tab is reported, the research tabs share one report, and the settings tabs
// number theirs from 0. The marker's name becomes the test's suffix, so it must be unique among
// the groups and hold only characters that GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(
    Groups, SubTabs,
    ::testing::Values(
        SubTabCase{"heroMenuButton",
                   {"heroButtonUnlock", "heroButtonView"},
                   {"heroButtonUnlockText", "heroButtonViewText"},
                   {"heroUnlockPanel", "heroViewPanel"},
                   "heroButtonSelectBg",
                   {"", "HeroPanelButton"}},
        SubTabCase{"researchMenuButton",
                   {"researchButton", "runestonesButton", "treeButton"},
                   {"researchButtonText", "runestonesButtonText", "treeButtonText"},
                   {"researchPanel", "runestonesPanel", "treePanel"},
                   "researchSelectBg",
                   {"ResearchPanelButton", "ResearchPanelButton", "ResearchPanelButton"}},
        SubTabCase{"collectionsMenuButton",
                   {"artifactsButton", "cardsButton"},
                   {"artifactsButtonText", "cardsButtonText"},
                   {"artifactsPanel", "cardsPanel"},
                   "collectionsSelectBg",
                   {"CollectionsPanelButton", "CollectionsPanelButton"}},
        SubTabCase{"challengesMenuButton",
                   {"achievementsButton", "missionsButton"},
                   {"achievementsButtonText", "missionsButtonText"},
                   {"achievementsPanel", "missionsPanel"},
                   "challengesButtonSelectBg",
                   {"ChallengesPanelButton", "ChallengesPanelButton"}},
        SubTabCase{"settingsMenuButton",
                   {"settingsButton", "faqButton", "changeLogButton"},
                   {"settingsButtonText", "faqButtonText", "changeLogButtonText"},
                   {"settingsPanel", "faqPanel", "changeLogPanel"},
                   "settingsButtonSelectBg",
                   {"SettingsPanelButton0", "SettingsPanelButton1", "SettingsPanelButton2"}}),
    [](const ::testing::TestParamInfo<SubTabCase>& group) { return std::string(group.param.marker); });

// Calls the opening method directly, so that the tutorial step alone decides the outcome. On step
// 3 the call does nothing visible; on step 1 it opens the menu, moves the tutorial on to step 2
// and lands on the hero unlock page.
TEST_F(MainMenuTest, TheTutorialOpensTheMenuOnItsFirstStepAndKeepsItShutOnTheThird) {
    DataManager::Instance->onTutNum = 3;
    menu().openMainMenu();
    EXPECT_FALSE(ui().mainMenu->activeSelf());
    DataManager::Instance->onTutNum = 1;
    menu().openMainMenu();
    EXPECT_TRUE(ui().mainMenu->activeSelf());
    EXPECT_EQ(DataManager::Instance->onTutNum, 2);
    EXPECT_TRUE(element("heroUnlockPanel").activeInHierarchy());
}

// The opening report is "Open" followed by the name of the element opened. The accepting button
// does more than close its panel: it also records the acceptance in the game.
TEST_F(MainMenuTest, TheGenericButtonsOpenAndCloseTheElementTheyName) {
    press("tut1MainMenuButton");
    press("settingsMenuButton");
    press("eulaButton");
    EXPECT_TRUE(ui().eulaPanel->activeSelf());
    EXPECT_EQ(host.back(), "OpeneulaPanel");
    press("acceptEulaButton");
    EXPECT_FALSE(ui().eulaPanel->activeSelf());
    EXPECT_TRUE(game().hasAcceptedEULA);

    // Disabling through the helper changes both the button and its caption's colour. The caption
    // is taken as the first child, so that child has to be a text for the cast to hold.
    auto& button = static_cast<UiButton&>(element("settingsButton"));
    UIManager::updateButton(&button, false, UIManager::colorGreyDark);
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(static_cast<UiText&>(*button.child(0)).color, UIManager::colorGreyDark);
}

}  // namespace
}  // namespace hr
