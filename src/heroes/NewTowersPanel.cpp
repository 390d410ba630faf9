/*
 * Plays the reveal of a batch of pulls, carries the pulls out and lists what they brought. show
 * resets the panel and starts a chain of timed steps that flips through the button's pictures
 * while the screen fades to white; the last step does the pulls, fills the totals and saves.
 * buttonNum and numHeroes have to be set before show, which does not touch them. Rows are made
 * once at binding and reused: each pull queues its rows in placed_, and layoutRows alone decides
 * which are visible and where.
 */
#include "heroes/NewTowersPanel.h"

#include <algorithm>
#include <charconv>

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroTiers.h"
#include "heroes/TowerUnlockMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/SoundManager.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// Hero rows come from the layout's one pattern of each kind; tiers and collections are rarer.
constexpr int kTierRows = 100;
// When the tier or collection rows run out, further lines are left out of the list, but the totals
// still count them.
constexpr int kCollectionRows = 16;
// Matches the picture steps: three pools of six heroes are 18 pictures at 0.1 seconds each, so the
// screen is fully white as the summary opens.
constexpr float kWhiteFadeSeconds = 1.8f;

}  // namespace

void NewTowersPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedCloseResults", [this](const std::string&) { clickedCloseResults(); });
    handlers.add("clickedScrollResults", [this](const std::string& a) { clickedScroll(intArgument(a)); });
    UiBinder b(screen, handlers);
    panel = b.bind<UiElement>("newTowersPanel");  // shown with the component's object
    loadingPanel = b.bind<UiElement>("loadingPanel");
    loadingIcon = b.bind<UiImage>("loadingIcon");
    whiteBg = b.bind<UiImage>("whiteBg");
    summaryPanel = b.bind<UiElement>("summaryPanel");
    tableContent = b.bind<UiElement>("tableContent");
    maxCellsText = b.bind<UiText>("maxCellsText");
    summaryHeroesBoughtText = b.bind<UiText>("summaryHeroesBoughtText");
    summaryTierExpText = b.bind<UiText>("summaryTierExpText");
    summaryTierLevelsText = b.bind<UiText>("summaryTierLevelsText");
    summaryCollectionsText = b.bind<UiText>("summaryCollectionsText");
    scrollUpButton = b.bind<UiButton>("scrollUpButton");
    scrollDownButton = b.bind<UiButton>("scrollDownButton");
    UiElement* normalPattern = b.bind<UiElement>("unlockedCellNormal");
    UiElement* tierPattern = b.bind<UiElement>("unlockedCellTier");
    UiElement* collPattern = b.bind<UiElement>("unlockedCellCollection");
    b.finish();

    auto makeRows = [&](UiElement* patternElement, ResultRow::Kind kind, int count,
                        std::vector<ResultRow>& pool) {
        // Taking the pattern out of the table leaves only its clones there; the pattern itself is
        // freed once the rows are made.
        std::unique_ptr<UiElement> pattern = patternElement->detach();
        // Sized once, here. placed_ keeps pointers into these vectors, so resizing a pool later
        // would leave them dangling.
        pool.resize(static_cast<size_t>(count));
        for (ResultRow& row : pool) {
            row.kind = kind;
            row.element = &tableContent->addChild(pattern->clone());
            row.element->setActive(false);
            UiBinder cell(*row.element, handlers);
            if (kind == ResultRow::Kind::Hero) {
                row.icon = cell.bind<UiImage>("icon");
                row.name = cell.bind<UiText>("name");
                row.rarity = cell.bind<UiText>("rarity");
                row.newTowerStuff = cell.bind<UiElement>("newTowerStuff");
                row.tierExpStuff = cell.bind<UiElement>("tierExpStuff");
                row.tierExpText = cell.bind<UiText>("tierExpText");
            } else {
                row.mainText = cell.bind<UiText>("mainText");
                if (kind == ResultRow::Kind::Collection) row.dmgText = cell.bind<UiText>("dmgText");
            }
            cell.finish();
        }
    };
    makeRows(normalPattern, ResultRow::Kind::Hero, kMaxRows, listNormalCells);
    makeRows(tierPattern, ResultRow::Kind::Tier, kTierRows, listTierCells);
    makeRows(collPattern, ResultRow::Kind::Collection, kCollectionRows, listCollCells);

    // Each button's reveal shows the pictures of the heroes its pools hold, bottom to top.
    const TowerManager& towers = *TowerManager::Instance;
    // Needs the pools filled and each hero linked to its definition. The lists are appended to, so
    // binding is meant to happen once.
    for (int button = 1; button <= kPullButtons; ++button)
        for (int rarity : pullButton(button).pools)
            for (const Tower* t : rarityPool(towers, rarity))
                listSprites[static_cast<size_t>(button - 1)].push_back(t->subClass->towerIcon);
}

