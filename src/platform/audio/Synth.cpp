/*
 * Turns JSON descriptions of sounds into audio samples. Parsing checks fields against fixed ranges
 * and throws SynthError on bad input, and the renderer relies on those ranges. renderLayer adds
 * one layer into a shared float buffer, so layers and notes mix by being rendered one after
 * another; its oscillator, filter and noise state is local, so equal input gives equal samples.
 * The mix may exceed 1 until normalizePeak scales it, which therefore comes after the last layer
 * and before toPcm16.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

namespace hr {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

Wave parseWave(const std::string& name, const std::string& where) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    throw SynthError(where + ": unknown wave \"" + name + "\" (sine, square, saw, triangle, noise)");
}

// A missing key yields the fallback without a range check, while a key that is present but null or
// of another type throws.
float number(const nlohmann::json& value, const char* key, float fallback, float min, float max,
             const std::string& where) {
    auto it = value.find(key);
    if (it == value.end()) return fallback;
    if (!it->is_number()) throw SynthError(where + ": \"" + key + "\" must be a number");
    float v = it->get<float>();
    // Written as a negated "in range" test so that NaN, for which both comparisons are false, is
    // rejected too.
    if (!(v >= min && v <= max))
        throw SynthError(where + ": \"" + key + "\" must be from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return v;
}

// The envelope of one layer: a linear attack, a decay that eases into the sustain level, the
// sustain held until the layer's duration, then a release that eases out.
class Envelope {
  public:
    // Divides by attack unchecked, so attack must be above zero. releaseFrom_ is declared last
    // because holdLevel needs the factors before it. It is the level actually reached: with attack
    // 0.1 and duration 0.05 the release starts from 0.5, not from sustain.
    explicit Envelope(const SynthLayer& l)
        : l_(l),
          perAttack_(1 / l.attack),
          perDecay_(l.decay > 0 ? 1 / l.decay : 0),
          perRelease_(l.release > 0 ? 1 / l.release : 0),
          releaseFrom_(holdLevel(l.duration)) {}
    float at(float t) const {
        if (t < l_.duration) return holdLevel(t);
        // The release falls as a square: from 0.4, halfway through, it is 0.4 * 0.5 * 0.5 = 0.1.
        // With no release p stays 0, hence the explicit silence in the return.
        float p = std::min(1.0f, (t - l_.duration) * perRelease_);
        return perRelease_ > 0 ? releaseFrom_ * (1 - p) * (1 - p) : 0;
    }

  private:
    float holdLevel(float t) const {
        if (t < l_.attack) return t * perAttack_;
        t -= l_.attack;
        // Squaring p makes the decay fast at first: with sustain 0.4, halfway through, the level
        // is 0.4 + 0.6 * 0.25 = 0.55. A zero decay skips this branch.
        if (t < l_.decay) {
            float p = 1 - t * perDecay_;
            return l_.sustain + (1 - l_.sustain) * p * p;
        }
        return l_.sustain;
    }
    // Held by reference, so the layer must outlive the envelope.
    const SynthLayer& l_;
    float perAttack_, perDecay_, perRelease_;
    float releaseFrom_;
};

// Two one-pole stages: a gentle 12 dB per octave slope, cheap enough for every note of a song.
class LowPass {
  public:
    void setCutoff(double hz, int sampleRate) {
        // The share of the remaining distance each stage moves per sample: 1000 Hz at 48000 Hz
        // gives about 0.123. The stage values are left alone, so the cutoff can change mid-sound
        // without a jump in them.
        a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / sampleRate));
    }
    float operator()(float x) {
        s1_ += a_ * (x - s1_);
        s2_ += a_ * (s1_ - s2_);
        return s2_;
    }

  private:
    float a_ = 1, s1_ = 0, s2_ = 0;
};

class HighPass {
  public:
    HighPass(double hz, int sampleRate) : a_(static_cast<float>(1.0 - std::exp(-kTwoPi * hz / sampleRate))) {}
    // Subtracts a one-pole low-passed copy from the input, leaving what changes faster than the
    // cutoff.
    float operator()(float x) {
        low_ += a_ * (x - low_);
        return x - low_;
    }

  private:
    float a_, low_ = 0;
};

class Noise {
  public:
    // Shifts and xors can never leave a zero state, so a zero seed is replaced by 1.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Maps the 32-bit state to -1 to 1; a state of 2147483648 gives 0.
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t s_;
};

// A sine read from a table with linear interpolation: the synthesizer spends most of its time in
// sines, and the table's error (below -100 dB) is far under what 16-bit output can show.
class SineTable {
  public:
    static constexpr int size = 4096;
    SineTable() {
        // The extra entry at index 4096 lets the last step of the turn interpolate towards its end
        // without wrapping the index.
        for (int i = 0; i <= size; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / size));
    }
    // `phase` in turns, any value.
    float operator()(double phase) const {
        // floor rather than truncation wraps negative phases forward: -0.25 becomes 0.75, position
        // 3072. Frequency modulation can produce such phases.
        double x = (phase - std::floor(phase)) * size;
        int i = static_cast<int>(x);
        float f = static_cast<float>(x - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

  private:
    float table_[size + 1];
};

const SineTable sine;

// All shapes but the sine expect a phase already wrapped to 0 up to 1. The triangle runs from -1
// at 0 to 1 at 0.5 and back. Noise gives 0 here because renderLayer generates it itself.
float oscillator(Wave wave, double phase, float duty) {
    switch (wave) {
        case Wave::Sine:
            return sine(phase);
        case Wave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Wave::Noise:
            break;
    }
    return 0;
}

}  // namespace

// The latest layer end, not the sum: layers ending at 0.4 and 0.32 seconds give 0.4. Without
// layers it is 0.
float SynthSound::length() const {
    float end = 0;
    for (const auto& l : layers) end = std::max(end, l.end());
    return end;
}

SynthLayer parseSynthLayer(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) throw SynthError(where + ": a layer must be an object");
    SynthLayer l;
    auto wave = value.find("wave");
    if (wave == value.end() || !wave->is_string()) throw SynthError(where + ": needs \"wave\"");
    l.wave = parseWave(wave->get<std::string>(), where);
    // Checked separately because number() would quietly fall back to 0 for a missing duration.
    if (!value.contains("duration")) throw SynthError(where + ": needs \"duration\"");
    // Noise runs at the full rate unless a frequency holds each value for a while (a rumble).
    l.freq = number(value, "freq", l.wave == Wave::Noise ? 0.0f : 440.0f, 0, 20000, where);
    l.freqEnd = number(value, "freqEnd", 0, 0, 20000, where);
    l.start = number(value, "start", 0, 0, 600, where);
    l.duration = number(value, "duration", 0, 0, 600, where);
    // The minimum is above zero because Envelope divides by the attack.
    l.attack = number(value, "attack", l.attack, 0.0005f, 60, where);
    l.decay = number(value, "decay", l.decay, 0, 60, where);
    l.sustain = number(value, "sustain", l.sustain, 0, 1, where);
    l.release = number(value, "release", l.release, 0, 60, where);
    l.gain = number(value, "gain", l.gain, 0, 10, where);
    l.duty = number(value, "duty", l.duty, 0.01f, 0.99f, where);
    l.lowpass = number(value, "lowpass", 0, 0, 20000, where);
    l.lowpassEnd = number(value, "lowpassEnd", 0, 0, 20000, where);
    l.highpass = number(value, "highpass", 0, 0, 20000, where);
    l.vibratoRate = number(value, "vibratoRate", 0, 0, 50, where);
    l.vibratoDepth = number(value, "vibratoDepth", 0, 0, 12, where);
    l.fmRatio = number(value, "fmRatio", 0, 0, 32, where);
    l.fmIndex = number(value, "fmIndex", 0, 0, 50, where);
    // The seed passes through a float, so whole numbers are exact only up to 16777216; a fraction
    // is dropped.
    l.noiseSeed = static_cast<uint32_t>(number(value, "seed", 1, 1, 1e9f, where));
    return l;
}

SynthSound parseSound(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) throw SynthError(where + ": a sound must be an object");
    SynthSound s;
    s.level = number(value, "level", s.level, 0, 1, where);
    auto layers = value.find("layers");
    if (layers == value.end() || !layers->is_array() || layers->empty())
        throw SynthError(where + ": needs a list of \"layers\"");
    for (size_t i = 0; i < layers->size(); ++i)
        s.layers.push_back(parseSynthLayer((*layers)[i], where + ".layers[" + std::to_string(i) + "]"));
    return s;
}

void renderLayer(const SynthLayer& l, double offsetSeconds, float pitch, int sampleRate,
                 std::vector<float>& out) {
    // Offset plus start must not be negative, since the result becomes an unsigned index.
    const size_t first = static_cast<size_t>(std::lround((offsetSeconds + l.start) * sampleRate));
    const size_t count = static_cast<size_t>(std::lround((l.duration + l.release) * sampleRate));
    if (count == 0) return;
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    // Taken after the resize, which may move the buffer.
    float* dst = out.data() + first;

    const Envelope env(l);
    const double rate = static_cast<double>(sampleRate);
    // The sweep below is a ratio of the unpitched frequencies, so pitch carries over to the end as
    // well: 880 to 1320 at pitch 2 runs from 1760 to 2640.
    double freq = static_cast<double>(l.freq) * pitch;
    // An exponential sweep over the whole layer: one factor per sample.
    const double sweep = l.freqEnd > 0 && l.freq > 0 ? std::pow(static_cast<double>(l.freqEnd) / l.freq,
                                                                1.0 / static_cast<double>(count))
                                                     : 1.0;
    LowPass lowpass;
    const bool filtered = l.lowpass > 0;
    const bool lowpassSweeps = filtered && l.lowpassEnd > 0;
    if (filtered) lowpass.setCutoff(l.lowpass, sampleRate);
    HighPass highpass(l.highpass, sampleRate);
    Noise noise(l.noiseSeed);
    float held = 0;
    // Starting at a full period makes the first sample draw a noise value instead of holding the
    // initial 0.
    double holdPhase = 1;
    double phase = 0, modPhase = 0;

    const double secondsPerSample = 1.0 / rate;
    double vibrato = 1;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) * secondsPerSample);
        const float e = env.at(t);
        // Vibrato moves a few times a second: a new factor every 16 samples is smooth enough.
        if (l.vibratoDepth > 0 && i % 16 == 0)
            vibrato = std::exp2(l.vibratoDepth / 12.0 * sine(l.vibratoRate * t));
        const double f = freq * vibrato;
        float x;
        if (l.wave == Wave::Noise) {
            if (f <= 0) {
                x = noise.next();
            } else {
                holdPhase += f * secondsPerSample;
                // At 100 Hz and 48000 samples per second a new value is drawn about every 480
                // samples.
                if (holdPhase >= 1) {
                    holdPhase -= std::floor(holdPhase);
                    held = noise.next();
                }
                x = held;
            }
        } else if (l.fmRatio > 0) {
            // The index is in radians while the table takes turns, hence the division by kTwoPi
            // below. With fmRatio set, the carrier is a sine whichever tonal wave was chosen.
            const double mod = l.fmIndex * e * sine(modPhase);
            x = sine(phase + mod / kTwoPi);
            modPhase += f * l.fmRatio * secondsPerSample;
            if (modPhase >= 1) modPhase -= std::floor(modPhase);
        } else {
            x = oscillator(l.wave, phase, l.duty);
        }
        phase += f * secondsPerSample;
        // Subtracts the floor, not 1, because a high pitch may advance more than one turn per
        // sample.
        if (phase >= 1) phase -= std::floor(phase);
        // Applied to the base frequency, not to f, so vibrato never accumulates into the sweep.
        freq *= sweep;

        if (filtered) {
            if (lowpassSweeps && i % 32 == 0) {
                // The cutoff sweeps exponentially, in steps of 32 samples to save the pow and exp:
                // from 4000 to 800 Hz it is about 1789 halfway.
                const double p = static_cast<double>(i) / static_cast<double>(count);
                lowpass.setCutoff(l.lowpass * std::pow(static_cast<double>(l.lowpassEnd) / l.lowpass, p),
                                  sampleRate);
            }
            x = lowpass(x);
        }
        if (l.highpass > 0) x = highpass(x);
        // The envelope comes after the filters, so it also fades out whatever they still ring
        // with.
        dst[i] += x * e * l.gain;
    }
}

std::vector<float> renderSound(const SynthSound& sound, int sampleRate) {
    // Start and duration are rounded separately in renderLayer, so a layer can end one sample past
    // this size; the buffer then grows.
    std::vector<float> out(static_cast<size_t>(std::lround(sound.length() * sampleRate)), 0.0f);
    for (const auto& layer : sound.layers) renderLayer(layer, 0, 1, sampleRate, out);
    normalizePeak(out, sound.level);
    return out;
}

void normalizePeak(std::vector<float>& samples, float level) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    // Quiet sounds are raised as well as loud ones lowered: a peak of 0.3 with level 0.9 gives a
    // factor of 3.
    const float k = level / peak;
    for (float& s : samples) s *= k;
}

// Clamping comes first so that the cast cannot overflow. Full scale is 32767 both ways, so -1
// becomes -32767.
std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace hr
