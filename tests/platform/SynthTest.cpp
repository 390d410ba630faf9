// The synthesizer's score reading: pitch names, the length of a song, and authoring mistakes that
// name what is wrong.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/ClipBank.h"

namespace hr {
namespace {

// Checks how ClipBank and parsePitch read a score: pitch names to MIDI numbers, with -1 for a name
// that is refused, then the length of a whole song, then the errors for bad notation. The song
// tests share one small set of instruments and vary only the pattern.
TEST(Synth, PitchNamesAreMidiNotes) {
    // The octave belongs to the letter before its sharp or flat: B3 is 59, so B#3 is 60, the same
    // note as C4.
    const std::pair<const char*, int> cases[] = {
        {"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"B#3", 60}, {"Cb4", 59}, {"C0", 12},
        {"H4", -1}, {"C9", -1}, {"C#", -1},  {"c4", -1},  {"C44", -1}, {"", -1},
    };
    for (const auto& [name, midi] : cases) EXPECT_EQ(parsePitch(name), midi) << name;
}

// The pattern is pasted into JSON text as it stands, so it must not contain quotes or backslashes.
nlohmann::json songsWith(const std::string& pattern) {
    return nlohmann::json::parse(R"({
      "instruments": { "tone": { "layers": [ { "wave": "sine", "release": 0.5 } ] } },
      "drums": { "tick": { "layers": [ { "wave": "noise", "duration": 0.01, "release": 0.04 } ] } },
      "songs": { "tune": { "tempo": 120, "patterns": { "a": ")" +
                                 pattern + R"(", "d": "tick/2" },
        "tracks": [ { "instrument": "tone", "sequence": ["a*2"] }, { "drums": true, "sequence": ["d"] } ] } } })");
}

TEST(Synth, ASongLastsItsBeatsAndTheLastNotesRelease) {
    const nlohmann::json sounds = {{"sounds", nlohmann::json::object()}};
    ClipBank bank(sounds, songsWith("C4/1 R/0.5 E4+G4/0.5"));
    // Two bars of two beats at 120 a minute; the last chord is held 90 % of its half beat, then fades.
    EXPECT_NEAR(bank.length("tune"), 1.75 + 0.25 * 0.9 + 0.5, 1e-4);
    EXPECT_EQ(bank.playlist(), (std::vector<AudioClip>{{"tune", bank.length("tune")}}));
    EXPECT_NEAR(static_cast<double>(bank.pcm("tune").size()) / ClipBank::sampleRate, bank.length("tune"),
                1e-3);
}

TEST(Synth, AuthoringMistakesNameTheSongAndTheNote) {
    const nlohmann::json sounds = {{"sounds", nlohmann::json::object()}};
    const std::pair<std::string, std::string> cases[] = {
        {"C4/1 X4/1", "\"X4\" is not a pitch"},
        {"C4/0", "\"0\" is not a number of beats"},
        {"C4/x", "\"x\" is not a number of beats"},
    };
    for (const auto& [pattern, message] : cases) {
        try {
            ClipBank bank(sounds, songsWith(pattern));
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << pattern << " was accepted";
        } catch (const SynthError& e) {
            EXPECT_NE(std::string(e.what()).find("songs.tune.tracks[0]"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ClipBank(nlohmann::json::parse(R"({"sounds": {"x": {"layers": [{"wave": "saw"}]}}})"),
                          songsWith("C4")),
                 SynthError);  // a layer without its duration
}

}  // namespace
}  // namespace hr
