/*
 * Expands the game-state field list into one table of names and member pointers, hands that table
 * to both the JSON writer and reader, and keeps Instance pointing at the latest GameManager
 * constructed.
 */
#include "core/GameManager.h"

#include <array>

namespace hr {

namespace {

// Stringizing the member's name gives the table entry its text name, so onMapNum is listed as
// "onMapNum" and the two cannot differ.
#define HR_FIELD_ENTRY(type, name, initial) {#name, &GameManager::name},
const RecordField<GameManager> kGameManagerFields[] = {HR_GAME_MANAGER_FIELDS(HR_FIELD_ENTRY)};
#undef HR_FIELD_ENTRY

}  // namespace

GameManager::GameManager() { Instance = this; }

GameManager::~GameManager() {
    // A newer object may have taken Instance over already; destroying the older one must not clear
    // the newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

// The span views a table with static storage, so it stays valid after the call returns and needs
// no GameManager object.
std::span<const RecordField<GameManager>> GameManager::persistentFields() { return kGameManagerFields; }

std::string GameManager::saveData() const { return writeRecord<GameManager>(*this, persistentFields()); }

bool GameManager::loadData(std::string_view text) {
    return readRecord<GameManager>(*this, text, persistentFields(), "game state");
}

}  // namespace hr
