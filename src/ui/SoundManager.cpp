#include "ui/SoundManager.h"

#include "core/GameManager.h"
#include "platform/Audio.h"

namespace hr {

void SoundManager::play(std::string_view clip, float volume) {
    if (GameManager::Instance && !GameManager::Instance->settingsSounds) return;
    Audio::playOnce(clip, volume);
}

}  // namespace hr
