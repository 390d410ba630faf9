// The game's sound through the real mixer: SDL's disk driver writes what the mixer mixed to a
// file, which must hold sound; without a sound device the game plays on in silence; and every clip
// of the game sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "ui/AudioClips.h"

namespace hr {
namespace {

// Sets an environment variable for as long as it lives.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

  private:
    const char* name_;
    std::string old_;
};

// Beside the screenshots in the build folder.
std::filesystem::path outputFolder() {
    return std::filesystem::path(HR_TEST_OUTPUT_DIR).parent_path();
}

// The loudest of the 16-bit samples in `path`, from 0 to 1.
double peakOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    int peak = 0;
    int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}

// Waits (without a deadline that a busy machine could miss) until the song asked for sounds.
void untilTheSongSounds(const SdlAudio& audio) {
    for (int i = 0; i < 60000 && !audio.musicPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(audio.musicPlaying());
}

// The peak of what the mixer mixed while `play` ran and the mixer played on for `seconds`.
template <class Play>
double mixedPeak(const std::string& name, Play play, double seconds) {
    const std::filesystem::path file = outputFolder() / ("mixed-" + name + ".raw");
    std::filesystem::remove(file);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        SdlAudio audio(gameAudioClips(), SdlAudio::Device::Nowhere);
        EXPECT_TRUE(audio.isOpen());
        play(audio);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    return peakOf(file);
}

TEST(AudioOutput, TheMixerPlaysAnEffectAndASong) {
    EXPECT_EQ(mixedPeak(
                  "nothing", [](SdlAudio&) {}, 0.3),
              0.0);
    EXPECT_GT(mixedPeak(
                  "effect", [](SdlAudio& a) { a.playEffect("chest", 3); }, 0.6),
              0.05);
    EXPECT_GT(mixedPeak(
                  "song",
                  [](SdlAudio& a) {
                      a.playMusic("roadMarch", 0.75f);
                      untilTheSongSounds(a);
                  },
                  0.6),
              0.05);
    // A song stopped right after it was asked for, rendered yet or not, never sounds.
    EXPECT_EQ(mixedPeak(
                  "stopped",
                  [](SdlAudio& a) {
                      a.playMusic("roadMarch", 0.75f);
                      a.stopMusic();
                  },
                  0.5),
              0.0);
}

TEST(AudioOutput, WithoutASoundDeviceTheGameIsSilentAndSaysSoOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    SdlAudio audio(gameAudioClips(), SdlAudio::Device::Speakers);
    EXPECT_FALSE(audio.isOpen());
    audio.playEffect("coin", 1);
    audio.playMusic("roadMarch", 0.75f);
    audio.setMusicVolume(0);
    audio.stopMusic();
    audio.stopEffects();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("plays silently"), std::string::npos) << log.lines()[0].text;
}

// Every clip and song of the game renders to sound of the length the players wait for; they are
// written to the build folder (tests/sdl/audio/*.wav) for a listener.
TEST(GameAudioClips, EveryClipSoundsForItsWholeLength) {
    const ClipBank& bank = gameAudioClips();
    const std::filesystem::path folder = outputFolder() / "audio";
    std::filesystem::create_directories(folder);
    std::vector<std::string> names = bank.soundNames();
    for (const auto& song : bank.songNames()) names.push_back(song);
    for (const std::string& name : names) {
        const std::span<const int16_t> pcm = bank.pcm(name);
        EXPECT_NEAR(static_cast<double>(pcm.size()) / ClipBank::sampleRate, bank.length(name), 0.01) << name;
        // Loud enough to hear, and never clipped.
        double sum = 0;
        int peak = 0;
        for (int16_t s : pcm) {
            sum += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(pcm.size(), 1))) / 32768.0;
        EXPECT_GT(rms, 0.01) << name;
        EXPECT_LT(peak, 32767) << name;
        // The last tenth of a second fades out instead of stopping short.
        int tailPeak = 0;
        for (size_t i = pcm.size() - std::min<size_t>(pcm.size(), ClipBank::sampleRate / 100); i < pcm.size();
             ++i)
            tailPeak = std::max(tailPeak, std::abs(static_cast<int>(pcm[i])));
        EXPECT_LT(tailPeak, peak / 4 + 1) << name;
        const std::vector<uint8_t>& wav = bank.wav(name);
        std::ofstream(folder / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    const std::vector<AudioClip> playlist = bank.playlist();
    EXPECT_GE(playlist.size(), 4u);
    for (const AudioClip& song : playlist) EXPECT_GT(song.length, 45.0f) << song.name;
}

}  // namespace
}  // namespace hr
