#include "core/Tower.h"

#include <array>

#include "core/TowerSubClass.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"

namespace hr {

namespace {

#define HR_FIELD_ENTRY(type, name, initial) RecordField<Tower>{#name, &Tower::name},
const std::array kTowerFields{HR_TOWER_FIELDS(HR_FIELD_ENTRY)};
#undef HR_FIELD_ENTRY

}  // namespace

std::span<const RecordField<Tower>> Tower::persistentFields() { return kTowerFields; }

std::string Tower::saveData() const { return writeRecord<Tower>(*this, persistentFields()); }

bool Tower::loadData(std::string_view text) {
    bool ok = readRecord<Tower>(*this, text, persistentFields(), "hero record");
    linkComponents();
    return ok;
}

void Tower::awake() { linkComponents(); }

void Tower::linkComponents() {
    if (!gameObject) return;
    subClass = gameObject->getComponent<TowerSubClass>();
    animator = gameObject->getComponent<Animator>();
}

}  // namespace hr
