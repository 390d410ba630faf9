#pragma once
// The screen controller of the game scene: panels, menus, the combat overlay's pools, shared
// colours and the text forms every screen uses.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/scene/Component.h"

namespace hr {

class GameObject;
class Tower;
class UiButton;
class UiElement;
class UiImage;
class UiText;

class UIManager : public Component {
public:
    static inline UIManager* Instance = nullptr;

    // ---- Shared colours ----
    static constexpr Color colorGreenDark = Color::fromBytes(80, 115, 0, 255);
    static constexpr Color colorGreenDarkFaded = Color::fromBytes(80, 115, 0, 125);
    static constexpr Color colorGreen = Color::fromBytes(0, 255, 0, 255);
    static constexpr Color colorYellow = Color::fromBytes(255, 255, 0, 255);
    static constexpr Color colorGreyLight = Color::fromBytes(200, 200, 200, 255);
    static constexpr Color colorGreyDark = Color::fromBytes(175, 175, 175, 255);
    static constexpr Color colorCyan = Color::fromBytes(0, 255, 255, 255);
    static constexpr Color colorPuke = Color::fromBytes(125, 255, 175, 255);
    static constexpr Color colorWhite = Color::fromBytes(255, 255, 255, 255);
    static constexpr Color colorWhiteFaded = Color::fromBytes(255, 255, 255, 125);
    static constexpr Color colorGreyFaded = Color::fromBytes(200, 200, 200, 125);
    static constexpr Color colorGreyDarkFaded = Color::fromBytes(175, 175, 175, 125);
    static constexpr Color colorGreyVeryDark = Color::fromBytes(100, 100, 100, 255);
    static constexpr Color colorGreyVeryDarkFaded = Color::fromBytes(100, 100, 100, 125);
    static constexpr Color colorBlack = Color::fromBytes(0, 0, 0, 255);
    static constexpr Color colorBlackFaded = Color::fromBytes(0, 0, 0, 125);
    static constexpr Color colorCommon = Color::fromBytes(255, 255, 255, 255);
    static constexpr Color colorUncommon = Color::fromBytes(75, 185, 75, 255);
    static constexpr Color colorRare = Color::fromBytes(160, 225, 255, 255);
    static constexpr Color colorUltra = Color::fromBytes(75, 195, 255, 255);
    static constexpr Color colorLegendary = Color::fromBytes(75, 125, 200, 255);
    static constexpr Color colorMythic = Color::fromBytes(255, 255, 0, 255);
    static constexpr Color colorCelestial = Color::fromBytes(255, 0, 0, 255);
    static constexpr Color colorExotic = Color::fromBytes(175, 100, 50, 255);
    // The colour of a rarity 1 (Common) ... 8 (God); God heroes share the exotic colour.
    static Color rarityColor(int rarity);

    // ---- State read by combat ----
    bool gameIsPaused = false;
    int bossRushActive = 0;  // 0 off, else the wave jump 5, 10, 25 or 50
    bool isLoadingChallengeMap = false;
    bool isPlayingChallengeMap = false;
    bool challengeMapReadyToSpawn = false;
    bool isEndingChallengeMap = false;
    float loadChallengeMapTimer = 0;
    float endChallengeMapTimer = 0;
    bool isPrestiging = false;
    float prestigeTimer = 0;
    bool isContinuing = false;
    float continueTimer = 0;
    int keepTowers = 0;
    bool isWatchingAd = false;
    float videoAdDmgBoostTimer = 0;
    float videoAdGoldBoostTimer = 0;

    // ---- The always-visible panels (the HUD screen) ----
    UiText* resGoldText = nullptr;
    UiText* resGemsText = nullptr;
    UiText* resBpsText = nullptr;
    UiText* waveNumText = nullptr;
    UiText* waveHpText = nullptr;

    // ---- Scene ----
    std::vector<GameObject*> listMaps;  // index = onMapNum
    GameObject* mapChallenge = nullptr;
    GameObject* mainCamera = nullptr;

    // ---- Scene parents ----
    GameObject* combatUiParent = nullptr;       // screen-space overlay: bars, followers, texts
    GameObject* combatObjectsParent = nullptr;  // world effects: particles, coins, chests

