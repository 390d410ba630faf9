// The recurring rewards as a player sees them over the battlefield: the offline gold on return
// (without the offline perk, with the note of what the cap cut off, and with it), the daily-play
// reward, the video-ad offer asking for a video and after one, and the reward buttons and boost
// icons on the main screen. In both languages; every text shown must have its English form.

#include <gtest/gtest.h>

#include "platform/Show.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/RewardAmounts.h"
#include "sdl/LocalizedScreens.h"
#include "support/NextDraw.h"
#include "support/TextCoverage.h"

namespace hr {
namespace {

class RewardScreens : public testsupport::LocalizedScreens {
  protected:
    void SetUp() override {
        LocalizedScreens::SetUp();
        game().statHighestWave = 640;
        game().resGold = 48210;
        game().resGems = 35;
        game().resBps = 120;
        place(111, 1);
        place(211, 2);
        towers().upgradeTowerMenu->setActive(false);
        towers().activeTower = nullptr;
        towers().updateRangeCircle();
        ui().updateResourcePanel();
        enemies().needNewWave = true;
        run(4.0f);
    }
    // The offer with reward `rewardNum` drawn.
    void offer(int rewardNum) {
        testsupport::makeNextDraw(rewardNum, videoAdRewards::count);
        ui().clickedVideoAdButton();
    }
    void shoot(const std::string& name) {
        frame();
        shootAs("rewards-" + name);
    }
};

TEST_P(RewardScreens, OfflineGold) {
    expectEnglish("offlineGoldScreen");
    ui().doOfflineGold(9 * 3600 + 25 * 60);
    shoot("offline-gold");
    ui().clickedOfflineCollectButton();
    game().iapOfflineGold = true;
    ui().doOfflineGold(2 * 86400 + 5 * 3600 + 12 * 60);
    shoot("offline-gold-perk");
}

TEST_P(RewardScreens, DailyPlay) {
    expectEnglish("dailyPlayScreen");
    game().currTime = *parseDateTime("2026-03-05 09:00:00");
    game().dailyPlayNextTime = "2026-03-05 00:00:00";
    game().dailyPlayConsecDays = 4;
    show(ui().dailyPlayButton, true);
    shoot("daily-play-button");
    ui().clickedDailyPlayButton();
    shoot("daily-play");
}

TEST_P(RewardScreens, VideoAdOffer) {
    expectEnglish("videoAdScreen");
    expectEnglish("rewardButtons");
    game().adsWatched = 3;
    game().adMilestones = 2;
    show(ui().videoAdButton, true);
    show(ui().dailyPlayButton, true);
    shoot("video-ad-button");
    offer(videoAdRewards::doubleDamage);
    shoot("video-ad-offer");
    ui().clickedExitButton(ui().videoAdPanel);
    game().iapSkipAds = true;
    game().adsWatched = 4;
    offer(videoAdRewards::gold);
    shoot("video-ad-milestone");
    ui().clickedCollectVideoAdButton();
    for (int boost :
         {videoAdRewards::doubleDamage, videoAdRewards::doubleGold, videoAdRewards::doubleSpeed}) {
        offer(boost);
        ui().clickedCollectVideoAdButton();
    }
    shoot("boost-icons");
}

INSTANTIATE_TEST_SUITE_P(Languages, RewardScreens, ::testing::Values(Language::Chinese, Language::English));

}  // namespace
}  // namespace hr
