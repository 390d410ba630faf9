// The music playlist and the sound switches.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/Random.h"
#include "support/GameFixture.h"
#include "support/RecordingAudio.h"
#include "ui/AudioClips.h"
#include "ui/MusicManager.h"
#include "ui/SoundManager.h"

namespace hr {
namespace {

class AudioTest : public GameFixture {
  protected:
    // Runs one frame so that the sounds of the scene's start are over, then forgets the clips and
    // songs recorded so far. effectStops, musicVolume and musicPlaying are not reset here.
    void SetUp() override {
        GameFixture::SetUp();
        frame();
        audio.songs.clear();
        audio.effects.clear();
    }
    MusicManager& music() { return *MusicManager::Instance; }
    SoundManager& sounds() { return *SoundManager::Instance; }

    // Three short songs of different lengths instead of the game's.
    void useThreeSongs() {
        // Both lists are replaced: the second holds what is left of the current cycle, and songs
        // of the game left in it would still be played.
        music().listAllSongs = {{"first", 2.0f}, {"second", 3.0f}, {"third", 4.0f}};
        music().listSongsNotPlayedYet = music().listAllSongs;
    }
    float lengthOf(const std::string& song) {
        for (const AudioClip& c : music().listAllSongs)
            if (c.name == song) return c.length;
        // ADD_FAILURE marks the test failed but does not leave it, so a length is still returned.
        ADD_FAILURE() << "no song " << song;
        return 0;
    }
    // Plays on until `count` songs have started, each to its end.
    void listenTo(size_t count) {
        while (audio.songs.size() < count) run(lengthOf(audio.songs.back()) + kFrame);
    }
    // Constructed before SetUp and destroyed after TearDown, so it is the installed output for the
    // scene's whole life.
    RecordingAudio audio;
};

TEST_F(AudioTest, EveryCycleOfThePlaylistPlaysEachSongOnceInARandomOrder) {
    std::set<std::vector<std::string>> ordersSeen;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        useThreeSongs();
        // listenTo counts from an empty record, and playMusic adds the first entry to it.
        audio.songs.clear();
        Random::initState(seed);
        music().playMusic();
        // Nine songs are three full cycles of three, so the list has to be refilled twice.
        listenTo(9);
        for (size_t cycle = 0; cycle < 3; ++cycle) {
            // Cuts out one cycle: for cycle 1 these are the songs at 3, 4 and 5.
            std::vector<std::string> played(audio.songs.begin() + 3 * cycle,
                                            audio.songs.begin() + 3 * cycle + 3);
            // Kept before sorting, which would make every order look the same.
            ordersSeen.insert(played);
            std::sort(played.begin(), played.end());
            EXPECT_EQ(played, (std::vector<std::string>{"first", "second", "third"}))
                << "seed " << seed << ", cycle " << cycle;
        }
        EXPECT_NEAR(audio.musicVolume, 0.75f, 1e-6f);
    }
    // Six seeds with three cycles give 18 samples of the six possible orders.
    EXPECT_GT(ordersSeen.size(), 2u);  // shuffled, not one fixed order

