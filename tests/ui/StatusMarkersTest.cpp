// Status markers show while their effect holds on the enemy and go when it ends.

#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace hr {
namespace {

class StatusMarkers : public GameFixture {
  protected:
    // A pool keeps its objects and switches them on when needed, so the active ones are the
    // markers in use; each adds 1 to the sum.
    int shown(const std::vector<GameObject*>& pool) {
        int n = 0;
        for (const GameObject* o : pool) n += o->activeSelf();
        return n;
    }
};

TEST_F(StatusMarkers, EachEffectShowsItsMarkerUntilItEnds) {
    struct Case {
        const char* what;
        // A pointer to a member names the pool without an instance, so one table can serve all
        // effects; it is bound to the live manager when the case runs.
        std::vector<GameObject*> UIManager::*pool;
        void (*apply)(Enemy&);
    };
    const Case cases[] = {
        {"frost", &UIManager::frostPool, [](Enemy& e) { e.applyFrost(0.3f, 1.0f); }},
        {"bleed", &UIManager::bleedPool, [](Enemy& e) { e.applyBleed(0.2f, 1, nullptr, 1.0f); }},
        {"freeze", &UIManager::freezePool, [](Enemy& e) { e.applyFreeze(1.0f); }},
        {"stun", &UIManager::stunPool, [](Enemy& e) { e.applyStun(1.0f); }},
        {"gold lust", &UIManager::goldLustMarkPool, [](Enemy& e) { e.applyGoldLust(5); }},
    };
    for (const Case& c : cases) {
        Enemy& e = enemyAt(3, 1e9);
        e.skillNum = 0;
        c.apply(e);
        frame();
        EXPECT_EQ(shown(ui().*c.pool), 1) << c.what;
        // Health is zeroed directly while the timed effects still have most of their second left,
        // so the marker goes because of the enemy and not because time ran out.
        e.currHp = 0;  // gone with its enemy
        frame();
        EXPECT_EQ(shown(ui().*c.pool), 0) << c.what;
    }
    Enemy& e = enemyAt(3, 1e9);
    e.skillNum = 0;
    // Frost lasts 0.5 seconds: it is checked at about 0.3, while it still holds, and at about 0.7,
    // after it has ended. The enemy lives on throughout.
    e.applyFrost(0.3f, 0.5f);
    run(0.3f);
    EXPECT_EQ(shown(ui().frostPool), 1);
    run(0.4f);
    EXPECT_EQ(shown(ui().frostPool), 0) << "the frost thawed";
}

}  // namespace
}  // namespace hr
