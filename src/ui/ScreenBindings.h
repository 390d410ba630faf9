#pragma once
// The screens of the game scene: every layout of content/ui loaded onto one canvas, the game's
// fields bound to their elements by name, the buttons' handlers registered, and the scene
// objects that stand for screens (the menus and panels combat shows and hides) linked to them.

namespace hr {

class Scene;

// Runs once the game scene's objects exist. Throws UiLoadError listing every layout problem and
// every missing or mistyped element.
void buildGameScreens(Scene& scene);

}  // namespace hr
