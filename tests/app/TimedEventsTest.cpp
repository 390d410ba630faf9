// The timed events on the game's own backend, whose clock the tests hold and move: the first
// dates of a new player, offline time, the daily-play button at the server's midnight, the mode
// buttons' looks, a backend that goes away and comes back, and the gift from title data.

#include <sstream>

#include "app/HeldClockGame.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "server/AdminCommand.h"
#include "server/EmbeddedServer.h"
#include "server/ServerTime.h"
#include "ui/GiftPanel.h"
#include "ui/ModeButtons.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

// The look of one mode button, on elements of the test's own (the HUD that shows them is
// another screen's business).
struct ButtonElements {
    UiImage icon;
    UiText text;
    UiPanel dot;
    void attach(ModeButton& button) {
        button.icons = {&icon};
        button.text = &text;
        button.noticeDot = &dot;
    }
};

class TimedEventsTest : public HeldClockGameTest {
  protected:
    void TearDown() override {
        for (ModeButton* b : modeButtons()) *b = ModeButton{};
        HeldClockGameTest::TearDown();
    }

    static std::array<ModeButton*, 4> modeButtons() {
        ModeButtons& m = ModeButtons::instance();
        return {&m.challengeMap, &m.epicBoss, &m.bounty, &m.tournament};
    }

    // Playing, with the mode buttons and the daily-play button on elements of the test's own
    // when no screen gave them any.
    void startPlaying() {
        HeldClockGameTest::startPlaying();
        for (size_t i = 0; i < modeButtons().size(); ++i) elements[i].attach(*modeButtons()[i]);
        if (!ui().dailyPlayButton) ui().dailyPlayButton = &dailyPlayButton;
        show(ui().dailyPlayButton, false);
    }

    // `heroes-road-server admin ...` on the game's own backend, as an operator runs it.
    void admin(std::vector<std::string> args) {
        server::ServerSettings backend;
        backend.database = (dir / "backend.sqlite").string();
        args.insert(args.begin() + 1, LoginSettings::defaultDeviceTitleId);
        std::istringstream in;
        std::ostringstream out, err;
        ASSERT_EQ(server::runAdminCommand(backend, args, in, out, err), 0) << err.str();
    }

    std::string caption(const ModeButton& b) { return b.caption(); }

    std::array<ButtonElements, 4> elements;
    UiPanel dailyPlayButton;
};

TEST_F(TimedEventsTest, ANewPlayersFirstAnswerOnAThursdayFillsTheDatesAndCountsThreeDaysToSunday) {
    startPlaying();
    GameManager& g = game();
    for (std::string* date : {&g.lastPlayTime, &g.dailyPlayNextTime, &g.epicBossNextTime, &g.tournLastDate,
                              &g.challengeMapNextDate, &g.bountyLastDate, &g.lastGiftDate})
        date->clear();
    g.tournClaimedReward = false;
    g.bountySpawns = 0;
    LogCapture log;
    timeCheck();

    EXPECT_TRUE(log.contains("server time: 2026-12-24 10:00:00"));
    EXPECT_EQ(g.currTime, parseDateTime("2026-12-24 10:00:00"));
    EXPECT_EQ(g.lastPlayTime, "2026-12-24 10:00:00");
    EXPECT_EQ(g.dailyPlayNextTime, "2026-12-25 00:00:00");
    EXPECT_EQ(g.epicBossNextTime, "2026-12-24 10:00:00");
    EXPECT_EQ(g.tournLastDate, "2026-12-19 00:00:00");  // five days back: a Saturday
    EXPECT_TRUE(g.tournClaimedReward);
    EXPECT_EQ(g.challengeMapNextDate, "2026-12-24 00:00:00");
    EXPECT_EQ(g.lastGiftDate, "2026-12-23 00:00:00");
    // The bounty's first day was yesterday, so today brings its first spawn.
    EXPECT_EQ(g.bountyLastDate, "2026-12-24 00:00:00");
    EXPECT_EQ(g.bountySpawns, 1);

    const ModeButtons& buttons = ModeButtons::instance();
    EXPECT_EQ(g.tournStatus, 4);
    EXPECT_FALSE(g.tournActive);
    EXPECT_EQ(caption(buttons.tournament), "2d 14h");  // to Sunday's midnight
    EXPECT_EQ(elements[3].icon.color, UIManager::colorWhiteFaded);
    EXPECT_EQ(caption(buttons.challengeMap), "开始!");
    EXPECT_EQ(caption(buttons.epicBoss), "开始!");
    EXPECT_EQ(caption(buttons.bounty), "开始!");
    EXPECT_EQ(g.bountyStatus, 3);
    EXPECT_TRUE(elements[2].dot.activeSelf());
    EXPECT_FALSE(ui().dailyPlayButton->activeSelf());  // from tomorrow on
}

