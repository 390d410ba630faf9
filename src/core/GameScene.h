#pragma once
// Builds the game scene from the authored content: managers, the five maps and the challenge map
// with their slots and paths, the 51 heroes with their projectiles, the enemy templates, and the
// pools of the combat overlay.

namespace hr {

class Scene;

// Fills `scene` with a new player's game scene; the save record is applied afterwards.
void buildGameScene(Scene& scene);

// Points the hero registry, the wave registry and the camera at map `mapNum` (0 to 4): its slots
// become the current slot list, its path the path in use, and the camera goes to its home.
void useMap(int mapNum);

}  // namespace hr
