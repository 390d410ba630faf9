#pragma once
// A game scene with its screens, for pressing the reward screens as a player does, with the
// backend's clock set by hand.

#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {

class RewardScreensFixture : public GameFixture {
  protected:
    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }
    UiElement& element(std::string_view name) {
        UiElement* e = canvas().find(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    const std::string& text(std::string_view name) { return static_cast<UiText&>(element(name)).text; }
    bool onScreen(std::string_view name) { return element(name).activeInHierarchy(); }
    void press(std::string_view name) {
        ASSERT_TRUE(onScreen(name)) << name << " is not on screen";
        canvas().click(element(name).rect().center());
    }
    // The server's time, as a time check would have stored it.
    void serverTime(const char* when) { game().currTime = *parseDateTime(when); }
};

}  // namespace hr
