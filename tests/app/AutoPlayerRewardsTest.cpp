// The auto-player's recurring rewards in a headless game: it collects the offline gold and the
// daily reward, takes video-ad offers with the skip-ads perk or through a host that plays the
// video, closes an offer no host answers, and the summary tells each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/HeadlessRunner.h"
#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiElement.h"
#include "support/RecordingHost.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

class AutoPlayerRewards : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = makeHeadlessGame(5);
        // The shop's grants count as money spent, which spaces the video-ad offers further.
        scene->findComponent<AutoPlayer>()->visitsShop = false;
        play(30);                     // past the tutorial
        game().statTimePlayed = 300;  // video-ad offers count down from now on
    }

    void play(double seconds) {
        HeadlessOptions options;
        options.seconds = seconds;
        result = runHeadless(*scene, options, {});
    }
    static GameManager& game() { return *GameManager::Instance; }
    static UIManager& ui() { return *UIManager::Instance; }
    const RewardsTaken& taken() { return scene->findComponent<AutoPlayer>()->rewardsTaken; }
    bool summarySays(const std::string& text) {
        const auto lines = result.rewards.summaryLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
    }

    std::unique_ptr<Scene> scene;
    HeadlessResult result;
};

TEST_F(AutoPlayerRewards, CollectsTheOfflineGoldAndTheDailyReward) {
    game().statHighestWave = 10;
    game().currTime = *parseDateTime("2026-03-05 09:00:00");
    game().dailyPlayNextTime = "2026-03-05 00:00:00";
    game().dailyPlayConsecDays = 3;
    ui().doOfflineGold(3600);
    show(ui().dailyPlayButton, true);
    play(3);
    EXPECT_FALSE(shown(ui().offGoldNoIap));
    EXPECT_FALSE(shown(ui().dailyPlayPanel));
    EXPECT_EQ(game().dailyPlayConsecDays, 4);
    EXPECT_EQ(taken().offlineGoldCollected, 1);
    EXPECT_EQ(taken().offlineGold, 600);
    EXPECT_EQ(game().dailyPlayNextTime, "2026-03-06 00:00:00");
    EXPECT_TRUE(summarySays("offline gold: collected 1 times, 600 gold"));
}

TEST_F(AutoPlayerRewards, TakesEveryOfferWithSkipAds) {
    game().iapSkipAds = true;
    play(121 + 300 + 310);  // the first offer after 120 s, then one every five minutes
    EXPECT_EQ(taken().videoOffers, 3);
    EXPECT_EQ(taken().videoOffersTaken, 3);
    EXPECT_EQ(game().adsWatched, 3);
    EXPECT_FALSE(shown(ui().videoAdPanel));
    const RewardsTaken& t = taken();
    char expected[200];
    std::snprintf(
        expected, sizeof expected,
        "video-ad offers: 3 opened, 3 taken (double damage %d, double gold %d, gold %d, blueprints %d, "
        "gems %d, double speed %d), 0 asked for a video no host played",
        t.videoRewards[0], t.videoRewards[1], t.videoRewards[2], t.videoRewards[3], t.videoRewards[4],
        t.videoRewards[5]);
    EXPECT_TRUE(summarySays(expected)) << result.rewards.summaryLines().back();
}

TEST_F(AutoPlayerRewards, WatchesTheVideoAHostPlaysAndClosesTheOfferWhenNoneAnswers) {
    // The host hears every report of the player's actions; it answers the requests for videos.
    testsupport::RecordingHost host;
    std::vector<std::string> asked;
    bool plays = true;
    host.onMessage = [&](std::string_view message) {
        if (message != "RewardVideoAdReward") return;  // the offer's videos, not the shop's
        asked.emplace_back(message);
        if (plays) testsupport::RecordingHost::watched(std::string(message));  // watched at once
    };
    play(125);
    EXPECT_EQ(asked, std::vector<std::string>{"RewardVideoAdReward"});
    EXPECT_EQ(taken().videoOffersTaken, 1);
    EXPECT_EQ(game().adsWatched, 1);

    plays = false;  // from now on it never plays one
    play(185 + 35);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(taken().videoOffers, 2);
    EXPECT_EQ(taken().videoOffersUnanswered, 1);
    EXPECT_FALSE(shown(ui().videoAdPanel)) << "closed, so that the next offer can come";
    EXPECT_EQ(game().adsWatched, 1);
}

}  // namespace
}  // namespace hr
