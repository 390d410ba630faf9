// The eight power spells: what each one does when fired, the skill-bar button that fires them,
// and their clocks as the skill bar and the screens read them.

#include "combat/PowerSpells.h"

#include <array>
#include <string>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Numeric.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/EnemyOverlay.h"
#include "ui/MainMenu.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

using powerSpells::isSpell;

constexpr std::array<std::string_view, powerSpells::count + 1> kNames{
    "", "火焰雨", "力量光环", "死亡降临", "狂暴光环", "冰冻", "火焰雨 2", "繁荣", "致命打击"};
constexpr std::array<std::string_view, powerSpells::count + 1> kSprites{
    "skillEmpty",  "skillRainOfFire", "skillPowerAura", "skillDeathAwaits", "skillFrenzyAura",
    "skillFreeze", "skillRainOfFire2", "skillProsper",  "skillDeadlyStrikes"};

// Seconds of cooldown before the aura shortens them (Freeze's active time depends on its level).
constexpr std::array<float, powerSpells::count> kBaseCooldowns{180, 240, 240, 240, 300, 180, 300, 360};
constexpr std::array<float, powerSpells::count> kActiveTimes{2, 15, 2, 15, 0, 2, 15, 15};
// The mission kind that counts fired power spells, among the hard missions (slots 7 to 9).
constexpr int kFirstHardMission = 7;
constexpr int kPowerSpellMission = 5;

std::array<float*, powerSpells::count> activeTimes(GameManager& g) {
    return {&g.skillActive1, &g.skillActive2, &g.skillActive3, &g.skillActive4,
            &g.skillActive5, &g.skillActive6, &g.skillActive7, &g.skillActive8};
}

std::array<float*, powerSpells::count> cooldowns(GameManager& g) {
    return {&g.skillCooldown1, &g.skillCooldown2, &g.skillCooldown3, &g.skillCooldown4,
            &g.skillCooldown5, &g.skillCooldown6, &g.skillCooldown7, &g.skillCooldown8};
}

void sound(void (SoundManager::*play)()) {
    if (SoundManager::Instance) (SoundManager::Instance->*play)();
}

// The spell's effect starts now and its cooldown waits for the effect to end.
void startClocks(int skillNum) {
    GameManager& g = *GameManager::Instance;
    const size_t i = static_cast<size_t>(skillNum - 1);
    *activeTimes(g)[i] = g.getMaxSkillActiveTime(skillNum);
    *cooldowns(g)[i] = g.getMaxSkillCooldownTime(skillNum);
}

// The enemies a spell reaches, last spawned first: a kill takes its enemy out of the live list,
// and a kill that ends the wave brings the next one, so the spell walks a copy of the list as it
// stood and leaves alone whoever has died or is not on the field.
std::vector<Enemy*> enemiesOnTheField() {
    const auto& list = EnemyManager::Instance->listCurrEnemies;
    return {list.rbegin(), list.rend()};
}

bool onTheField(const Enemy* e) { return e->currHp > 0 && e->isInGameArea; }

void skillHit(Enemy& e, double damage) { e.takeDamage(damage, false, nullptr, false, true); }

// Shows every object of a spell's effect, spread over the field in view.
void showAcrossTheField(const std::vector<GameObject*>& effect) {
    const UIManager& ui = *UIManager::Instance;
    const Vec3 centre = ui.mainCamera ? ui.mainCamera->transform.position() : Vec3::zero();
    for (size_t i = 0; i < effect.size(); ++i) {
        // Two rows across the screen, the second one shifted by half a step.
        const float column = static_cast<float>(i / 2) - static_cast<float>(effect.size() / 2 - 1) * 0.5f;
        const float row = i % 2 == 0 ? 4.0f : -4.0f;
        effect[i]->transform.setPosition({centre.x + column * 8.0f + (i % 2 == 0 ? 0.0f : 4.0f), 0.1f,
                                          centre.z + row});
        effect[i]->setActive(true);
    }
}

// An empty button leads to where spells are learnt and equipped: the main menu, opened as the
// player opens it, on its research tab and that tab's research page.
void openResearchPage() {
    MainMenu* menu = MainMenu::Instance;
    if (!menu) return;
    menu->openMainMenu();
    for (UiButton* header : menu->mainMenuButtons)
        if (header->name == "researchMenuButton") menu->clickedMenuHeaderButton(header);
    menu->clickedResearchPanelButton(0);
}

// Both rains of fire: every enemy on the field loses its shield and all its armour, then takes
// `damage`.
void rainFire(int skillNum, double damage) {
    sound(&SoundManager::playRainOfFire);
    startClocks(skillNum);
    showAcrossTheField(UIManager::Instance->particlesRainOfFire);
    for (Enemy* e : enemiesOnTheField()) {
        if (!onTheField(e)) continue;
        if (e->shieldType != 0) {
            if (e->shieldObject) e->shieldObject->initObject();
            e->shieldObject = nullptr;
            e->shieldType = 0;
        }
        e->armorHp = 0;
        skillHit(*e, damage);
    }
}

}  // namespace

std::string_view powerSpells::name(int skillNum) {
    return isSpell(skillNum) ? kNames[static_cast<size_t>(skillNum)] : std::string_view{};
}

std::string_view powerSpells::sprite(int skillNum) {
    return isSpell(skillNum) ? kSprites[static_cast<size_t>(skillNum)] : kSprites[0];
}

// ---- Clocks ----------------------------------------------------------------------------------

