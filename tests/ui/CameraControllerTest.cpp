// Dragging the battlefield view: how far it moves, where it stops, and what does not drag it.

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "ui/CameraController.h"

namespace hr {
namespace {

class CameraDrag : public ::testing::Test {
protected:
    void SetUp() override {
        Input::setPointer({}, Input::Phase::None);
        GameObject* object = scene.createObject("Main Camera");
        object->transform.localPosition = {0, 20, 3};  // the dungeon's home
        object->transform.localRotation = Quaternion::euler(90, 0, 0);
        object->addComponent<Camera>();
        handler = object->addComponent<CameraHandler>();
        camera = &object->transform;
    }

    // Presses at `from`, moves to `to` in `steps` frames, lets go.
    void drag(Vec2 from, Vec2 to, int steps = 4) {
        frame(from, Input::Phase::Began);
        for (int i = 1; i <= steps; ++i)
            frame(from + (to - from) * (static_cast<float>(i) / steps), Input::Phase::Moved);
        frame(to, Input::Phase::Ended);
    }
    void frame(Vec2 p, Input::Phase phase) {
        Input::setPointer(p, phase);
        scene.step(1.0f / 30.0f);
    }

    Scene scene{"GameScene"};
    CameraHandler* handler = nullptr;
    Transform* camera = nullptr;
};

TEST_F(CameraDrag, TheViewFollowsTheFingerTwentyUnitsPerScreenWidth) {
    drag({300, 400}, {940, 400});  // half the width to the right: the view goes half of 20 left
    EXPECT_FLOAT_EQ(camera->position().x, -10.0f);
    drag({640, 380}, {640, 200});  // a quarter of the height up: the map goes up, the view 5 units down z
    EXPECT_FLOAT_EQ(camera->position().z, -2.0f);
    EXPECT_FLOAT_EQ(camera->position().y, 20.0f);
}

TEST_F(CameraDrag, StopsAtTheMapEdges) {
    for (int i = 0; i < 4; ++i) drag({100, 360}, {1200, 360});
    EXPECT_FLOAT_EQ(camera->position().x, -15.0f);
    for (int i = 0; i < 4; ++i) drag({1200, 360}, {100, 360});
    EXPECT_FLOAT_EQ(camera->position().x, 15.0f);
    for (int i = 0; i < 3; ++i) drag({640, 700}, {640, 10});
    EXPECT_FLOAT_EQ(camera->position().z, -35.0f);
    for (int i = 0; i < 3; ++i) drag({640, 10}, {640, 700});
    EXPECT_FLOAT_EQ(camera->position().z, 5.0f);
}

TEST_F(CameraDrag, APressOnAScreenElementOffTheMapOrDuringTheTutorialDoesNotDrag) {
    auto* canvas = scene.createObject("Canvas")->addComponent<UiCanvas>();
    auto& button = canvas->root().add<UiButton>("upgradeButton");
    button.setAnchor({0, 0});
    button.pivot = {0, 0};
    button.size = {200, 100};
    drag({50, 50}, {900, 400});
    EXPECT_EQ(camera->position(), (Vec3{0, 20, 3}));

    handler->hitsMap = [](Vec2) { return false; };
    drag({600, 400}, {900, 400});
    EXPECT_EQ(camera->position(), (Vec3{0, 20, 3}));

    handler->hitsMap = nullptr;
    handler->isTutorialOver = [] { return false; };
    drag({600, 400}, {900, 400});
    EXPECT_EQ(camera->position(), (Vec3{0, 20, 3}));
}

}  // namespace
}  // namespace hr
