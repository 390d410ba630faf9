#pragma once
// The reward catalogue: every offer of the shop has a product identifier, and granting one is a
// single operation that reads the identifier stored just before in savePurchaseId. In this
// build a grant follows a watched reward video (RewardVideoManager).

#include <functional>
#include <map>
#include <string>

#include "platform/scene/Component.h"

namespace hr {

class AdIapPanel;
class IapPanel;

class IapManagerKong : public Component {
  public:
    static inline IapManagerKong* Instance = nullptr;

    // ---- Product identifiers ----
    static inline const std::string iap2xGameSpeed = "qeld.2xgamespeed";
    static inline const std::string iap2xGoldDrop = "qeld.2xgolddrop";
    static inline const std::string iap2xHeroDamage = "qeld.2xherodamage";
    static inline const std::string iap2xRarerHeroes = "qeld.2xrarerheroes";
    static inline const std::string iapRes1 = "qeld.res1";
    static inline const std::string iapRes2 = "qeld.res2";
    static inline const std::string iapRes3 = "qeld.res3";
    static inline const std::string iapRes4 = "qeld.res4";
    static inline const std::string iapRes5 = "qeld.res5";
    static inline const std::string iapRes6 = "qeld.res6";
    static inline const std::string iapTournBoost = "qeld.tournboost";
    static inline const std::string iapStarterPack = "qeld.starterpack";
    static inline const std::string iapProPack = "qeld.propack";
    static inline const std::string iapEpicPack = "qeld.epicpack";
    static inline const std::string iapOfflinePerk = "qeld.offlineperk";
    static inline const std::string iapSlayerBundle = "qeld.slayerbundle";
    static inline const std::string iapProgressBundle = "qeld.progressbundle";
    static inline const std::string iapBountyKeys1 = "qeld.bountykeys1";
    static inline const std::string iapBountyKeys2 = "qeld.bountykeys2";
    static inline const std::string iapBountyKeys3 = "qeld.bountykeys3";

    // ---- Screens refreshed after a grant ----
    IapPanel* iapPanel = nullptr;
    AdIapPanel* adIapPanel = nullptr;
    // The tournament screen's buttons and the skill tree, refreshed by the grants that change
    // them; set by those screens.
    std::function<void()> updateTournamentButtons;
    std::function<void()> updateSkillTree;

    // The identifier of the entry to grant next; "" initially and after every grant.
    std::string savePurchaseId;
    // How often each identifier was granted in this scene ("" counts unknown ones), for the
    // headless summary.
    std::map<std::string, int> grantsById;

    // The spend value of a catalogue entry, added to the money-spent statistics at every grant;
    // 0 for an identifier that is not in the catalogue.
    static int spendValue(const std::string& identifier);

    void awake() override;
    void onDestroy() override;

    // Grants the entry named by savePurchaseId; the argument is ignored (callers pass "").
    void OnKongregatePurchaseResultSuccess(const std::string& ignored);
    // Stores `identifier` and grants it.
    static void grant(const std::string& identifier);

  private:
    // The entry's own grant; false when `identifier` names none.
    bool applyGrant(const std::string& identifier);
};

}  // namespace hr
