#pragma once
// The game's clips: sound effects and songs, authored as synthesizer parameters and notes (see
// Synth.h and SongScore.h) and rendered the first time each is asked for, to a 16-bit mono WAVE
// file in memory that a mixer can read in place.
// Rendering may happen on any thread; a second caller of the same clip waits for the first.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Audio.h"
#include "platform/audio/SongScore.h"
#include "platform/audio/Synth.h"

namespace hr {

class ClipBank {
  public:
    static constexpr int sampleRate = 44100;

    // `sounds` maps effect names to sounds ({"sounds": {name: sound}}); `songs` is a songs
    // document. Authoring mistakes throw SynthError naming the clip.
    ClipBank(const nlohmann::json& sounds, const nlohmann::json& songs);
    ~ClipBank();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // Seconds the clip plays; 0 for a name the bank does not hold.
    float length(std::string_view name) const;
    std::vector<std::string> soundNames() const;
    std::vector<std::string> songNames() const;
    // The songs of the music rotation, by name.
    std::vector<AudioClip> playlist() const;

    // The clip as a WAVE file, rendered now if it was not yet; empty for a name the bank does not
    // hold. It stays where it is for as long as the bank lives.
    const std::vector<uint8_t>& wav(std::string_view name) const;
    // Whether wav() would return at once.
    bool isRendered(std::string_view name) const;
    // The same clip's samples (mono, sampleRate).
    std::span<const int16_t> pcm(std::string_view name) const;

  private:
    struct Entry {
        std::unique_ptr<SynthSound> sound;
        std::unique_ptr<SongScore> song;
        mutable std::once_flag rendered;
        mutable std::vector<uint8_t> wav;
        mutable std::atomic<bool> done{false};
    };
    const Entry* find(std::string_view name) const;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> songOrder_;
};

// The samples as a RIFF WAVE file (16-bit mono), the form every audio library reads.
std::vector<uint8_t> encodeWav(std::span<const int16_t> samples, int sampleRate);
constexpr size_t wavHeaderBytes = 44;

}  // namespace hr
