// The host bridge: what the game sends in each flow and in which order, what a host's answers
// grant (once per video asked for), the game without a host, custom rewards and the receiver's
// life across scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heroes/TowerInfoMenu.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/DesktopHost.h"
#include "rewards/IapManagerKong.h"
#include "rewards/ReciveAndroidMsgUtil.h"
#include "rewards/RewardVideoManager.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "rewards/StandInVideoPanel.h"
#include "support/GameFixture.h"
#include "support/RecordingHost.h"
#include "ui/MainMenu.h"

namespace hr {
namespace {

using testsupport::RecordingHost;
using Messages = std::vector<std::string>;

class HostBridgeTest : public GameFixture {
  protected:
    void SetUp() override {
        // The host is a member and so exists before this call, which loads the scene; that is how
        // the load's own message gets recorded.
        GameFixture::SetUp();
        sceneLoadMessages = host.messages;
        host.messages.clear();
    }
    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }
    // A player's tap on the element `name`, which must be on screen.
    void press(const std::string& name) {
        // ASSERT_TRUE leaves only this helper: the test body goes on after a missing element, just
        // without the tap.
        UiElement* e = canvas().find(name);
        ASSERT_TRUE(e && e->activeInHierarchy()) << name << " is not on screen";
        // The tap goes through the canvas at the element's centre, so whatever covers that point
        // takes it instead.
        canvas().click(e->rect().center());
    }
    // Indexing adds a zero entry for an identifier not yet granted, so a test that needs the map
    // empty has to look at the map itself.
    int grants(const std::string& identifier) { return IapManagerKong::Instance->grantsById[identifier]; }

