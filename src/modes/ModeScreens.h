#pragma once
// The special modes' screens in the game scene: the bar of the six mode buttons on the main
// screen (filling ModeButtons and UIManager's icon fields), and the panels of boss rush, orc
// horde, challenge map, epic boss and bounty, each on the scene object that stands for it.

namespace hr {

class Scene;
class UiCanvas;

// Loads the layouts onto `canvas` and binds them; throws UiLoadError naming every problem.
void bindModeScreens(Scene& scene, UiCanvas& canvas);

}  // namespace hr
