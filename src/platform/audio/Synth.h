#pragma once
// A small synthesizer: sounds made of layers, each an oscillator (or noise) with a pitch sweep, an
// envelope and an optional filter, vibrato or frequency modulation. Sounds are authored as JSON:
//
//   { "level": 0.9, "layers": [ { "wave": "sine", "freq": 880, "freqEnd": 1320, "start": 0,
//     "duration": 0.3, "attack": 0.005, "decay": 0.1, "sustain": 0.4, "release": 0.1,
//     "gain": 1, "duty": 0.5, "lowpass": 4000, "lowpassEnd": 800, "highpass": 200,
//     "vibratoRate": 6, "vibratoDepth": 0.3, "fmRatio": 2, "fmIndex": 3 } ] }
//
// Every field but "wave" and "duration" may be left out. Rendering is deterministic: noise comes
// from its own generator, never the game's.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hr {

class SynthError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct SynthLayer {
    Wave wave = Wave::Sine;
    float freq = 440;    // Hz at the start (for an instrument: a factor of the note's pitch)
    float freqEnd = 0;   // Hz at the end of the layer, swept exponentially; 0: no sweep
    float start = 0;     // seconds after the sound starts
    float duration = 0;  // seconds from the start of the attack to the start of the release
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.02f;  // seconds, level, seconds
    float gain = 1;
    float duty = 0.5f;  // square waves: the share of a period spent high
    float lowpass = 0;  // Hz, 0: none; swept to lowpassEnd when that is set
    float lowpassEnd = 0;
    float highpass = 0;      // Hz, 0: none
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // semitones
    float fmRatio = 0;       // modulator frequency as a factor of the carrier's; 0: no FM
    float fmIndex = 0;       // modulation depth, fading with the envelope
    uint32_t noiseSeed = 1;

    float end() const { return start + duration + release; }
};

struct SynthSound {
    std::vector<SynthLayer> layers;
    float level = 0.9f;  // the peak the rendered sound is scaled to
    float length() const;
};

// Reads one layer or one sound; `where` names it in errors.
SynthLayer parseSynthLayer(const nlohmann::json& value, const std::string& where);
SynthSound parseSound(const nlohmann::json& value, const std::string& where);

// Adds `layer` into `out` (mono, `sampleRate`), starting `offsetSeconds` plus the layer's own
// start, with its frequencies multiplied by `pitch`; `out` grows as needed.
void renderLayer(const SynthLayer& layer, double offsetSeconds, float pitch, int sampleRate,
                 std::vector<float>& out);

// The whole sound, its peak scaled to its level.
std::vector<float> renderSound(const SynthSound& sound, int sampleRate);

// Scales `samples` so that their peak is `level` (silence stays silent).
void normalizePeak(std::vector<float>& samples, float level);

// Clamped to [-1, 1] and converted to 16-bit samples.
std::vector<int16_t> toPcm16(const std::vector<float>& samples);

}  // namespace hr