    RecordingHost host;
    Messages sceneLoadMessages;
};

TEST_F(HostBridgeTest, TheShopFlowSendsTheMenuTheTabAndTheVideoAndTheAnswerGrantsOnce) {
    EXPECT_EQ(sceneLoadMessages, Messages{"LoadGameScene"});
    press("tut1MainMenuButton");
    press("shopMenuButton");
    press("goldDropWatchButton");
    EXPECT_EQ(host.messages, (Messages{"ClickopenMainMenu", "ClickshopMenuButton", "RewardBuyGoldDropx2"}));
    EXPECT_FALSE(game().iap2xGoldDrop) << "nothing before the host's answer";

    LogCapture log;
    RecordingHost::watched("RewardBuyGoldDropx2");
    EXPECT_TRUE(game().iap2xGoldDrop);
    EXPECT_EQ(game().resGems, 100);
    EXPECT_TRUE(log.contains("有参奖励发放!"));
    EXPECT_TRUE(ui().iapBlackBg->activeSelf()) << "the result dialog";

    // The same answer again, with no video asked for: nothing more.
    RecordingHost::watched("RewardBuyGoldDropx2");
    EXPECT_EQ(game().resGems, 100);
    // The perk's flag would look the same after a second grant; the gems and this count are what
    // would show one.
    EXPECT_EQ(grants("qeld.2xgolddrop"), 1);
    EXPECT_TRUE(log.containsError("not asked for"));

    // An owned perk is covered: its button takes no more taps.
    press("iapResultOkButton");
    // Drops the three messages of the first flow, so that an empty list below means the tap on the
    // covered button sent nothing.
    host.messages.clear();
    press("goldDropWatchButton");
    EXPECT_TRUE(host.messages.empty());
    // A pack can be had again: each video asked for and answered grants once.
    for (int videos = 1; videos <= 2; ++videos) {
        press("pack1WatchButton");
        RecordingHost::watched("RewardBuyHandfulOfGoodles");
        // The first answer used up the pending mark, so this one adds nothing: the count reads 1
        // and then 2, not 2 and then 4.
        RecordingHost::watched("RewardBuyHandfulOfGoodles");
        EXPECT_EQ(grants("qeld.res2"), videos);
        press("iapResultOkButton");
    }
}

TEST_F(HostBridgeTest, TheHeroPackFlowReportsTheOfferThenAsksForItsVideo) {
    // One hour played, in seconds, leaves the two hours that the offer's clock shows below.
    game().statTimePlayed = 3600;
    show(ui().packStarterButton, true);
    press("packStarterButton");
    EXPECT_EQ(ui().packPanelMain->activeSelf(), true);
    EXPECT_EQ(canvas().find("packStarterTimeText")->activeInHierarchy(), true);
    EXPECT_EQ(static_cast<UiText*>(canvas().find("packStarterTimeText"))->text, "只剩 <color=blue>2h 0m</color>");
    // Each hero of the pack has its sheet.
    press("packStarter_rangerInfoButton");
    EXPECT_TRUE(towers().infoTowerMenu->activeSelf());
    EXPECT_EQ(TowerInfoMenu::Instance->thisTower, towers().ranger);
    towers().infoTowerMenu->setActive(false);
    press("packStarterWatchButton");
    // The list is compared whole, so it also shows that opening and closing the hero's sheet sends
    // no message.
    EXPECT_EQ(host.messages, (Messages{"ClickclickedPackButton0", "RewardBuyStarterHeroPark"}));
    RecordingHost::watched("RewardBuyStarterHeroPark");
    EXPECT_TRUE(game().iapStarterPack);
    EXPECT_FALSE(ui().packStarterButton->activeSelf());
}

TEST_F(HostBridgeTest, TheHeroPacksWaitForTheTutorialsEnd) {
    DataManager::Instance->onTutNum = 5;
    // Calls the handler directly, since the button need not be on screen; the refusal comes before
    // the message to the host, which the empty list proves.
    ui().clickedPackButton(1);
    EXPECT_FALSE(ui().packPanelMain->activeSelf());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HostBridgeTest, TheTimeWarpAsksForItsVideoAndTheAnswerContinues) {
    show(ui().defeatPanel, true);
    ui().clickedTimeWarpButton();
    EXPECT_EQ(host.messages, (Messages{"RewardTimeWarp"}));
    // Asking alone changes nothing; the continue waits for the host's answer.
    EXPECT_FALSE(ui().isContinuing);
    RecordingHost::watched("RewardTimeWarp");
    EXPECT_TRUE(ui().isContinuing);
    EXPECT_FALSE(ui().defeatPanel->activeSelf());
}

TEST_F(HostBridgeTest, EveryEntryPointAsksForItsOwnKeyAndItsAnswerGrantsItsIdentifier) {
    // Walks the game's own table, so a new entry is tested without a change here. Two entries with
    // one identifier would fail, because its count would reach 2.
    for (const RewardVideoManager::EntryPoint& entry : RewardVideoManager::entryPoints()) {
        host.messages.clear();
        RewardVideoManager::watch(entry.adType);
        EXPECT_EQ(host.messages, Messages{"Reward" + entry.adType});
        RecordingHost::watched("Reward" + entry.adType);
        EXPECT_EQ(grants(entry.identifier), 1) << entry.adType;
    }
}

TEST_F(HostBridgeTest, AnEmptyAdTypeIsAnErrorAndSendsNothing) {
    LogCapture log;
    SendMsgAndroidUtil::ClickWatchAdBtn("", [] {});
    EXPECT_TRUE(log.containsError("广告类型为空!"));
    EXPECT_TRUE(host.messages.empty());
    // An empty type would leave the bare prefix as the key, so this checks that no callback was
    // registered under it.
    EXPECT_EQ(SendMsgAndroidUtil::actDict().count("Reward"), 0u);
}

TEST_F(HostBridgeTest, TheFirstCallbackOfAKeyIsTheOneThatRuns) {
    // Counters that outlive the test, as the registered callback does.
    static int first = 0, second = 0;
    // Statics keep their values when the test is repeated in one process, so they are set back
    // before use.
    first = second = 0;
    SendMsgAndroidUtil::ClickWatchAdBtn("FirstWins", [] { ++first; });
    SendMsgAndroidUtil::ClickWatchAdBtn("FirstWins", [] { ++second; });
    // Both requests reach the host, although the second neither replaces the callback nor adds a
    // second pending video.
    EXPECT_EQ(host.messages, (Messages{"RewardFirstWins", "RewardFirstWins"}));
    RecordingHost::watched("RewardFirstWins");
    RecordingHost::watched("RewardFirstWins");
    EXPECT_EQ(first, 1) << "two requests of one key are one video asked for";
    EXPECT_EQ(second, 0);
}

TEST_F(HostBridgeTest, AnAnswerToAKeyNeverAskedForIsAnErrorAndGrantsNothing) {
    LogCapture log;
    RecordingHost::watched("RewardNobodyAsked");
    // This error belongs to a key without a callback. A key with a callback but no pending video
    // gives "not asked for" instead.
    EXPECT_TRUE(log.containsError("参数异常或未注册Action:RewardNobodyAsked"));
    EXPECT_TRUE(IapManagerKong::Instance->grantsById.empty());
}

TEST_F(HostBridgeTest, AnAnswerAfterTheSceneChangedGrantsNothing) {
    RewardVideoManager::BuyHeroDamagex2();
    ASSERT_EQ(SendMsgAndroidUtil::pendingVideos().count("RewardBuyHeroDamagex2"), 1u);
    // The game scene goes and a new one comes, as a reload does.
    scene.reset();
    // Only the base SetUp runs, which is enough for a new scene. The callback is still registered
    // but the pending mark is gone, hence "not asked for" below and no grant in the new game.
    GameFixture::SetUp();
    LogCapture log;
    RecordingHost::watched("RewardBuyHeroDamagex2");
    EXPECT_FALSE(game().iap2xHeroDamage);
    EXPECT_EQ(game().resGems, 0);
    EXPECT_TRUE(log.containsError("not asked for"));
}

TEST_F(HostBridgeTest, ClosingAScreenOfTheHostIsSentAsCloseAndItsName) {
    SendMsgAndroidUtil::ClickOpenUIBtn("defeatPanel", false);
    EXPECT_EQ(host.messages, Messages{"ClosedefeatPanel"});
}

TEST(HostBridgeWithoutHost, NothingIsSentRegisteredOrAskedFor) {
    // The installed host is shared by the whole process, so one left behind by another test would
    // make the checks below meaningless.
    ASSERT_EQ(HostBridge::installed(), nullptr);
    bool ran = false;
    // The callback refers to a local variable. That is sound only because nothing gets registered
    // without a host; a registered callback would outlive `ran`.
    SendMsgAndroidUtil::ClickWatchAdBtn("NoHostVideo", [&] { ran = true; });
    EXPECT_EQ(SendMsgAndroidUtil::actDict().count("RewardNoHostVideo"), 0u);
    EXPECT_EQ(SendMsgAndroidUtil::pendingVideos().count("RewardNoHostVideo"), 0u);
    HostBridge::callReceiver(HostBridge::Inbound::GetAndroidMsg, "RewardNoHostVideo");
    EXPECT_FALSE(ran);
}

// Zero can stand for "no call" in `passed` because a zero amount is itself not handed on, as the
// case "m0" shows.
struct CustomCase {
    const char* text;
    int passed;          // 0: nothing passed on
    const char* logged;  // an error logged, or ""
};

class CustomRewards : public GameFixture, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomRewards, PassTheWholeNumberAfterTheLastM) {
    // A list tells a missing call from a call with 0, and one call from two.
    std::vector<int> passed;
    ReciveAndroidMsgUtil::Instance()->rewardAct = [&](int amount) { passed.push_back(amount); };
    LogCapture log;
    RecordingHost::customReward(GetParam().text);
    EXPECT_EQ(passed, GetParam().passed ? std::vector<int>{GetParam().passed} : std::vector<int>{});
    // An empty `logged` makes no demand on the log; it does not require silence.
    if (*GetParam().logged) {
        EXPECT_TRUE(log.containsError(GetParam().logged));
    }
}

