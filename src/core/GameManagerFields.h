/*
 * Holds the game state's saved fields as a preprocessor list that produces nothing until a caller
 * supplies X. GameManager.h expands it into members, each initialized to its new-player value, and
 * GameManager.cpp expands it again into the table of names and member pointers used for saving and
 * loading. As both expansions read the same list, members and table cannot drift apart. The two
 * short macros before the list produce further X entries for groups that repeat. Loading
 * overwrites just the fields whose keys the text holds, so on a fresh object a field missing from
 * an older save keeps the value given here.
 */
#pragma once
// The persistent fields of the game-state record, in declaration order, with their new-player
// values. This one list declares the members of GameManager and drives its saving, loading and
// tests; add a field here and nowhere else.
//
// X(type, name, new-player value)

#include <string>

// Pastes the digits 1 to 5 onto the stem, so HR_FIVE_INT_FIELDS(X, cardAllDmg) yields cardAllDmg1
// to cardAllDmg5, each an int starting at 0. Used for the 22 card kinds, it makes 110 fields,
// ordered kind by kind: cardAllDmg5 is followed by cardMeleeDmg1. The stem must be a bare
// identifier, because an operand of ## is pasted as written and not macro-expanded first. X is
// passed on by name and expanded when the result is rescanned, so the same helper serves the
// member declarations and the field table alike.
#define HR_FIVE_INT_FIELDS(X, stem) X(int, stem##1, 0) X(int, stem##2, 0) X(int, stem##3, 0) X(int, stem##4, 0) X(int, stem##5, 0)

// Makes three ints for mission slot n: HR_MISSION_SLOT(X, 4, 1, 3600) yields m4Num = 1, m4CurrVal
// = 0 and m4NeedVal = 3600. The slot number is pasted into the middle of the names, so it must be
// a literal digit and not an expression or constant. Slots form groups of three starting at 1, 4
// and 7, and kinds repeat between groups: kind 1 sits in slots 1, 4 and 7 with targets 750, 3600
// and 500. A kind therefore identifies a mission only together with its group, which is why
// advanceMission takes a first slot as well as a kind.
#define HR_MISSION_SLOT(X, n, kind, target) X(int, m##n##Num, kind) X(int, m##n##CurrVal, 0) X(int, m##n##NeedVal, target)

