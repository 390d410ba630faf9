#pragma once
// An audio output that only listens: it keeps every clip and song the game asked for, installed
// for as long as it lives.

#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"

namespace hr {

class RecordingAudio : public AudioOutput {
  public:
    RecordingAudio() { Audio::setOutput(this); }
    ~RecordingAudio() override { Audio::setOutput(nullptr); }

    void playEffect(std::string_view clip, float volume) override { effects.emplace_back(clip, volume); }
    void stopEffects() override { ++effectStops; }
    void playMusic(std::string_view song, float volume) override {
        songs.emplace_back(song);
        musicVolume = volume;
        musicPlaying = true;
    }
    void setMusicVolume(float volume) override { musicVolume = volume; }
    void stopMusic() override { musicPlaying = false; }

    std::vector<std::string> effectNames() const {
        std::vector<std::string> names;
        for (const auto& e : effects) names.push_back(e.first);
        return names;
    }

    std::vector<std::pair<std::string, float>> effects;
    std::vector<std::string> songs;
    int effectStops = 0;
    float musicVolume = 0;
    bool musicPlaying = false;
};

}  // namespace hr
