#include "ui/SoundSwitches.h"

#include "core/GameManager.h"
#include "ui/MusicManager.h"
#include "ui/SoundManager.h"

namespace hr {

void setMusicOn(bool on) {
    if (GameManager::Instance) GameManager::Instance->settingsMusic = on;
    MusicManager* music = MusicManager::Instance;
    if (!music) return;
    if (on) music->enabled = true;
    // With the switch off, a new start of the music only stops what plays.
    music->playMusic();
    if (!on) music->enabled = false;
}

void setSoundsOn(bool on) {
    if (GameManager::Instance) GameManager::Instance->settingsSounds = on;
    if (SoundManager::Instance) SoundManager::Instance->enabled = on;
}

}  // namespace hr
