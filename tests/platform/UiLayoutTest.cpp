// Anchored rectangles on the canvas, the containers that arrange their children, and moving
// an element to a canvas point.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiLoader.h"

namespace hr {
namespace {

using nlohmann::json;

// A screen stretched over the canvas with one child laid out by `layout`.
std::unique_ptr<UiElement> screenWith(json layout, Vec2 canvas) {
    // `layout` is a copy, so the kind and name can be added without touching the test's parameter,
    // which is used for three canvases.
    layout["kind"] = "panel";
    layout["name"] = "child";
    auto screen = loadUiLayout(json{{"kind", "panel"},
                                    {"name", "screen"},
                                    {"anchor", "stretch"},
                                    {"children", json::array({layout})}},
                               "test");
    // The rectangles depend on this area. It takes the place of a real canvas, so no scene is
    // needed here.
    screen->setRootArea({0, 0, canvas.x, canvas.y});
    return screen;
}

// The three expected rectangles tell fixed distances from scaled ones: the double canvas grows
// both sides, the narrow one only loses width.
struct AnchorCase {
    const char* what;
    json layout;
    UiRect atReference;  // on the 1280 x 720 canvas
    UiRect atDouble;     // on a 2560 x 1440 canvas
    UiRect atNarrow;     // on a 960 x 720 canvas
};

class AnchoredRects : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchoredRects, FollowTheCanvasAsItScales) {
    const AnchorCase& c = GetParam();
    // The screen is a temporary that lives until the end of the full expression, so the child's
    // rectangle is still valid while it is compared. A reference to it must not be kept past this
    // line.
    EXPECT_EQ(screenWith(c.layout, {1280, 720})->find("child")->rect(), c.atReference) << c.what;
    EXPECT_EQ(screenWith(c.layout, {2560, 1440})->find("child")->rect(), c.atDouble) << c.what;
    EXPECT_EQ(screenWith(c.layout, {960, 720})->find("child")->rect(), c.atNarrow) << c.what;
}

// Positions are measured from the anchor to the pivot, with y growing downwards. For topRight the
// right edge is at 1280 - 10 = 1270, so a width of 200 starts at 1070. With a stretched anchor the
// size is added to the parent's: 1280 - 40 = 1240 wide and 720 - 100 = 620 high, centred at (20,
// 50) and then moved down 10 to 60. In the last case the pivot is the top left corner, so the top
// edge is at 720 - 60 = 660 instead of the bottom edge.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchoredRects,
    ::testing::Values(
        AnchorCase{"a corner keeps its distance to the corner and its size",
                   {{"anchor", "topRight"}, {"pos", {-10, 20}}, {"size", {200, 50}}},
                   {1070, 20, 200, 50},
                   {2350, 20, 200, 50},
                   {750, 20, 200, 50}},
        AnchorCase{"the centre stays centred",
                   {{"anchor", "center"}, {"size", {400, 300}}},
                   {440, 210, 400, 300},
                   {1080, 570, 400, 300},
                   {280, 210, 400, 300}},
        AnchorCase{"stretched keeps its margins",
                   {{"anchor", "stretch"}, {"size", {-40, -100}}, {"pos", {0, 10}}},
                   {20, 60, 1240, 620},
                   {20, 60, 2520, 1340},
                   {20, 60, 920, 620}},
        AnchorCase{"a bar along the bottom keeps its height",
                   {{"anchor", "stretchBottom"}, {"size", {0, 80}}},
                   {0, 640, 1280, 80},
                   {0, 1360, 2560, 80},
                   {0, 640, 960, 80}},
        AnchorCase{"anchors at fractions scale with the canvas",
                   {{"anchorMin", {0.25, 0.5}}, {"anchorMax", {0.75, 1}}},
                   {320, 360, 640, 360},
                   {640, 720, 1280, 720},
                   {240, 360, 480, 360}},
        AnchorCase{"a pivot given apart from the anchor",
                   {{"anchor", "bottomLeft"}, {"pivot", {0, 0}}, {"pos", {10, -60}}, {"size", {100, 50}}},
                   {10, 660, 100, 50},
                   {10, 1380, 100, 50},
                   {10, 660, 100, 50}}));

// The label is stretched over the box, not the screen: 300 - 20 = 280 wide and 200 - 20 = 180
// high, with half of the 20 on each side, which puts it at (100 + 10, 50 + 10).
TEST(UiLayout, NestedElementsAreLaidOutInTheirParent) {
    auto screen = loadUiLayout(json::parse(R"({
        "kind": "panel", "name": "screen", "anchor": "stretch",
        "children": [{ "kind": "panel", "name": "box", "anchor": "topLeft", "pos": [100, 50], "size": [300, 200],
            "children": [{ "kind": "text", "name": "label", "anchor": "stretch", "size": [-20, -20] }] }]
    })"),
                               "test");
    EXPECT_EQ(screen->find("label")->rect(), (UiRect{110, 60, 280, 180}));
}

