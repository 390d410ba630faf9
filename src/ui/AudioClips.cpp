/*
 * Builds the shared clip bank from two content files on first use.
 */
#include "ui/AudioClips.h"

#include <memory>

#include "core/Content.h"

namespace hr {

const ClipBank& gameAudioClips() {
    // A throw leaves the static uninitialised, so the next call tries again.
    static const std::unique_ptr<ClipBank> bank = [] {
        try {
            return std::make_unique<ClipBank>(readContentJson("audio/sounds.json"),
                                              readContentJson("audio/songs.json"));
        } catch (const SynthError& e) {
            throw ContentError(std::string("audio: ") + e.what());
        }
    }();
    return *bank;
}

}  // namespace hr
