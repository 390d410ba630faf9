/*
 * Plays songs one after another, drawing each at random from those left in the current cycle. Each
 * song starts a timer of its own length whose callback draws the next, so one playMusic call keeps
 * the music going. Stopping or replacing a song raises `co`, which turns every earlier timer into
 * a no-op.
 */
#include "ui/MusicManager.h"

#include "core/GameManager.h"
#include "platform/Random.h"
#include "ui/AudioClips.h"

namespace hr {

void MusicManager::awake() {
    if (listAllSongs.empty()) listAllSongs = gameAudioClips().playlist();
    listSongsNotPlayedYet = listAllSongs;
}

void MusicManager::onDestroy() {
    cancelSongTimer();
    audioSource.stop();
}

void MusicManager::playMusic() {
    audioSource.stop();
    cancelSongTimer();
    const GameManager* g = GameManager::Instance;
    // By now the old song and its timer are gone, so with music off nothing restarts by itself
    // until playMusic is called again.
    if ((g && !g->settingsMusic) || !enabled || !audioSource.enabled()) return;
    if (listSongsNotPlayedYet.empty()) listSongsNotPlayedYet = listAllSongs;
    if (listSongsNotPlayedYet.empty()) return;  // a game without music
    const int pick = Random::range(0, static_cast<int>(listSongsNotPlayedYet.size()));
    const AudioClip song = listSongsNotPlayedYet[static_cast<size_t>(pick)];
    PlaySoundWithCallback(song, [this] { AudioFinished(); });
    listSongsNotPlayedYet.erase(listSongsNotPlayedYet.begin() + pick);
    if (listSongsNotPlayedYet.empty()) listSongsNotPlayedYet = listAllSongs;
}

void MusicManager::PlaySoundWithCallback(const AudioClip& clip, std::function<void()> callback) {
    cancelSongTimer();
    audioSource.play(clip.name, musicVolume);
    // The timer keeps the value `co` had when it started. One started at 7 does nothing if a later
    // play or stop has raised `co` to 8.
    const int timer = co;
    invoke(clip.length, [this, timer, callback = std::move(callback)] {
        if (timer == co && callback) callback();
    });
}

void MusicManager::AudioFinished() {
    playMusic();
}

}  // namespace hr
