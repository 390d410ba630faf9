/*
 * Turns the research and spell levels held in GameManager into prices, caps and texts, shows them
 * in cells cloned from two layout patterns, and changes them when a button is clicked. The static
 * rule functions take a level or the GameManager and keep nothing, so the refresh and the click
 * handlers work from the same formulas. bindScreen has to run first: until then the refresh does
 * nothing. After that a click passes its cell's number to a handler, which changes GameManager
 * directly and then redraws the cells from it. Lines and spells are numbered from 1, while the
 * arrays behind them start at 0.
 */
#include "progression/ResearchPanel.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "combat/PowerSpells.h"
#include "core/GameManager.h"
#include "platform/Numeric.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// The two price fields feed researchPrice; valuePerLevel is used in this file for the description
// alone, so changing it here alters the text and not the bonus itself.
struct ResearchLine {
    const char* title;
    const char* sprite;
    int pricePerLevel;
    int basePrice;
    const char* description;  // followed by the value and "%."
    int valuePerLevel;        // the value a level adds, shown for level 1 at level 0
};
// The position is the line number less one, so the order must match the cases of researchField and
// researchCap; moving a row would show one line's title and price over another line's level.
constexpr std::array<ResearchLine, ResearchPanel::researchLines> kLines{{
    {"伤害", "resDamage", 5, 50, "增加所有英雄的伤害 ", 10},
    {"攻击速度", "resAttSpeed", 10, 80, "增加所有英雄的攻击速度 ", 5},
    {"暴击几率", "resCritChance", 10, 80, "增加所有英雄的暴击几率 ", 1},
    {"暴击伤害", "resCritDamage", 5, 50, "增加所有英雄的暴击伤害 ", 10},
    {"攻击范围", "resRange", 10, 80, "增加所有英雄的攻击范围 ", 10},
    {"法术冷却", "resSpellCd", 10, 80, "减少所有英雄的法术冷却时间 ", 5},
}};
// The caps also keep prices within an int: the eighth spell's last step, from level 9, costs 800 *
// 3^9 = 15,746,400.
constexpr int kDamageCap = 9999, kRangeAndCooldownCap = 5, kRainOfFireCap = 250, kSpellCap = 10;

// A number outside 1 to 6 gives nullptr, which the callers turn into a price of 0 or an empty
// text.
const ResearchLine* lineOf(int line) {
    return line >= 1 && line <= ResearchPanel::researchLines ? &kLines[static_cast<size_t>(line - 1)] : nullptr;
}

std::string n0(int value) { return formatNumber(value, NumberForm::N0); }

std::string levelText(int level) { return "Lv. " + std::to_string(level); }

// The price on a buy button, green when it can be paid.
void offer(UiButton* button, UiText* price, const std::string& priceText, bool affordable) {
    button->interactable = affordable;
    price->text = priceText;
    price->color = affordable ? UIManager::colorGreen : UIManager::colorGreyDark;
}

// Returns a pointer so that one mapping serves both reading a level and raising it; nullptr marks
// an unknown line.
int* researchField(GameManager& g, int line) {
    switch (line) {
        case 1: return &g.resLvlDamage;
        case 2: return &g.resLvlAttSpeed;
        case 3: return &g.resLvlCritChance;
        case 4: return &g.resLvlCritDamage;
        case 5: return &g.resLvlRange;
        case 6: return &g.resLvlSpellCd;
        default: return nullptr;
    }
}

int* skillField(GameManager& g, int skill) {
    std::array<int*, ResearchPanel::skills> levels{&g.resLvlSkill1, &g.resLvlSkill2, &g.resLvlSkill3,
                                                   &g.resLvlSkill4, &g.resLvlSkill5, &g.resLvlSkill6,
                                                   &g.resLvlSkill7, &g.resLvlSkill8};
    // isSpell is asked before the index is formed, because a skill of 0 would turn into a huge
    // size_t.
    return powerSpells::isSpell(skill) ? levels[static_cast<size_t>(skill - 1)] : nullptr;
}

