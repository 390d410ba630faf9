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

}  // namespace hr
