// The scene model: update order, timers, destruction, copies and scene changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace hr {
namespace {

// Runs scenes frame by frame and checks in what order their components are called. Recorder
// callbacks and the timer actions append to this one global list, and the tests compare it with
// the order they expect. The fixture empties it before a test, and take() drains it between steps,
// so a test first sets up, discards the wake-up events, then steps and compares. The scene manager
// test at the end works without the fixture and looks at scenes and load progress instead.
std::vector<std::string> g_events;

class Recorder : public Component {
public:
    // The id is copied along with the component, so an instantiated copy logs under the same name
    // as its original.
    explicit Recorder(std::string id = "") : id(std::move(id)) {}
    std::string id;
    int value = 0;
    void awake() override { g_events.push_back(id + ".awake"); }
    void start() override { g_events.push_back(id + ".start"); }
    void update() override { g_events.push_back(id + ".update"); }
    void onEnable() override { g_events.push_back(id + ".enable"); }
    void onDisable() override { g_events.push_back(id + ".disable"); }
    void onDestroy() override { g_events.push_back(id + ".destroy"); }
};

// Adds another component from inside its own update.
class Spawner : public Component {
public:
    // Without this flag each frame would create another "late" object, and its wake-up events
    // would turn up in the second frame's list.
    bool spawned = false;
    void update() override {
        g_events.push_back("spawner.update");
        if (!spawned) {
            spawned = true;
            scene().createObject("late")->addComponent<Recorder>("late");
        }
    }
};

// Wakes `sleeper` from inside its own update when `ring` is set, as an event would.
class Alarm : public Component {
public:
    // Followed only when `ring` is set, so it must point to a living component before that.
    Component* sleeper = nullptr;
    bool ring = false;
    void update() override {
        if (ring) sleeper->wake();
        // One ring wakes once. If it stayed set, a later frame would wake the sleeper again and
        // hide whether anything else had brought it back.
        ring = false;
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // Hands over the events so far and leaves the list empty, so each comparison covers only what
    // happened since the last call.
    std::vector<std::string> take() { return std::exchange(g_events, {}); }
    Scene scene{"GameScene"};
};

TEST_F(SceneTest, ComponentsUpdateOnceAFrameInRegistrationOrder) {
    // Registered as b, spawner, a: not alphabetical, so an order by name would fail the
    // comparisons below.
    auto* b = scene.createObject("b");
    b->addComponent<Recorder>("b");
    scene.createObject("spawner")->addComponent<Spawner>();
    scene.createObject("a")->addComponent<Recorder>("a");
    take();

    scene.step(0.1f);
    // The component created during the frame wakes at once but first updates in the next frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"b.start", "a.start", "b.update", "spawner.update", "late.awake",
                                                "late.enable", "a.update"}));
    // The pending start runs ahead of the whole round of updates, while the update of "late" comes
    // last because it registered last.
    scene.step(0.1f);
    EXPECT_EQ(take(), (std::vector<std::string>{"late.start", "b.update", "spawner.update", "a.update",
                                                "late.update"}));
}

TEST_F(SceneTest, InactiveObjectsAndTheirChildrenDoNotUpdate) {
    auto* parent = scene.createObject("parent");
    auto* child = scene.createObject("child", parent);
    child->addComponent<Recorder>("c");
    // Uses up the start of "c", so the last comparison also shows that showing an object again
    // enables it without a second start.
    scene.step(0.1f);
    take();

    parent->setActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    scene.step(0.1f);
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    scene.step(0.1f);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.enable", "c.update"}));
}

TEST_F(SceneTest, ASleepingComponentIsLeftOutUntilWokenAndThenKeepsItsTurn) {
    // One alarm registers ahead of the sleeper and one behind it, so they ring before and after
    // its turn in the same frame.
    auto* before = scene.createObject("before")->addComponent<Alarm>();
    auto* sleeper = scene.createObject("s")->addComponent<Recorder>("s");
    auto* after = scene.createObject("after")->addComponent<Alarm>();
    before->sleeper = after->sleeper = sleeper;
    scene.step(0.1f);
    take();
    const std::vector<std::string> updated{"s.update"};

    // The list stays empty after this, so going to sleep does not count as being disabled: no
    // onDisable is logged.
    sleeper->sleep();
    scene.step(0.1f);
    EXPECT_TRUE(take().empty());
    // Woken before its turn: updated in that very frame, as if it had never left.
    before->ring = true;
    scene.step(0.1f);
    EXPECT_EQ(take(), updated);
    // Woken after its turn: the frame has gone past it.
    sleeper->sleep();
    after->ring = true;
    scene.step(0.1f);
    EXPECT_TRUE(take().empty());
    scene.step(0.1f);
    EXPECT_EQ(take(), updated);
    // Hidden and shown again, it is updated like any other component.
    sleeper->sleep();
    // No alarm rings here; hiding and showing the object is enough to end the sleep.
    sleeper->gameObject->setActive(false);
    sleeper->gameObject->setActive(true);
    take();
    scene.step(0.1f);
    EXPECT_EQ(take(), updated);
}

