// The shop's screens as a player sees them: the shop page with owned offers covered, the offer
// buttons over the battlefield, a hero pack's offer, the compact offer, the result dialog of a
// grant and the desktop's stand-in reward video halfway through. In both languages.

#include <gtest/gtest.h>

#include "platform/Show.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/DesktopHost.h"
#include "rewards/IapManagerKong.h"
#include "rewards/RewardVideoManager.h"
#include "rewards/StandInVideoPanel.h"
#include "sdl/LocalizedScreens.h"
#include "ui/MainMenu.h"

namespace hr {
namespace {

// The fixture runs each test on a prepared game, with a tower placed and two purchases already
// owned, so the shop has both covered and open offers to show.
class ShopScreens : public testsupport::LocalizedScreens {
  protected:
    void SetUp() override {
        // The bridge is in place before the base set-up starts and is taken away only after the
        // base tear-down. It holds the address of a member, so it must be cleared before the
        // fixture is destroyed.
        HostBridge::install(&host);
        LocalizedScreens::SetUp();
        game().statHighestWave = 1200;
        game().statTimePlayed = 5000;
        game().resGold = 12345;
        // These two flags stand for past purchases. The double game speed is left unset on
        // purpose, because the test buys it at the end.
        game().iap2xGoldDrop = true;
        game().iapSkipAds = true;
        place(111, 1);
        towers().upgradeTowerMenu->setActive(false);
        ui().updateResourcePanel();
        run(0.5f);
    }
    void TearDown() override {
        LocalizedScreens::TearDown();
        HostBridge::install(nullptr);
    }
    void shoot(const std::string& name) {
        // A frame runs first so that what the caller has just changed is processed before the text
        // check and the picture.
        frame();
        expectEnglish("shopPanel");
        shootAs(name);
    }

    DesktopHost host;
};

TEST_P(ShopScreens, TheShopTheOffersAndTheStandInVideo) {
    MainMenu::Instance->openMainMenu();
    MainMenu::Instance->clickedMenuHeaderButton(MainMenu::Instance->mainMenuButtons[5]);
    frame();
    // The gold drop purchase also covers the slayer bundle, while the game speed offer stays open
    // because it is not owned yet.
    EXPECT_TRUE(element("goldDropCoverMobile").activeSelf());
    EXPECT_TRUE(element("slayerBundleCoverMobile").activeSelf());
    EXPECT_FALSE(element("gameSpeedCoverMobile").activeSelf());
    EXPECT_EQ(static_cast<UiText&>(element("resGold5Text")).text, "+80,000") << "4 x 2 (gold drop) x 10000";
    shoot("shop");
    // The menu is closed so that the offer buttons are seen over the battlefield.
    ui().mainMenu->setActive(false);

    for (GameObject* offer : {ui().packStarterButton, ui().packProButton, ui().packEpicButton})
        show(offer, true);
    show(ui().iapAdButton, true);
    shoot("shop-offer-buttons");

    ui().clickedPackButton(0);
    // The Chinese text is expected in the English run too: the text field keeps the source string,
    // whatever language the player sees.
    EXPECT_EQ(static_cast<UiText&>(element("packStarterTimeText")).text, "只剩 <color=blue>1h 36m</color>");
    shoot("shop-hero-pack-starter");
    ui().clickedPackButton(2);
    shoot("shop-hero-pack-epic");
    // Each panel is hidden before the next one opens, otherwise it would still be in the next
    // picture.
    show(ui().packPanelMain, false);

    ui().clickedIapAdButton();
    shoot("shop-compact-offer");
    show(ui().iapAdPanel, false);

    RewardVideoManager::BuyGameSpeedx2();
    // Half the length leaves the video still playing. The full length run after the picture brings
    // the total to one and a half, well past the end, where the purchase must be granted.
    run(StandInVideoPanel::kVideoSeconds / 2);
    ASSERT_TRUE(StandInVideoPanel::Instance->isPlaying());
    EXPECT_EQ(StandInVideoPanel::Instance->nameText->text, "两倍游戏速度");
    shoot("shop-stand-in-video");
    run(StandInVideoPanel::kVideoSeconds);
    EXPECT_TRUE(game().iap2xGameSpeed);
    shoot("shop-result-dialog");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreens, ::testing::Values(Language::Chinese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& p) {
                             // The suffix tells the two runs apart in the test's name, as in
                             // Languages/ShopScreens.TheShopTheOffersAndTheStandInVideo/en.
                             return p.param == Language::English ? "en" : "zh";
                         });

}  // namespace
}  // namespace hr
