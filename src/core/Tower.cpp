/*
 * Saves a hero as a named-field record and rebuilds its place in the scene from it. Loading fills
 * the fields, then looks up the definition and animator on the hero's object, then claims the
 * saved slot, and each step uses what the one before it set. The slot list and the count of active
 * heroes belong to TowerManager and are changed from here.
 */
#include "core/Tower.h"

#include <array>

#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/GameManager.h"
#include "core/TowerSubClass.h"
#include "platform/Log.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"

namespace hr {

namespace {

// X(int, level, 1) becomes {"level", &Tower::level}, so renaming a member also renames its record
// field.
#define HR_FIELD_ENTRY(type, name, initial) {#name, &Tower::name},
const RecordField<Tower> kTowerFields[] = {HR_TOWER_FIELDS(HR_FIELD_ENTRY)};
#undef HR_FIELD_ENTRY

}  // namespace

std::span<const RecordField<Tower>> Tower::persistentFields() { return kTowerFields; }

std::string Tower::saveData() const { return writeRecord<Tower>(*this, persistentFields(), written_); }

bool Tower::loadData(std::string_view text) {
    bool ok = readRecord<Tower>(*this, text, persistentFields(), "hero record");
    linkComponents();
    placeOnSavedSlot();
    wake();  // a hero on no slot sleeps; this one may stand on one now
    // Needs the definition linked above and the game's state, so without either the timer keeps
    // its value.
    if (subClass && GameManager::Instance) spellCooldownTimer = getFullCooldown();
    return ok;
}

void Tower::placeOnSavedSlot() {
    TowerManager* tm = TowerManager::Instance;
    if (onPlaceNum <= 0 || !tm) return;
    if (onPlaceNum > static_cast<int>(tm->listTowerPlacements.size())) {
        // A record from a map with more slots than this one has: keep the hero, off the field.
        Log::error("hero " + (subClass ? subClass->towerName : std::string("?")) + " stood on slot " +
                   std::to_string(onPlaceNum) + ", which this map does not have; it is off the field now");
        onPlaceNum = 0;
        return;
    }
    // Slots count from 1 and 0 means off the field: onPlaceNum 3 is list index 2.
    TowerPlacement* slot = tm->listTowerPlacements[static_cast<size_t>(onPlaceNum - 1)];
    transform().setPosition(slot->transform().position());
    slot->thisTower = this;
    slot->updatePlacementObject();
    tm->numActiveTowers += 1;
}

void Tower::awake() { linkComponents(); }

void Tower::linkComponents() {
    if (!gameObject) return;
    subClass = gameObject->getComponent<TowerSubClass>();
    animator = gameObject->getComponent<Animator>();
}

}  // namespace hr