    // ---- Combat overlay pools and single objects ----
    std::vector<GameObject*> enemyHpBarPool;
    std::vector<GameObject*> orcHordeHpBarPool;
    GameObject* enemyHpBarBoss = nullptr;
    GameObject* enemyHpBarEpicBoss = nullptr;
    GameObject* enemyHpBarBountyBoss = nullptr;
    std::vector<GameObject*> enemyMeleeShieldPool;
    std::vector<GameObject*> enemyRangeShieldPool;
    std::vector<GameObject*> enemyMageShieldPool;
    std::vector<GameObject*> enemyUiFollowerPool;
    std::vector<GameObject*> enemySkillTelePool;
    GameObject* particlesTeleportEnemyAwayEnd = nullptr;
    GameObject* enemyFocusArrow = nullptr;
    GameObject* particlesBuiltTower = nullptr;  // a template, copied at each placed hero
    std::vector<GameObject*> dmgTextPool;
    std::vector<GameObject*> meleeCritPool, rangeCritPool, mageCritPool, bloodPool;
    std::vector<GameObject*> enemySkillHealPool;
    std::vector<GameObject*> frostPool, bleedPool, freezePool, stunPool, goldLustMarkPool, poisonPool;
    std::vector<GameObject*> particlesPierceShot, particlesPowerShot, particlesFireExplosion,
        particlesExplosiveShot, particlesLightning;
    std::vector<GameObject*> useSpellParticlesPool;
    GameObject* exoticSkillMelee = nullptr;
    GameObject* exoticSkillRange = nullptr;
    GameObject* exoticSkillMage = nullptr;
    GameObject* spDropPuff = nullptr;
    GameObject* spDropGlow = nullptr;

    // ---- Loot ----
    std::vector<GameObject*> goldDropPool;
    GameObject* chestDropSmall = nullptr;   // mini-boss
    GameObject* chestDropMedium = nullptr;  // chest mimic
    GameObject* chestDropBig = nullptr;     // boss
    GameObject* chestDropHuge = nullptr;    // epic boss
    std::vector<GameObject*> goldDropParticlesPool;
    GameObject* goldDropBossParticles = nullptr;
    GameObject* goldDropChestParticles = nullptr;

    // ---- Panels and banners that combat shows ----
    UiElement* mainMenu = nullptr;  // the main menu's screen (MainMenu)
    GameObject* miniBossIncomingPanel = nullptr;
    GameObject* bossIncomingPanel = nullptr;
    GameObject* highestWavePanel = nullptr;
    std::string highestWavePanelText;
    GameObject* wave50MilestonePanel = nullptr;
    GameObject* hardModePanel = nullptr;
    GameObject* chalModePanel = nullptr;
    GameObject* defeatPanel = nullptr;
    GameObject* defeatNewPlayerPanel = nullptr;
    std::string defeatNewPlayerWaveText;
    GameObject* challengeMapPanel = nullptr;
    GameObject* epicBossPanel = nullptr;
    GameObject* orcHordePanel = nullptr;
    GameObject* tournNaPanel = nullptr;
    GameObject* bossRushPanel = nullptr;
    GameObject* bountyPanel = nullptr;
    GameObject* packStarterButton = nullptr;
    GameObject* packProButton = nullptr;
    GameObject* packEpicButton = nullptr;
    GameObject* prestigeWhiteBg = nullptr;
    UiElement* tut3Panel = nullptr;          // the tutorial's placement step (Tutorial)
    UiElement* tut3PlacementGlow = nullptr;
    UiElement* eulaPanel = nullptr;          // the end-user agreement, until accepted

    // ---- Slot ring looks ----
    Color matPlacementLocked = Color::fromBytes(120, 120, 120, 255);
    Color matPlacementUnlockedMelee = Color::fromBytes(220, 70, 60, 255);
    Color matPlacementUnlockedRange = Color::fromBytes(70, 200, 90, 255);
    Color matPlacementUnlockedMage = Color::fromBytes(90, 120, 235, 255);

    UIManager();
    ~UIManager() override;

    // The first inactive object of `poolList`, in list order, or null when every one is in use.
    static GameObject* getPoolObject(const std::vector<GameObject*>& poolList);

