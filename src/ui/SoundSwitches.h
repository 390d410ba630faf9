#pragma once
// The two sound switches of the settings and the tutorial: each sets its setting and turns its
// player on or off with it.

namespace hr {

// Music on: the player is enabled and the music starts; off: the music stops and the player is
// disabled.
void setMusicOn(bool on);
// Sound effects on or off, the sound player with them.
void setSoundsOn(bool on);

}  // namespace hr
