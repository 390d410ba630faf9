#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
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

// The music calls of the game thread and the worker's start of a song it has just rendered go
// through one lock, so that a song asked for and then stopped never starts late.
struct SdlAudio::Impl {
    explicit Impl(const ClipBank& bank) : clips(bank) {}

    const ClipBank& clips;
    bool open = false;
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::chrono::steady_clock::time_point lastStart;
    };
    std::map<std::string, Effect, std::less<>> effects;  // game thread only

    struct WantedSong {
        std::string name;
        float volume = 1;
    };
    std::mutex musicLock;
    std::condition_variable wakeWorker;
    std::map<std::string, Mix_Music*, std::less<>> songs;  // streamed from the bank's bytes
    std::optional<WantedSong> wanted;  // asked for before it was rendered: the worker starts it
    std::thread worker;
    bool closing = false;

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

    // Renders every clip ahead of its first play, effects first (they are short and come first),
    // and a song the game is waiting for before any other.
    void renderAhead() {
        std::vector<std::string> names = clips.soundNames();
        for (const auto& song : clips.songNames()) names.push_back(song);
        worker = std::thread([this, names] {
            size_t next = 0;
            for (;;) {
                std::string name;
                {
                    std::unique_lock lock(musicLock);
                    while (next < names.size() && clips.isRendered(names[next])) ++next;
                    wakeWorker.wait(lock, [&] { return closing || wanted || next < names.size(); });
                    if (closing) return;
                    name = wanted ? wanted->name : names[next];
                }
                clips.wav(name);
                std::lock_guard lock(musicLock);
                if (wanted && wanted->name == name) {
                    startSong(wanted->name, wanted->volume);
                    wanted.reset();
                }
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

    // With musicLock held and the song rendered.
    void startSong(std::string_view name, float volume) {
        auto it = songs.find(name);
        if (it == songs.end()) {
            const std::vector<uint8_t>& wav = clips.wav(name);
            Mix_Music* music =
                Mix_LoadMUS_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            if (!music)
                Log::error(std::string("audio: cannot load ") + std::string(name) + ": " + Mix_GetError());
            it = songs.emplace(std::string(name), music).first;
        }
        if (!it->second) return;
        Mix_VolumeMusic(mixerVolume(volume * musicLevel));
        if (Mix_PlayMusic(it->second, 1) != 0)
            Log::error(std::string("audio: cannot play ") + std::string(name) + ": " + Mix_GetError());
    }

    void close() {
        {
            std::lock_guard lock(musicLock);
            closing = true;
        }
        wakeWorker.notify_all();
        if (worker.joinable()) worker.join();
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

bool SdlAudio::musicPlaying() const {
    if (!impl_->open) return false;
    std::lock_guard lock(impl_->musicLock);
    return Mix_PlayingMusic() != 0;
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

// A song not yet rendered starts once the worker has it, without holding up the frame.
void SdlAudio::playMusic(std::string_view song, float volume) {
    if (!impl_->open) return;
    std::lock_guard lock(impl_->musicLock);
    Mix_HaltMusic();
    impl_->wanted.reset();
    if (!impl_->clips.contains(song)) {
        Log::error("audio: no song named " + std::string(song));
    } else if (impl_->clips.isRendered(song)) {
        impl_->startSong(song, volume);
    } else {
        impl_->wanted = Impl::WantedSong{std::string(song), volume};
        impl_->wakeWorker.notify_all();
    }
}

void SdlAudio::setMusicVolume(float volume) {
    if (!impl_->open) return;
    std::lock_guard lock(impl_->musicLock);
    if (impl_->wanted) impl_->wanted->volume = volume;
    Mix_VolumeMusic(mixerVolume(volume * musicLevel));
}

void SdlAudio::stopMusic() {
    if (!impl_->open) return;
    std::lock_guard lock(impl_->musicLock);
    impl_->wanted.reset();
    Mix_HaltMusic();
}

}  // namespace hr
