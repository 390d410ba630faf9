#pragma once
// Where the combat overlay sits over an enemy. The camera looks down on the field, so "over an
// enemy" on screen means clear of the top of its shape, whatever its height in the world.

namespace hr {

class Enemy;
class Transform;

// The enemy's radius on screen, in canvas pixels (0 without a camera).
float enemyScreenRadius(const Enemy& enemy);

// Moves a screen-space element `pixels` further up the screen.
void liftOnScreen(Transform& element, float pixels);

}  // namespace hr
