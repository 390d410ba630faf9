#pragma once
// The challenge map's screens: the panel of its icon (the kill record and the play button, open
// once a server day from wave 80 while connected), the start button shown while heroes are placed
// on its slots, and the result panel with the kills and the orbs they paid. The panel is the screen
// of UIManager::challengeMapPanel; the start button and the result panel are UIManager's
// challengeMapStartButton and challengeMapDefeatPanel.

#include <string>

#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiText;

class ChallengeMapPanel : public Component {
  public:
    static inline ChallengeMapPanel* Instance = nullptr;
    static constexpr int requiredWave = 80;

    UiText* challengeMapKillRecordText = nullptr;
    UiButton* challengeMapPlayButton = nullptr;
    UiText* challengeMapResultKillsText = nullptr;
    UiText* challengeMapResultRecordText = nullptr;
    UiText* challengeMapResultOrbsText = nullptr;

    ChallengeMapPanel() { Instance = this; }
    ~ChallengeMapPanel() override;

    // Binds the three screens of `screen`; UIManager gets the start button and the result panel.
    void bindScreen(UiElement& screen, UiHandlers& handlers);
    void onEnable() override { updatePanel(); }
    void updatePanel();
    // Fills the result panel.
    void showResult(int kills, int record, int paidOrbs);
};

// The orbs a run of `kills` kills pays before cards: kill i pays i / 50 + 1.
int challengeMapOrbs(int kills);

}  // namespace hr
