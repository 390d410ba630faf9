#pragma once
// The game as a player launches it: the three scenes from a fresh data folder, offline, played by
// taps on what the screens show. For tests of what must survive a restart and of the first run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/Canvases.h"

namespace hr {

class LaunchedGame : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hr-shell-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        folder = pattern;
    }
    void TearDown() override {
        Input::setPointer({}, Input::Phase::None);
        scenes.reset();
        std::filesystem::remove_all(folder);
    }

    // Starts the game and runs it until `sceneName` plays.
    void launch(const std::string& sceneName) {
        scenes.reset();
        scenes = std::make_unique<SceneManager>();
        registerGameScenes(*scenes, {folder, true});
        scenes->loadScene(kStartScene);
        for (int i = 0; i < 200 && scenes->activeScene()->name() != sceneName; ++i) frames(1);
        ASSERT_EQ(scenes->activeScene()->name(), sceneName);
        frames(1);  // the scene's first frame applies the save
    }
    // Quits as the window does (a forced save on the way out) and starts again.
    void restart(const std::string& sceneName) {
        quitGame();
        launch(sceneName);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) scenes->step(1.0f / 30);
    }

    UiElement* find(std::string_view name) { return testsupport::findOnAnyCanvas(name); }
    template <class T>
    T& element(std::string_view name) {
        auto* e = dynamic_cast<T*>(find(name));
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    // A finger's tap at a canvas point: a press and a release, a frame each.
    void tapAt(Vec2 point) {
        Input::setPointer(point, Input::Phase::Began);
        frames(1);
        Input::setPointer(point, Input::Phase::Ended);
        frames(1);
        Input::setPointer(point, Input::Phase::None);
    }
    // A tap on the element where the player sees it; it must be on screen.
    void tap(std::string_view name) {
        UiElement* e = find(name);
        ASSERT_TRUE(e && e->activeInHierarchy()) << name << " is not on screen";
        tapAt(e->rect().center());
    }
    void tapWorld(Vec3 world) {
        Vec3 s = Camera::main->worldToScreenPoint(world);
        tapAt({s.x, s.y});
    }

    std::filesystem::path folder;
    std::unique_ptr<SceneManager> scenes;
};

}  // namespace hr