float GameManager::getCurrSkillActiveTime(int skillNum) const {
    const std::array<float, powerSpells::count> active{skillActive1, skillActive2, skillActive3, skillActive4,
                                                       skillActive5, skillActive6, skillActive7, skillActive8};
    return isSpell(skillNum) ? active[static_cast<size_t>(skillNum - 1)] : 0.0f;
}

float GameManager::getMaxSkillActiveTime(int skillNum) const {
    if (!isSpell(skillNum)) return 0.0f;
    if (skillNum == powerSpells::freeze) {
        float extra = 0.25f * static_cast<float>(resLvlSkill5 - 1);
        return 3.0f + (extra > 0.0f ? extra : 0.0f);
    }
    return kActiveTimes[static_cast<size_t>(skillNum - 1)];
}

float GameManager::getCurrSkillCooldownTime(int skillNum) const {
    const std::array<float, powerSpells::count> cooldown{skillCooldown1, skillCooldown2, skillCooldown3,
                                                         skillCooldown4, skillCooldown5, skillCooldown6,
                                                         skillCooldown7, skillCooldown8};
    return isSpell(skillNum) ? cooldown[static_cast<size_t>(skillNum - 1)] : 0.0f;
}

float GameManager::getMaxSkillCooldownTime(int skillNum) const {
    if (!isSpell(skillNum)) return 0.0f;
    const float auraFactor = 1.0f - 0.02f * static_cast<float>(auraLvl9);
    return kBaseCooldowns[static_cast<size_t>(skillNum - 1)] * auraFactor;
}

// ---- The skill bar's button ------------------------------------------------------------------

void UIManager::useSkill(int skillNum) {
    SendMsgAndroidUtil::ClickSelectBtn("useSkill" + std::to_string(skillNum));
    GameManager& g = *GameManager::Instance;
    const std::array<int, 4> equipped{g.useSkillNum1, g.useSkillNum2, g.useSkillNum3, g.useSkillNum4};
    if (skillNum < 1 || skillNum > 4) return;
    const int spell = equipped[static_cast<size_t>(skillNum - 1)];
    if (spell == 0) {
        openResearchPage();
        return;
    }
    switch (spell) {
        case powerSpells::rainOfFire: useSkillRainOfFire(); break;
        case powerSpells::powerAura: useSkillPowerAura(); break;
        case powerSpells::deathAwaits: useSkillDeathAwaits(); break;
        case powerSpells::frenzyAura: useSkillFrenzyAura(); break;
        case powerSpells::freeze: useSkillFreeze(); break;
        case powerSpells::rainOfFire2: useSkillRainOfFire2(); break;
        case powerSpells::prosper: useSkillProsper(); break;
        case powerSpells::deadlyStrikes: useSkillDeadlyStrikes(); break;
        default: return;
    }
    g.advanceMission(kFirstHardMission, kPowerSpellMission);
    g.statPowerSpellsUsed += 1;
    g.checkMissionCompletion();
}

// ---- The four strikes ------------------------------------------------------------------------

void UIManager::useSkillRainOfFire() {
    const int32_t level = GameManager::Instance->resLvlSkill1;
    rainFire(powerSpells::rainOfFire, wrapMul(wrapMul(level, level), wrapAdd(wrapMul(25, level), 125)));
}

void UIManager::useSkillDeathAwaits() {
    sound(&SoundManager::playDeathAwaits);
    startClocks(powerSpells::deathAwaits);
    showAcrossTheField(particlesDeathAwaits);
    const float percent = 5.0f * static_cast<float>(GameManager::Instance->resLvlSkill3);
    for (Enemy* e : enemiesOnTheField()) {
        if (!onTheField(e)) continue;
        const bool bigOne = e->isMiniBoss || e->isBoss || e->isChestMimic || e->isEpicBoss || e->isBountyBoss;
        const float share = (bigOne ? percent * 0.5f : percent) * 0.01f;
        skillHit(*e, roundHalfEven(e->currHp * static_cast<double>(share)));
    }
}

void UIManager::useSkillFreeze() {
    sound(&SoundManager::playFreeze);
    startClocks(powerSpells::freeze);
    const float time = GameManager::Instance->getMaxSkillActiveTime(powerSpells::freeze);
    // A freeze kills nobody, so the live list holds still under it.
    for (Enemy* e : EnemyManager::Instance->listCurrEnemies)
        if (onTheField(e)) e->applyFreeze(time);
}

void UIManager::useSkillRainOfFire2() {
    double heroesDps = 0;
    for (const Tower* hero : TowerManager::Instance->listTowers)
        if (hero->onPlaceNum >= 1 && !hero->subClass->isExoticTower) heroesDps += hero->getDps(true, false, false);
    rainFire(powerSpells::rainOfFire2, heroesDps * GameManager::Instance->resLvlSkill6);
}

// ---- The four boosts: the hero and gold formulas read them while they run ---------------------

void UIManager::useSkillPowerAura() {
    sound(&SoundManager::playPowerAura);
    startClocks(powerSpells::powerAura);
}

void UIManager::useSkillFrenzyAura() {
    sound(&SoundManager::playFrenzyAura);
    startClocks(powerSpells::frenzyAura);
}

void UIManager::useSkillProsper() {
    sound(&SoundManager::playFrenzyAura);
    startClocks(powerSpells::prosper);
}

void UIManager::useSkillDeadlyStrikes() {
    sound(&SoundManager::playPowerAura);
    startClocks(powerSpells::deadlyStrikes);
}

}  // namespace hr