    // The short form of a non-negative whole number given as its plain digits ("1234567" ->
    // "1.23M"); reads and keeps no state. Callers format the value with "0" first.
    static std::string convertNumberFormat(std::string_view inputNumString);

    // The wave panel: the wave (or the challenge map's kills) and the enemy health it brings.
    void updateWavePanel();
    // The gold, gem and blueprint counters; run after every change of them.
    void updateResourcePanel();
    // Screen refreshes; the full screens fill these in.
    void checkForNewArtifact();

    // ---- The special modes (src/modes) ----
    // The boss-rush icon: switches boss rush off at its limit, then shows whether it is on.
    void updateBossRushButton();
    void clickedOpenBossRushPanel();
    void clickedOpenOrcHordePanel();
    void clickedPlayOrcHordeButton();
    void clickedOpenChallengeMapPanel();
    // Into the challenge map: the fade, then doChallengeMap 5 s later.
    void clickedPlayChallengeMap();
    void clickedChallengeMapStartButton();
    // A monster reached the end of its path: the payout and the result panel.
    void endChallengeMap();
    // Out of the result panel: the fade, then reallyEndChallengeMap 5 s later.
    void clickedContinueChallengeMap();
    void clickedBountyButton();
    void clickedBountySpawn();
    void clickedBountyBuySpawns();
    UiText* bossRushText = nullptr;
    UiImage* bossRushImage1 = nullptr;
    GameObject* orcHordeIncomingPanel = nullptr;
    GameObject* epicBossIncomingPanel = nullptr;
    GameObject* bountyBossIncomingPanel = nullptr;
    UiElement* challengeMapStartButton = nullptr;

    // ---- The tutorial (its screen is Tutorial) ----
    // Shows what step DataManager::onTutNum asks for; the actions the tutorial waits for advance
    // the step and call this.
    void doTutorial();
    void tutContinueButton();
    void tutMuteButton();

    // ---- Generic actions of many buttons ----
    // Shows `objToOpen` and reports it opened to the host.
    void clickedOpenButton(UiElement* objToOpen);
    void clickedExitButton(UiElement* objToHide);
    // Enables or disables `button` and colours the text of its first child.
    static void updateButton(UiButton* button, bool enabled, Color color);
    void clickedAcceptEULA();
    void clickedViewTermsOfUse() {}
    void clickedViewPrivacyPolicy() {}
    void clickedRateButton(UiElement* /*yesButton*/) {}

    // ---- Ways on after a defeat ----
    void buttonDefeatRestart(int keepTowers);  // a prestige, 5 s later
    void doPrestige();
    void clickedTimeWarpButton();  // continue, as the reward of a video
    void buttonDefeatContinue();   // a continue, 5 s later
    void doContinue();
    void clickedRestartWaveNewPlayer();
    int getMaxBossRushWave() const;

    // ---- The shop's offers (rewards/ShopOffers.cpp) ----
    // The result dialog of a grant: the dim behind it and its three states.
    UiElement* iapBlackBg = nullptr;
    UiElement* iapSuccessful = nullptr;
    UiElement* iapPurchasing = nullptr;
    UiElement* iapFailed = nullptr;
    UiElement* tournBoostPanel = nullptr;  // the tournament boost's offer
    UiElement* iapAdPanel = nullptr;       // the compact offer, with its phone and portal views
    UiElement* iapAdPanelMobile = nullptr;
    UiElement* iapAdPanelKong = nullptr;
    // Opens the offer of hero pack `packNum` (0 starter, 1 pro, 2 epic) with its time left.
    void clickedPackButton(int packNum);
    // The information sheet of a hero a pack brings.
    void heroPackInfoButton(Tower* thisTower);
    void clickedIapAdButton();
    // From the compact offer to the shop: the main menu on its sixth tab.
    void clickedIapAdStoreButton();

