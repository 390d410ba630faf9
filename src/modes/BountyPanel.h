#pragma once
// The bounty panel: why no bounty can be hunted yet (the highest wave, the connection), or the
// bounty boss with its skill and the health it keeps, the spawns left and the spawn button, and,
// with none left, the offer of three more for blueprints and gems. Shown from the bounty icon of
// the main screen; it is the screen of UIManager::bountyPanel.

#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiSlider;
class UiText;

class BountyPanel : public Component {
  public:
    static inline BountyPanel* Instance = nullptr;
    static constexpr int spawnsBought = 3;

    UiElement* bountyNotHighEnoughWave = nullptr;
    UiElement* bountyNotConnected = nullptr;
    UiElement* bountyReadyToPlay = nullptr;
    UiText* bountyBossNameText = nullptr;
    UiText* bountyBossSkillText = nullptr;
    UiSlider* bountyHpSlider = nullptr;
    UiText* bountyBossHpText = nullptr;
    UiElement* bountyReadyToPlaySpawnsRemNo = nullptr;
    UiElement* bountyReadyToPlaySpawnCover = nullptr;
    UiText* bountySpawnBpCostText = nullptr;
    UiText* bountySpawnGemCostText = nullptr;
    UiButton* spawnsBuyButton = nullptr;
    UiElement* bountyReadyToPlaySpawnsRem = nullptr;
    UiText* bountySpawnsRemText = nullptr;
    UiElement* bountyReadyToPlayActiveCover = nullptr;
    UiButton* bountySpawnButton = nullptr;
    int bountySpawnBpCost = 0;
    int bountySpawnGemCost = 0;

    BountyPanel() { Instance = this; }
    ~BountyPanel() override;

    void bindScreen(UiElement& screen, UiHandlers& handlers);
    // Rebuilds the panel from the bounty's state (UIManager::clickedBountyButton shows it).
    void updatePanel();
};

// Three more spawns cost this many blueprints, and as many gems, at `highestWave`.
int bountySpawnCost(int highestWave);

}  // namespace hr
