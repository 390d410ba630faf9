// The auto-player in the shop: with the desktop host counting every video watched at once it
// takes the perks, the resource pack and the hero packs as a player would, by their buttons;
// without a host it asks for nothing and nothing is granted.

#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/HostChoice.h"
#include "platform/HostBridge.h"
#include "platform/scene/Scene.h"
#include "rewards/DesktopHost.h"

namespace hr {
namespace {

HeadlessResult play(HostChoice host, double seconds) {
    DesktopHost* desktop = installHost(host, true);
    const int asked = desktop ? desktop->videosAsked : 0;
    auto scene = makeHeadlessGame(3);
    HeadlessOptions options;
    options.seconds = seconds;
    HeadlessResult r = runHeadless(*scene, options, nullptr);
    if (desktop) {
        // The video-ad offer's videos come on top.
        EXPECT_GE(desktop->videosAsked - asked, r.shopVideos) << "every video the auto-player asked for";
    }
    HostBridge::install(nullptr);
    return r;
}

TEST(HeadlessShop, WithTheDesktopHostTheAutoPlayerTakesThePerksPacksAndHeroPacks) {
    const HeadlessResult r = play(HostChoice::Desktop, 1200);
    EXPECT_EQ(r.grants.count(""), 0u) << "no unknown identifier";
    EXPECT_EQ(r.grants.at("qeld.2xgamespeed"), 1);
    EXPECT_EQ(r.grants.at("qeld.2xherodamage"), 1);
    EXPECT_EQ(r.grants.at("qeld.2xgolddrop"), 1);
    EXPECT_GE(r.grants.at("qeld.res2"), 5) << "a visit of the shop every two minutes";
    EXPECT_EQ(r.grants.at("qeld.starterpack"), 1) << "offered from wave 15";
    int granted = 0;
    for (const auto& [identifier, count] : r.grants) granted += count;
    EXPECT_EQ(granted, r.shopVideos) << "each video granted once";
}

TEST(HeadlessShop, WithoutAHostNothingIsAskedForOrGranted) {
    const HeadlessResult r = play(HostChoice::None, 600);
    EXPECT_EQ(r.shopVideos, 0);
    EXPECT_TRUE(r.grants.empty());
}

}  // namespace
}  // namespace hr
