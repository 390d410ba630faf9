// Feeds outside input to the save-text decoder the way the game meets it at start: as a save
// text (Base64 → LZF → ASCII → JSON → records), and, so that mutations reach past Base64, as
// the compressed bytes themselves. Seed corpus: tests/core/save_corpus.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveText.h"
#include "core/Tower.h"
#include "platform/Log.h"

namespace {

void loadLikeTheGame(std::string_view saveText) {
    hr::DataManager record;
    std::string whyNot;
    if (!record.loadSaveText(saveText, &whyNot)) return;
    {
        hr::GameManager gameState;
        gameState.loadData(record.GameManagerData);
    }
    for (int i = 0; i < hr::DataManager::heroSlots; ++i) {
        hr::Tower hero;
        hero.loadData(record.towerData(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hr::Log::setSink([](hr::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    loadLikeTheGame(input);
    loadLikeTheGame(hr::encodeBase64(input));
    return 0;
}