TEST_F(TimedEventsTest, OfflineGoldNeedsFiveMinutesAwayOnTheServersClock) {
    startPlaying();
    struct Case {
        int64_t secondsAway;
        const char* logged;
    };
    for (const Case& c : {Case{299, "offline time = 299"}, Case{300, "offline time = 300"},
                          Case{36000, "offline time = 36,000"}}) {
        SCOPED_TRACE(c.secondsAway);
        timeCheck();
        const std::string before = game().lastPlayTime;
        clock.advance(c.secondsAway * 1000);
        LogCapture log;
        timeCheck();
        EXPECT_TRUE(log.contains(c.logged));
        // The gap is counted once: the next check starts from this one.
        EXPECT_EQ(*parseDateTime(game().lastPlayTime) - *parseDateTime(before),
                  TimeSpan::fromSeconds(c.secondsAway));
    }
}

TEST_F(TimedEventsTest, TheDailyRewardOpensAtTheServersMidnightWhateverThisMachinesClockSays) {
    // The server's clock years before this machine's: the device clock would have opened it long ago.
    clock.set(utcMillis(2020, 2, 28, 23, 59, 30));
    startPlaying();
    game().dailyPlayNextTime = "2020-02-29 00:00:00";
    show(ui().dailyPlayButton, false);
    timeCheck();
    EXPECT_FALSE(ui().dailyPlayButton->activeSelf());
    EXPECT_EQ(game().currTime, parseDateTime("2020-02-28 23:59:30"));

    clock.advance(40 * 1000);
    timeCheck();
    EXPECT_TRUE(ui().dailyPlayButton->activeSelf());
    EXPECT_EQ(game().currTime, parseDateTime("2020-02-29 00:00:10"));
}

TEST_F(TimedEventsTest, ABountySpawnComesOncePerServerDayHoweverLongTheGap) {
    startPlaying();
    GameManager& g = game();
    g.bountyLastDate = "2026-12-21 00:00:00";  // three days ago
    g.bountySpawns = 0;
    timeCheck();
    EXPECT_EQ(g.bountySpawns, 1);
    EXPECT_EQ(g.bountyLastDate, "2026-12-24 00:00:00");
    timeCheck();
    EXPECT_EQ(g.bountySpawns, 1);

    // The spawn used, the button counts to midnight with its icons white.
    g.bountySpawns = 0;
    timeCheck();
    const ModeButton& bounty = ModeButtons::instance().bounty;
    EXPECT_EQ(caption(bounty), "14h 0m");
    EXPECT_EQ(elements[2].icon.color, UIManager::colorWhite);
    EXPECT_FALSE(elements[2].dot.activeSelf());

    g.statHighestWave = 499;
    timeCheck();
    EXPECT_EQ(g.bountyStatus, 1);
    EXPECT_EQ(caption(bounty), "暂无");
}