TEST(UiLayout, StackPutsActiveChildrenOneAfterAnother) {
    UiStack stack;
    stack.stretch();
    stack.spacing = 10;
    stack.padding = {5, 8, 5, 8};
    stack.align = UiStack::Align::Center;
    for (float h : {40.0f, 60.0f, 30.0f}) stack.add<UiPanel>().size = {100, h};
    // The hidden child keeps its index in the results, so the third child is still `rects[2]`
    // below, though it is laid out right after the first.
    stack.child(1)->setActive(false);  // a hidden entry takes no room

    std::vector<UiRect> rects;
    stack.layoutChildren({0, 0, 300, 400}, rects);
    // Centring uses the width inside the padding: 300 - 5 - 5 = 290, so a child of 100 starts at 5
    // + (290 - 100) / 2 = 100. The next active child begins at 8 + 40 + 10 = 58, with one spacing
    // and not two for the hidden one between them.
    EXPECT_EQ(rects[0], (UiRect{100, 8, 100, 40}));
    EXPECT_EQ(rects[2], (UiRect{100, 58, 100, 30}));

    stack.direction = UiStack::Direction::Horizontal;
    // Stretching works across the direction. In a row the widths stay 100, the heights become 400
    // - 8 - 8 = 384 whatever the children asked for, and the third child starts at 5 + 100 + 10 =
    // 115.
    stack.stretchChildren = true;
    stack.layoutChildren({0, 0, 300, 400}, rects);
    EXPECT_EQ(rects[0], (UiRect{5, 8, 100, 384}));
    EXPECT_EQ(rects[2], (UiRect{115, 8, 100, 384}));
}

TEST(UiLayout, GridFillsRowsWithAsManyCellsAsFit) {
    UiGrid grid;
    grid.cellSize = {100, 50};
    grid.spacing = {10, 5};
    grid.padding = {20, 20, 20, 20};
    for (int i = 0; i < 5; ++i) grid.add<UiPanel>();

    std::vector<UiRect> rects;
    grid.layoutChildren({0, 0, 370, 500}, rects);  // inner width 330: three cells of 100 with 10 between
    // Three cells need 3 * 100 + 2 * 10 = 320 of the 330, and a fourth would need 430. The spacing
    // counts only between cells, not after the last one.
    EXPECT_EQ(grid.columnsFor({0, 0, 370, 500}), 3);
    // The last cell of the first row starts at 20 + 2 * (100 + 10) = 240. The next one wraps to
    // the second row at y 20 + 50 + 5 = 75.
    EXPECT_EQ(rects[2], (UiRect{240, 20, 100, 50}));
    EXPECT_EQ(rects[3], (UiRect{20, 75, 100, 50}));

    // A column count that is set wins over what would fit, so the third cell now begins the second
    // row.
    grid.columns = 2;
    grid.layoutChildren({0, 0, 370, 500}, rects);
    EXPECT_EQ(rects[2], (UiRect{20, 75, 100, 50}));
}

TEST(UiLayout, ScreenPositionPutsThePivotOnTheCanvasPoint) {
    auto screen =
        screenWith({{"anchor", "bottomRight"}, {"pivot", {0.5, 1}}, {"size", {80, 12}}}, {1280, 720});
    UiElement* bar = screen->find("child");
    // The pivot (0.5, 1) is the middle of the bottom edge, so a bar of 80 by 12 put at (400, 300)
    // starts at 400 - 40 = 360 and 300 - 12 = 288.
    bar->setScreenPosition({400, 300});
    EXPECT_EQ(bar->screenPosition(), (Vec2{400, 300}));
    EXPECT_EQ(bar->rect(), (UiRect{360, 288, 80, 12}));

    // Moved under another parent without keeping its place, its layout values come along.
    auto& box = screen->add<UiPanel>("box");
    box.setAnchor({0, 0});
    box.pivot = {0, 0};
    box.size = {100, 100};
    // The bar is anchored to its parent's bottom right corner, which moves from (1280, 720) to the
    // box's (100, 100). It still has to stand at (400, 300) on the canvas, so its offset from the
    // anchor must go from (-880, -420) to (300, 200). `bar` stays valid, since the element changes
    // its owner and is not made anew.
    bar->setParent(box, true);
    EXPECT_EQ(bar->screenPosition(), (Vec2{400, 300}));
    EXPECT_EQ(bar->parent(), &box);
}

}  // namespace
}  // namespace hr
