#include "core/DataManager.h"

namespace hr {

void DataManager::saveData(bool) {}

}  // namespace hr
