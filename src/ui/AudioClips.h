#pragma once
// The game's own sound effects and songs (content/audio), read once and shared by the players
// and whatever output plays them.

#include "platform/audio/ClipBank.h"

namespace hr {

// Throws ContentError when the audio content is missing or malformed.
const ClipBank& gameAudioClips();

}  // namespace hr
