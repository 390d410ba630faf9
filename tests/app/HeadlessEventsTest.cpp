// The run's event lines: the orc hordes, which come every twenty minutes, told once a day.

#include <gtest/gtest.h>

#include "app/HeadlessEvents.h"
#include "core/GameManager.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

class HeadlessEventsTest : public GameFixture {
protected:
    // One horde from start to end, `kills` orcs killed in it.
    void horde(double t, int kills) {
        game().orcHordeActiveTime = 30;
        events.observe(t);
        game().statOrcHordeKills += kills;
        game().orcHordeActiveTime = 0;
        events.observe(t + 30);
    }
    HeadlessEvents events;
};

TEST_F(HeadlessEventsTest, OrcHordesAreToldAsOneLineForEachServerDay) {
    game().currTime = *DateTime::fromCivil(2026, 12, 25, 23, 0);
    events.observe(0);
    horde(10, 80);
    horde(1300, 70);
    game().currTime = *DateTime::fromCivil(2026, 12, 26, 0, 10);
    horde(2500, 5);
    events.finish();

    ASSERT_EQ(events.lines().size(), 2u);
    EXPECT_NE(events.lines()[0].find("orc hordes on 2026-12-25: 2 played, 150 kills"), std::string::npos)
        << events.lines()[0];
    EXPECT_NE(events.lines()[1].find("orc hordes on 2026-12-26: 1 played, 5 kills"), std::string::npos)
        << events.lines()[1];
    EXPECT_EQ(events.modesPlayed(), 3);
}

}  // namespace
}  // namespace hr
