/*
 * Fills the hero sheet from the hero held in thisTower, choosing between two panels that share one
 * screen. open stores the hero and either shows the sheet object, whose onEnable calls updateMenu,
 * or refills a sheet that is already showing. updateMenu then hands over to updateRegular or
 * updateExotic, each of which hides the other's panel and writes its own widgets. Figures are read
 * from the hero at that moment, so the sheet changes only when updateMenu runs again.
 */
#include "heroes/TowerInfoMenu.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroScreenText.h"
#include "heroes/HeroTiers.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

std::string typeName(int towerType) {
    // An empty result for other numbers tells the callers to leave their type label alone.
    switch (towerType) {
        case 1:
            return "近战";
        case 2:
            return "远程";
        case 3:
            return "法师";
        default:
            return {};
    }
}

// A number as plain decimal text, as short as it reads back: 20, 17.5.
std::string plainDecimal(float value) {
    char buffer[32];
    // to_chars without a format writes the shortest text that reads back to the same float, and 32
    // characters are ample for that. It adds no terminating zero, so the string is built from the
    // range up to end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The description of passive `k` (0 ... 4) of exotic hero `n` at node level `level`.
std::string passiveDescription(int n, int k, int level) {
    // A passive at level 0 is described as at level 1, so the player sees what the first level
    // would give.
    const int l = std::max(level, 1);
    auto num = [](int v) { return std::to_string(v); };
    // Hero and passive are packed into one case number: hero 2, passive 3 is case 23. With that
    // passive at level 4 the text says 40 seconds. Passive 4 of each hero has fixed text that
    // ignores the level.
    switch (n * 10 + k) {
        case 10:
            return "增加所有近战英雄" + num(10 * l) + "%的DPS.";
        case 11:
            return "增加所有英雄的DPS" + num(5 * l) + "%.";
        case 12:
            return "增加所有英雄的暴击伤害" + num(5 * l) + "%.";
        case 13:
            return "将“释放野兽”的冷却时间减少" + num(10 * l) + " 秒.";
        case 14:
            return "所有近战英雄获得 +10% 攻击速度。";
        case 20:
            return "增加所有范围英雄" + num(10 * l) + "%的DPS.";
        case 21:
            return "增加所有英雄的射程" + num(5 * l) + "%.";
        case 22:
            return "增加一个敌人同时掉落 1 个卷轴和 1 个宝石的几率" + num(l) + "%.";
        case 23:
            return "减少“炼金术士”的冷却时间" + num(10 * l) + " 秒.";
        case 24:
            return "远程英雄的所有击杀都会掉落 +1 基础金币。";
        case 30:
            return "增加所有法师英雄" + num(10 * l) + "%的DPS.";
        case 31:
            return "减少所有英雄的技能冷却时间" + num(2 * l) + "%.";
        case 32:
            return "增加所有英雄的暴击率" + num(l) + "%.";
        case 33:
            return "将“恢复活力”的冷却时间减少" + num(10 * l) + " 秒.";
        case 34:
            return "所有法师英雄都有 1% 的几率击晕敌人。";
        default:
            return {};
    }
}

}  // namespace