// Pointers to the four numbers themselves, so that clickedEquipButton can write through them; 0 in
// one means an empty button.
std::array<int*, 4> skillButtons(GameManager& g) {
    return {&g.useSkillNum1, &g.useSkillNum2, &g.useSkillNum3, &g.useSkillNum4};
}

}  // namespace

// ---- The rules -------------------------------------------------------------------------------

int ResearchPanel::researchLevel(const GameManager& g, int line) {
    // The const_cast is there because researchField hands out writable pointers; the level is just
    // read here.
    int* field = researchField(const_cast<GameManager&>(g), line);
    return field ? *field : 0;
}

int ResearchPanel::researchPrice(int line, int level) {
    const ResearchLine* l = lineOf(line);
    return l ? wrapAdd(wrapMul(l->pricePerLevel, level), l->basePrice) : 0;
}

// Attack speed and the two critical lines gain one level of room per auraLvl7: at 3 their caps are
// 8, 13 and 13. An unknown line gets 0, so it is not below its cap at level 0.
int ResearchPanel::researchCap(const GameManager& g, int line) {
    switch (line) {
        case 1: return kDamageCap;
        case 2: return wrapAdd(g.auraLvl7, 5);
        case 3:
        case 4: return wrapAdd(g.auraLvl7, 10);
        case 5:
        case 6: return kRangeAndCooldownCap;
        default: return 0;
    }
}

std::string ResearchPanel::researchDescription(int line, int level) {
    const ResearchLine* l = lineOf(line);
    if (!l) return {};
    return l->description + n0(wrapMul(l->valuePerLevel, std::max(level, 1))) + "%.";
}

int ResearchPanel::skillLevel(const GameManager& g, int skill) {
    int* field = skillField(const_cast<GameManager&>(g), skill);
    return field ? *field : 0;
}

// Rain of fire has its own gentle curve and is tested first: 1 * 100 = 100 at level 0, 2 * 105 =
// 210 at level 1, 3 * 110 = 330 at level 2. The other spells start at 100 times their number and
// triple with each level, so spell 6 costs 600, 1800, then 5400.
int ResearchPanel::skillPrice(int skill, int level) {
    if (skill == powerSpells::rainOfFire) return wrapMul(wrapAdd(level, 1), wrapAdd(wrapMul(5, level), 100));
    if (!powerSpells::isSpell(skill)) return 0;
    int price = 100 * skill;
    for (int i = 0; i < level; ++i) price = wrapMul(price, 3);
    return price;
}

int ResearchPanel::skillCap(int skill) {
    if (skill == powerSpells::rainOfFire) return kRainOfFireCap;
    return powerSpells::isSpell(skill) ? kSpellCap : 0;
}

// Spell 1 opens at wave 1, spell 2 at wave 21 and so on in steps of 20, up to wave 141 for spell
// 8.
int ResearchPanel::skillOpeningWave(int skill) { return 20 * (skill - 1) + 1; }

std::string ResearchPanel::skillDescription(int skill, int level) {
    const int l = std::max(level, 1);
    switch (skill) {
        case 1: {
            // Level 1 gives 1 * 150 = 150 and level 2 gives 4 * 175 = 700. As l is at least 1, the
            // floor of 150 below can matter only for a product that overflowed.
            const int damage = wrapMul(wrapMul(l, l), wrapAdd(wrapMul(25, l), 125));
            return "立即对所有敌人造成 " + shortNumber(std::max(damage, 150)) + " 伤害并移除护盾。";
        }
        case 2: return "所有英雄获得 +" + n0(wrapMul(25, l)) + "% 伤害持续15秒.";
        case 3: return "立即对所有敌人造成 " + n0(wrapMul(5, l)) + "% 伤害 (对Boss造成一半伤害).";
        case 4: return "所有英雄获得 +" + n0(wrapMul(5, l)) + "% 攻速持续15秒.";
        case 5: {
            // A quarter second per level above the first: level 5 gives 3 + 0.25 * 4 = 4 seconds.
            const float seconds = 3.0f + 0.25f * static_cast<float>(l - 1);
            return "立即冻结所有敌人 " + formatNumber(std::max(seconds, 3.0f), NumberForm::F2) + " 秒.";
        }
        case 6: return "立即 (提高塔伤) * " + n0(l) + " 对所有敌人.";
        case 7: return "增加所有金币点数 +" + n0(wrapMul(20, l)) + "% 持续15秒.";
        case 8: return "所有英雄获得 +" + n0(wrapMul(2, l)) + "% 暴击几率持续15秒.";
        default: return {};
    }
}

