#pragma once
// The heroes' screens: the unlock page and the roster page of the main menu, the results of a
// batch of pulls, and the information sheet.

namespace hr {

class Scene;
class UiCanvas;

// Loads and binds them onto `canvas`, above what is there. The two pages go into the main
// menu's pages of the same names when it has them, else they stand on the canvas, hidden.
void bindHeroScreens(Scene& scene, UiCanvas& canvas);

}  // namespace hr
