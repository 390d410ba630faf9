#pragma once
// Sound output. The game names the clip and its volume; whatever plays sound (the window's mixer,
// or nothing in a headless run) is installed as the output. With none installed the game is
// silent and still counts what it played. Tests install one to hear what played.

#include <cstdint>
#include <string>
#include <string_view>

namespace hr {

// A clip as the players know it: its name in the game's clip bank and how long it plays.
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    bool operator==(const AudioClip&) const = default;
};

// What turns clip names into sound. Effects are laid over each other; music is one song at a
// time. Volumes are factors of the clip's authored loudness (above 1 makes it louder).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void playEffect(std::string_view clip, float volume) = 0;
    virtual void stopEffects() = 0;
    virtual void playMusic(std::string_view song, float volume) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void stopMusic() = 0;
};

class Audio {
public:
    // `output` must outlive its installation; null silences the game.
    static void setOutput(AudioOutput* output) { output_ = output; }
    static AudioOutput* output() { return output_; }

    static void playEffect(std::string_view clip, float volume) {
        ++effectsPlayed_;
        if (output_) output_->playEffect(clip, volume);
    }
    static void stopEffects() {
        if (output_) output_->stopEffects();
    }
    static void playMusic(std::string_view song, float volume) {
        ++songsPlayed_;
        if (output_) output_->playMusic(song, volume);
    }
    static void setMusicVolume(float volume) {
        if (output_) output_->setMusicVolume(volume);
    }
    static void stopMusic() {
        if (output_) output_->stopMusic();
    }

    // How many effects and songs the game has started since the process began (or the reset).
    static int64_t effectsPlayed() { return effectsPlayed_; }
    static int64_t songsPlayed() { return songsPlayed_; }
    static void resetCounts() { effectsPlayed_ = songsPlayed_ = 0; }

private:
    static inline AudioOutput* output_ = nullptr;
    static inline int64_t effectsPlayed_ = 0;
    static inline int64_t songsPlayed_ = 0;
};

// One of the game's sources of sound: the music source (one song at a time) or the effects source
// (clips laid over each other). A disabled source plays nothing, and disabling it silences what it
// was playing.
class AudioSource {
public:
    enum class Kind { Music, Effects };
    explicit AudioSource(Kind kind) : kind_(kind) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) {
        if (!on && enabled_) stop();
        enabled_ = on;
    }

    // Effects: `clip` once, over whatever plays. Music: `clip` once, instead of what plays.
    void play(std::string_view clip, float volume) {
        if (!enabled_) return;
        if (kind_ == Kind::Music)
            Audio::playMusic(clip, volume);
        else
            Audio::playEffect(clip, volume);
    }
    void stop() {
        if (kind_ == Kind::Music)
            Audio::stopMusic();
        else
            Audio::stopEffects();
    }

private:
    Kind kind_;
    bool enabled_ = true;
};

}  // namespace hr
