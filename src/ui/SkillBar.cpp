/*
 * Connects the four skill buttons to the screen controller and repaints them from the spell
 * numbers the GameManager holds. A press goes through the useSkill handler to UIManager::useSkill.
 * Binding comes first, since it fills both the widget arrays and the sprite list that
 * updateSkillPanel reads.
 */
#include "ui/SkillBar.h"

#include <array>
#include <charconv>
#include <string>

#include "combat/PowerSpells.h"
#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

void bindSkillBar(UIManager& ui, UiElement& screen, UiHandlers& handlers) {
    handlers.add("useSkill", [](const std::string& button) {
        int num = 0;
        // Text that is not a number leaves num at 0 and throws nothing; "3" gives 3.
        std::from_chars(button.data(), button.data() + button.size(), num);
        if (UIManager::Instance) UIManager::Instance->useSkill(num);
    });
    UiBinder b(screen, handlers);
    for (size_t i = 0; i < ui.skillButtons.size(); ++i) {
        // Widget names count from 1 and the arrays from 0, so skillButton1 lands at index 0.
        const std::string n = std::to_string(i + 1);
        ui.skillButtons[i] = b.bind<UiButton>("skillButton" + n);
        ui.skillIcons[i] = b.bind<UiImage>("skillIcon" + n);
        ui.skillActiveFills[i] = b.bind<UiImage>("skillActiveFill" + n);
        ui.skillCooldownFills[i] = b.bind<UiImage>("skillCooldownFill" + n);
        ui.skillTimeTexts[i] = b.bind<UiText>("skillTimeText" + n);
        ui.skillEquipTexts[i] = b.bind<UiText>("skillEquipText" + n);
    }
    b.finish();
    ui.listSkillSprites.clear();
    // The <= takes in entry 0, the empty button's, so a spell's number is its index.
    for (int k = 0; k <= powerSpells::count; ++k) ui.listSkillSprites.emplace_back(powerSpells::sprite(k));
}

void UIManager::updateSkillPanel() {
    const GameManager* g = GameManager::Instance;
    if (!g) return;
    const std::array<int, 4> equipped{g->useSkillNum1, g->useSkillNum2, g->useSkillNum3, g->useSkillNum4};
    for (size_t i = 0; i < equipped.size(); ++i) {
        UiImage* icon = skillIcons[i];
        if (!icon) continue;
        const int spell = equipped[i];
        // A negative number turns into a huge size_t, so the one comparison below rejects both
        // ends of the range.
        const size_t sprite = static_cast<size_t>(spell);
        if (sprite < listSkillSprites.size()) icon->sprite = listSkillSprites[sprite];
        // The icon's caption names the spell.
        if (auto* caption = dynamic_cast<UiText*>(icon->child(0))) caption->text = powerSpells::name(spell);
        show(skillEquipTexts[i], spell == 0);
        if (spell == 0) {
            icon->color = colorGreyVeryDarkFaded;
            // The spell that was here may have left the button disabled.
            if (skillButtons[i]) skillButtons[i]->interactable = true;
            show(skillTimeTexts[i], false);
            show(skillActiveFills[i], false);
            show(skillCooldownFills[i], false);
        } else {
            icon->color = colorWhite;
        }
    }
}

}  // namespace hr
