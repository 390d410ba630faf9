#pragma once
// The screens of the main screen's recurring rewards: the buttons and boost icons over the
// battlefield (rewardbuttons.json), and the offline-gold, daily-play and video-ad panels.

namespace hr {

class Scene;
class UiCanvas;

// The reward buttons and boost icons, into UIManager's fields; loaded just above the HUD.
void bindRewardButtons(UiCanvas& canvas);
// The three reward panels, each its own screen and object in `scene`.
void bindRewardPanels(Scene& scene, UiCanvas& canvas);

}  // namespace hr
