#pragma once
// The combat overlay: health bars, followers, damage texts, the focus arrow, shields, status
// markers, hit and skill effects, coins and chests, banners — pooled, hidden until combat shows
// them, and bound into the screen controller's pool fields.

namespace hr {

class Scene;

void buildCombatOverlay(Scene& scene);

}  // namespace hr
