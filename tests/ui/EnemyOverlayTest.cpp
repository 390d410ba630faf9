// An enemy's health bar, follower and shield hide on their timers once it falls, and at once
// when it leaves the field, whether a screen shows them or not; a screen shown again finds them
// following.

#include <gtest/gtest.h>

#include "platform/scene/Camera.h"
#include "support/GameFixture.h"
#include "ui/EnemyOverlay.h"

namespace hr {
namespace {

class EnemyOverlayTest : public GameFixture {
protected:
    struct Companions {
        GameObject* bar;
        GameObject* follower;
        GameObject* shield;
    };

    // A shielded enemy held in place with its companions, a second after it started.
    Enemy& shieldedEnemy() {
        Enemy* e = enemies().spawnEnemy(*enemies().listOrcEnemies[0], 0.0f);
        e->shieldType = 1;
        frame();
        e->applyFreeze(1e6f);
        run(1.0f);
        return *e;
    }
    Companions companionsOf(const Enemy& e) {
        Companions c{nullptr, &e.uiFollower->gameObject(), e.shieldObject->gameObject};
        scene->forEach<EnemyHpBar>([&](EnemyHpBar& b) {
            if (b.thisEnemy == &e) c.bar = b.gameObject;
        });
        return c;
    }
};

class WithAndWithoutAScreen : public EnemyOverlayTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EnemyOverlayTest::SetUp();
        Camera::main->enabled = GetParam();
    }
};

TEST_P(WithAndWithoutAScreen, CompanionsHideOnTheirTimersOnceTheEnemyFalls) {
    Enemy& e = shieldedEnemy();
    const Companions c = companionsOf(e);
    ASSERT_NE(c.bar, nullptr);
    ASSERT_TRUE(c.bar->activeSelf() && c.follower->activeSelf() && c.shield->activeSelf());

    e.takeDamage(e.currHp, false, nullptr, false, false);
    frame();
    EXPECT_FALSE(c.shield->activeSelf());
    run(0.4f);
    EXPECT_TRUE(c.bar->activeSelf());
    run(0.2f);
    EXPECT_FALSE(c.bar->activeSelf());  // 0.5 s after the fall
    EXPECT_TRUE(c.follower->activeSelf());
    run(0.2f);
    EXPECT_FALSE(c.follower->activeSelf());  // 0.75 s after the fall
}

TEST_P(WithAndWithoutAScreen, CompanionsHideAtOnceWhenTheEnemyLeavesTheField) {
    Enemy& e = shieldedEnemy();
    const Companions c = companionsOf(e);
    enemies().removeFromPlay(&e);
    scene->destroy(e.gameObject);
    frame();
    EXPECT_FALSE(c.bar->activeSelf());
    EXPECT_FALSE(c.follower->activeSelf());
    EXPECT_FALSE(c.shield->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Screen, WithAndWithoutAScreen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Shown" : "None"; });

TEST_F(EnemyOverlayTest, AScreenShownAgainHasTheFollowerOverItsEnemyInThatFrame) {
    Camera::main->enabled = false;
    Enemy& e = shieldedEnemy();
    const Companions c = companionsOf(e);

    Camera::main->enabled = true;
    frame();
    const Vec3 screen = Camera::main->worldToScreenPoint(e.transform().position() + Vec3{0, 0.5f, 0});
    EXPECT_EQ(c.follower->transform.position(), (Vec3{screen.x, screen.y, 0}));
    EXPECT_EQ(c.shield->transform.position(), e.transform().position());
}

}  // namespace
}  // namespace hr