// Buttons are counted from 1 to leave 0 free for "not equipped". Ask with a real spell number: a
// `skill` of 0 would match the first empty button.
int ResearchPanel::equippedButton(const GameManager& g, int skill) {
    const std::array<int, 4> equipped{g.useSkillNum1, g.useSkillNum2, g.useSkillNum3, g.useSkillNum4};
    for (size_t i = 0; i < equipped.size(); ++i)
        if (equipped[i] == skill) return static_cast<int>(i) + 1;
    return 0;
}

// ---- The screen ------------------------------------------------------------------------------

void ResearchPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    screen_ = &screen;
    // The handlers capture this panel, so it must outlive their use. They are registered before
    // the binders run, because a button's handler is looked up by name at binding.
    handlers.add("clickedResearchUpgrade", [this](const std::string& n) { clickedResearchUpgrade(intArgument(n)); });
    handlers.add("clickedSkillUpgrade", [this](const std::string& n) { clickedSkillUpgrade(intArgument(n)); });
    handlers.add("clickedEquipButton", [this](const std::string& n) { clickedEquipButton(intArgument(n)); });

    UiBinder b(screen, handlers);
    UiElement* researchGrid = b.bind<UiElement>("researchGrid");
    UiElement* skillGrid = b.bind<UiElement>("skillGrid");
    UiElement* researchPattern = b.bind<UiElement>("researchCell");
    UiElement* skillPattern = b.bind<UiElement>("skillCell");
    b.finish();

    // Each pattern becomes one cell per line or spell, its buttons carrying the number.
    auto makeCell = [&](UiElement& grid, const UiElement& pattern, int num,
                        std::initializer_list<const char*> buttons) -> UiElement& {
        UiElement& cell = grid.addChild(pattern.clone());
        // The clones of a pattern share one handler name, and the argument tells them apart: "3"
        // on a cell makes its click act on number 3. An element that is not a UiSelectable is
        // passed over.
        for (const char* button : buttons)
            if (auto* s = dynamic_cast<UiSelectable*>(cell.find(button))) s->argument = std::to_string(num);
        return cell;
    };
    // Taking the pattern out of the tree keeps it from showing as an extra cell. The unique_ptr
    // now owns it and has to live until the last clone is made.
    std::unique_ptr<UiElement> researchLayout = researchPattern->detach();
    for (int n = 1; n <= researchLines; ++n) {
        UiElement& cell = makeCell(*researchGrid, *researchLayout, n, {"resButton"});
        // The names repeat from cell to cell, so each cell gets its own binder rooted at that
        // cell. The pointers stored in `r` own nothing; the grid holds the elements.
        UiBinder c(cell, handlers);
        ResearchCell& r = researchCells[static_cast<size_t>(n - 1)];
        r.resTitle = c.bind<UiText>("resTitle");
        r.resLevel = c.bind<UiText>("resLevel");
        r.resDesc = c.bind<UiText>("resDesc");
        r.resButton = c.bind<UiButton>("resButton");
        r.resButtonCost = c.bind<UiText>("resButtonCost");
        r.resCover = c.bind<UiElement>("resCover");
        r.resIcon = c.bind<UiImage>("resIcon");
        c.finish();
        r.resTitle->text = kLines[static_cast<size_t>(n - 1)].title;
    }
    std::unique_ptr<UiElement> skillLayout = skillPattern->detach();
    for (int k = 1; k <= skills; ++k) {
        UiElement& cell = makeCell(*skillGrid, *skillLayout, k, {"skillButton", "skillEquipButton"});
        UiBinder c(cell, handlers);
        SkillCell& s = skillCells[static_cast<size_t>(k - 1)];
        s.skillTitle = c.bind<UiText>("skillTitle");
        s.skillLevel = c.bind<UiText>("skillLevel");
        s.skillDesc = c.bind<UiText>("skillDesc");
        s.skillButton = c.bind<UiButton>("skillButton");
        s.skillButtonCost = c.bind<UiText>("skillButtonCost");
        s.skillCoverMax = c.bind<UiElement>("skillCoverMax");
        s.skillCoverLocked = c.bind<UiElement>("skillCoverLocked");
        s.skillCoverLockedText = c.bind<UiText>("skillCoverLockedText");
        s.skillEquipButton = c.bind<UiButton>("skillEquipButton");
        s.skillEquipButtonText = c.bind<UiText>("skillEquipButtonText");
        s.skillIcon = c.bind<UiImage>("skillIcon");
        c.finish();
        // The title and the unlock text do not depend on the level, so they are set once here and
        // the refresh leaves them alone.
        s.skillTitle->text = powerSpells::name(k);
        s.skillCoverLockedText->text = "第 " + n0(skillOpeningWave(k)) + " 波解锁";
    }
}

