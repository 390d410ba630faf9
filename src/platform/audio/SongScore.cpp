/*
 * Turns a JSON songs document into scores with notes timed in seconds, and scores into audio.
 * parseSongs builds one SongReader, which parses the shared instruments and drums first and then
 * reads song after song; a beat count carried from pattern to pattern sets where each note of a
 * track starts. A score keeps its own copies of the sounds it uses and its notes refer to them by
 * index, so renderSong needs only the score and a sample rate.
 */
#include "platform/audio/SongScore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace hr {

namespace {

// An instrument's layers take their length from each note and their pitch from it too.
SynthSound parseInstrument(nlohmann::json value, const std::string& where) {
    if (value.is_object() && value.contains("layers") && value["layers"].is_array())
        for (auto& layer : value["layers"]) {
            if (!layer.is_object()) continue;
            // A placeholder: renderSong overwrites the duration of every instrument layer with the
            // note's held length.
            if (!layer.contains("duration")) layer["duration"] = 0;
            if (!layer.contains("freq")) layer["freq"] = 1;
        }
    return parseSound(value, where);
}

std::vector<std::string> splitOn(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

double parseBeats(const std::string& text, const std::string& where) {
    double beats = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), beats);
    // The number must use up the whole text, so "1.5x" fails. Writing the range as a negated test
    // also turns away NaN.
    if (ec != std::errc() || end != text.data() + text.size() || !(beats > 0 && beats <= 64))
        throw SynthError(where + ": \"" + text + "\" is not a number of beats");
    return beats;
}

struct TrackContext {
    int instrument = -1;  // -1: a drum track
    float gain = 1;
    // Share of a note's written length that it is held: 0.9 of one beat at 120 beats a minute is
    // 0.45 s.
    double gate = 0.9;
    int transpose = 0;
};

// Reads songs one at a time. The two catalogues serve all songs, while the used maps, song_ and
// secondsPerBeat_ belong to the song being read, so read must reset them before it calls
// readTrack; an index left from another song would point into the wrong list.
class SongReader {
  public:
    SongReader(const nlohmann::json& document) {
        if (!document.is_object()) throw SynthError("songs: the document must be an object");
        if (auto it = document.find("instruments"); it != document.end() && it->is_object())
            for (const auto& [name, authored] : it->items())
                instruments_[name] = parseInstrument(authored, "instruments." + name);
        if (auto it = document.find("drums"); it != document.end() && it->is_object())
            for (const auto& [name, authored] : it->items())
                drums_[name] = parseSound(authored, "drums." + name);
    }

    SongScore read(const std::string& name, const nlohmann::json& value) {
        const std::string where = "songs." + name;
        if (!value.is_object()) throw SynthError(where + ": a song must be an object");
        SongScore song;
        song.name = name;
        song.playlist = value.value("playlist", true);
        song.level = value.value("level", song.level);
        const double tempo = value.value("tempo", 0.0);
        if (!(tempo >= 20 && tempo <= 300)) throw SynthError(where + ": needs a \"tempo\" from 20 to 300");
        secondsPerBeat_ = 60.0 / tempo;
        const auto& patterns = value.contains("patterns") ? value["patterns"] : nlohmann::json::object();
        if (!value.contains("tracks") || !value["tracks"].is_array())
            throw SynthError(where + ": needs a list of \"tracks\"");
        usedInstruments_.clear();
        usedDrums_.clear();
        song_ = &song;
        for (size_t t = 0; t < value["tracks"].size(); ++t) {
            const auto& track = value["tracks"][t];
            const std::string trackWhere = where + ".tracks[" + std::to_string(t) + "]";
            readTrack(track, patterns, trackWhere);
        }
        // The song lasts until its last sound has died away. An instrument note started at 2 s,
        // held 0.45 s, with a longest release of 0.3 s ends at 2.75 s; a drum ignores held and
        // plays its full length.
        for (const auto& note : song.notes) {
            const SynthSound& sound = note.instrument >= 0
                                          ? song.instruments[static_cast<size_t>(note.instrument)]
                                          : song.drums[static_cast<size_t>(note.pitch)];
            const double tail = note.instrument >= 0 ? maxRelease(sound) : sound.length();
            const double held = note.instrument >= 0 ? note.held : 0;
            song.length = std::max(song.length, static_cast<float>(note.start + held + tail));
        }
        return song;
    }