void NewTowersPanel::show() {
    for (auto* pool : {&listNormalCells, &listTierCells, &listCollCells})
        for (ResultRow& row : *pool) row.element->setActive(false);
    placed_.clear();
    useYPos = -35;
    numCells = 0;
    scrollRow = 0;
    maxCellsText->setActive(false);
    summaryHeroesBought = summaryTierExp = summaryTierLevels = summaryCollections = 0;
    loadingIcon->size = {160, 160};
    whiteBg->setActive(false);
    whiteBg->color.a = 0;
    // Below 0 means no fade is running; updateImage and update both test for it.
    fadeTime_ = -1;
    summaryPanel->setActive(false);
    gameObject->setActive(true);
    doLoadingPanel();
}

void NewTowersPanel::doLoadingPanel() {
    onImageNum = 0;
    useListSprites = listSprites[static_cast<size_t>(std::clamp(buttonNum, 1, kPullButtons) - 1)];
    // With no pictures a stock one stands in, and the first updateImage goes straight to the
    // summary.
    showPicture(loadingIcon, useListSprites.empty() ? "hero" : useListSprites.front(), "");
    loadingPanel->setActive(true);
    invoke(1.0f, [this] { updateImage(); });
}

void NewTowersPanel::updateImage() {
    // True only on the first step of a reveal, so the fade starts with the first picture change,
    // one second after the panel opens.
    if (fadeTime_ < 0) {
        whiteBg->setActive(true);
        fadeTime_ = 0;
    }
    // Each call shows one picture and schedules the next; the call after the last picture ends the
    // chain. With 18 pictures the icon grows from 160 to 160 + 18 * 8 = 304.
    if (onImageNum >= static_cast<int>(useListSprites.size())) {
        doSummaryPanel();
        return;
    }
    // The picture grows by a twentieth of its first size each step.
    loadingIcon->size = loadingIcon->size + Vec2{8, 8};
    showPicture(loadingIcon, useListSprites[static_cast<size_t>(onImageNum)], "");
    ++onImageNum;
    invoke(0.1f, [this] { updateImage(); });
}

void NewTowersPanel::doSummaryPanel() {
    // Nothing is drawn or paid until this point. Each call pays for its own hero and pullHero does
    // not check the price, so the whole batch must be affordable beforehand.
    for (int i = 0; i < numHeroes; ++i) getNewTower(buttonNum);
    if (SoundManager::Instance) SoundManager::Instance->playReward();
    // The pulls changed the player's resources and heroes, so the screens that show them are
    // refreshed before the summary opens.
    if (TowerUnlockMenu::Instance) TowerUnlockMenu::Instance->updatePanel();
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
    summaryHeroesBoughtText->text = formatNumber(summaryHeroesBought, NumberForm::N0);
    summaryTierExpText->text = formatNumber(summaryTierExp, NumberForm::N0);
    summaryTierLevelsText->text = formatNumber(summaryTierLevels, NumberForm::N0);
    summaryCollectionsText->text = formatNumber(summaryCollections, NumberForm::N0);
    loadingPanel->setActive(false);
    whiteBg->setActive(false);
    fadeTime_ = -1;
    summaryPanel->setActive(true);
    // The pulls only queued their rows; this first layout makes them visible.
    layoutRows();
    if (DataManager::Instance) DataManager::Instance->saveData(true);
    if (DataManager::Instance && DataManager::Instance->onTutNum == 2 && Tutorial::Instance) {
        // Tutorial gets the hero before it is asked to show the summary.
        Tutorial::Instance->unlockedHero = firstPulled_;
        Tutorial::Instance->showUnlockSummary();
    }
}

// Rows queued in this batch stay inactive until layoutRows runs, so being hidden does not prove a
// row is free; the search through placed_ keeps one row from being handed out twice.
NewTowersPanel::ResultRow* NewTowersPanel::firstHidden(std::vector<ResultRow>& pool) {
    for (ResultRow& row : pool)
        if (!row.element->activeSelf() && std::find(placed_.begin(), placed_.end(), &row) == placed_.end())
            return &row;
    return nullptr;
}