// Each name doubles as the key in saved text, so renaming an entry leaves old values unread and
// the field at its new-player value. Changing a type is riskier: loadData rejects the whole text
// over one value of the wrong type, so an old string under a key that is now an int would block
// every other field too. Notes inside the list must be block comments, since the backslashes join
// it into one line and a // would swallow the rest. settings2xSpeed repeats the 1.15 of
// GameManager::normalGameSpeed as a separate literal, and statTimePlayed also decides which of two
// save copies is newer.
#define HR_GAME_MANAGER_FIELDS(X)                                                                    \
    /* Analytics */                                                                                  \
    X(bool, hasAcceptedEULA, false)                                                                  \
    X(bool, hasRatedGame, false)                                                                     \
    X(bool, hasAskedToRate, false)                                                                   \
    /* General */                                                                                    \
    X(std::string, playerName, "")                                                                   \
    X(int, onVersionNum, 0)                                                                          \
    X(bool, isAutoBanned, false)                                                                     \
    /* Resources */                                                                                  \
    X(int, resGold, 0)                                                                               \
    X(int, resGems, 0)                                                                               \
    X(int, resBps, 0)                                                                                \
    X(int, resOrbs, 0)                                                                               \
    X(int, resSps, 0)                                                                                \
    X(std::string, lastGiftDate, "")                                                                 \
    /* Maps */                                                                                       \
    X(int, onMapNum, 0)                                                                              \
    X(int, onWaveNum, 1)                                                                             \
    X(bool, waveAttempted, false)                                                                    \
    X(bool, movedTower, false)                                                                       \
    /* Skill Tree */                                                                                 \
    X(int, generalTree1, 0)                                                                          \
    X(int, generalTree2, 0)                                                                          \
    X(int, generalTree3, 0)                                                                          \
    X(int, generalTree4, 0)                                                                          \
    X(int, generalTree5, 0)                                                                          \
    X(int, generalTree6, 0)                                                                          \
    X(int, generalTree7, 0)                                                                          \
    X(int, exotic1Tree1, 0)                                                                          \
    X(int, exotic1Tree2, 0)                                                                          \
    X(int, exotic1Tree3, 0)                                                                          \
    X(int, exotic1Tree4, 0)                                                                          \
    X(int, exotic1Tree5, 0)                                                                          \
    X(int, exotic1Tree6, 0)                                                                          \
    X(int, exotic2Tree1, 0)                                                                          \
    X(int, exotic2Tree2, 0)                                                                          \
    X(int, exotic2Tree3, 0)                                                                          \
    X(int, exotic2Tree4, 0)                                                                          \
    X(int, exotic2Tree5, 0)                                                                          \
    X(int, exotic2Tree6, 0)                                                                          \
    X(int, exotic3Tree1, 0)                                                                          \
    X(int, exotic3Tree2, 0)                                                                          \
    X(int, exotic3Tree3, 0)                                                                          \
    X(int, exotic3Tree4, 0)                                                                          \
    X(int, exotic3Tree5, 0)                                                                          \
    X(int, exotic3Tree6, 0)                                                                          \
    /* Enemies */                                                                                    \
    X(double, baseEnemyHp, 10.0)                                                                     \
    X(double, baseHpAtHighestWave, 0.0)                                                              \
    /* Boss Rush */                                                                                  \
    X(int, maxBossRushWave, 0)                                                                       \
    /* Hero Collections */                                                                           \
    X(int, heroColl1, 0)                                                                             \
    X(int, heroColl2, 0)                                                                             \
    X(int, heroColl3, 0)                                                                             \
    X(int, heroColl4, 0)                                                                             \
    X(int, heroColl5, 0)                                                                             \
    X(int, heroColl6, 0)                                                                             \
    X(int, heroColl7, 0)                                                                             \
    X(int, heroColl8, 0)                                                                             \
    /* Auras */                                                                                      \
    X(int, auraLvl1, 0)                                                                              \
    X(int, auraLvl2, 0)                                                                              \
    X(int, auraLvl3, 0)                                                                              \
    X(int, auraLvl4, 0)                                                                              \
    X(int, auraLvl5, 0)                                                                              \
    X(int, auraLvl6, 0)                                                                              \
    X(int, auraLvl7, 0)                                                                              \
    X(int, auraLvl8, 0)                                                                              \
    X(int, auraLvl9, 0)                                                                              \
    X(int, auraLvl10, 0)                                                                             \
    X(int, auraLvl11, 0)                                                                             \
    X(int, auraLvl12, 0)                                                                             \
    /* Artifacts: the first grant comes at wave 20, early enough for all ten to be reachable */     \
    X(int, artNextLvl, 20)                                                                           \
    X(int, artLvl1, 0)                                                                               \
    X(int, artLvl2, 0)                                                                               \
    X(int, artLvl3, 0)                                                                               \
    X(int, artLvl4, 0)                                                                               \
    X(int, artLvl5, 0)                                                                               \
    X(int, artLvl6, 0)                                                                               \
    X(int, artLvl7, 0)                                                                               \
    X(int, artLvl8, 0)                                                                               \
    X(int, artLvl9, 0)                                                                               \
    X(int, artLvl10, 0)                                                                              \
    /* IAPs */                                                                                       \
    X(bool, iap2xAdRewards, false)                                                                   \
    X(bool, iap2xGameSpeed, false)                                                                   \
    X(int, iap2xSpeedTemp, 0)                                                                        \
    X(bool, iap2xGoldDrop, false)                                                                    \
    X(bool, iap2xHeroDamage, false)                                                                  \
    X(bool, iap2xRarerHeroes, false)                                                                 \
    X(bool, iapSkipAds, false)                                                                       \
    X(bool, iapTournBoost, false)                                                                    \
    X(bool, iapStarterPack, false)                                                                   \
    X(bool, iapProPack, false)                                                                       \
    X(bool, iapEpicPack, false)                                                                      \
    X(bool, iapOfflineGold, false)                                                                   \
    X(bool, iapAdsBundle, false)                                                                     \
    X(bool, iapSlayerBundle, false)                                                                  \
    X(bool, iapProgressBundle, false)                                                                \
    /* Offline Gold */                                                                               \
    X(std::string, lastPlayTime, "")                                                                 \
    /* Daily Play */                                                                                 \
    X(std::string, dailyPlayNextTime, "")                                                            \
    X(int, dailyPlayConsecDays, 0)                                                                   \
    /* Bounties */                                                                                   \
    X(int, bountySpawns, 0)                                                                          \
    X(std::string, bountyLastDate, "")                                                               \
    X(int, bountyEnemy, 0)                                                                           \
    X(double, bountyCurrHp, 0.0)                                                                     \
    X(double, bountyMaxHp, 0.0)                                                                      \
    X(bool, bountyBoss1Healed, false)                                                                \
    /* Tournament */                                                                                 \
    X(bool, tournClaimedReward, false)                                                               \
    X(int, tournBracket, 0)                                                                          \
    X(int, tournScore, 0)                                                                            \
    X(std::string, tournLastDate, "")                                                                \
    /* Challenge Map */                                                                              \
    X(std::string, challengeMapNextDate, "")                                                         \
    X(int, challengeMapKillRecord, 0)                                                                \
    /* Epic Boss */                                                                                  \
    X(std::string, epicBossNextTime, "")                                                             \
    X(int, epicBossNum, 0)                                                                           \
    X(double, epicBossHp, 0.0)                                                                       \
    /* Orc Horde */                                                                                  \
    X(int, orcHordeNextTime, 0)                                                                      \
    /* Video Ads */                                                                                  \
    X(int, adMilestones, 0)                                                                          \
    X(int, adsWatched, 0)                                                                            \
    /* Research */                                                                                   \
    X(int, resLvlDamage, 0)                                                                          \
    X(int, resLvlAttSpeed, 0)                                                                        \
    X(int, resLvlCritChance, 0)                                                                      \
    X(int, resLvlCritDamage, 0)                                                                      \
    X(int, resLvlRange, 0)                                                                           \
    X(int, resLvlSpellCd, 0)                                                                         \
    X(int, resLvlSkill1, 0)                                                                          \
    X(int, resLvlSkill2, 0)                                                                          \
    X(int, resLvlSkill3, 0)                                                                          \
    X(int, resLvlSkill4, 0)                                                                          \
    X(int, resLvlSkill5, 0)                                                                          \
    X(int, resLvlSkill6, 0)                                                                          \
    X(int, resLvlSkill7, 0)                                                                          \
    X(int, resLvlSkill8, 0)                                                                          \
    /* Tourney Cards: five rarities of each of the 22 kinds */                                       \
    HR_FIVE_INT_FIELDS(X, cardAllDmg)                                                                \
    HR_FIVE_INT_FIELDS(X, cardMeleeDmg)                                                              \
    HR_FIVE_INT_FIELDS(X, cardRangeDmg)                                                              \
    HR_FIVE_INT_FIELDS(X, cardMageDmg)                                                               \
    HR_FIVE_INT_FIELDS(X, cardCritChance)                                                            \
    HR_FIVE_INT_FIELDS(X, cardCritDmg)                                                               \
    HR_FIVE_INT_FIELDS(X, cardRange)                                                                 \
    HR_FIVE_INT_FIELDS(X, cardBaseGold)                                                              \
    HR_FIVE_INT_FIELDS(X, card3xGold)                                                                \
    HR_FIVE_INT_FIELDS(X, cardOfflineGold)                                                           \
    HR_FIVE_INT_FIELDS(X, cardBossGold)                                                              \
    HR_FIVE_INT_FIELDS(X, cardBossScrolls)                                                           \
    HR_FIVE_INT_FIELDS(X, cardBossGems)                                                              \
    HR_FIVE_INT_FIELDS(X, cardHordeGold)                                                             \
    HR_FIVE_INT_FIELDS(X, cardEpicBossRes)                                                           \
    HR_FIVE_INT_FIELDS(X, cardWaveScrolls)                                                           \
    HR_FIVE_INT_FIELDS(X, cardMissionGems)                                                           \
    HR_FIVE_INT_FIELDS(X, cardChallengeHp)                                                           \
    HR_FIVE_INT_FIELDS(X, cardChallengeOrbs)                                                         \
    HR_FIVE_INT_FIELDS(X, cardBossRushWave)                                                          \
    HR_FIVE_INT_FIELDS(X, cardRarestHero)                                                            \
    HR_FIVE_INT_FIELDS(X, cardTierExp)                                                               \
    /* Skills */                                                                                     \
    X(int, useSkillNum1, 0)                                                                          \
    X(int, useSkillNum2, 0)                                                                          \
    X(int, useSkillNum3, 0)                                                                          \
    X(int, useSkillNum4, 0)                                                                          \
    X(float, skillCooldown1, 0.0f)                                                                   \
    X(float, skillCooldown2, 0.0f)                                                                   \
    X(float, skillCooldown3, 0.0f)                                                                   \
    X(float, skillCooldown4, 0.0f)                                                                   \
    X(float, skillCooldown5, 0.0f)                                                                   \
    X(float, skillCooldown6, 0.0f)                                                                   \
    X(float, skillCooldown7, 0.0f)                                                                   \
    X(float, skillCooldown8, 0.0f)                                                                   \
    /* Missions: a new player starts with kinds 1, 2 and 3 of each difficulty. The first hard   */  \
    /* kind-3 target is the next tenth wave after highest wave 1.                                */  \
    HR_MISSION_SLOT(X, 1, 1, 750)                                                                    \
    HR_MISSION_SLOT(X, 2, 2, 300)                                                                    \
    HR_MISSION_SLOT(X, 3, 3, 300)                                                                    \
    HR_MISSION_SLOT(X, 4, 1, 3600)                                                                   \
    HR_MISSION_SLOT(X, 5, 2, 10)                                                                     \
    HR_MISSION_SLOT(X, 6, 3, 300)                                                                    \
    HR_MISSION_SLOT(X, 7, 1, 500)                                                                    \
    HR_MISSION_SLOT(X, 8, 2, 15)                                                                     \
    HR_MISSION_SLOT(X, 9, 3, 10)                                                                     \
    /* Settings */                                                                                   \
    X(float, settings2xSpeed, 1.15f)                                                                 \
    X(bool, settingsSpeedyWaves, false)                                                              \
    X(bool, settingsAutoRestart, false)                                                              \
    X(bool, settingsSounds, true)                                                                    \
    X(bool, settingsMusic, true)                                                                     \
    X(int, settingsLanguage, 0)                                                                      \
    /* Achievements */                                                                               \
    X(int, achLvl0, 0)                                                                               \
    X(int, achLvl1, 0)                                                                               \
    X(int, achLvl2, 0)                                                                               \
    X(int, achLvl3, 0)                                                                               \
    X(int, achLvl4, 0)                                                                               \
    X(int, achLvl5, 0)                                                                               \
    X(int, achLvl6, 0)                                                                               \
    X(int, achLvl7, 0)                                                                               \
    X(int, achLvl8, 0)                                                                               \
    X(int, achLvl9, 0)                                                                               \
    X(int, achLvl10, 0)                                                                              \
    X(int, achLvl11, 0)                                                                              \
    X(int, achLvl12, 0)                                                                              \
    X(int, achLvl13, 0)                                                                              \
    /* Ach Stats */                                                                                  \
    X(int, statTimePlayed, 0)                                                                        \
    X(int, statHighestWave, 1)                                                                       \
    X(int, statMissionsCompleted, 0)                                                                 \
    X(int, statEnemiesKilled, 0)                                                                     \
    X(int, statMiniBossesKilled, 0)                                                                  \
    X(int, statBossesKilled, 0)                                                                      \
    X(int, statChestsKilled, 0)                                                                      \
    X(int, statEpicBossesKilled, 0)                                                                  \
    X(int, statOrcHordeKills, 0)                                                                     \
    X(int, statCritHits, 0)                                                                          \
    X(int, statHeroSkillsUsed, 0)                                                                    \
    X(int, statPowerSpellsUsed, 0)                                                                   \
    X(int, statHeroLevels, 0)                                                                        \
    X(int, statLevelMilestones, 0)                                                                   \
    X(int, statHeroTiers, 0)                                                                         \
    X(int, statHeroCollections, 0)                                                                   \
    /* Misc Stats: a new player owns the two starting heroes */                                      \
    X(int, statPrestiges, 0)                                                                         \
    X(int, statTotalWaves, 0)                                                                        \
    X(int, statGoldEarned, 0)                                                                        \
    X(int, statBpsEarned, 0)                                                                         \
    X(int, statGemsEarned, 0)                                                                        \
    X(int, statHeroesUnlocked, 2)                                                                    \
    X(int, statMoneySpent, 0)                                                                        \
    X(int, statCurrRunTime, 0)                                                                       \
    /* Leaderboards */                                                                               \
    X(int, leadHighestWave, 1)                                                                       \
    X(int, leadTotalWaves, 0)                                                                        \
    X(int, leadEnemiesKilled, 0)                                                                     \
    X(int, leadChalMapKills, 0)                                                                      \
    X(int, leadEpicBossKills, 0)                                                                     \
    X(int, leadOrcHordeKills, 0)                                                                     \
    X(int, leadMoneyDaily, 0)                                                                        \
    /* Versions */                                                                                   \
    X(int, hasV2, 0)                                                                                 \
    X(int, hasV3, 0)                                                                                 \
    X(int, hasV4, 0)                                                                                 \
    X(int, hasV5, 0)                                                                                 \
    X(int, hasV6, 0)                                                                                 \
    X(int, hasV7, 0)                                                                                 \
    X(int, hasV8, 0)                                                                                 \
    X(int, hasV9, 0)                                                                                 \
    /* Misc */                                                                                       \
    X(bool, hasShowedHardPanel, false)                                                               \
    X(bool, hasShowedChalPanel, false)
