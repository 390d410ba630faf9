// What a player sees of each map before touching the camera: from its home position every map
// (the five and the challenge map) shows its whole path and every build slot on the canvas, and
// nothing of them lies under a panel that is always on screen (the resource and wave panels, the
// skill buttons), where a hero would hide the panel's text and taps would land on the panel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/MapLayout.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Visual.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// How far a screen point lies from a rectangle; 0 inside it.
float distanceTo(const UiRect& r, Vec2 p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
    return std::hypot(dx, dy);
}

class HomeView : public GameFixture {
protected:
    // The panels of the screens that are always on (the HUD and the skill bar), as laid out on
    // the canvas.
    std::vector<std::pair<std::string, UiRect>> panels() {
        std::vector<std::pair<std::string, UiRect>> out;
        for (UiCanvas* c : UiCanvas::canvasesInOrder())
            for (const char* screen : {"hud", "skillBar"})
                if (UiElement* root = c->find(screen))
                    for (const auto& panel : root->children())
                        if (panel->activeSelf()) out.emplace_back(panel->name, panel->rect());
        return out;
    }

    // Screen pixels per world unit on the ground, seen from `home`.
    float pixelsPerUnit() const {
        const Camera& camera = *Camera::main;
        Vec3 a = camera.worldToScreenPoint({0, 0, 0}), b = camera.worldToScreenPoint({1, 0, 0});
        return b.x - a.x;
    }

    // Every problem of `layout` seen from its camera home, one line each.
    std::vector<std::string> problemsOf(const MapLayout& layout) {
        Camera& camera = *Camera::main;
        camera.transform().setPosition(layout.cameraHome);
        const UiRect canvas{0, 0, camera.screenWidth, camera.screenHeight};
        const float unit = pixelsPerUnit();
        const float slotRadius = (towers().listPlacementsDungeon[0]->circleRenderer->size * 0.5f + 0.1f) * unit;
        const float pathRadius = 0.8f * unit;  // half the drawn path's width
        const auto onScreen = [&](Vec3 w) {
            Vec3 s = camera.worldToScreenPoint(w);
            return Vec2{s.x, s.y};
        };
        std::vector<std::string> problems;
        const auto panelsNear = [&](Vec2 p, float radius, const std::string& what) {
            for (const auto& [name, r] : panels())
                if (distanceTo(r, p) < radius) problems.push_back(what + " under " + name);
        };
        for (size_t i = 0; i < layout.slots.size(); ++i) {
            const std::string what = "slot " + std::to_string(i + 1);
            Vec2 p = onScreen(layout.slots[i]);
            if (p.x < slotRadius || p.y < slotRadius || p.x > canvas.width - slotRadius ||
                p.y > canvas.height - slotRadius)
                problems.push_back(what + " off the canvas");
            panelsNear(p, slotRadius, what);
        }
        for (size_t k = 0; k < layout.paths.size(); ++k) {
            const auto& path = layout.paths[k];
            const std::string what = "path " + std::to_string(k + 1);
            for (size_t i = 0; i < path.size(); ++i)
                if (distanceTo(canvas, onScreen(path[i])) > 0)
                    problems.push_back(what + " waypoint " + std::to_string(i) + " off the canvas");
            for (size_t i = 1; i < path.size(); ++i)
                for (int step = 0; step <= 20; ++step)
                    panelsNear(onScreen(Vec3::lerp(path[i - 1], path[i], static_cast<float>(step) / 20.0f)),
                               pathRadius, what + " segment " + std::to_string(i));
        }
        std::sort(problems.begin(), problems.end());
        problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
        return problems;
    }
};

TEST_F(HomeView, EveryMapShowsItsPathAndSlotsOnTheCanvasClearOfThePanels) {
    std::vector<std::string> names;
    for (const auto& [name, rect] : panels()) names.push_back(name);
    ASSERT_THAT(names, ::testing::IsSupersetOf({"resourcePanel", "wavePanel", "skillButtonList"}));
    const MapLayouts& layouts = MapLayouts::shared();
    std::vector<const MapLayout*> all;
    for (const MapLayout& m : layouts.maps) all.push_back(&m);
    all.push_back(&layouts.challenge);
    for (const MapLayout* m : all) EXPECT_EQ(problemsOf(*m), std::vector<std::string>{}) << m->name;
}

}  // namespace
}  // namespace hr
