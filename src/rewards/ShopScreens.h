#pragma once
// The shop's screens in the game scene: the offer buttons over the battlefield, the shop page of
// the main menu, the hero packs' offer, the compact offer, the result dialog of a grant and the
// desktop's stand-in reward video.

namespace hr {

class Scene;
class UiCanvas;

// The offer buttons, which lie with the battlefield's own buttons, under the menus.
void bindShopButtons(UiCanvas& canvas);
// The rest, once the main menu is built.
void bindShopScreens(Scene& scene, UiCanvas& canvas);

}  // namespace hr