    // The same seed plays the same order again.
    auto playedWith = [&](uint32_t seed) {
        // Resets the remaining songs as well; with a half-used cycle the same seed could give
        // another order.
        useThreeSongs();
        audio.songs.clear();
        Random::initState(seed);
        music().playMusic();
        listenTo(6);
        return audio.songs;
    };
    EXPECT_EQ(playedWith(7), playedWith(7));
}

TEST_F(AudioTest, TheNextSongStartsWhenThePlayingOneEnds) {
    useThreeSongs();
    music().playMusic();
    const float length = lengthOf(audio.songs.back());
    // Stops 0.2 s before the end; the 0.3 s below then passes it by about 0.1 s, enough for one
    // new song and too short for a second.
    run(length - 0.2f);
    EXPECT_EQ(audio.songs.size(), 1u);
    run(0.3f);
    ASSERT_EQ(audio.songs.size(), 2u);
    // Starting the music again replaces the song, and the old song's end starts nothing.
    const float secondLength = lengthOf(audio.songs.back());
    // Stops halfway, so the old song's end is still to come. If a 3 s song is replaced by a 4 s
    // one, that end would fall 1.5 s later, inside the 3.8 s played below, and a leftover timer
    // would show as a fourth song.
    run(secondLength / 2);
    music().playMusic();
    ASSERT_EQ(audio.songs.size(), 3u);
    run(lengthOf(audio.songs.back()) - 0.2f);
    EXPECT_EQ(audio.songs.size(), 3u);
}

TEST_F(AudioTest, MusicSwitchedOffOnlyStopsTheMusic) {
    useThreeSongs();
    music().playMusic();
    ASSERT_TRUE(audio.musicPlaying);
    game().settingsMusic = false;
    // Choosing a song draws from the shared generator, so an unchanged state proves that none was
    // chosen.
    const Random::State before = Random::state();
    music().playMusic();
    EXPECT_FALSE(audio.musicPlaying);
    EXPECT_EQ(audio.songs.size(), 1u);
    EXPECT_EQ(Random::state(), before);  // no song was even chosen
    // Longer than the longest of the three songs, which lasts 4 s.
    run(5);
    EXPECT_EQ(audio.songs.size(), 1u);  // nor does one start when the old one would have ended

    game().settingsMusic = true;
    music().playMusic();
    EXPECT_TRUE(audio.musicPlaying);
    EXPECT_EQ(audio.songs.size(), 2u);
}

TEST_F(AudioTest, ADisabledPlayerFallsSilentAndStaysSo) {
    useThreeSongs();
    music().playMusic();
    // Disabling the source has to silence the song at once, without another call to playMusic.
    music().audioSource.setEnabled(false);
    EXPECT_FALSE(audio.musicPlaying);
    music().playMusic();
    EXPECT_FALSE(audio.musicPlaying);
    music().audioSource.setEnabled(true);
    music().playMusic();
    EXPECT_TRUE(audio.musicPlaying);

    sounds().audioSource.setEnabled(false);
    // The count is not cleared in SetUp, so this also shows that nothing stopped the effects
    // earlier.
    EXPECT_EQ(audio.effectStops, 1);
    sounds().playCoin();
    EXPECT_TRUE(audio.effects.empty());
    sounds().audioSource.setEnabled(true);
    sounds().playCoin();
    EXPECT_EQ(audio.effectNames(), std::vector<std::string>{"coin"});

    // A disabled player component is as silent as a disabled source.
    music().enabled = false;
    music().playMusic();
    EXPECT_FALSE(audio.musicPlaying);
    sounds().enabled = false;
    sounds().playCoin();
    // Still the one coin from before, so the last call added nothing.
    EXPECT_EQ(audio.effects.size(), 1u);
}

// Every sound operation, with the switch on, plays a clip the game has; with it off, none.
TEST_F(AudioTest, EverySoundPlaysAClipOfTheGameOnlyWhileSoundsAreOn) {
    using Play = void (SoundManager::*)();
    // Pointers to the play methods, so that one loop can call them all. A new method has to be
    // added by hand to be covered.
    const Play all[] = {
        &SoundManager::playSwordDraw,     &SoundManager::playDeath,       &SoundManager::playEvilLaugh,
        &SoundManager::playReward,        &SoundManager::playChest,       &SoundManager::playCoin,
        &SoundManager::playBoss,          &SoundManager::playPrestige,    &SoundManager::playSpawn,
        &SoundManager::playSkill,         &SoundManager::playHit,         &SoundManager::playCrit,
        &SoundManager::playRainOfFire,    &SoundManager::playPowerAura,   &SoundManager::playDeathAwaits,
        &SoundManager::playFrenzyAura,    &SoundManager::playFreeze,      &SoundManager::playPowerShot,
        &SoundManager::playFireExplosion, &SoundManager::playSeeingStars, &SoundManager::playGoldLust,
        &SoundManager::playExplosiveShot, &SoundManager::playPierceShot,  &SoundManager::playBounceShot,
        &SoundManager::playFrost,         &SoundManager::playBleed,       &SoundManager::playConfusion,
        &SoundManager::playLightning,
    };
    game().settingsSounds = false;
    for (Play play : all) (sounds().*play)();
    // Placing a hero plays swordDraw when sounds are on, so this checks the switch on a sound that
    // comes from play rather than from a direct call.
    place(111, 1);
    EXPECT_TRUE(audio.effects.empty());

    game().settingsSounds = true;
    for (Play play : all) (sounds().*play)();
    // Exactly one effect for each call; a method that plays nothing or two clips breaks the count.
    ASSERT_EQ(audio.effects.size(), std::size(all));
    std::set<std::string> distinct;
    for (const auto& [clip, volume] : audio.effects) {
        EXPECT_TRUE(gameAudioClips().contains(clip)) << clip;
        EXPECT_GT(volume, 0.0f) << clip;
        distinct.insert(clip);
    }
    // No two methods may share a clip, as happens easily when one is copied from another.
    EXPECT_EQ(distinct.size(), std::size(all));
}

TEST_F(AudioTest, PlacingAHeroAndKillingAnEnemyAreHeard) {
    place(111, 1);
    EXPECT_EQ(audio.effectNames(), std::vector<std::string>{"swordDraw"});
    Enemy& e = enemyAt(3, 5);
    audio.effects.clear();
    // 100 damage against 5 health is sure to kill. "death" is searched for among the effects
    // because the hit may be heard as well.
    e.takeDamage(100, false, nullptr, false, false);
    const std::vector<std::string> heard = audio.effectNames();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "death"), heard.end());
}

}  // namespace
}  // namespace hr