void NewTowersPanel::getNewTower(int pullButtonNum) {
    GameManager& g = *GameManager::Instance;
    const PullResult result = pullHero(g, *TowerManager::Instance, pullButtonNum);
    // The totals are counted ahead of the row limit, so they cover the pulls that get no row.
    summaryHeroesBought += 1;
    if (!result.isNew) summaryTierExp += result.tierExp;
    if (result.tierGained) summaryTierLevels += 1;
    if (result.collectionCompleted) summaryCollections += 1;

    // numCells is also the index of the next hero row. Once kMaxRows rows are used, the pull still
    // counts, but its hero, tier and collection lines are all dropped and the note appears.
    if (numCells > kMaxRows - 1) {
        maxCellsText->setActive(true);
        return;
    }
    const Tower& hero = *result.hero;
    // Taken from the first pull of each batch, for the tutorial.
    if (numCells == 0) firstPulled_ = result.hero;
    const TowerSubClass& def = *hero.subClass;
    ResultRow& row = listNormalCells[static_cast<size_t>(numCells)];
    showPicture(row.icon, def.towerIcon, def.towerName);
    row.name->text = def.towerName;
    const RarityLook& look = rarityLook(def.rarity);
    row.rarity->text = look.label;
    row.rarity->color = look.color;
    row.newTowerStuff->setActive(result.isNew);
    row.tierExpStuff->setActive(!result.isNew);
    row.tierExpText->text = "+" + std::to_string(result.tierExp) + " Tier EXP";
    placeRow(row);
    if (result.tierGained)
        if (ResultRow* tier = firstHidden(listTierCells)) {
            // The tier is written out now, so a later pull that raises the same hero again gets
            // its own line and leaves this one as it was.
            tier->mainText->text = def.towerName + " reached <color=blue>Tier Level " +
                                   std::to_string(hero.tierLevel) + "</color>!";
            placeRow(*tier);
        }
    if (result.collectionCompleted)
        if (ResultRow* coll = firstHidden(listCollCells)) {
            coll->mainText->text =
                std::string("完成一个<color=blue>") + look.collectionName + " 收集</color>!";
            coll->dmgText->text = look.collectionBonus;
            placeRow(*coll);
        }
    numCells += 1;
}

void NewTowersPanel::placeRow(ResultRow& row) {
    useYPos -= kRowHeight;
    // Call order is list order: a hero, then its tier line, then its collection line.
    placed_.push_back(&row);
}

void NewTowersPanel::layoutRows() {
    const int rows = static_cast<int>(placed_.size());
    // Keeps the last page full: 20 rows with 8 visible would allow offsets 0 to 12. A list shorter
    // than the view stays at 0.
    scrollRow = std::clamp(scrollRow, 0, std::max(0, rows - kVisibleRows));
    for (int i = 0; i < rows; ++i) {
        ResultRow& row = *placed_[static_cast<size_t>(i)];
        const bool inView = i >= scrollRow && i < scrollRow + kVisibleRows;
        row.element->setActive(inView);
        // Positions are relative to the scroll offset, so the first visible row sits at 0.
        row.element->position = {0, static_cast<float>(i - scrollRow) * kRowHeight};
    }
    scrollUpButton->interactable = scrollRow > 0;
    scrollDownButton->interactable = scrollRow + kVisibleRows < rows;
}

void NewTowersPanel::clickedScroll(int rows) {
    // May overshoot either end; layoutRows clamps it.
    scrollRow += rows;
    layoutRows();
}

void NewTowersPanel::clickedCloseResults() {
    // Drops a pending reveal step, so a panel closed before its summary has made no pulls and
    // taken no payment.
    cancelInvoke();
    gameObject->setActive(false);
    // The tutorial's pull done, it goes on to the field.
    if (Tutorial::Instance) Tutorial::Instance->finishUnlock();
}

void NewTowersPanel::update() {
    // Idle outside a fade, and before binding has supplied the image.
    if (fadeTime_ < 0 || !whiteBg) return;
    fadeTime_ += scene().deltaTime();
    // Opacity follows elapsed time, not frames: 0.9 seconds gives 0.5, and it holds at 1 if the
    // summary comes late.
    whiteBg->color.a = std::min(1.0f, fadeTime_ / kWhiteFadeSeconds);
}

}  // namespace hr