  private:
    static double maxRelease(const SynthSound& s) {
        double r = 0;
        for (const auto& l : s.layers) r = std::max(r, static_cast<double>(l.start + l.release));
        return r;
    }

    // The index in the song's own list (`into`) of the sound `name` of `catalogue`, copied in the
    // first time the song uses it.
    static int use(const std::map<std::string, SynthSound>& catalogue, std::map<std::string, int>& used,
                   std::vector<SynthSound>& into, const std::string& name, const char* kind,
                   const std::string& where) {
        auto it = catalogue.find(name);
        if (it == catalogue.end()) throw SynthError(where + ": no " + kind + " \"" + name + "\"");
        auto known = used.find(name);
        if (known != used.end()) return known->second;
        into.push_back(it->second);
        return used[name] = static_cast<int>(into.size()) - 1;
    }
    int useInstrument(const std::string& name, const std::string& where) {
        return use(instruments_, usedInstruments_, song_->instruments, name, "instrument", where);
    }
    int useDrum(const std::string& name, const std::string& where) {
        return use(drums_, usedDrums_, song_->drums, name, "drum", where);
    }

    void readTrack(const nlohmann::json& track, const nlohmann::json& patterns, const std::string& where) {
        if (!track.is_object()) throw SynthError(where + ": a track must be an object");
        TrackContext ctx;
        if (!track.value("drums", false)) {
            if (!track.contains("instrument") || !track["instrument"].is_string())
                throw SynthError(where + ": needs an \"instrument\" (or \"drums\": true)");
            ctx.instrument = useInstrument(track["instrument"].get<std::string>(), where);
        }
        ctx.gain = track.value("gain", 1.0f);
        ctx.gate = track.value("gate", 0.9);
        ctx.transpose = track.value("transpose", 0);
        if (!track.contains("sequence") || !track["sequence"].is_array())
            throw SynthError(where + ": needs a \"sequence\" of pattern names");
        // Each track starts again at beat 0, so the tracks of a song play together.
        double beat = 0;
        for (const auto& entry : track["sequence"]) {
            if (!entry.is_string()) throw SynthError(where + ": sequence entries are pattern names");
            std::string name = entry.get<std::string>();
            int repeats = 1;
            // "riff*4" plays riff four times. atoi gives 0 for text that is not a number, so
            // "riff*" and "riff*x" fail the lower bound.
            if (size_t star = name.find('*'); star != std::string::npos) {
                repeats = std::atoi(name.c_str() + star + 1);
                name.resize(star);
                if (repeats < 1 || repeats > 256)
                    throw SynthError(where + ": bad repeat in \"" + entry.get<std::string>() + "\"");
            }
            auto pattern = patterns.find(name);
            if (pattern == patterns.end() || !pattern->is_string())
                throw SynthError(where + ": no pattern \"" + name + "\"");
            for (int r = 0; r < repeats; ++r)
                beat = readPattern(pattern->get<std::string>(), beat, ctx, where + " " + name);
        }
    }

    // Adds the notes of one pattern from the given beat on and returns the beat after it. White
    // space separates tokens; "+" joins notes that start together, "/" gives the length in beats
    // (1 without it) and R rests. From beat 0, "C4+E4/2 R D4" puts C4 and E4 at 0 and D4 at 3, and
    // returns 4.
    double readPattern(const std::string& text, double beat, const TrackContext& ctx,
                       const std::string& where) {
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            const size_t slash = token.find('/');
            const std::string head = token.substr(0, slash);
            const double beats =
                slash == std::string::npos ? 1.0 : parseBeats(token.substr(slash + 1), where);
            if (head != "R") {
                for (const std::string& part : splitOn(head, '+')) {
                    SongNote note;
                    note.start = beat * secondsPerBeat_;
                    note.held = beats * secondsPerBeat_ * ctx.gate;
                    note.gain = ctx.gain;
                    if (ctx.instrument >= 0) {
                        const int pitch = parsePitch(part);
                        if (pitch < 0) throw SynthError(where + ": \"" + part + "\" is not a pitch");
                        note.instrument = ctx.instrument;
                        note.pitch = pitch + ctx.transpose;
                    } else {
                        // For a drum, pitch holds the index into the song's drums, not a note
                        // number; read and renderSong look it up that way.
                        note.pitch = useDrum(part, where);
                    }
                    song_->notes.push_back(note);
                }
            }
            // The full length counts here, not the gated one, so a short gate leaves silence
            // between notes without shifting the next.
            beat += beats;
        }
        return beat;
    }

    std::map<std::string, SynthSound> instruments_;
    std::map<std::string, SynthSound> drums_;
    std::map<std::string, int> usedInstruments_;
    std::map<std::string, int> usedDrums_;
    SongScore* song_ = nullptr;
    double secondsPerBeat_ = 0.5;
};

}  // namespace