void TowerInfoMenu::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickExitButton", [this](const std::string&) { clickExitButton(); });
    UiBinder b(screen, handlers);
    normalPanel = b.bind<UiElement>("normalPanel");
    towerIcon = b.bind<UiImage>("towerIcon");
    nameText = b.bind<UiText>("nameText");
    rareText = b.bind<UiText>("rareText");
    starsList = b.bindChildren<UiImage>("starsList");
    levelText = b.bind<UiText>("levelText");
    typeText = b.bind<UiText>("typeText");
    statsText = b.bind<UiText>("statsText");
    spellIcon = b.bind<UiImage>("spellIcon");
    spellName = b.bind<UiText>("spellName");
    spellCooldown = b.bind<UiText>("spellCooldown");
    spellDesc = b.bind<UiText>("spellDesc");
    tierLevelText = b.bind<UiText>("tierLevelText");
    tierBonusText = b.bind<UiText>("tierBonusText");
    tierNextAmt = b.bind<UiText>("tierNextAmt");
    tierSlider = b.bind<UiSlider>("tierSlider");
    exoticPanel = b.bind<UiElement>("exoticPanel");
    exTowerIcon = b.bind<UiImage>("exTowerIcon");
    exNameText = b.bind<UiText>("exNameText");
    exTypeText = b.bind<UiText>("exTypeText");
    activeIcon = b.bind<UiImage>("activeIcon");
    activeName = b.bind<UiText>("activeName");
    activeCooldown = b.bind<UiText>("activeCooldown");
    activeDesc = b.bind<UiText>("activeDesc");
    for (size_t k = 0; k < 5; ++k) {
        // Widget names count from 1 and the arrays from 0, so passiveIcon1 lands in
        // passiveIcon[0].
        const std::string n = std::to_string(k + 1);
        passiveIcon[k] = b.bind<UiImage>("passiveIcon" + n);
        passiveName[k] = b.bind<UiText>("passiveName" + n);
        passiveLevel[k] = b.bind<UiText>("passiveLevel" + n);
        passiveDesc[k] = b.bind<UiText>("passiveDesc" + n);
    }
    b.finish();
}

void TowerInfoMenu::open(Tower* hero) {
    TowerManager* tm = TowerManager::Instance;
    if (!tm || !tm->infoTowerMenu || !Instance) return;
    // The hero must be set before the object is activated, since onEnable fills the sheet from
    // thisTower. A sheet that is already active gets a direct updateMenu call instead.
    Instance->thisTower = hero;
    if (tm->infoTowerMenu->activeSelf())
        Instance->updateMenu();
    else
        tm->infoTowerMenu->setActive(true);
}

void TowerInfoMenu::updateMenu() {
    // normalPanel is null until bindScreen has run, so it stands for the whole set of bound
    // widgets here.
    if (!thisTower || !normalPanel) return;
    if (thisTower->subClass->isExoticTower)
        updateExotic();
    else
        updateRegular();
}

void TowerInfoMenu::updateRegular() {
    const Tower& hero = *thisTower;
    const TowerSubClass& def = *hero.subClass;
    normalPanel->setActive(true);
    exoticPanel->setActive(false);
    showPicture(towerIcon, def.towerIcon, def.towerName);
    nameText->text = def.towerName;

    const RarityLook& look = rarityLook(def.rarity);
    // Stars are cleared first because the sheet is reused: after a hero of rarity 4, one of rarity
    // 2 must not keep the extra two. The loop below also stops at the number of stars the layout
    // has.
    for (UiImage* star : starsList) star->setActive(false);
    rareText->text = look.label;
    rareText->color = look.color;
    for (int i = 0; i < def.rarity && i < static_cast<int>(starsList.size()); ++i) {
        starsList[static_cast<size_t>(i)]->setActive(true);
        starsList[static_cast<size_t>(i)]->color = look.color;
    }
    levelText->text = "等级 " + formatNumber(hero.level, NumberForm::N0);
    if (std::string type = typeName(def.towerType); !type.empty()) typeText->text = type;

    const double dps = hero.getDps(true, false, false);
    const float interval = hero.getAttSpeed(true);
    // Six figures share one text, a line each: damage per attack, damage per second, critical
    // chance, attack interval, range and kills. The first is derived from the next: 200 per second
    // at an interval of 0.5 gives 100 per attack.
    statsText->text = shortNumber(dps * interval) + "\n" + shortNumber(dps) + "\n" +
                      formatNumber(hero.getCritChance(true), NumberForm::N0) + "%\n" +
                      formatNumber(interval, NumberForm::F2) + "\n" +
                      formatNumber(hero.getRange(true), NumberForm::F2) + "\n" +
                      formatNumber(hero.statKills, NumberForm::N0);

    showPicture(spellIcon, def.activeSprite, def.activeTitle);
    spellName->text = def.activeTitle;
    const float cooldown = hero.getSpellCooldownTime(false);
    // A cooldown of 999 or more serves as the mark of an ability that is always active, so no
    // seconds are printed.
    spellCooldown->text = cooldown >= 999 ? "(always active)" : "(" + plainDecimal(cooldown) + " 秒冷却)";
    spellDesc->text = def.activeDesc;

    tierLevelText->text = "Tier " + std::to_string(hero.tierLevel);
    // Each tier past the first adds 25%: tier 1 shows +0% and tier 3 shows +50%. The lower bound
    // keeps tier 0 from showing a negative bonus.
    tierBonusText->text =
        "+" + formatNumber(std::max(0, 25 * hero.tierLevel - 25), NumberForm::N0) + "% 伤害";
    // The tier amounts are running totals, so both figures are measured from the start of the
    // current tier. With last 100, current 160 and next 250 the text reads 60 / 150 and the slider
    // stands at 0.4. A span of zero or less sets the slider to 0 and avoids the division.
    const int into = hero.currTierAmt - hero.lastTierAmt, span = hero.nextTierAmt - hero.lastTierAmt;
    tierNextAmt->text = std::to_string(into) + " / " + std::to_string(span) + " exp";
    tierSlider->value =
        span > 0 ? std::clamp(static_cast<float>(into) / static_cast<float>(span), 0.0f, 1.0f) : 0.0f;
}

