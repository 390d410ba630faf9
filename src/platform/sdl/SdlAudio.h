#pragma once
// The game's sound through SDL2_mixer: effects on mixer channels laid over each other, songs as
// the mixer's one music stream. The clips come from a clip bank, rendered ahead on a worker
// thread so that the first play of a song does not stall a frame. Without a sound device the
// game stays silent: one log line, and every call does nothing.

#include <memory>

#include "platform/Audio.h"

namespace hr {

class ClipBank;

class SdlAudio : public AudioOutput {
  public:
    enum class Device {
        Speakers,  // the desktop's sound, or the driver SDL_AUDIODRIVER names
        Nowhere,   // SDL's dummy driver unless SDL_AUDIODRIVER names one: scripted runs and tests
    };
    // Opens the sound device for `clips`, which must outlive it.
    SdlAudio(const ClipBank& clips, Device device);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool isOpen() const;
    // Whether a song sounds now (one asked for may still be rendering).
    bool musicPlaying() const;

    void playEffect(std::string_view clip, float volume) override;
    void stopEffects() override;
    void playMusic(std::string_view song, float volume) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;

    // Effects reach the mixer's full level at this volume: louder ones are capped there, and a
    // clip at volume 1 leaves room for the ones the game plays louder.
    static constexpr float loudestEffectVolume = 3.0f;
    // Songs sit under the effects: a song at volume 1 plays at this share of the mixer's level.
    static constexpr float musicLevel = 0.6f;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Installs `output` as the game's audio for as long as it lives.
class AudioInstallation {
  public:
    explicit AudioInstallation(AudioOutput& output) { Audio::setOutput(&output); }
    ~AudioInstallation() { Audio::setOutput(nullptr); }
    AudioInstallation(const AudioInstallation&) = delete;
    AudioInstallation& operator=(const AudioInstallation&) = delete;
};

}  // namespace hr
