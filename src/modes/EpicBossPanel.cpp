/*
 * Draws the epic boss to come with its health and kill count, and handles its summoning. A summon
 * stores the next allowed time, closes the panel, spawns the boss after a delay and saves. On
 * later redraws updatePanel compares that stored time with the current one to offer the summon or
 * show the wait.
 */
#include "modes/EpicBossPanel.h"

#include <array>

#include "combat/EnemyManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "platform/DateTime.h"
#include "platform/Numeric.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/text/DurationText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
// Indexed by epicBossNum, which also picks the enemy from EnemyManager::listEpicBosses, so both
// need the same order. The bound of 6 in updatePanel has to follow this array's size.
constexpr std::array<const char*, 6> kEpicBossNames{"Red Dragon",    "Blue Crystal Keeper",
                                                    "Green Dragon",  "Red Crystal Keeper",
                                                    "Purple Dragon", "Green Crystal Keeper"};
constexpr float kSummonDelay = 3.0f;
}  // namespace

EpicBossPanel::~EpicBossPanel() {
    if (Instance == this) Instance = nullptr;
}

void EpicBossPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedSummonButton", [this](const std::string&) { clickedSummonButton(); });
    UiBinder b(screen, handlers);
    bossName = b.bind<UiText>("epicBossName");
    hpSlider = b.bind<UiSlider>("epicBossHpSlider");
    hpText = b.bind<UiText>("epicBossHpText");
    numKilledText = b.bind<UiText>("epicBossNumKilledText");
    notConnectedButton = b.bind<UiElement>("epicBossNotConnectedButton");
    notAtReqWaveButton = b.bind<UiElement>("epicBossNotAtReqWaveButton");
    summonButton = b.bind<UiButton>("epicBossSummonButton");
    b.finish();
}

void EpicBossPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    if (!g || !bossName) return;
    // A number out of range shows the first name instead of reading past the array.
    const int num = g->epicBossNum >= 0 && g->epicBossNum < 6 ? g->epicBossNum : 0;
    bossName->text = kEpicBossNames[static_cast<size_t>(num)];
    const double maxHp = g->calcEpicBossMaxHp();
    hpSlider->setValue(maxHp > 0 ? static_cast<float>(g->epicBossHp / maxHp) : 0.0f);
    hpText->text = shortNumber(g->epicBossHp) + " / " + shortNumber(maxHp) + " HP";
    numKilledText->text = "Epic Bosses killed: " + std::to_string(g->statEpicBossesKilled);

    const bool connected = LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab;
    // Exactly one of the three buttons shows, and a missing connection takes precedence over a
    // wave that is too low.
    show(notConnectedButton, !connected);
    show(notAtReqWaveButton, connected && g->statHighestWave < requiredWave);
    show(summonButton, connected && g->statHighestWave >= requiredWave);
    if (!connected || g->statHighestWave < requiredWave) return;
    // A time that is unset or unreadable becomes the earliest date, which makes the wait negative
    // and the boss available at once.
    const DateTime next = parseDateTime(g->epicBossNextTime).value_or(DateTime::minValue());
    const int64_t wait = (next - g->currTime).totalSecondsWhole();
    auto* label = dynamic_cast<UiText*>(summonButton->child(0));
    if (wait <= 0) {
        UIManager::updateButton(summonButton, true, UIManager::colorYellow);
        if (label) label->text = "Summon Boss!";
    } else {
        UIManager::updateButton(summonButton, false, UIManager::colorGreyDark);
        if (label) label->text = "Wait... " + formatHoursMinutes(TimeSpan::fromSeconds(wait));
    }
}

// Connection, wave and wait are not tested again here; updatePanel settles them by showing and
// enabling the button.
void EpicBossPanel::clickedSummonButton() {
    GameManager& g = *GameManager::Instance;
    UIManager& ui = *UIManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;
    const float share = singleFactor(1.0f, -0.02f, g.auraLvl5);
    // A share of 1 keeps the full 14400 seconds (four hours), while 0.5 would leave 7200.
    // Fractions of a second are dropped.
    const int cooldown = truncToInt(share * static_cast<float>(summonCooldownSeconds));
    g.epicBossNextTime = formatDateTime(g.currTime.addSeconds(cooldown));
    g.checkTimes();
    show(ui.epicBossPanel, false);
    // The bound here is the enemy list, not the name array. A number outside it falls back to
    // entry 0, so the list must not be empty.
    const int num =
        g.epicBossNum >= 0 && g.epicBossNum < static_cast<int>(em.listEpicBosses.size()) ? g.epicBossNum : 0;
    em.spawnEnemy(*em.listEpicBosses[static_cast<size_t>(num)], kSummonDelay);
    show(ui.epicBossIncomingPanel, true);
    // Saved last, after the new summon time is set.
    if (DataManager::Instance) DataManager::Instance->saveData(false);
}

}  // namespace hr