// In "m12m7" only the 7 after the last m counts. "42" has no m and is read whole, "m2x" is not a
// whole number and yields nothing rather than 2, and "gem" ends in its m, so the amount is missing
// and an error is logged.
INSTANTIATE_TEST_SUITE_P(Texts, CustomRewards,
                         ::testing::Values(CustomCase{"m25", 25, ""}, CustomCase{"42", 42, ""},
                                           CustomCase{"gem", 0, "未添加数量"}, CustomCase{"m0", 0, ""},
                                           CustomCase{"m12m7", 7, ""}, CustomCase{"m2x", 0, ""},
                                           CustomCase{"", 0, "未添加数量"}));

TEST_F(HostBridgeTest, ASecondReceiverInTheSameSceneRemovesItself) {
    ReciveAndroidMsgUtil* living = ReciveAndroidMsgUtil::Instance();
    ASSERT_NE(living, nullptr);
    EXPECT_EQ(ReciveAndroidMsgUtil::mark, "GameScene");
    // The twin has the same object name as the living receiver, so the search by name at the end
    // could find it if it stayed.
    GameObject* twin = scene->createObject("ReciveAndroidMsgUtil");
    twin->addComponent<ReciveAndroidMsgUtil>();
    frame();
    EXPECT_EQ(ReciveAndroidMsgUtil::Instance(), living);
    EXPECT_EQ(scene->find("ReciveAndroidMsgUtil"), living->gameObject);
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// The desktop's own host, as `heroes-road --host desktop` installs it.
class DesktopHostTest : public GameFixture {
  protected:
    void SetUp() override {
        // Comes before the base SetUp, because loading the scene already sends a message to the
        // host.
        HostBridge::install(&host);
        GameFixture::SetUp();
    }
    void TearDown() override {
        // The scene goes first and the host is uninstalled after it. The bridge must not keep a
        // pointer to the member `host` once the test object is destroyed.
        GameFixture::TearDown();
        HostBridge::install(nullptr);
    }
    DesktopHost host;
};

TEST_F(DesktopHostTest, LogsEveryMessageAndPlaysAStandInForEveryRewardVideo) {
    LogCapture log;
    SendMsgAndroidUtil::ClickSelectBtn("openMainMenu");
    EXPECT_TRUE(log.contains("host message: ClickopenMainMenu"));

    // A key of its own: the first callback of a key stays registered for the whole test program.
    static int watched = 0;
    SendMsgAndroidUtil::ClickWatchAdBtn("StandInTest", [] { ++watched; });
    StandInVideoPanel& video = *StandInVideoPanel::Instance;
    ASSERT_TRUE(video.standInVideoPanel->activeSelf());
    // A key without a title of its own is shown as it is, unlike the two named entries below.
    EXPECT_EQ(video.nameText->text, "StandInTest");
    EXPECT_EQ(StandInVideoPanel::entryName("VideoAdReward"), "视频广告奖励");
    EXPECT_EQ(StandInVideoPanel::entryName("BuyEpicHeroPack"), "史诗英雄礼包");
    EXPECT_EQ(video.countdownText->text, "5 秒后领取奖励");
    // Leaves 1.5 seconds, which the countdown rounds up to 2; the next run of 1.6 seconds passes
    // the end by a small margin.
    run(StandInVideoPanel::kVideoSeconds - 1.5f);
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(video.countdownText->text, "2 秒后领取奖励");
    run(1.6f);
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(video.standInVideoPanel->activeSelf());

    // Closed early: not watched, nothing runs, not even later.
    SendMsgAndroidUtil::ClickWatchAdBtn("StandInTest", [] { ++watched; });
    run(2);
    video.closeEarly();
    // Runs a whole video length after the closing, so a countdown still going would reach its end
    // here and raise `watched` to 2.
    run(StandInVideoPanel::kVideoSeconds);
    EXPECT_EQ(watched, 1);
    EXPECT_TRUE(log.contains("stand-in video closed before its end, not watched: RewardStandInTest"));
}

}  // namespace
}  // namespace hr
