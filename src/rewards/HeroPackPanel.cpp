/*
 * Presents one of three hero packs at a time, with its remaining time and its two heroes. Packs,
 * panels and time texts share the index packNum, while the hero cells lie in one flat array, two
 * per pack. bindScreen resolves the widgets and must run before open, which picks the pack and
 * refreshes the cells.
 */
#include "rewards/HeroPackPanel.h"

#include <algorithm>

#include "combat/TowerManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroTiers.h"
#include "platform/Show.h"
#include "platform/text/DurationText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

namespace {

// Indexed by packNum and also part of the widget names, so the order and spelling must match the
// screen.
constexpr const char* kPackKeys[3] = {"Starter", "Pro", "Epic"};
// The two heroes of each pack, in the order they are granted: the TowerManager fields' names.
constexpr const char* kPackHeroes[6] = {"ranger", "assassin",       "necromancer",
                                        "warden", "godOfPrecision", "godOfWar"};

}  // namespace

Tower* HeroPackPanel::packHero(const std::string& fieldName) {
    const TowerManager* tm = TowerManager::Instance;
    if (!tm) return nullptr;
    // Must stay in the same order as kPackHeroes, because the index of the matching name selects
    // the hero.
    Tower* const heroes[6] = {tm->ranger, tm->assassin,       tm->necromancer,
                              tm->warden, tm->godOfPrecision, tm->godOfWar};
    for (size_t i = 0; i < std::size(kPackHeroes); ++i)
        if (fieldName == kPackHeroes[i]) return heroes[i];
    return nullptr;
}

void HeroPackPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    UiBinder b(screen, handlers);
    packPanelMain = b.bind<UiElement>("packPanelMain");
    for (size_t p = 0; p < packPanels.size(); ++p) {
        const std::string key = kPackKeys[p];
        packPanels[p] = b.bind<UiElement>("packPanel" + key);
        timeTexts[p] = b.bind<UiText>("pack" + key + "TimeText");
        for (size_t h = 0; h < 2; ++h) {
            // Pack 1 with h = 1 gives cell 3, "warden", whose name widget is therefore
            // "packPro_wardenName".
            HeroCell& cell = heroCells_[p * 2 + h];
            cell.field = kPackHeroes[p * 2 + h];
            const std::string prefix = "pack" + key + "_" + cell.field;
            cell.name = b.bind<UiText>(prefix + "Name");
            cell.rarity = b.bind<UiText>(prefix + "Rarity");
            cell.icon = b.bind<UiImage>(prefix + "Icon");
        }
    }
    b.finish();
    fillHeroCells();
}

void HeroPackPanel::fillHeroCells() {
    for (HeroCell& cell : heroCells_) {
        const Tower* hero = packHero(cell.field);
        // A hero that can't be resolved yet leaves its cell as it was; open fills the cells again,
        // so a later call can complete them.
        if (!hero || !hero->subClass) continue;
        const RarityLook& look = rarityLook(hero->subClass->rarity);
        cell.name->text = hero->subClass->towerName;
        cell.rarity->text = look.label;
        cell.rarity->color = look.color;
        if (!hero->subClass->towerIcon.empty()) cell.icon->sprite = hero->subClass->towerIcon;
    }
}

void HeroPackPanel::open(int packNum, int secondsLeft) {
    // Out-of-range numbers fall to the nearest pack: -1 opens the starter pack and 7 the epic one.
    const size_t chosen = static_cast<size_t>(std::clamp(packNum, 0, 2));
    for (size_t p = 0; p < packPanels.size(); ++p) show(packPanels[p], p == chosen);
    // An expired offer shows zero time left instead of a negative span.
    const TimeSpan left = TimeSpan::fromSeconds(std::max(secondsLeft, 0));
    timeTexts[chosen]->text = "只剩 <color=blue>" + formatHoursMinutes(left) + "</color>";
    fillHeroCells();
    show(packPanelMain, true);
}

}  // namespace hr
