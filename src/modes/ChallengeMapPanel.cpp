/*
 * Draws the challenge map's entry and result panels, works out the orbs of a run before cards, and
 * passes the clicks on to UIManager, which runs the mode. When a run ends,
 * UIManager::endChallengeMap calls challengeMapOrbs, adds the card bonus and gives the outcome to
 * showResult. UIManager must exist before bindScreen runs, since it receives two of the bound
 * elements.
 */
#include "modes/ChallengeMapPanel.h"

#include <optional>

#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "platform/DateTime.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

ChallengeMapPanel::~ChallengeMapPanel() {
    if (Instance == this) Instance = nullptr;
}

// Kills 1 to 49 pay 1 orb each and kills 50 to 99 pay 2, so 50 kills give 49 + 2 = 51 and 100 give
// 49 + 100 + 3 = 152. The sum is kept in 64 bits and capped at INT32_MAX; no kills pay 0.
int challengeMapOrbs(int kills) {
    int64_t orbs = 0;
    for (int i = 1; i <= kills; ++i) orbs += i / 50 + 1;
    return orbs > INT32_MAX ? INT32_MAX : static_cast<int>(orbs);
}

void ChallengeMapPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedPlayChallengeMap",
                 [](const std::string&) { UIManager::Instance->clickedPlayChallengeMap(); });
    handlers.add("clickedChallengeMapStartButton",
                 [](const std::string&) { UIManager::Instance->clickedChallengeMapStartButton(); });
    handlers.add("clickedContinueChallengeMap",
                 [](const std::string&) { UIManager::Instance->clickedContinueChallengeMap(); });
    UiBinder b(screen, handlers);
    challengeMapKillRecordText = b.bind<UiText>("challengeMapKillRecordText");
    challengeMapPlayButton = b.bind<UiButton>("challengeMapPlayButton");
    challengeMapResultKillsText = b.bind<UiText>("challengeMapResultKillsText");
    challengeMapResultRecordText = b.bind<UiText>("challengeMapResultRecordText");
    challengeMapResultOrbsText = b.bind<UiText>("challengeMapResultOrbsText");
    UiElement* startButton = b.bind<UiElement>("challengeMapStartButton");
    UiElement* resultPanel = b.bind<UiElement>("challengeMapDefeatPanel");
    b.finish();
    // UIManager shows and hides these two itself during a run, so it holds the pointers and the
    // panel keeps none.
    UIManager::Instance->challengeMapStartButton = startButton;
    UIManager::Instance->challengeMapDefeatPanel = resultPanel;
}

void ChallengeMapPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    if (!g || !challengeMapKillRecordText) return;
    challengeMapKillRecordText->text =
        "一轮中最多的击杀: " + formatNumber(g->challengeMapKillRecord, NumberForm::N0);
    const bool connected = LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab;
    // A date never set, or one that cannot be read, keeps nobody from playing.
    const DateTime next = parseDateTime(g->challengeMapNextDate).value_or(DateTime::minValue()).date();
    bool enabled = false;
    std::string text;
    // The first obstacle found sets the text: connection, then date or wave.
    if (!connected) {
        text = "没有连接服务器";
    } else if (g->statHighestWave >= requiredWave && g->currTime.date() >= next) {
        enabled = true;
        text = "开始!";
    } else if (g->statHighestWave >= requiredWave) {
        text = "每天播放一次";
    } else {
        text = "需要80波.";
    }
    UIManager::updateButton(challengeMapPlayButton, enabled,
                            enabled ? UIManager::colorGreen : UIManager::colorGreyDark);
    // The caption is the button's first child; if that is not a text, it is left alone.
    if (auto* label = dynamic_cast<UiText*>(challengeMapPlayButton->child(0))) label->text = text;
}

void ChallengeMapPanel::showResult(int kills, int record, int paidOrbs) {
    if (!challengeMapResultKillsText) return;
    challengeMapResultKillsText->text = formatNumber(kills, NumberForm::N0);
    // endChallengeMap raises the record before calling this, so a record run shows its own kills
    // here.
    challengeMapResultRecordText->text = "(Record is " + formatNumber(record, NumberForm::N0) + " kills)";
    challengeMapResultOrbsText->text = "+" + formatNumber(paidOrbs, NumberForm::N0);
}

}  // namespace hr
