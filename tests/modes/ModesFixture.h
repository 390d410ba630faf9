#pragma once
// A game scene with the modes' screens, a login manager whose connection a test switches, and a
// server clock a test sets: the modes played the way a player plays them, by their buttons.

#include <string>

#include "core/LoginManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {

class ModesFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        login = scene->createObject("Login Manager")->addComponent<LoginManager>();
        game().currTime = *DateTime::fromCivil(2026, 3, 4, 15, 30, 0);
    }

    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }
    template <class T = UiElement>
    T& element(const std::string& name) {
        auto* e = dynamic_cast<T*>(canvas().find(name));
        if (!e) ADD_FAILURE() << "no element " << name;
        return *e;
    }
    // A player's tap on the element `name`, which must be on screen.
    void press(const std::string& name) {
        UiElement& e = element(name);
        ASSERT_TRUE(e.activeInHierarchy()) << name << " is not on screen";
        canvas().click(e.rect().center());
    }
    std::string label(const std::string& buttonName) {
        auto* text = dynamic_cast<UiText*>(element(buttonName).child(0));
        return text ? text->text : std::string();
    }
    std::string textOf(const std::string& name) { return element<UiText>(name).text; }

    void connect(bool connected) { login->isConnectedPlayfab = connected; }

    // Kills `enemy` with one hit of more than its health, as a hero's shot would.
    void kill(Enemy& enemy) { enemy.takeDamage(enemy.currHp + 1, false, nullptr, false, false); }

    LoginManager* login = nullptr;
};

}  // namespace hr