TEST_F(TimedEventsTest, ATournamentDayNeedsATournamentDateAtMidnight) {
    clock.set(utcMillis(2026, 12, 27, 10));  // a Sunday; the session lasts into Monday morning
    startPlaying();
    struct Case {
        const char* tournamentDate;
        const char* joined;  // tournLastDate
        int64_t at;
        int status;
        const char* shown;
    };
    const Case cases[] = {
        {"2026-12-27 00:00:00", "2026-12-23 00:00:00", utcMillis(2026, 12, 27, 0, 0, 5), 1, "开始!"},
        {"2026-12-27 00:00:00", "2026-12-27 00:00:00", utcMillis(2026, 12, 27, 20), 2, "4h 0m"},
        // An operator's date with a time of day never matches the day: no tournament at all.
        {"2026-12-27 10:00:00", "2026-12-23 00:00:00", utcMillis(2026, 12, 27, 0, 0, 5), 4, "暂无"},
        {"2026-12-27 10:00:00", "2026-12-23 00:00:00", utcMillis(2026, 12, 27, 10, 30), 4, "暂无"},
        {"2026-12-27 10:00:00", "2026-12-23 00:00:00", utcMillis(2026, 12, 27, 23, 59), 4, "暂无"},
        // The day after a joined tournament: its reward waits.
        {"2026-12-27 00:00:00", "2026-12-27 00:00:00", utcMillis(2026, 12, 28, 9), 3, "领取!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tournamentDate) + " at " +
                     formatDateTime(DateTime::fromUnixSeconds(c.at / 1000)));
        admin({"set-title-data", "TournamentDate", c.tournamentDate});
        clock.set(c.at);
        game().tournLastDate = c.joined;
        game().tournClaimedReward = false;
        timeCheck();
        EXPECT_EQ(game().tournOnDate, c.tournamentDate);
        EXPECT_EQ(game().tournStatus, c.status);
        EXPECT_EQ(game().tournActive, c.status == 2);
        EXPECT_EQ(caption(ModeButtons::instance().tournament), c.shown);
    }
}

TEST_F(TimedEventsTest, TitleDataTheGameCannotUseIsLeftAsItWas) {
    startPlaying();
    timeCheck();
    const int type = game().tournOnType;
    admin({"set-title-data", "TournamentType", "2.5"});
    admin({"set-title-data", "OnVersionNum", "3"});
    LogCapture log;
    timeCheck();
    EXPECT_EQ(game().tournOnType, type);
    EXPECT_TRUE(log.containsError("拒绝强制更新"));  // and nothing else comes of it
    EXPECT_TRUE(login().isConnectedPlayfab);
}

TEST_F(TimedEventsTest, TitleDataRefusedAfterTheTimeOnlyTakesTheTournamentAway) {
    startPlaying();
    timeCheck();
    ASSERT_EQ(game().bountyStatus, 3);
    // The player's calls are spent (the backend's clock stands still, so none come back), then
    // one comes back: the time check's first call passes, its title data is refused.
    BackendClient& client = online->client();
    for (bool refused = false; !refused;) {
        Answer<GetTimeResult> time;
        client.GetTime({}, time.onResult(), time.onError());
        ASSERT_TRUE(settle());
        refused = time.failed;
    }
    clock.advance(150);
    LogCapture log;
    timeCheck();
    EXPECT_TRUE(log.contains("server time: 2026-12-24 10:00:00"));
    EXPECT_TRUE(log.containsError("error getting tournament data"));
    EXPECT_EQ(game().tournStatus, 4);
    EXPECT_EQ(caption(ModeButtons::instance().tournament), "暂无");
    EXPECT_TRUE(login().isConnectedPlayfab);
    EXPECT_EQ(game().bountyStatus, 3);  // the rest stands as the last title data left it
}

