/*
 * Builds the speed and damage texts of the hero screens and maps exotic heroes to their skill-tree
 * levels. The line builders wrap a bare value in a label and colour tags, so the value functions
 * can be used alone.
 */
#include "heroes/HeroScreenText.h"

#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "ui/ScreenText.h"

namespace hr {

std::string speedName(EnumSpeed speed) {
    switch (speed) {
        case EnumSpeed::VerySlow:
            return "非常慢";
        case EnumSpeed::Slow:
            return "慢";
        case EnumSpeed::Average:
            return "均衡";
        case EnumSpeed::Fast:
            return "快";
        case EnumSpeed::VeryFast:
            return "非常快";
    }
    return {};
}

std::string speedLine(EnumSpeed speed) {
    return "速度: <color=blue>" + speedName(speed) + "</color>";
}

// Both factors leave out the boosts, so they describe the same state: 8 damage per second at one
// attack every 1.5 seconds is 12 per attack.
double damagePerAttack(const Tower& hero) {
    return hero.getDps(true, false, false) * static_cast<double>(hero.getAttSpeed(true));
}

std::string damageLine(const Tower& hero) {
    return "伤害: <color=#C80000>" + shortNumber(damagePerAttack(hero)) + "</color>";
}

int exoticNumber(int towerID) {
    switch (towerID) {
        case 191:
            return 1;
        case 291:
            return 2;
        case 391:
            return 3;
        default:
            return 0;
    }
}

// The skill-tree node that lights passive skill `k` (0 to 4) of exotic hero `n` (1 to 3).
int passiveNode(const GameManager& g, int n, int k) {
    static constexpr int GameManager::*kNodes[3][5] = {
        {&GameManager::exotic1Tree2, &GameManager::exotic1Tree3, &GameManager::exotic1Tree4,
         &GameManager::exotic1Tree5, &GameManager::exotic1Tree6},
        {&GameManager::exotic2Tree2, &GameManager::exotic2Tree3, &GameManager::exotic2Tree4,
         &GameManager::exotic2Tree5, &GameManager::exotic2Tree6},
        {&GameManager::exotic3Tree2, &GameManager::exotic3Tree3, &GameManager::exotic3Tree4,
         &GameManager::exotic3Tree5, &GameManager::exotic3Tree6}};
    // Neither index is checked, so a 0 from exoticNumber must be sorted out before the call. Hero
    // 2 with k = 0 reads exotic2Tree2.
    return g.*kNodes[n - 1][k];
}

}  // namespace hr
