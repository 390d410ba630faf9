#include "ui/SoundSwitches.h"

#include "core/GameManager.h"
#include "ui/MusicManager.h"
#include "ui/SoundManager.h"

namespace hr {

void setMusicOn(bool on) {
    if (GameManager::Instance) GameManager::Instance->settingsMusic = on;
    MusicManager* music = MusicManager::Instance;
    if (!music) return;
    // Disabling the player stops what it plays; enabled again, the next song starts.
    music->audioSource.setEnabled(on);
    if (on) music->playMusic();
}

void setSoundsOn(bool on) {
    if (GameManager::Instance) GameManager::Instance->settingsSounds = on;
    if (SoundManager::Instance) SoundManager::Instance->audioSource.setEnabled(on);
}

}  // namespace hr
