#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/ClipBank.h"

namespace hr {

namespace {

constexpr int kChannels = 24;  // effects sounding at once; more are dropped until one ends
// The same clip started again this soon after itself would only sum into the same sound, twice as
// loud: a volley of hits in one frame is heard as one.
constexpr auto kSameClipGap = std::chrono::milliseconds(30);

int mixerVolume(float level) {
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudio::Impl {
    explicit Impl(const ClipBank& bank) : clips(bank) {}

    const ClipBank& clips;
    bool open = false;
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::chrono::steady_clock::time_point lastStart;
    };
    std::map<std::string, Effect, std::less<>> effects;
    std::map<std::string, Mix_Music*, std::less<>> songs;  // streamed from the bank's bytes
    std::thread renderer;
    std::atomic<bool> closing{false};

    bool openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::info(std::string("audio: no sound device (") + SDL_GetError() +
                      "); the game plays silently");
            return false;
        }
        if (Mix_OpenAudio(ClipBank::sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
            Log::info(std::string("audio: the sound device did not open (") + Mix_GetError() +
                      "); the game plays silently");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        return true;
    }

    // Renders every clip ahead of its first play, effects first (they are short and come first).
    void renderAhead() {
        std::vector<std::string> names = clips.soundNames();
        for (const auto& song : clips.songNames()) names.push_back(song);
        renderer = std::thread([this, names] {
            for (const auto& name : names) {
                if (closing) return;
                clips.wav(name);
            }
        });
    }

    Effect& effect(std::string_view name) {
        auto it = effects.find(name);
        if (it != effects.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        const std::vector<uint8_t>& wav = clips.wav(name);
        if (!wav.empty()) {
            // The chunk is converted into the device's format: it keeps no hold on the bytes.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            if (!chunk)
                Log::error(std::string("audio: cannot load ") + std::string(name) + ": " + Mix_GetError());
        } else {
            Log::error("audio: no clip named " + std::string(name));
        }
        return effects.emplace(std::string(name), Effect{chunk, {}}).first->second;
    }

    Mix_Music* song(std::string_view name) {
        auto it = songs.find(name);
        if (it != songs.end()) return it->second;
        Mix_Music*& music = songs[std::string(name)];
        const std::vector<uint8_t>& wav = clips.wav(name);
        if (wav.empty()) {
            Log::error("audio: no song named " + std::string(name));
            return nullptr;
        }
        music = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!music)
            Log::error(std::string("audio: cannot load ") + std::string(name) + ": " + Mix_GetError());
        return music;
    }

    void close() {
        closing = true;
        if (renderer.joinable()) renderer.join();
        if (!open) return;
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [name, music] : songs)
            if (music) Mix_FreeMusic(music);
        for (auto& [name, e] : effects)
            if (e.chunk) Mix_FreeChunk(e.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }
};

SdlAudio::SdlAudio(const ClipBank& clips, Device device) : impl_(std::make_unique<Impl>(clips)) {
    // A hint gives way to SDL_AUDIODRIVER, so a run can still be recorded with the disk driver.
    if (device == Device::Nowhere) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    impl_->open = impl_->openDevice();
    if (impl_->open) impl_->renderAhead();
}

SdlAudio::~SdlAudio() {
    impl_->close();
}

bool SdlAudio::isOpen() const {
    return impl_->open;
}

void SdlAudio::playEffect(std::string_view clip, float volume) {
    if (!impl_->open) return;
    Impl::Effect& effect = impl_->effect(clip);
    const auto now = std::chrono::steady_clock::now();
    if (!effect.chunk || now - effect.lastStart < kSameClipGap) return;
    effect.lastStart = now;
    const int channel = Mix_PlayChannel(-1, effect.chunk, 0);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume / loudestEffectVolume));
}

void SdlAudio::stopEffects() {
    if (impl_->open) Mix_HaltChannel(-1);
}

void SdlAudio::playMusic(std::string_view song, float volume) {
    if (!impl_->open) return;
    Mix_HaltMusic();
    Mix_Music* music = impl_->song(song);
    if (!music) return;
    Mix_VolumeMusic(mixerVolume(volume * musicLevel));
    if (Mix_PlayMusic(music, 1) != 0)
        Log::error(std::string("audio: cannot play ") + std::string(song) + ": " + Mix_GetError());
}

void SdlAudio::setMusicVolume(float volume) {
    if (impl_->open) Mix_VolumeMusic(mixerVolume(volume * musicLevel));
}

void SdlAudio::stopMusic() {
    if (impl_->open) Mix_HaltMusic();
}

}  // namespace hr
