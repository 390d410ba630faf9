// Build slots: selection, menus, the range ring, the tutorial's rules, placing and removing heroes.

#include <gtest/gtest.h>

#include "combat/MapLayout.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Visual.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Drives the build slots as a player would: a tap selects a slot, the selection decides which menu
// and ring show, and building or removing acts on hero and slot together. The tests check both
// ends of that link, the hero's `onPlaceNum` and the slot's `thisTower`, besides what is visible.
class PlacementTest : public GameFixture {
protected:
    // Slots are numbered from 1, as in `onPlaceNum`, so slot 1 is list index 0. A place number of
    // 0 means the hero isn't on the field.
    TowerPlacement& slot(int n) { return *towers().listTowerPlacements[static_cast<size_t>(n - 1)]; }
    bool menuShown(GameObject* menu) { return menu->activeSelf(); }
};

TEST_F(PlacementTest, TappingAnOccupiedSlotTwiceOpensThenClosesEverything) {
    place(111, 2);
    towers().clickedTowerPlacement(&slot(2));  // after building, the hero's slot is not selected yet
    EXPECT_TRUE(menuShown(towers().upgradeTowerMenu));
    EXPECT_TRUE(towers().towerRangeCircle->activeSelf());
    // The second tap on the selected slot is a full deselect: both menus, the selection and the
    // ring have to go together.
    towers().clickedTowerPlacement(&slot(2));
    EXPECT_FALSE(menuShown(towers().upgradeTowerMenu));
    EXPECT_FALSE(menuShown(towers().buildTowerMenu));
    EXPECT_EQ(towers().activePlacement, nullptr);
    EXPECT_FALSE(towers().towerRangeCircle->activeSelf());
}

TEST_F(PlacementTest, TappingAnEmptySlotWhileAnotherIsSelectedSwitchesToTheBuildMenu) {
    place(111, 1);
    towers().clickedTowerPlacement(&slot(1));
    ASSERT_TRUE(menuShown(towers().upgradeTowerMenu));
    towers().clickedTowerPlacement(&slot(5));
    EXPECT_FALSE(menuShown(towers().upgradeTowerMenu));
    EXPECT_TRUE(menuShown(towers().buildTowerMenu));
    EXPECT_EQ(towers().activePlacement, &slot(5));
    // The new slot is empty, so the hero of the old slot must be dropped as well, or menu and ring
    // would still refer to it.
    EXPECT_EQ(towers().activeTower, nullptr);
    EXPECT_FALSE(towers().towerRangeCircle->activeSelf());
}

TEST_F(PlacementTest, RangeRingIsTwiceTheRangeWide) {
    Tower& h = hero(311);  // an Average-range mage: range 6
    ASSERT_EQ(h.getRange(false), 6.0f);
    towers().buildTower(&h, &slot(3));
    // The scale is a diameter: a range of 6 gives 2 x 6 = 12 on both axes. Building alone shows
    // the ring, without a tap.
    EXPECT_EQ(towers().towerRangeCircle->transform.localScale, (Vec3{12, 12, 1}));
    Vec3 ring = towers().towerRangeCircle->transform.position();
    EXPECT_FLOAT_EQ(ring.y, h.transform().position().y + 0.1f);
}

TEST_F(PlacementTest, TutorialStepsGateTheSlots) {
    // At this step the tap is ignored altogether and selects nothing.
    DataManager::Instance->onTutNum = 5;
    towers().clickedTowerPlacement(&slot(1));
    EXPECT_EQ(towers().activePlacement, nullptr);

    DataManager::Instance->onTutNum = 3;
    towers().clickedTowerPlacement(&slot(1));  // only the dungeon's second slot counts now
    EXPECT_EQ(towers().activePlacement, nullptr);
    // A tap on the wrong slot must not advance the tutorial either; only the accepted tap moves it
    // from 3 to 4.
    EXPECT_EQ(DataManager::Instance->onTutNum, 3);
    towers().clickedTowerPlacement(towers().listPlacementsDungeon[1]);
    EXPECT_EQ(towers().activePlacement, towers().listPlacementsDungeon[1]);
    EXPECT_EQ(DataManager::Instance->onTutNum, 4);
    EXPECT_TRUE(menuShown(towers().buildTowerMenu));
}

TEST_F(PlacementTest, SlotLookFollowsTheHeroType) {
    // The renderer is fetched once, so the later check also shows that the slot recolours the same
    // ring.
    Visual* ring = slot(4).circleRenderer;
    EXPECT_TRUE(slot(4).flag->activeSelf());
    EXPECT_EQ(ring->color, ui().matPlacementLocked);
    place(211, 4);
    EXPECT_FALSE(slot(4).flag->activeSelf());
    EXPECT_EQ(ring->color, ui().matPlacementUnlockedRange);
}

TEST_F(PlacementTest, PlacingAndRemovingKeepTheLinksAndTheCount) {
    Tower& a = place(111, 1);
    Tower& b = place(211, 2);
    EXPECT_EQ(towers().numActiveTowers, 2);
    EXPECT_EQ(a.onPlaceNum, 1);
    EXPECT_EQ(slot(2).thisTower.get(), &b);
    EXPECT_GT(a.spellCooldownTimer, 0);  // starts with its full cooldown
    EXPECT_EQ(a.transform().position(), slot(1).transform().position());

    // The remove button works on the selected slot, so the tap has to come first.
    towers().clickedTowerPlacement(&slot(1));
    TowerUpgradeMenu::Instance->buttonRemove();
    EXPECT_EQ(towers().numActiveTowers, 1);
    // Removal clears both directions of the link and the count; a leftover on either side would
    // make hero and slot disagree.
    EXPECT_EQ(a.onPlaceNum, 0);
    EXPECT_FALSE(slot(1).thisTower);
    EXPECT_TRUE(game().movedTower);
}

