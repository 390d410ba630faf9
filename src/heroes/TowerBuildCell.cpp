/*
 * Connects one build-list cell to its hero: bind runs once to hook up the widgets, then updateCell
 * rereads the hero's state and the click handlers act on it. The button and the cover both depend
 * on slotOnPlayedMap, so a change of slot shows in the cell only after the next updateCell.
 */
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
    UiBinder b(cell, handlers);
    // bindHero draws on the same binder, so finish has to wait until the cell's own two widgets
    // are bound as well.
    bindHero(cell, b, hero);
    buildButton = b.bind<UiButton>("buildButton");
    activeCover = b.bind<UiElement>("activeCover");
    b.finish();
    fillStatic(speedLine(hero->subClass->enumSpeed));
}

int TowerBuildCell::slotOnPlayedMap() const {
    const UIManager* ui = UIManager::Instance;
    const bool challenge = ui && (ui->isLoadingChallengeMap || ui->isPlayingChallengeMap);
    return challenge ? thisTower->onPlaceNumChallenge : thisTower->onPlaceNum;
}

void TowerBuildCell::updateCell() {
    // When updateHero returns false, the button and the cover keep their last state.
    if (!updateHero()) return;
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
    // With no slot selected the click does nothing, and the tutorial stays on its step.
    if (!towers.activePlacement) return;
    towers.buildTower(thisTower, towers.activePlacement);
    DataManager* data = DataManager::Instance;
    if (data && data->onTutNum == 4) {
        data->onTutNum = 5;
        if (UIManager::Instance) UIManager::Instance->doTutorial();
    }
}

}  // namespace hr
