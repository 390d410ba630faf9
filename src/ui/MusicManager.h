#pragma once
// The music player: one shuffled playlist, played while the music switch is on.

#include "platform/scene/Component.h"

namespace hr {

class MusicManager : public Component {
public:
    static inline MusicManager* Instance = nullptr;

    MusicManager() { Instance = this; }
    ~MusicManager() override {
        if (Instance == this) Instance = nullptr;
    }

    // Stops what plays and starts the next song. The songs come with the game's music.
    void playMusic() {}
};

}  // namespace hr
