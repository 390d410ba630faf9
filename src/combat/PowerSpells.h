#pragma once
// The eight power spells the player fires from the skill bar, numbered 1 to 8 as the game state
// stores them (useSkillNum1 ... useSkillNum4, resLvlSkill1 ... resLvlSkill8).

#include <string_view>

namespace hr::powerSpells {

inline constexpr int count = 8;
inline constexpr int rainOfFire = 1, powerAura = 2, deathAwaits = 3, frenzyAura = 4, freeze = 5,
                     rainOfFire2 = 6, prosper = 7, deadlyStrikes = 8;

inline bool isSpell(int skillNum) { return skillNum >= 1 && skillNum <= count; }

// The name the skill bar and the research screen show for spell `skillNum` (empty for others).
std::string_view name(int skillNum);
// The picture of spell `skillNum`; 0 gives the empty button's.
std::string_view sprite(int skillNum);

}  // namespace hr::powerSpells
