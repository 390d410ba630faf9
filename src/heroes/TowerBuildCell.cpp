#include "heroes/TowerBuildCell.h"

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroScreenText.h"
#include "heroes/TowerInfoMenu.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

void TowerBuildCell::bind(UiElement& cell, const UiHandlers& handlers, Tower* hero) {
    element_ = &cell;
    thisTower = hero;
    UiBinder b(cell, handlers);
    lockedPanel = b.bind<UiElement>("lockedPanel");
    unlockedPanel = b.bind<UiElement>("unlockedPanel");
    nameText = b.bind<UiText>("nameText");
    lvlText = b.bind<UiText>("lvlText");
    towerIcon = b.bind<UiImage>("towerIcon");
    dmgText = b.bind<UiText>("dmgText");
    speedText = b.bind<UiText>("speedText");
    spellIcon = b.bind<UiImage>("spellIcon");
    spellText = b.bind<UiText>("spellText");
    buildButton = b.bind<UiButton>("buildButton");
    activeCover = b.bind<UiElement>("activeCover");
    b.finish();
    fillStatic();
}

void TowerBuildCell::fillStatic() {
    const TowerSubClass& def = *thisTower->subClass;
    showPicture(towerIcon, def.towerIcon, def.towerName);
    nameText->text = def.towerName;
    speedText->text = def.isExoticTower ? "" : speedLine(def.enumSpeed);
    showPicture(spellIcon, def.activeSprite, def.activeTitle);
    spellText->text = def.activeTitle;
}

int TowerBuildCell::slotOnPlayedMap() const {
    const UIManager* ui = UIManager::Instance;
    const bool challenge = ui && (ui->isLoadingChallengeMap || ui->isPlayingChallengeMap);
    return challenge ? thisTower->onPlaceNumChallenge : thisTower->onPlaceNum;
}

void TowerBuildCell::updateCell() {
    const Tower& hero = *thisTower;
    lockedPanel->setActive(!hero.isUnlocked);
    unlockedPanel->setActive(hero.isUnlocked);
    towerIcon->color = hero.isUnlocked ? UIManager::colorWhite : UIManager::colorBlack;
    if (!hero.isUnlocked) return;
    if (!hero.subClass->isExoticTower) {
        lvlText->text = "Lv. " + formatNumber(hero.level, NumberForm::N0);
        dmgText->text = damageLine(hero);
    }
    const bool onTheField = slotOnPlayedMap() != 0;
    buildButton->setActive(!onTheField);
    activeCover->setActive(onTheField);
}

void TowerBuildCell::clickedCell() {
    DataManager* data = DataManager::Instance;
    if (!thisTower->isUnlocked || !data || data->onTutNum <= 98) return;
    TowerInfoMenu::open(thisTower);
    SendMsgAndroidUtil::ClickSelectBtn("clickedCell");
}

void TowerBuildCell::clickedBuild() {
    TowerManager& towers = *TowerManager::Instance;
    if (!towers.activePlacement) return;
    towers.buildTower(thisTower, towers.activePlacement);
    DataManager* data = DataManager::Instance;
    if (data && data->onTutNum == 4) {
        data->onTutNum = 5;
        if (UIManager::Instance) UIManager::Instance->doTutorial();
    }
}

}  // namespace hr