// Acts on the change from hidden to shown, not on each frame. Code that changes gems, gold or
// levels while the screen is open must therefore call updatePanel itself.
void ResearchPanel::update() {
    const bool shownNow = screen_ && screen_->activeInHierarchy();
    if (shownNow && !wasShown_) updatePanel();
    wasShown_ = shownNow;
}

void ResearchPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    if (!g || !screen_) return;
    for (int n = 1; n <= researchLines; ++n) updateResearchCell(*g, n);
    for (int k = 1; k <= skills; ++k) updateSkillCell(*g, k);
}

void ResearchPanel::updateResearchCell(const GameManager& g, int line) {
    ResearchCell& cell = researchCells[static_cast<size_t>(line - 1)];
    const int level = researchLevel(g, line);
    const int price = researchPrice(line, level);
    resCost[static_cast<size_t>(line - 1)] = price;
    // The icon's initial is made in the player's language, which may have changed.
    showPicture(cell.resIcon, kLines[static_cast<size_t>(line - 1)].sprite, cell.resTitle->text);
    cell.resLevel->text = levelText(level);
    cell.resDesc->text = researchDescription(line, level);
    // The cap is the highest level that can be reached: with a cap of 5, level 4 can still be
    // bought up, and at 5 the cover takes the button's place.
    const bool belowCap = level < researchCap(g, line);
    cell.resButton->setActive(belowCap);
    cell.resCover->setActive(!belowCap);
    if (belowCap) offer(cell.resButton, cell.resButtonCost, std::to_string(price), g.resGems >= price);
}

