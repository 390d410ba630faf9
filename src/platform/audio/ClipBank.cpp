/*
 * Builds a bank of named clips from two JSON documents, renders them on demand and serves them as
 * WAVE bytes or raw samples. The constructor only parses, so bad authoring fails at once while
 * synthesis waits. wav renders a clip under its once flag and keeps the bytes in the clip's entry;
 * pcm and later calls of wav read those same bytes.
 */
#include "platform/audio/ClipBank.h"

#include <nlohmann/json.hpp>

namespace hr {

ClipBank::ClipBank(const nlohmann::json& sounds, const nlohmann::json& songs) {
    auto list = sounds.find("sounds");
    if (!sounds.is_object() || list == sounds.end() || !list->is_object())
        throw SynthError("sounds: needs \"sounds\"");
    for (const auto& [name, authored] : list->items())
        entries_[name].sound = std::make_unique<SynthSound>(parseSound(authored, "sounds." + name));
    for (SongScore& song : parseSongs(songs)) {
        // Sounds and songs share one map, so a shared name would leave an entry with both, and
        // length and wav would then pick the sound.
        if (entries_.count(song.name)) throw SynthError("songs." + song.name + ": a sound has that name too");
        songOrder_.push_back(song.name);
        Entry& e = entries_[song.name];
        e.song = std::make_unique<SongScore>(std::move(song));
    }
}

ClipBank::~ClipBank() = default;

const ClipBank::Entry* ClipBank::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

float ClipBank::length(std::string_view name) const {
    const Entry* e = find(name);
    if (!e) return 0;
    return e->sound ? e->sound->length() : e->song->length;
}

std::vector<std::string> ClipBank::soundNames() const {
    std::vector<std::string> names;
    for (const auto& [name, e] : entries_)
        if (e.sound) names.push_back(name);
    return names;
}

std::vector<std::string> ClipBank::songNames() const {
    return songOrder_;
}

std::vector<AudioClip> ClipBank::playlist() const {
    std::vector<AudioClip> songs;
    // songOrder_ holds only names the constructor gave a song entry, so find's result needs no
    // null test.
    for (const auto& name : songOrder_)
        if (find(name)->song->playlist) songs.push_back({name, length(name)});
    return songs;
}

const std::vector<uint8_t>& ClipBank::wav(std::string_view name) const {
    static const std::vector<uint8_t> none;
    const Entry* e = find(name);
    if (!e) return none;
    // If rendering throws, the flag stays unset and the next call tries again.
    std::call_once(e->rendered, [e] {
        const std::vector<int16_t> pcm =
            toPcm16(e->sound ? renderSound(*e->sound, sampleRate) : renderSong(*e->song, sampleRate));
        e->wav = encodeWav(pcm, sampleRate);
        // Set after the bytes are stored, so isRendered never reports a clip that is still being
        // written.
        e->done = true;
    });
    return e->wav;
}

bool ClipBank::isRendered(std::string_view name) const {
    const Entry* e = find(name);
    return e && e->done;
}

std::span<const int16_t> ClipBank::pcm(std::string_view name) const {
    const std::vector<uint8_t>& file = wav(name);
    if (file.size() < wavHeaderBytes) return {};
    // The samples start 44 bytes in: aligned for 16-bit reads.
    return {reinterpret_cast<const int16_t*>(file.data() + wavHeaderBytes),
            (file.size() - wavHeaderBytes) / 2};
}

std::vector<uint8_t> encodeWav(std::span<const int16_t> samples, int sampleRate) {
    std::vector<uint8_t> out;
    out.reserve(wavHeaderBytes + samples.size() * 2);
    // Numbers go out low byte first, as RIFF requires, whatever the machine's own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The size counts what follows the first 8 bytes: the other 36 of the header plus the samples.
    // 1000 samples give 2036.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 samples of 2 bytes give 88200.
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace hr
