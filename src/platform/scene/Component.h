#pragma once
// The base of every game class that lives on a scene object.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/scene/Ref.h"

namespace hr {

class GameObject;
class Scene;
class Transform;

class Component {
public:
    Component() = default;
    // A copy (made by Scene::instantiate) belongs to no object until the scene attaches it, and
    // nothing points at it yet.
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Called once right after the component is attached to its object (also for copies).
    virtual void awake() {}
    // Called once before the component's first update.
    virtual void start() {}
    // Called once per frame, in registration order, while enabled and its object is active.
    // Defined apart (Component.cpp) so that the frame loop's call stays a plain call through the
    // table: with the empty body in sight the compiler tests every call against it first.
    virtual void update();
    // Called when its object becomes active or inactive in the hierarchy.
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Called when the component is destroyed, before its memory goes.
    virtual void onDestroy() {}
    // Called when the player taps the object's collider (see Physics::dispatchTap).
    virtual void onMouseDown() {}

    GameObject* gameObject = nullptr;
    bool enabled = true;

    // Read from the component itself, not through its object: the frame asks for its scene (for
    // the frame time or count) in hundreds of updates, and the object is often not in cache.
    Scene& scene() const { return *scene_; }
    inline Transform& transform() const;  // defined in GameObject.h
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    // Whether its object is active in the hierarchy, read from the component itself (the scene
    // keeps the copy), for tests made every frame.
    bool objectIsActive() const { return objectActive_; }

    // A component whose update() would change nothing until something happens to it may leave
    // the frame loop meanwhile: sleep() takes it out, wake() puts it back in its place. Woken
    // before its turn in a frame, it is updated in that frame, exactly as if it had never left;
    // so whatever could give a sleeping component something to do must wake it. Hiding its
    // object wakes it as well, and showing it again finds it polling.
    void sleep();
    void wake();
    bool isAsleep() const { return asleep_; }

    // Runs `action` after `delaySeconds` of real time on the game thread; dropped if this
    // component is destroyed first.
    void invoke(float delaySeconds, std::function<void()> action);
    // Drops every pending invoke of this component.
    void cancelInvoke();

private:
    friend class Scene;
    friend class RefBase;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    void clearRefs();
    void refreshRunnable() { runnable_ = started_ && !destroyed_ && objectActive_; }

    // The flags the frame loop tests come first, right after `enabled` and near the table of
    // virtual functions it calls through, so that deciding on a component and calling it reads
    // one cache line of it.
    // Started, not destroyed and on an active object, kept by the scene whenever one of the three
    // changes: with `enabled` all the frame loop tests before calling update().
    bool runnable_ = false;
    bool updates_ = false;  // the class has its own update()
    bool started_ = false;
    bool destroyed_ = false;
    // Its object is active in the hierarchy, kept here by the scene so that the frame loop reads
    // one object per component instead of two.
    bool objectActive_ = false;
    bool asleep_ = false;     // out of the frame loop until woken, see sleep()
    Scene* scene_ = nullptr;  // its object's scene, kept by the scene (see scene())
    CloneFn clone_ = nullptr;
    RefBase* refs_ = nullptr;
    uint64_t order_ = 0;  // registration order in its scene
};

}  // namespace hr
