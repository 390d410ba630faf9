#pragma once
// A hero's authored definition: who it is and how it fights. Loaded from content/heroes.json,
// never saved and never changed while the game runs.

#include <array>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace hr {

class Projectile;

enum class EnumSpeed { VerySlow = 0, Slow = 1, Average = 2, Fast = 3, VeryFast = 4 };
enum class EnumRange { VeryShort = 0, Short = 1, Average = 2, Long = 3, VeryLong = 4 };

class TowerSubClass : public Component {
public:
    std::string towerName;
    int towerID = 0;
    int towerType = 1;  // 1 melee, 2 ranged, 3 mage
    std::string towerIcon;
    int rarity = 1;  // 1 Common ... 8 God
    bool isExoticTower = false;
    float handicap = 1.0f;
    EnumSpeed enumSpeed = EnumSpeed::Average;
    float baseRange = 6.0f;  // authored for reference; the range rule uses enumRange
    EnumRange enumRange = EnumRange::Average;
    int baseCritChance = 0;
    std::vector<Projectile*> projectilePool;
    std::string activeSprite;
    std::string activeTitle;
    std::string activeDesc;
    int activeCooldownTime = 0;
    std::array<std::string, 5> passiveSprite;  // passiveSprite1 ... passiveSprite5
    std::array<std::string, 5> passiveTitle;
    std::array<std::string, 5> passiveDesc;
};

}  // namespace hr
