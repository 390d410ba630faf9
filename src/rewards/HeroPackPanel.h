#pragma once
// The offer of the three time-limited hero packs (starter, pro, epic): the pack's gold,
// blueprints and gems, its two heroes (each with the button of its information sheet), the time
// left to take it and the watch button of its reward video. UIManager::clickedPackButton opens it.

#include <array>
#include <string>

#include "platform/scene/Component.h"

namespace hr {

class Tower;
class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class HeroPackPanel : public Component {
  public:
    static inline HeroPackPanel* Instance = nullptr;

    // The last second of play in which each pack is offered, by packNum.
    static constexpr std::array<int, 3> kLastOfferedSecond = {10799, 28799, 86399};

    UiElement* packPanelMain = nullptr;
    std::array<UiElement*, 3> packPanels{};  // packPanelStarter, packPanelPro, packPanelEpic
    std::array<UiText*, 3> timeTexts{};      // packStarterTimeText, ...

    HeroPackPanel() { Instance = this; }
    ~HeroPackPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);
    // Shows the offer of pack `packNum` (0, 1, or 2 and above: epic) with `secondsLeft`.
    void open(int packNum, int secondsLeft);
    // The hero a pack's info button names ("ranger", "godOfWar", ...); null for another name.
    static Tower* packHero(const std::string& fieldName);

  private:
    struct HeroCell {
        std::string field;
        UiText* name = nullptr;
        UiText* rarity = nullptr;
        UiImage* icon = nullptr;
    };
    std::array<HeroCell, 6> heroCells_;
    void fillHeroCells();
};

}  // namespace hr
