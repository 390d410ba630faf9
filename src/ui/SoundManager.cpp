/*
 * Drops the clip when the setting or component is off; no GameManager counts as on.
 */
#include "ui/SoundManager.h"

#include "core/GameManager.h"

namespace hr {

void SoundManager::play(std::string_view clip, float volume) {
    if ((GameManager::Instance && !GameManager::Instance->settingsSounds) || !enabled) return;
    audioSource.play(clip, volume);
}

}  // namespace hr