    // ---- The recurring rewards of the main screen (src/rewards/) ----
    // Works out and shows the gold earned while away for `seconds` (rewards/OfflineGold.cpp).
    void doOfflineGold(int seconds);
    void clickedOfflineCollectButton();
    int saveOfflineTimeAmt = 0;  // seconds away of the offline gold on show
    int saveOfflineGoldAmt = 0;  // the gold its collect button pays
    UiElement* offGoldNoIap = nullptr;   // the offline-gold view without the offline perk
    UiElement* offGoldYesIap = nullptr;  // and with it
    // The daily-play reward (rewards/DailyPlay.cpp).
    void clickedDailyPlayButton();
    void clickedDailyPlayCollect();
    UiElement* dailyPlayPanel = nullptr;
    // The video-ad offer (rewards/VideoAdOffer.cpp). Its button shows when videoAdTimer runs out.
    void clickedVideoAdButton();
    void clickedWatchAdButton();
    void clickedCollectVideoAdButton();
    UiElement* videoAdButton = nullptr;
    UiElement* videoAdPanel = nullptr;
    int videoAdRewardNum = 0;  // the reward drawn, 0 to 5 (rewards/RewardAmounts.h)
    int videoAdRewardAmt = 0;  // its amount, or its seconds for a timed boost

    // The screen controller's frame step.
    void update() override;

    // ---- Main tick and scene load (ScreenTick.cpp, SceneLoadManager.cpp) ----
    // Elements the screens bind by name; each may be missing (null) until its screen is built.
    float videoAdTimer = 120;                       // counts down to the next video-ad offer
    float updateLeaderboardTimer = 60;              // read by the leaderboard screen
    float updateTournLeaderboardTimer = 30;         // read by the tournament screen
    UiElement* loadingScreen = nullptr;             // shown until the save record is applied
    UiElement* artifactsLoadingNewPanel = nullptr;  // the new artifact's reveal
    UiElement* packPanelMain = nullptr;
    UiElement* tournPanel = nullptr;
    UiElement* challengeMapDefeatPanel = nullptr;
    UiElement* forceUpdatePanel = nullptr;
    UiElement* iapAdButton = nullptr;
    UiElement* videoAdDmgIcon = nullptr;
    UiElement* videoAdGoldIcon = nullptr;
    UiElement* videoAdSpeedIcon = nullptr;
    // The recurring rewards of the main screen (rewards/): the daily-play button, shown by the
    // timed-event check once the server's clock reaches the next daily reward.
    UiElement* dailyPlayButton = nullptr;
    // The six mode icons of the main screen.
    UiImage* bountyImage = nullptr;
    UiImage* tournamentImage = nullptr;
    UiImage* challengeMapImage = nullptr;
    UiImage* epicBossImage = nullptr;
    UiImage* orcHordeImage = nullptr;
    UiImage* bossRushImage = nullptr;
    UiText* orcHordeText = nullptr;
    // The skill bar, buttons 1 to 4 at index 0 to 3: the button, its fill while the spell is
    // active (yellow) and while it cools down (grey), and the seconds left.
    std::array<UiButton*, 4> skillButtons{};
    std::array<UiImage*, 4> skillActiveFills{};
    std::array<UiImage*, 4> skillCooldownFills{};
    std::array<UiText*, 4> skillTimeTexts{};

    // Each button's icon and its label shown while it is empty (PowerSpells.cpp, SkillBar.cpp).
    std::array<UiImage*, 4> skillIcons{};
    std::array<UiText*, 4> skillEquipTexts{};
    // The icon of each spell by number; entry 0 is the empty button's.
    std::vector<std::string> listSkillSprites;
    // The world effects of the fire spells and of Death Awaits, shown across the field.
    std::vector<GameObject*> particlesRainOfFire;
    std::vector<GameObject*> particlesDeathAwaits;
    // The information sheet of `thisTower` (heroes/TowerInfoMenu.cpp).
    void clickedTowerInfoButton(Tower* thisTower);

    // Refreshes the skill bar's icons after equipping.
    void updateSkillPanel();
    // The handler of skill button 1 to 4: fires its spell, or leads to the research page when
    // the button is empty. A spell that is running or cooling down has its button disabled.
    void useSkill(int skillNum);
    // The eight power spells, each started with its full active time and cooldown.
    void useSkillRainOfFire();
    void useSkillPowerAura();
    void useSkillDeathAwaits();
    void useSkillFrenzyAura();
    void useSkillFreeze();
    void useSkillRainOfFire2();
    void useSkillProsper();
    void useSkillDeadlyStrikes();
    // The challenge map's setup and its end, each 5 s after the fade began.
    void doChallengeMap();
    void reallyEndChallengeMap();
};

}  // namespace hr
