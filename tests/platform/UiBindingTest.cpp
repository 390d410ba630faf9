// Loading layouts and binding game code to them: every problem is reported, all at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/UiBinder.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiLoader.h"

namespace hr {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Takes a screen from JSON to working buttons and checks how problems are gathered on the way.
// loadUiLayout() builds a tree of elements or throws one UiLoadError that lists what is wrong. A
// UiBinder then looks elements up by name; a failed lookup gives back null or an empty list, and
// only finish() throws with the problems found. The binding and copying tests share this layout,
// whose two elements named "twice" serve as the ambiguous case.
const char* kResourcePanel = R"({
    "kind": "panel", "name": "resourcePanel", "anchor": "stretchTop", "size": [0, 60], "color": "#00000080",
    "children": [
        { "kind": "text", "name": "resGoldText", "text": "0", "color": "yellow" },
        { "kind": "text", "name": "resGemsText", "text": "0" },
        { "kind": "button", "name": "mainMenuButton", "sprite": "menu", "onClick": "openMainMenu" },
        { "kind": "stack", "name": "tabs", "children": [
            { "kind": "button", "name": "tab0", "onClick": "clickedTab", "arg": "0" },
            { "kind": "button", "name": "tab1", "onClick": "clickedTab", "arg": "1" }
        ]},
        { "kind": "text", "name": "twice" },
        { "kind": "image", "name": "twice" }
    ]
})";

// An empty list means that `load` finished without a UiLoadError; an exception of another type
// passes through and fails the test.
std::vector<std::string> problemsOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const UiLoadError& e) {
        return e.problems();
    }
    return {};
}

TEST(UiBinding, BindsElementsByNameAndGivesButtonsTheirHandlers) {
    auto screen = loadUiLayout(json::parse(kResourcePanel), "resources.json");
    UiHandlers handlers;
    std::vector<std::string> calls;
    handlers.add("openMainMenu", [&](const std::string&) { calls.push_back("menu"); });
    handlers.add("clickedTab", [&](const std::string& arg) { calls.push_back("tab " + arg); });

    UiBinder binder(*screen, handlers);
    UiText* gold = binder.bind<UiText>("resGoldText");
    UiImage* menuAsImage = binder.bind<UiImage>("mainMenuButton");  // a button is an image too
    std::vector<UiButton*> tabs = binder.bindChildren<UiButton>("tabs");
    // Does not complain about the two elements named "twice", because nothing was bound by that
    // name: a duplicate counts only when it is asked for.
    EXPECT_NO_THROW(binder.finish());

    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->color, Color::fromBytes(255, 255, 0));
    ASSERT_NE(menuAsImage, nullptr);
    ASSERT_EQ(tabs.size(), 2u);
    // The cast is valid because the layout declares this element as a button, although it was
    // bound as an image.
    static_cast<UiButton*>(menuAsImage)->callHandler();
    // Both tabs share one handler, and the "arg" of the layout tells it which was pressed.
    tabs[1]->callHandler();
    EXPECT_EQ(calls, (std::vector<std::string>{"menu", "tab 1"}));
}

TEST(UiBinding, ReportsEveryMissingMistypedOrAmbiguousNameAndUnknownHandlerAtOnce) {
    auto screen = loadUiLayout(json::parse(kResourcePanel), "resources.json");
    UiHandlers handlers;
    handlers.add("openMainMenu", [](const std::string&) {});  // "clickedTab" is missing

    UiBinder binder(*screen, handlers);
    EXPECT_EQ(binder.bind<UiText>("resBpsText"), nullptr);
    EXPECT_EQ(binder.bind<UiButton>("resGemsText"), nullptr);
    EXPECT_EQ(binder.bind<UiText>("twice"), nullptr);
    // Each child of the wrong kind is a problem of its own, so this single call adds two.
    EXPECT_TRUE(binder.bindChildren<UiText>("tabs").empty());
    EXPECT_NE(binder.bind<UiText>("resGoldText"), nullptr);

    std::vector<std::string> problems = problemsOf([&] { binder.finish(); });
    // Two buttons without a handler, one missing name, one wrong kind, one ambiguous name and two
    // mistyped children make 7. The handler problems come first, then the lookups in the order
    // they were made.
    ASSERT_EQ(problems.size(), 7u);
    EXPECT_THAT(problems[0], HasSubstr("button \"tab0\": no handler named \"clickedTab\""));
    EXPECT_THAT(problems[1], HasSubstr("button \"tab1\": no handler named \"clickedTab\""));
    EXPECT_THAT(problems[2], HasSubstr("no element named \"resBpsText\""));
    EXPECT_THAT(problems[3], HasSubstr("\"resGemsText\" is of kind text, not button"));
    EXPECT_THAT(problems[4], HasSubstr("2 elements are named \"twice\""));
    EXPECT_THAT(problems[5], HasSubstr("\"tab0\" is of kind button, not text"));
}

TEST(UiLoading, ReportsEveryProblemOfTheFileWithWhereItIs) {
    // Well-formed JSON, so parsing succeeds and the problems reported are those of the layout
    // itself.
    const char* broken = R"({
        "kind": "panel", "name": "shop", "colour": "red",
        "children": [
            { "kind": "label", "name": "title" },
            { "kind": "text", "name": "price", "fontSize": "big", "align": "middle" },
            { "kind": "image", "name": "icon", "color": "#12345", "fill": 1.5 },
            { "kind": "button", "name": "buy", "anchor": "middle", "onClick": 3 },
            { "name": "nameless" }
        ]
    })";
    std::vector<std::string> problems = problemsOf([&] { loadUiLayout(json::parse(broken), "shop.json"); });
    // The whole list is compared, so wording and order count: a parent comes before its children,
    // and these follow in file order. Each entry starts with the path of names from the root, and
    // an element with two mistakes gives two entries.
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "shop: unknown key \"colour\" for a panel",
                  "shop/title: unknown kind \"label\"",
                  "shop/price: \"fontSize\" must be a number from 1 to 500",
                  "shop/price: \"align\" must be one of left, center, right",
                  "shop/icon: \"color\" must be a colour: a name, #RRGGBB or #RRGGBBAA",
                  "shop/icon: \"fill\" must be a number from 0 to 1",
                  "shop/buy: unknown anchor \"middle\"",
                  "shop/buy: \"onClick\" must be text",
                  "shop/nameless: needs a \"kind\" (panel, text, image, button, toggle, slider, input, "
                  "stack or grid)",
              }));
}

TEST(UiLoading, AFileThatCannotBeOpenedIsALoadError) {
    // An unreadable file gives the same error type as a faulty layout, so a caller needs to catch
    // only one.
    EXPECT_THROW(loadUiLayoutFile("/nonexistent/screen.json"), UiLoadError);
}

TEST(UiElementCopies, CopyEveryFieldAndChildButBelongToNoParent) {
    auto screen = loadUiLayout(json::parse(kResourcePanel), "resources.json");
    UiElement* tabs = screen->find("tabs");
    auto copy = tabs->clone();
    EXPECT_EQ(copy->parent(), nullptr);
    ASSERT_EQ(copy->children().size(), 2u);
    // The cast succeeds only if the child was copied as a button and not merely as a plain
    // element; its argument and handler name must have come along too.
    auto* tab = dynamic_cast<UiButton*>(copy->child(1));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->argument, "1");
    EXPECT_EQ(tab->handlerName, "clickedTab");
    EXPECT_EQ(copy->kind(), UiKind::Stack);
}

}  // namespace
}  // namespace hr
