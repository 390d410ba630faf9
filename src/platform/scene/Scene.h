#pragma once
// A scene owns its objects and components and runs them frame by frame:
//   1. start() for components that have not started yet,
//   2. update() for every live, enabled component on an active object, in registration order
//      (leaving out the ones asleep, see Component::sleep),
//   3. the invokes whose time has come, earliest first (ties in the order they were asked for),
//   4. the destruction of objects whose time has come; their memory goes at the end of the frame.
// Components added during a frame get their first update in the next frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class GameObject;

class Scene {
public:
    explicit Scene(std::string sceneName);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject* createObject(std::string objectName, GameObject* parent = nullptr);
    // A root object that only holds others and never moves: its children's local values are their
    // world values, which keeps reading their positions cheap. (Moving a group is a mistake that
    // assertions report.)
    GameObject* createGroup(std::string groupName);

    template <class T, class... Args>
    T* addComponent(GameObject* object, Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // Only classes with their own update() join the per-frame list.
        owned->updates_ = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        if constexpr (std::is_copy_constructible_v<T>)
            owned->clone_ = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        attach(object, std::move(owned));
        return raw;
    }

    // A copy of `original` with its children and components (components that cannot be copied
    // are left out), placed under `parent` with the original's local transform. The copy's
    // components get awake() as if they had just been added; links between components are
    // copied as they are, so a component that must point inside its own copy relinks in awake().
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 worldPosition, Quaternion worldRotation,
                            GameObject* parent = nullptr);

    // Destroys the object and everything under it after `delaySeconds` (at the end of this frame
    // when 0). Refs to its components read as empty from then on.
    void destroy(GameObject* object, float delaySeconds = 0.0f);

    // Schedules `action` after `delaySeconds` of real time; `owner` (may be null) cancels it by
    // being destroyed.
    void invoke(Component* owner, float delaySeconds, std::function<void()> action);
    void cancelInvokes(const Component* owner);
    size_t pendingInvokes() const { return timers_.size(); }

    // Runs one frame of `deltaSeconds` real time.
    void step(float deltaSeconds);

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    int64_t frameCount() const { return frameCount_; }

    GameObject* find(std::string_view objectName) const;
    template <class T>
    T* findComponent() const {
        for (const auto& c : components_)
            if (c && !c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Calls `visit` for every live component of type T, in registration order.
    template <class T, class F>
    void forEach(F&& visit) const {
        for (const auto& c : components_)
            if (c && !c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
    }
    size_t objectCount() const;

    // Moves a root object with everything under it into `target` (the scene that outlives scene
    // changes, see SceneManager).
    void moveObjectTo(GameObject* root, Scene& target);

private:
    friend class Component;
    friend class GameObject;
    // A pending invoke lives in a slot of its own; the heap orders small keys pointing at the
    // slots, so that keeping it in order moves a few numbers instead of whole timers.
    struct Timer {
        Ref<Component> owner;
        bool hasOwner = false;
        bool pending = false;
        std::function<void()> action;
    };
    struct TimerKey {
        double due;
        uint64_t order;
        uint32_t slot;
    };
    struct PendingDestroy {
        double due;
        GameObject* object;
    };

    void attach(GameObject* object, std::unique_ptr<Component> component);
    GameObject* copyTree(const GameObject& original, GameObject* parent);
    void markDestroyed(GameObject* object);
    void collectGarbage();
    void runDueTimers();
    void runDueDestroys();
    // A component's object became active or inactive in the hierarchy.
    void componentActivated(Component* c);
    void componentDeactivated(Component* c);
    void sleepComponent(Component* c);
    void wakeComponent(Component* c);
    // The lists of components a frame updates are kept in registration order; activations are
    // rare next to frames. A lambda rather than a function, so that the searches and sorts inline
    // the comparison instead of calling through a pointer at every step.
    static constexpr auto registeredBefore = [](const Component* a, const Component* b) {
        return a->order_ < b->order_;
    };
    static void insertInOrder(std::vector<Component*>& list, size_t from, Component* c);
    static void eraseInOrder(std::vector<Component*>& list, Component* c);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Component>> components_;
    // Components with an update() whose object is active, in registration order: the only ones
    // a frame has to visit. Pooled effects waiting hidden cost nothing.
    std::vector<Component*> updating_;
    // The frame's own copy of updating_, and while the frame's updates run the place in it of the
    // component being updated (a woken component joins the part still to come).
    std::vector<Component*> updateSnapshot_;
    size_t updateCount_ = 0;  // its length, kept with it so that the frame loop reads one number
    size_t updateCursor_ = 0;
    bool inUpdates_ = false;
    // Components on active objects that have not had start() yet.
    std::vector<Component*> pendingStart_;
    uint64_t componentOrder_ = 0;
    std::vector<TimerKey> timers_;  // a min-heap on (due, order)
    std::vector<Timer> timerSlots_;
    std::vector<uint32_t> freeTimerSlots_;
    std::vector<GameObject*> groups_;
    std::vector<PendingDestroy> pendingDestroys_;
    uint64_t timerOrder_ = 0;
    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    int64_t frameCount_ = 0;
    bool needsGarbageCollection_ = false;
    bool inStep_ = false;
};

}  // namespace hr
