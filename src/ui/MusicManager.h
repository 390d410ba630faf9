#pragma once
// The music player: a shuffled playlist in which every song plays once before any repeats,
// played while the music switch is on.

#include <functional>
#include <vector>

#include "platform/Audio.h"
#include "platform/scene/Component.h"

namespace hr {

class MusicManager : public Component {
  public:
    static inline MusicManager* Instance = nullptr;
    static constexpr float musicVolume = 0.75f;

    MusicManager() { Instance = this; }
    ~MusicManager() override {
        if (Instance == this) Instance = nullptr;
    }
    // Takes the playlist from the game's music (unless it was given one) and starts its first cycle.
    void awake() override;
    // The music stops with the scene that plays it.
    void onDestroy() override;

    AudioSource audioSource{AudioSource::Kind::Music};
    std::vector<AudioClip> listAllSongs;
    std::vector<AudioClip> listSongsNotPlayedYet;  // the songs left in the current cycle

    // Stops what plays and, while music is on and the player enabled (the component and its
    // source), starts a random song of the cycle.
    void playMusic();
    // Plays `clip` once and calls `callback` when its length has passed (replacing any pending one).
    void PlaySoundWithCallback(const AudioClip& clip, std::function<void()> callback);
    // The end of a song: the next one starts.
    void AudioFinished();

  private:
    void cancelSongTimer() { ++co; }
    int co = 0;  // the pending end-of-song timer: only the one started last may fire
};

}  // namespace hr
