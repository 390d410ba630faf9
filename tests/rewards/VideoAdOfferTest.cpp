// The video-ad offer: when its button comes, the six rewards and their amounts, the skip-ads
// path and the host's video with its confirmation, the milestones of watched videos and what
// collecting each reward does.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/Tower.h"
#include "platform/HostBridge.h"
#include "platform/Show.h"
#include "rewards/RewardAmounts.h"
#include "rewards/RewardScreensFixture.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "rewards/VideoAdPanel.h"
#include "support/NextDraw.h"
#include "support/RecordingHost.h"

namespace hr {
namespace {

// Plays the video-ad offer through its buttons and checks the panel's texts, the timers and the
// game's counters afterwards. An offer is opened with a chosen reward by fixing the random draw
// just before the click that makes it. With skip-ads, opening alone counts as a watched video and
// the reward can be collected at once. Without it, the watch button sends a key to the host, and
// the action registered under that key counts the video and brings the collect button. The amounts
// are also checked on their own, without opening a panel.
class VideoAdOffer : public RewardScreensFixture {
  protected:
    // Opens the offer with reward `rewardNum` drawn.
    void openWith(int rewardNum) {
        // The button is normally brought by the timer, and press() refuses an element that is not
        // on screen.
        show(ui().videoAdButton, true);
        // Must come before the press, because the click itself makes the draw.
        testsupport::makeNextDraw(rewardNum, videoAdRewards::count);
        press("videoAdButton");
        ASSERT_EQ(ui().videoAdRewardNum, rewardNum);
    }
};

// The timer starts at 120 seconds: 119 leave the button hidden, and 119 + 1.1 = 120.1 bring it.
// The 300 is the five minutes of play, in seconds.
TEST_F(VideoAdOffer, TheButtonComesWhenTheTimerRunsOutAfterFiveMinutesOfPlay) {
    game().statTimePlayed = 300;
    run(119.0f);
    EXPECT_FALSE(onScreen("videoAdButton"));
    run(1.1f);
    EXPECT_TRUE(onScreen("videoAdButton"));
    press("videoAdButton");
    EXPECT_FALSE(onScreen("videoAdButton"));
    EXPECT_TRUE(onScreen("videoAdPanel"));
    EXPECT_EQ(ui().videoAdTimer, 180.0f) << "the next offer after three minutes";
    game().iapSkipAds = true;
    // Called directly, because the first press hid the button and press() would fail on it.
    ui().clickedVideoAdButton();
    EXPECT_EQ(ui().videoAdTimer, 300.0f) << "with the perk, after five";
}

struct AmountCase {
    int rewardNum;
    int highestWave;
    bool doubleAdRewards;
    bool otherPerks;  // double gold drops and double game speed
    // Pieces for gold, gems and blueprints, seconds for the three boosts.
    int amount;
};

class RewardAmounts : public VideoAdOffer, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(RewardAmounts, FollowTheBestWaveAndThePerks) {
    const AmountCase& c = GetParam();
    game().statHighestWave = c.highestWave;
    game().iap2xAdRewards = c.doubleAdRewards;
    // One flag sets both perks, so the rows check their joint effect and not each one alone.
    game().iap2xGoldDrop = game().iap2xGameSpeed = c.otherPerks;
    EXPECT_EQ(videoAdRewardAmount(game(), c.rewardNum), c.amount);
}

// Gold is four times the best wave within limits: 4 x 100 = 400 stands, while 4 x 3000 = 12000 is
// cut to 5000. Three doublings at that wave make it 40000, and the three perks double it three
// more times, to 320000. The boost rows show 120 seconds becoming 240 with doubled ad rewards.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardAmounts,
    ::testing::Values(AmountCase{videoAdRewards::gold, 50, false, false, 250},  // 4 x 50 raised to 250
                      AmountCase{videoAdRewards::gold, 100, false, false, 400},
                      AmountCase{videoAdRewards::gold, 3000, false, false, 5000 * 8},  // capped, then doubled
                      AmountCase{videoAdRewards::gold, 3000, true, true, 5000 * 64},
                      AmountCase{videoAdRewards::blueprints, 10, false, false, 10},
                      AmountCase{videoAdRewards::gems, 2500, true, true, 20 * 2 * 2 * 2 * 3},
                      AmountCase{videoAdRewards::doubleDamage, 10, false, false, 120},
                      AmountCase{videoAdRewards::doubleGold, 10, true, false, 240},
                      AmountCase{videoAdRewards::doubleSpeed, 10, true, false, 240}));

// These draws are left to chance. If all six are equally likely, 200 draws miss one of them with a
// probability of about 6 x (5/6)^200, far below one in a billion.
TEST_F(VideoAdOffer, TheDrawCoversAllSixAndLeavesOutDoubleSpeedWhenItIsOwned) {
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        ui().clickedVideoAdButton();
        drawn.insert(ui().videoAdRewardNum);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5}));
    game().iap2xGameSpeed = true;
    // Without this the 5 from the first round would stay in the set and hide whether double speed
    // is still drawn.
    drawn.clear();
    for (int i = 0; i < 200; ++i) {
        ui().clickedVideoAdButton();
        drawn.insert(ui().videoAdRewardNum);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(VideoAdOffer, WithSkipAdsEveryFifthOfferReachesAMilestoneWorthTenPercentDamage) {
    game().iapSkipAds = true;
    Tower& h = place(111, 1);
    h.baseDps = 1000;
    // Taken before any milestone, as the base for the ten percent below.
    const double before = h.getDps(true, false, false);
    for (int n = 1; n <= 4; ++n) {
        openWith(videoAdRewards::gems);
        EXPECT_TRUE(onScreen("videoAdCollectButton"));
        EXPECT_FALSE(onScreen("videoAdWatchButton"));
        EXPECT_FALSE(onScreen("videoAdExitButton"));
        EXPECT_EQ(text("videoAdDesc"), "享受您的奖励！");
        EXPECT_TRUE(onScreen("adMilestoneNo"));
        EXPECT_EQ(text("adMilestoneNoProgressText"), std::to_string(n) + " / 5 广告");
        EXPECT_FLOAT_EQ(static_cast<UiSlider&>(element("adMilestoneNoSlider")).value, n / 5.0f);
        EXPECT_EQ(text("videoAdTotalBonusText"), "当前总奖金: <color=blue>+0% 伤害</color>");
        press("videoAdCollectButton");
    }
    openWith(videoAdRewards::gems);
    // Already 5 before the fifth reward is collected, since opening the offer is what counts.
    EXPECT_EQ(game().adsWatched, 5);
    EXPECT_EQ(game().adMilestones, 1);
    EXPECT_TRUE(onScreen("adMilestoneYes"));
    EXPECT_FALSE(onScreen("adMilestoneNo"));
    EXPECT_EQ(text("videoAdTotalBonusText"), "当前总奖金: <color=blue>+10% 伤害</color>");
    // An exact comparison of doubles: multiplying the bonus in a different order inside getDps
    // could change the last bit and fail here.
    EXPECT_EQ(h.getDps(true, false, false), before * 1.1);
    press("videoAdCollectButton");
    EXPECT_EQ(game().resGems, 5 * 10);
}

TEST_F(VideoAdOffer, WithoutSkipAdsTheWatchButtonAsksTheHostAndItsConfirmationGrants) {
    testsupport::RecordingHost host;
    const std::vector<std::string>& sent = host.messages;
    // 9 videos are 4 past the last multiple of five, so the next one completes a milestone.
    game().adsWatched = 9;
    openWith(videoAdRewards::blueprints);
    EXPECT_EQ(text("videoAdDesc"), "观看一个15到30秒的短视频广告来获得这个令人敬畏的奖励？");
    EXPECT_EQ(text("videoAdRewardText"), "+10 蓝图");
    EXPECT_EQ(text("adMilestoneNoProgressText"), "4 / 5 广告");
    EXPECT_TRUE(onScreen("videoAdExitButton"));
    EXPECT_FALSE(onScreen("videoAdCollectButton"));
    press("videoAdWatchButton");
    ASSERT_EQ(sent, std::vector<std::string>{"RewardVideoAdReward"});
    EXPECT_FALSE(onScreen("videoAdCollectButton")) << "nothing until the host confirms the video";
    EXPECT_EQ(game().adsWatched, 9);

    // The host's confirmation runs what the game registered for the key it sent.
    auto& registered = SendMsgAndroidUtil::actDict();
    // Checked before indexing, which on a standard map would insert an empty entry for a missing
    // key.
    ASSERT_TRUE(registered.count("RewardVideoAdReward"));
    registered["RewardVideoAdReward"]();
    EXPECT_EQ(game().adsWatched, 10);
    // 1 and not 10 / 5 = 2: reaching a multiple of five adds one milestone, and setting the
    // counter to 9 by hand added none for the first five.
    EXPECT_EQ(game().adMilestones, 1);
    EXPECT_TRUE(onScreen("adMilestoneYes"));
    EXPECT_TRUE(onScreen("videoAdCollectButton"));
    EXPECT_FALSE(onScreen("videoAdWatchButton"));
    EXPECT_EQ(text("videoAdDesc"), "享受您的奖励！");
    registered["RewardVideoAdReward"]();
    EXPECT_EQ(game().adsWatched, 10) << "a second confirmation of the same video counts nothing";
    press("videoAdCollectButton");
    EXPECT_EQ(game().resBps, 10);
    // The action stays registered after the reward is collected, so it has to cope with being run
    // late.
    registered["RewardVideoAdReward"]();
    EXPECT_EQ(game().adsWatched, 10) << "nor one with no offer on screen";
}

TEST_F(VideoAdOffer, TheButtonDoesNothingDuringTheTutorialsPlacementStep) {
    DataManager::Instance->onTutNum = 3;
    show(ui().videoAdButton, true);
    ui().clickedVideoAdButton();
    EXPECT_TRUE(shown(ui().videoAdButton));
    EXPECT_FALSE(shown(ui().videoAdPanel));
    // Still the starting 120 and not 180, so the refused click does not restart the wait.
    EXPECT_EQ(ui().videoAdTimer, 120.0f);
}

TEST_F(VideoAdOffer, TheExitButtonClosesTheOfferUnpaid) {
    openWith(videoAdRewards::gold);
    press("videoAdExitButton");
    EXPECT_FALSE(onScreen("videoAdPanel"));
    EXPECT_EQ(game().resGold, 0);
    EXPECT_EQ(game().adsWatched, 0);
}

TEST_F(VideoAdOffer, CollectingPaysEachRewardAndStacksTheBoostIcons) {
    // Lets every offer below open straight on its collect button, with no host involved.
    game().iapSkipAds = true;
    // Makes the gold reward 250, as 4 x 50 = 200 is raised to the minimum.
    game().statHighestWave = 50;
    openWith(videoAdRewards::doubleDamage);
    EXPECT_EQ(text("videoAdRewardText"), "两倍伤害\n持续 120 秒");
    EXPECT_EQ(static_cast<UiImage&>(element("videoAdIcon1")).sprite, VideoAdPanel::dmgSprite);
    EXPECT_EQ(static_cast<UiImage&>(element("videoAdIcon4")).sprite, VideoAdPanel::dmgSprite);
    press("videoAdCollectButton");
    EXPECT_FALSE(onScreen("videoAdPanel"));
    EXPECT_EQ(ui().videoAdDmgBoostTimer, 120.0f);
    EXPECT_TRUE(onScreen("videoAdDmgIcon"));
    EXPECT_EQ(ui().videoAdDmgIcon->position, (Vec2{-5, 120}));

    // A hero-pack offer button above the icons lowers the column.
    UiPanel offerButton;
    ui().iapAdButton = &offerButton;
    openWith(videoAdRewards::doubleGold);
    EXPECT_EQ(text("videoAdRewardText"), "两倍金币掉落\n持续 120 秒");
    press("videoAdCollectButton");
    EXPECT_EQ(ui().videoAdGoldBoostTimer, 120.0f);
    // The positions fit rows of 80: the second row is 120 + 80 = 200, and the offer button pushes
    // it down by another 80 to 280. The speed icon, third, follows at 360.
    EXPECT_EQ(ui().videoAdGoldIcon->position, (Vec2{-5, 280}));

    openWith(videoAdRewards::doubleSpeed);
    EXPECT_EQ(text("videoAdRewardText"), "两倍游戏速度\n持续 120 秒");
    press("videoAdCollectButton");
    EXPECT_EQ(game().iap2xSpeedTemp, 120);
    EXPECT_EQ(game().settings2xSpeed, 2.0f);
    EXPECT_EQ(ui().videoAdSpeedIcon->position, (Vec2{0, 360}));

    openWith(videoAdRewards::gold);
    EXPECT_EQ(text("videoAdRewardText"), "+250 金币");
    press("videoAdCollectButton");
    EXPECT_EQ(game().resGold, 250);
    EXPECT_EQ(game().statGoldEarned, 250);
    EXPECT_EQ(ui().resGoldText->text, "250");
    openWith(videoAdRewards::gems);
    press("videoAdCollectButton");
    EXPECT_EQ(game().resGems, 10);
    EXPECT_EQ(game().statGemsEarned, 10);
    openWith(videoAdRewards::blueprints);
    press("videoAdCollectButton");
    EXPECT_EQ(game().statBpsEarned, 10);

    // The boosts run out in real time and take their icons with them.
    run(121.0f);
    // No time was run between the collections, so all three boosts still had their full 120
    // seconds and 121 outlast them together.
    EXPECT_FALSE(onScreen("videoAdDmgIcon"));
    EXPECT_FALSE(onScreen("videoAdGoldIcon"));
    EXPECT_FALSE(onScreen("videoAdSpeedIcon"));
    // The speed setting ends at 1.15, not at 1.
    EXPECT_EQ(game().settings2xSpeed, 1.15f);
    // The panel is a local of this test and is gone before the fixture tears the scene down, so
    // the pointer must not outlive it.
    ui().iapAdButton = nullptr;
}

}  // namespace
}  // namespace hr
