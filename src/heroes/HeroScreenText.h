#pragma once
// The texts the hero screens share: the speed class, and the damage a hero deals per attack.

#include <string>

namespace hr {

class Tower;
enum class EnumSpeed;

// "非常慢" ... "非常快"; empty for a value outside the five classes.
std::string speedName(EnumSpeed speed);
// "速度: <color=blue>均衡</color>"
std::string speedLine(EnumSpeed speed);

// The permanent damage of one attack: damage per second times the attack interval, with the
// temporary boosts left out.
double damagePerAttack(const Tower& hero);
// "伤害: <color=#C80000>12</color>", the damage abbreviated.
std::string damageLine(const Tower& hero);

class GameManager;
// 1, 2, 3 for the exotic melee, range and mage heroes (towerID 191, 291, 391); 0 otherwise.
int exoticNumber(int towerID);
// The level of the skill-tree node that holds passive `k` (0 ... 4) of exotic hero `n` (1 ... 3):
// node k + 2 of the hero's branch.
int passiveNode(const GameManager& g, int n, int k);

}  // namespace hr
