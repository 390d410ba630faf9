// Taps on the battlefield through the pointer: they reach a slot only where no screen element
// lies over it.

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiCanvas.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

class WorldTaps : public GameFixture {
  protected:
    Vec2 onScreen(const TowerPlacement& p) {
        Vec3 s = Camera::main->worldToScreenPoint(p.transform().position());
        return {s.x, s.y};
    }
};

TEST_F(WorldTaps, ATapSelectsTheSlotUnlessTheBuildListCoversIt) {
    const auto& slots = towers().listTowerPlacements;
    UiElement& panel = *scene->findComponent<UiCanvas>()->find("buildTowerPanel");
    const TowerPlacement* open = nullptr;     // a slot the build list leaves in view
    const TowerPlacement* covered = nullptr;  // and one it covers
    for (const TowerPlacement* p : slots) {
        Vec2 at = onScreen(*p);
        if (at.y > 100 && at.y < panel.rect().y - 40 && !open) open = p;
        if (panel.rect().contains(at) && at.y > panel.rect().y + 60 && !covered) covered = p;
    }
    ASSERT_TRUE(open && covered);

    tap(onScreen(*open));
    EXPECT_EQ(towers().activePlacement, open);
    ASSERT_TRUE(panel.activeInHierarchy());
    tap(onScreen(*covered));
    EXPECT_EQ(towers().activePlacement, open) << "the tap landed on the build list";
}

}  // namespace
}  // namespace hr
