#include "heroes/HeroScreenText.h"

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

double damagePerAttack(const Tower& hero) {
    return hero.getDps(true, false, false) * static_cast<double>(hero.getAttSpeed(true));
}

std::string damageLine(const Tower& hero) {
    return "伤害: <color=#C80000>" + shortNumber(damagePerAttack(hero)) + "</color>";
}

}  // namespace hr
