#pragma once
// The research screen: six research lines bought with gems, each a bonus for every hero, and the
// eight power spells, opened by the highest wave, levelled with gold and equipped into the four
// buttons of the skill bar. It refreshes itself each time it is shown and after each of its
// actions; the refresh disables or hides every button whose action is not allowed, and the
// actions themselves check nothing again.

#include <array>
#include <string>

#include "platform/scene/Component.h"

namespace hr {

class GameManager;
class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class ResearchPanel : public Component {
public:
    static inline ResearchPanel* Instance = nullptr;
    static constexpr int researchLines = 6;
    static constexpr int skills = 8;

    // One research line's cell.
    struct ResearchCell {
        UiImage* resIcon = nullptr;
        UiText* resTitle = nullptr;
        UiText* resLevel = nullptr;
        UiText* resDesc = nullptr;
        UiButton* resButton = nullptr;
        UiText* resButtonCost = nullptr;
        UiElement* resCover = nullptr;  // shown at the cap
    };
    // One power spell's cell.
    struct SkillCell {
        UiImage* skillIcon = nullptr;
        UiText* skillTitle = nullptr;
        UiText* skillLevel = nullptr;
        UiText* skillDesc = nullptr;
        UiButton* skillButton = nullptr;
        UiText* skillButtonCost = nullptr;
        UiElement* skillCoverMax = nullptr;     // shown at the cap
        UiElement* skillCoverLocked = nullptr;  // shown before the opening wave
        UiText* skillCoverLockedText = nullptr;
        UiButton* skillEquipButton = nullptr;
        UiText* skillEquipButtonText = nullptr;
    };

    // Index n - 1 for research line n, k - 1 for spell k; prices as of the last refresh.
    std::array<int, researchLines> resCost{};
    std::array<int, skills> skillCost{};
    std::array<ResearchCell, researchLines> researchCells;
    std::array<SkillCell, skills> skillCells;

    ResearchPanel() { Instance = this; }
    ~ResearchPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    // Binds the screen, making the six research cells and the eight spell cells from the
    // layout's two patterns, and registers the buttons' handlers; problems are thrown as a
    // UiLoadError.
    void bindScreen(UiElement& screen, UiHandlers& handlers);
    UiElement* screen() const { return screen_; }

    // Refreshes when the screen has just come into view.
    void update() override;
    void updatePanel();

    // Research line `num` (1-6) or spell `num` (1-8) one level up, paid at its current price.
    void clickedResearchUpgrade(int num);
    void clickedSkillUpgrade(int num);
    // Equips spell `num` into the first empty button, or takes it out of its button, ending
    // its running effect.
    void clickedEquipButton(int num);

    // ---- The rules of the screen ----
    static int researchLevel(const GameManager& g, int line);
    static int researchPrice(int line, int level);
    // Research line `line` can be bought while its level is below this.
    static int researchCap(const GameManager& g, int line);
    static std::string researchDescription(int line, int level);
    static int skillLevel(const GameManager& g, int skill);
    static int skillPrice(int skill, int level);
    static int skillCap(int skill);
    static int skillOpeningWave(int skill);
    static std::string skillDescription(int skill, int level);
    // The skill-bar button (1-4) holding `skill`, 0 for none.
    static int equippedButton(const GameManager& g, int skill);

private:
    void updateResearchCell(const GameManager& g, int line);
    void updateSkillCell(const GameManager& g, int skill);
    void refreshAfterChange();

    UiElement* screen_ = nullptr;
    bool wasShown_ = false;
};

}  // namespace hr
