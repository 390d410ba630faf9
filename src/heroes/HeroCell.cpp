/*
 * Fills the part of a hero's cell that two lists share. bindHero comes first, since it sets the
 * hero and the elements the other two methods use without checking; fillStatic then writes the
 * fixed texts once, and updateHero can run again whenever ownership, level or damage may have
 * changed.
 */
#include "heroes/HeroCell.h"

#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroScreenText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

void HeroCell::bindHero(UiElement& cell, UiBinder& b, Tower* hero) {
    element_ = &cell;
    thisTower = hero;
    lockedPanel = b.bind<UiElement>("lockedPanel");
    unlockedPanel = b.bind<UiElement>("unlockedPanel");
    nameText = b.bind<UiText>("nameText");
    lvlText = b.bind<UiText>("lvlText");
    towerIcon = b.bind<UiImage>("towerIcon");
    dmgText = b.bind<UiText>("dmgText");
    speedText = b.bind<UiText>("speedText");
    spellIcon = b.bind<UiImage>("spellIcon");
    spellText = b.bind<UiText>("spellText");
}

void HeroCell::fillStatic(const std::string& speed) {
    const TowerSubClass& def = *thisTower->subClass;
    showPicture(towerIcon, def.towerIcon, def.towerName);
    nameText->text = def.towerName;
    // An exotic hero gets no speed line, and updateHero leaves its level and damage texts alone
    // too.
    speedText->text = def.isExoticTower ? "" : speed;
    showPicture(spellIcon, def.activeSprite, def.activeTitle);
    spellText->text = def.activeTitle;
}

bool HeroCell::updateHero() {
    const Tower& hero = *thisTower;
    lockedPanel->setActive(!hero.isUnlocked);
    unlockedPanel->setActive(hero.isUnlocked);
    towerIcon->color = hero.isUnlocked ? UIManager::colorWhite : UIManager::colorBlack;
    // Level and damage are not refreshed for a hero not owned; false tells the caller to skip its
    // own owned-only parts.
    if (!hero.isUnlocked) return false;
    if (!hero.subClass->isExoticTower) {
        lvlText->text = "Lv. " + formatNumber(hero.level, NumberForm::N0);
        dmgText->text = damageLine(hero);
    }
    return true;
}

}  // namespace hr
