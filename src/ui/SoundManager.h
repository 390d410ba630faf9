#pragma once
// The game's sound effects: one operation per event, each a named clip at its own volume, played
// only while sound effects are switched on.

#include <string_view>

#include "platform/Audio.h"
#include "platform/scene/Component.h"

namespace hr {

class SoundManager : public Component {
public:
    static inline SoundManager* Instance = nullptr;

    SoundManager() { Instance = this; }
    ~SoundManager() override {
        if (Instance == this) Instance = nullptr;
    }

    // The player is off while the component or its source is disabled; disabling the source also
    // silences what still sounds.
    AudioSource audioSource{AudioSource::Kind::Effects};

    void playSwordDraw() { play("swordDraw", 2.0f); }
    void playDeath() { play("death", 3.0f); }
    void playEvilLaugh() { play("evilLaugh", 1.0f); }
    void playReward() { play("reward", 1.0f); }
    void playChest() { play("chest", 1.0f); }
    void playCoin() { play("coin", 1.0f); }
    void playBoss() { play("boss", 0.5f); }
    void playPrestige() { play("prestige", 1.0f); }
    void playSpawn() { play("spawn", 0.35f); }
    void playSkill() { play("skill", 1.0f); }
    void playHit() { play("normalHit", 1.0f); }
    void playCrit() { play("critHit", 1.0f); }
    void playRainOfFire() { play("rainOfFire", 1.0f); }
    void playPowerAura() { play("powerAura", 3.0f); }
    void playDeathAwaits() { play("deathAwaits", 2.0f); }
    void playFrenzyAura() { play("frenzyAura", 2.0f); }
    void playFreeze() { play("freeze", 1.5f); }
    void playPowerShot() { play("powerShot", 1.0f); }
    void playFireExplosion() { play("fireExplosion", 1.0f); }
    void playSeeingStars() { play("seeingStars", 1.0f); }
    void playGoldLust() { play("goldLust", 1.0f); }
    void playExplosiveShot() { play("explosiveShot", 1.0f); }
    void playPierceShot() { play("pierceShot", 1.0f); }
    void playBounceShot() { play("bounceShot", 0.5f); }
    void playFrost() { play("frost", 0.75f); }
    void playBleed() { play("bleed", 0.75f); }
    void playConfusion() { play("confusion", 1.5f); }
    void playLightning() { play("lightning", 1.0f); }

    // Plays `clip` once at `volume` (above 1 louder than authored) when sound effects are on.
    void play(std::string_view clip, float volume);
};

}  // namespace hr