TEST_F(TimedEventsTest, AnUnreachableBackendSwitchesTheTimedFeaturesOffUntilItIsBack) {
    startPlaying();
    timeCheck();
    show(ui().dailyPlayButton, true);
    server::EmbeddedServer& backend = *online->embeddedBackend();
    const uint16_t port = backend.port();
    backend.stop();

    LogCapture log;
    for (int i = 0; i < 21 && login().isConnectedPlayfab; ++i) {
        frame(1.0f);
        settle();
    }
    EXPECT_TRUE(log.containsError("failed to get server time... reconnecting..."));
    EXPECT_FALSE(login().isConnectedPlayfab);
    for (const ModeButton* b : modeButtons()) EXPECT_EQ(caption(*b), "暂无");
    EXPECT_EQ(game().tournStatus, 5);
    EXPECT_EQ(game().bountyStatus, 4);
    EXPECT_FALSE(ui().dailyPlayButton->activeSelf());

    // Back on the same address: the next login attempt reconnects, the next check switches on.
    backend.start(dir.path().string(),
                  {LoginSettings::defaultDeviceTitleId, LoginSettings::defaultPortalTitleId}, port);
    for (int i = 0; i < 120 && game().bountyStatus != 3; ++i) {
        frame(1.0f);
        settle();
    }
    EXPECT_TRUE(login().isConnectedPlayfab);
    EXPECT_EQ(game().bountyStatus, 3);
    EXPECT_EQ(game().tournStatus, 4);
    EXPECT_NE(caption(ModeButtons::instance().challengeMap), "暂无");
}

TEST_F(TimedEventsTest, AGiftIsClaimedByItsPlayerOnItsDayAndOnlyOnce) {
    startPlaying();
    timeCheck();
    ui().clickedOfflineCollectButton();  // the gold earned since the save comes over the screen first
    UiCanvas& canvas = *scenes->activeScene()->findComponent<UiCanvas>();
    UiButton& giftButton = *GiftPanel::Instance->giftButton;
    auto pressGift = [&] {
        canvas.click(giftButton.rect().center());
        EXPECT_FALSE(giftButton.interactable);  // while the backend is asked
        ASSERT_TRUE(settle());
        EXPECT_TRUE(giftButton.interactable);
    };
    const std::string me = login().playFabID;
    struct Case {
        const char* what;
        std::string forPlayer;
        const char* day;
        int goldGained;
    };
    const Case cases[] = {
        {"dated yesterday", me, "2026-12-23", 0},
        {"someone else's", "0123456789ABCDEF", "2026-12-24", 0},
        {"mine, today", me, "2026-12-24", 1000},
        {"the same again", me, "2026-12-24", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.forPlayer == me) {
            admin({"set-gift", c.forPlayer, c.day, "gold=1000", "keys=2", "speed=1"});
        } else {  // a player of another backend, say: only the raw keys can name him
            admin({"set-title-data", "GiftId", c.forPlayer});
            admin({"set-title-data", "GiftDate", c.day});
        }
        const int gold = game().resGold;
        const int keys = game().resSps;
        show(GiftPanel::Instance->giftSuccessPanel, false);
        pressGift();
        EXPECT_EQ(game().resGold - gold, c.goldGained);
        EXPECT_EQ(game().resSps - keys, c.goldGained ? 2 : 0);
        EXPECT_EQ(GiftPanel::Instance->giftSuccessPanel->activeSelf(), c.goldGained > 0);
    }
    EXPECT_TRUE(game().iap2xGameSpeed);
    EXPECT_EQ(game().settings2xSpeed, 2.0f);
    EXPECT_EQ(game().lastGiftDate, "2026-12-24 00:00:00");
    EXPECT_EQ(GiftPanel::Instance->giftGoldText->text, "+1,000 金币");
}

TEST_F(TimedEventsTest, AnAccountWhoseStatisticsNoPlayCouldReachIsFlaggedAndAsksNothing) {
    startPlaying();
    game().statTimePlayed = 10;
    game().statHighestWave = 5000;
    game().checkTimes();
    EXPECT_TRUE(game().isAutoBanned);
    EXPECT_FALSE(login().isConnectedPlayfab);
    EXPECT_EQ(online->client().callsInFlight(), 0);
}

}  // namespace
}  // namespace hr