TEST_F(PlacementTest, TheBuildFlashStaysWithTheSelectedSlotOnly) {
    // Where the white flashes around built heroes show.
    auto flashes = [&] {
        std::vector<Vec3> at;
        // Picks out the flashes by their look and name: active rings with full red whose object
        // name begins with "Built Tower". Changing any of these traits elsewhere would make the
        // empty-list checks pass without proving anything.
        for (const Visual* v : Visual::all())
            if (v->isActiveAndEnabled() && v->shape == Visual::Shape::Ring && v->color.r == 1.0f &&
                v->gameObject->name.starts_with("Built Tower"))
                at.push_back(v->transform().position());
        return at;
    };
    place(111, 1);
    place(211, 2);
    // Only the latest build flashes, although slot 1 also holds a hero.
    ASSERT_EQ(flashes(), std::vector<Vec3>{slot(2).transform().position()});

    towers().clickedTowerPlacement(&slot(2));
    TowerUpgradeMenu::Instance->buttonRemove();
    ASSERT_FALSE(slot(2).thisTower);
    // A frame runs before looking, so that the visuals can follow the change.
    frame();
    EXPECT_TRUE(flashes().empty()) << "the removed hero's slot keeps no ring";

    towers().clickedTowerPlacement(&slot(5));
    towers().buildTower(&hero(311), &slot(5));
    frame();
    EXPECT_EQ(flashes(), std::vector<Vec3>{slot(5).transform().position()});
    // Slot 1 holds a hero too, but selecting it doesn't restart its flash; it only ends the one at
    // slot 5.
    towers().clickedTowerPlacement(&slot(1));
    frame();
    EXPECT_TRUE(flashes().empty()) << "another slot selected";
}

TEST_F(PlacementTest, ATapOnTheSlotGoesThroughTheColliderUnlessTheScreenIsInTheWay) {
    Camera& camera = *Camera::main;
    Vec3 screen = camera.worldToScreenPoint(slot(6).transform().position());
    // While the pointer counts as over the UI, the tap must not reach the slot behind it.
    Input::setPointerOverUiTest([](Vec2) { return true; });
    Physics::dispatchTap(*scene, camera, {screen.x, screen.y});
    EXPECT_EQ(towers().activePlacement, nullptr);
    Input::setPointerOverUiTest(nullptr);
    Physics::dispatchTap(*scene, camera, {screen.x, screen.y});
    EXPECT_EQ(towers().activePlacement, &slot(6));
}

// Needs no fixture, since it only reads the shared layout data.
TEST(MapContent, EveryMapWindsAndHasRoomBesideThePath) {
    const MapLayouts& layouts = MapLayouts::shared();
    for (const MapLayout& m : layouts.maps) {
        // Only the first path of each map is measured.
        const auto& path = m.paths[0];
        EXPECT_GE(path.size(), 12u) << m.name;
        EXPECT_GE(pathLength(path), 70.0f) << m.name;
        EXPECT_LE(pathLength(path), 100.0f) << m.name;
        EXPECT_GE(m.slots.size(), 16u) << m.name;
        for (Vec3 s : m.slots) {
            float d = distanceToPath(s, path);
            // Each slot keeps between 2 and 3 units from the path: off the walking line, yet close
            // enough for heroes to reach it.
            EXPECT_GE(d, 2.0f) << m.name;
            EXPECT_LE(d, 3.0f) << m.name;
        }
    }
    // The challenge map is held apart from the list, so the loop above doesn't cover it and its
    // three paths are checked here.
    EXPECT_EQ(layouts.challenge.paths.size(), 3u);
    EXPECT_EQ(layouts.maps[0].cameraHome, (Vec3{0, 20, 3}));
    EXPECT_EQ(layouts.maps[4].cameraHome, (Vec3{-4, 20, -2}));
    EXPECT_EQ(layouts.challenge.cameraHome, (Vec3{1, 20, 0}));
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

TEST_F(PlacementTest, ALoadedHeroStandsOnItsSavedSlot) {
    Tower& h = hero(221);
    // A separate hero used only to produce save data; the roster hero loads it and takes the
    // place, unlock and level from there.
    Tower saved;
    saved.onPlaceNum = 7;
    saved.isUnlocked = true;
    saved.level = 12;
    ASSERT_TRUE(h.loadData(saved.saveData()));
    EXPECT_EQ(h.transform().position(), slot(7).transform().position());
    EXPECT_EQ(slot(7).thisTower.get(), &h);
    EXPECT_EQ(towers().numActiveTowers, 1);
    // Loading starts the spell at its full cooldown, as a fresh placement does.
    EXPECT_FLOAT_EQ(h.spellCooldownTimer, h.getSpellCooldownTime(false));

    Tower& other = hero(321);
    saved.onPlaceNum = 99;  // a slot this map does not have
    // An unknown slot doesn't fail the load. The hero is kept but comes back unplaced, with 0 as
    // its place and the count still at 1.
    EXPECT_TRUE(other.loadData(saved.saveData()));
    EXPECT_EQ(other.onPlaceNum, 0);
    EXPECT_EQ(towers().numActiveTowers, 1);
}

}  // namespace
}  // namespace hr
