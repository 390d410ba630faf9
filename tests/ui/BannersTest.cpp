// Banners that show at the same time (a boss warning on the wave that is also a new highest
// wave, a milestone, an exotic hero's spell) stand one under another instead of over each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "support/GameFixture.h"
#include "ui/Banners.h"

namespace hr {
namespace {

class Banners : public GameFixture {
protected:
    static float y(GameObject* banner) { return banner->transform.localPosition.y; }
    static float rowOf(GameObject* banner) { return banner->getComponent<BannerMotion>()->rowHeight(); }
};

TEST_F(Banners, ShownTogetherTheyStackAndAloneEachKeepsItsOwnPlace) {
    GameObject* boss = ui().bossIncomingPanel;
    GameObject* best = ui().highestWavePanel;
    GameObject* milestone = ui().wave50MilestonePanel;
    const float bossHome = y(boss), bestHome = y(best);

    // Wave 50: the boss warning, then the new highest wave and the milestone in the same frame.
    boss->setActive(true);
    best->setActive(true);
    milestone->setActive(true);
    frame();
    std::vector<float> rows{y(boss), y(best), y(milestone)};
    std::sort(rows.begin(), rows.end());
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i] - rows[i - 1], rowOf(boss)) << i;
    EXPECT_EQ(y(boss), bossHome) << "the first keeps its place";

    run(3.0f);  // all three have had their time
    ASSERT_FALSE(boss->activeSelf());
    ASSERT_FALSE(best->activeSelf());
    best->setActive(true);
    frame();
    EXPECT_EQ(y(best), bestHome);
}

}  // namespace
}  // namespace hr
