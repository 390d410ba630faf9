#pragma once
// The special modes' screens in the game scene: the bar of the six mode buttons on the main
// screen (filling ModeButtons and UIManager's icon fields), and the panels of boss rush, orc
// horde, challenge map, epic boss and bounty, each on the scene object that stands for it.

namespace hr {

class Scene;
class UiCanvas;

// Load their layouts onto `canvas` and bind them; throw UiLoadError naming every problem. The bar
// lies with the main screen's panels; the mode panels come above the hero menus, which may be open
// when an icon is tapped.
void bindModeButtons(Scene& scene, UiCanvas& canvas);
void bindModePanels(UiCanvas& canvas);

}  // namespace hr