void ResearchPanel::updateSkillCell(const GameManager& g, int skill) {
    SkillCell& cell = skillCells[static_cast<size_t>(skill - 1)];
    const int level = skillLevel(g, skill);
    const int price = skillPrice(skill, level);
    skillCost[static_cast<size_t>(skill - 1)] = price;
    showPicture(cell.skillIcon, std::string(powerSpells::sprite(skill)), cell.skillTitle->text);
    cell.skillLevel->text = levelText(level);
    cell.skillDesc->text = skillDescription(skill, level);

    // Uses the highest wave on record and not the current one, so the return to wave 1 in
    // doPrestige does not lock a spell again.
    const bool open = g.statHighestWave >= skillOpeningWave(skill);
    cell.skillCoverLocked->setActive(!open);
    cell.skillEquipButton->setActive(open);
    // A locked cell shows its locked cover alone: the buy button and the cap cover are hidden too,
    // and the equip text is left as it was, since its button is hidden.
    if (!open) {
        cell.skillButton->setActive(false);
        cell.skillCoverMax->setActive(false);
        return;
    }
    const bool belowCap = level < skillCap(skill);
    cell.skillButton->setActive(belowCap);
    cell.skillCoverMax->setActive(!belowCap);
    if (belowCap) offer(cell.skillButton, cell.skillButtonCost, shortNumber(price), g.resGold >= price);

    const bool allTaken = g.useSkillNum1 != 0 && g.useSkillNum2 != 0 && g.useSkillNum3 != 0 && g.useSkillNum4 != 0;
    bool enabled = true;
    const char* text = "装备";
    Color color = UIManager::colorGreen;
    // The order of the cases matters. A spell without a level cannot be equipped; an equipped one
    // must be recognised before the full bar is considered, or it could not be taken out once all
    // four buttons are in use.
    if (level < 1) {
        enabled = false, text = "暂无", color = UIManager::colorGreyDark;
    } else if (equippedButton(g, skill) != 0) {
        text = "卸下", color = Color::red();
    } else if (allTaken) {
        // The sixth spell's button has always said it in the short form.
        enabled = false, text = skill == powerSpells::rainOfFire2 ? "插槽" : "插槽已满", color = UIManager::colorGreyDark;
    }
    cell.skillEquipButton->interactable = enabled;
    cell.skillEquipButtonText->text = text;
    cell.skillEquipButtonText->color = color;
}

// ---- The actions -----------------------------------------------------------------------------

void ResearchPanel::clickedResearchUpgrade(int num) {
    GameManager& g = *GameManager::Instance;
    if (int* level = researchField(g, num)) {
        const int price = researchPrice(num, *level);
        *level = wrapAdd(*level, 1);
        g.resGems = wrapSub(g.resGems, price);
    }
    updatePanel();
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
}

void ResearchPanel::clickedSkillUpgrade(int num) {
    GameManager& g = *GameManager::Instance;
    if (int* level = skillField(g, num)) {
        // As with research, the price belongs to the level before the step: spell 6 costs 600 from
        // level 0, not 1800.
        const int price = skillPrice(num, *level);
        *level = wrapAdd(*level, 1);
        g.resGold = wrapSub(g.resGold, price);
    }
    refreshAfterChange();
}

void ResearchPanel::clickedEquipButton(int num) {
    GameManager& g = *GameManager::Instance;
    // Writable views of the four buttons; equippedButton gives a position counted from 1, hence
    // the `button - 1` when one is cleared.
    const std::array<int*, 4> buttons = skillButtons(g);
    if (!powerSpells::isSpell(num)) {
        // No such spell: nothing to put in or take out.
    } else if (int button = equippedButton(g, num); button != 0) {
        // Taking a spell out of the bar ends its effect; its cooldown runs on.
        const std::array<float*, skills> active{&g.skillActive1, &g.skillActive2, &g.skillActive3,
                                                &g.skillActive4, &g.skillActive5, &g.skillActive6,
                                                &g.skillActive7, &g.skillActive8};
        *active[static_cast<size_t>(num - 1)] = 0;
        *buttons[static_cast<size_t>(button - 1)] = 0;
    } else {
        for (int* slot : buttons)
            if (*slot == 0) {
                *slot = num;
                // Without this the spell would fill all the empty buttons. With no empty button
                // the loop ends and nothing changes.
                break;
            }
    }
    refreshAfterChange();
}

// Spell changes also touch the skill bar, so it is redrawn here along with the resources; a
// research click leaves it out. Without a UIManager just this panel is refreshed.
void ResearchPanel::refreshAfterChange() {
    updatePanel();
    if (UIManager* ui = UIManager::Instance) {
        ui->updateResourcePanel();
        ui->updateSkillPanel();
    }
}

}  // namespace hr