void TowerInfoMenu::updateExotic() {
    const Tower& hero = *thisTower;
    const TowerSubClass& def = *hero.subClass;
    normalPanel->setActive(false);
    exoticPanel->setActive(true);
    showPicture(exTowerIcon, def.towerIcon, def.towerName);
    exNameText->text = def.towerName;
    if (std::string type = typeName(def.towerType); !type.empty()) exTypeText->text = type;
    showPicture(activeIcon, def.activeSprite, def.activeTitle);
    activeName->text = def.activeTitle;
    activeCooldown->text = "(" + formatNumber(hero.getExoticCooldownTime(), NumberForm::F0) + " 秒冷却)";
    activeDesc->text = def.activeDesc;

    // Zero means the hero has no passive nodes to look up: the loop then keeps the icons and
    // titles, blanks levels and descriptions, and fades the colours.
    const int n = exoticNumber(def.towerID);
    const GameManager& g = *GameManager::Instance;
    for (size_t k = 0; k < 5; ++k) {
        showPicture(passiveIcon[k], def.passiveSprite[k], def.passiveTitle[k]);
        passiveName[k]->text = def.passiveTitle[k];
        const int level = n ? passiveNode(g, n, static_cast<int>(k)) : 0;
        const bool lit = n && level >= 1;
        if (n) {
            const bool english = k == 0 && n != 1;
            passiveLevel[k]->text = (english ? "Level " : "等级 ") + std::to_string(level);
            passiveDesc[k]->text = passiveDescription(n, static_cast<int>(k), level);
        } else {
            passiveLevel[k]->text.clear();
            passiveDesc[k]->text.clear();
        }
        // Four widgets switch colour together, so a passive still at level 0 stays readable but
        // faded.
        passiveIcon[k]->color = lit ? UIManager::colorWhite : UIManager::colorWhiteFaded;
        passiveName[k]->color = lit ? UIManager::colorBlack : UIManager::colorBlackFaded;
        passiveLevel[k]->color = lit ? UIManager::colorGreenDark : UIManager::colorGreenDarkFaded;
        passiveDesc[k]->color = lit ? UIManager::colorBlack : UIManager::colorBlackFaded;
    }
}

void TowerInfoMenu::clickExitButton() {
    // Closing a sheet opened from the tutorial's pull takes the tutorial on to the field.
    if (Tutorial::Instance) Tutorial::Instance->finishUnlock();
    // Only hides the object; thisTower keeps the last hero until open sets another.
    if (TowerManager::Instance && TowerManager::Instance->infoTowerMenu)
        TowerManager::Instance->infoTowerMenu->setActive(false);
}

// Any screen may open the sheet of a hero this way, without the upgrade menu's checks.
void UIManager::clickedTowerInfoButton(Tower* thisTower) {
    TowerInfoMenu::open(thisTower);
}

}  // namespace hr