TEST_F(SceneTest, InvokesRunInTimeOrderAndDieWithTheirOwner) {
    auto* owner = scene.createObject("o")->addComponent<Recorder>("o");
    auto* other = scene.createObject("p")->addComponent<Recorder>("p");
    owner->invoke(0.25f, [] { g_events.push_back("late"); });
    owner->invoke(0.05f, [] { g_events.push_back("early"); });
    other->invoke(0.05f, [] { g_events.push_back("early-too"); });
    other->invoke(0.3f, [] { g_events.push_back("cancelled"); });
    take();

    // A frame of 0.1 reaches both timers of 0.05 but not those of 0.25 and 0.3. The two are the
    // last events of the frame, behind the updates, and with equal due times they run in the order
    // they were made.
    scene.step(0.1f);
    std::vector<std::string> frame = take();
    EXPECT_EQ(std::vector<std::string>(frame.end() - 2, frame.end()), (std::vector<std::string>{"early", "early-too"}));

    other->cancelInvoke();
    scene.destroy(owner->gameObject);
    // Moves the clock from 0.1 to 0.6, past both 0.25 and 0.3, so a timer that had outlived its
    // owner or its cancelling would fire here.
    scene.step(0.5f);
    for (const auto& e : take()) EXPECT_TRUE(e != "late" && e != "cancelled") << e;
    EXPECT_EQ(scene.pendingInvokes(), 0u);

    // An action that invokes again, as a repeating attack does: the new timer counts its delay from
    // the frame it was made in, behind one made earlier that is due sooner.
    other->invoke(0.05f, [other] {
        g_events.push_back("first");
        // Counting from the moment the timers are made, "first" runs in the frame that ends at
        // 0.1, so "again" is due at 0.15, behind "between" at 0.12. Counted from the due time of
        // "first" it would be due at 0.1 and come before it.
        other->invoke(0.05f, [] { g_events.push_back("again"); });
    });
    other->invoke(0.12f, [] { g_events.push_back("between"); });
    take();
    scene.step(0.1f);
    EXPECT_EQ(take().back(), "first");
    scene.step(0.1f);
    std::vector<std::string> later = take();
    EXPECT_EQ(std::vector<std::string>(later.end() - 2, later.end()),
              (std::vector<std::string>{"between", "again"}));
    EXPECT_EQ(scene.pendingInvokes(), 0u);
}

TEST_F(SceneTest, DestroyAfterDelayClearsRefsAtTheEndOfThatFrame) {
    auto* enemy = scene.createObject("enemy")->addComponent<Recorder>("e");
    scene.createObject("child", enemy->gameObject)->addComponent<Recorder>("child");
    Ref<Recorder> target = enemy;
    Ref<Recorder> copy = target;
    // Due at 0.5: the first step reaches 0.3 and leaves the enemy alive, the second reaches 0.6
    // and destroys it together with its child. After that `enemy` dangles, and only the Refs may
    // be asked.
    scene.destroy(enemy->gameObject, 0.5f);
    take();

    scene.step(0.3f);
    EXPECT_TRUE(target);
    scene.step(0.3f);
    EXPECT_FALSE(target);
    EXPECT_FALSE(copy);
    auto events = take();
    EXPECT_NE(std::find(events.begin(), events.end(), "child.destroy"), events.end());
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, InstantiateCopiesChildrenAndComponents) {
    auto* original = scene.createObject("orc");
    original->transform.localPosition = {1, 2, 3};
    original->addComponent<Recorder>("orc")->value = 42;
    scene.createObject("healthBar", original)->addComponent<Recorder>("bar");
    take();

    auto* parent = scene.createObject("enemies");
    parent->transform.localPosition = {10, 0, 0};
    GameObject* copy = scene.instantiate(*original, parent);
    EXPECT_EQ(copy->name, "orc");
    // The copy keeps its local position under the new parent: (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
    EXPECT_EQ(copy->transform.position(), (Vec3{11, 2, 3}));
    ASSERT_NE(copy->getComponent<Recorder>(), nullptr);
    EXPECT_NE(copy->getComponent<Recorder>(), original->getComponent<Recorder>());
    EXPECT_EQ(copy->getComponent<Recorder>()->value, 42);
    ASSERT_NE(copy->findChild("healthBar"), nullptr);
    // Waking happens inside instantiate(), before any step, and the parent's component goes before
    // the child's.
    EXPECT_EQ(take(), (std::vector<std::string>{"orc.awake", "orc.enable", "bar.awake", "bar.enable"}));

    // The copy runs like any component: starts, then updates every frame; hidden originals do not.
    original->setActive(false);
    take();
    scene.step(0.1f);
    scene.step(0.1f);
    EXPECT_EQ(take(), (std::vector<std::string>{"orc.start", "bar.start", "orc.update", "bar.update", "orc.update",
                                                "bar.update"}));
}

TEST(SceneManagerTest, PersistentObjectsSurviveSceneChangesAndLoadsWaitForActivation) {
    SceneManager manager;
    int built = 0;
    manager.registerScene("MainScene", [&](Scene& s) {
        ++built;
        auto* keeper = s.createObject("Data Manager");
        keeper->addComponent<Recorder>("keeper");
        manager.dontDestroyOnLoad(keeper);
        s.createObject("loading bar");
    });
    manager.registerScene("GameScene", [&](Scene& s) { s.createObject("Game Manager"); });
    manager.loadScene("MainScene");
    EXPECT_EQ(built, 1);

    manager.setFramesToPrepare(3);
    auto load = manager.loadSceneAsync("GameScene");
    // Holds the finished load back: five steps are more than the three it needs, yet progress
    // rests at 0.9 and the old scene stays active until this is set to true.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        manager.step(1.0f / 30);
        progress.push_back(load->progress);
    }
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(manager.activeScene()->name(), "MainScene");

    load->allowSceneActivation = true;
    manager.step(1.0f / 30);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(manager.activeScene()->name(), "GameScene");
    EXPECT_EQ(manager.activeScene()->find("loading bar"), nullptr);
    // The keeper is found in the persistent scene after the change, while the loading bar, which
    // was not marked, is gone from the active one.
    EXPECT_NE(manager.persistentScene().find("Data Manager"), nullptr);
}

}  // namespace
}  // namespace hr