// Turns a letter, an optional # or b and one octave digit from 0 to 8 into a semitone number, or
// gives -1 for anything else. C4 gives (4 + 1) * 12 + 0 = 60, A4 gives 69 and Bb3 gives 4 * 12 +
// 10 = 58. An accidental may cross the octave: Cb4 is 59, the same as B3.
int parsePitch(const std::string& name) {
    if (name.size() < 2) return -1;
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int step = kSteps[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++step;
        ++at;
    } else if (name[at] == 'b') {
        --step;
        ++at;
    }
    // The length test comes first, so "C#" is turned down before a missing digit is looked at.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return -1;
    return (name[at] - '0' + 1) * 12 + step;
}

// Songs come out in the object's own order, which for nlohmann::json is sorted by name; ClipBank's
// songOrder_ and playlist follow it.
std::vector<SongScore> parseSongs(const nlohmann::json& document) {
    SongReader reader(document);
    std::vector<SongScore> songs;
    auto it = document.find("songs");
    if (it == document.end() || !it->is_object() || it->empty()) throw SynthError("songs: needs \"songs\"");
    for (const auto& [name, value] : it->items()) songs.push_back(reader.read(name, value));
    return songs;
}

std::vector<float> renderSong(const SongScore& song, int sampleRate) {
    std::vector<float> out(static_cast<size_t>(std::lround(song.length * sampleRate)) + 1, 0.0f);
    // Songs repeat themselves: each distinct note (instrument, pitch, length) and each drum is
    // synthesized once and then mixed in wherever it sounds.
    std::map<std::tuple<int, int, long>, std::vector<float>> rendered;
    for (const SongNote& note : song.notes) {
        const long heldSamples = note.instrument >= 0 ? std::lround(note.held * sampleRate) : 0;
        // Gain is left out of the key because it is applied while mixing, so loud and soft notes
        // share one rendering.
        auto key = std::make_tuple(note.instrument, note.pitch, heldSamples);
        auto it = rendered.find(key);
        if (it == rendered.end()) {
            std::vector<float> samples;
            if (note.instrument >= 0) {
                // Note 69 is 440 Hz and every 12 steps double it; note 60 gives about 261.6 Hz.
                const float pitch = static_cast<float>(440.0 * std::exp2((note.pitch - 69) / 12.0));
                for (SynthLayer layer : song.instruments[static_cast<size_t>(note.instrument)].layers) {
                    layer.duration = static_cast<float>(heldSamples) / static_cast<float>(sampleRate);
                    renderLayer(layer, 0, pitch, sampleRate, samples);
                }
            } else {
                // Drum layers keep their own duration and get a plain 1 where a note passes its
                // frequency.
                for (const SynthLayer& layer : song.drums[static_cast<size_t>(note.pitch)].layers)
                    renderLayer(layer, 0, 1, sampleRate, samples);
            }
            it = rendered.emplace(key, std::move(samples)).first;
        }
        const size_t first = static_cast<size_t>(std::lround(note.start * sampleRate));
        const std::vector<float>& samples = it->second;
        // Cuts a tail that would run past the buffer. A note starting at or after the end mixes
        // nothing, and the test keeps the unsigned subtraction from wrapping.
        const size_t n = std::min(samples.size(), out.size() > first ? out.size() - first : 0);
        for (size_t i = 0; i < n; ++i) out[first + i] += samples[i] * note.gain;
    }
    // Runs on the finished mix, because overlapping notes add up and the peak is known only then.
    normalizePeak(out, song.level);
    return out;
}

}  // namespace hr
