#pragma once
// Songs written as notes and played by the synthesizer's instruments. A songs document holds the
// instruments (sounds whose layer frequencies are factors of the note's pitch and whose notes last
// as long as the score says), the drums (plain sounds) and the songs:
//
//   "songs": { "name": { "tempo": 100, "playlist": true,
//       "patterns": { "verse": "E4/1 G4/0.5 A4/0.5 C4+E4+G4/2 R/1", "beat": "kick/1 hat/0.5" },
//       "tracks": [ { "instrument": "lead", "gain": 0.5, "gate": 0.9, "transpose": -12,
//                     "sequence": ["verse*2", "chorus"] },
//                   { "drums": true, "gain": 0.4, "sequence": ["beat*8"] } ] } }
//
// A note is NAME/BEATS: a pitch (C4, F#3, Bb2), several joined by "+", R for a rest, or on a drum
// track drum names; "/BEATS" may be left out for one beat. "gate" is the share of each note's
// time that its key is held.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/Synth.h"

namespace hr {

struct SongNote {
    double start = 0;     // seconds
    double held = 0;      // seconds the key is down
    int instrument = -1;  // into SongScore::instruments, or -1 for a drum
    int pitch = 0;        // MIDI note number, or the drum's index
    float gain = 1;
};

struct SongScore {
    std::string name;
    bool playlist = true;  // part of the game's music rotation (not, say, the intro's own tune)
    std::vector<SynthSound> instruments;
    std::vector<SynthSound> drums;
    std::vector<SongNote> notes;
    float level = 0.6f;  // the peak the rendered song is scaled to
    float length = 0;    // seconds, including the last note's fade
};

// Reads every song of a songs document; errors name the song, track and note.
std::vector<SongScore> parseSongs(const nlohmann::json& document);

// MIDI note number of a pitch name such as "C4" (60), "F#3" or "Bb2"; -1 if it is not one.
int parsePitch(const std::string& name);

std::vector<float> renderSong(const SongScore& song, int sampleRate);

}  // namespace hr
