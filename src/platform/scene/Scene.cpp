/*
 * Keeps a scene's objects and components alive and runs them frame by frame. objects_ and
 * components_ own the memory; the lists a frame works through, and the links between objects, are
 * plain pointers into it. Showing, hiding or reparenting goes through refreshActiveInHierarchy,
 * which reports each component's change to the scene, and the scene updates its lists and calls
 * onEnable or onDisable. Destroying first marks and calls back; collectGarbage later drops the
 * pointers and frees the memory, and is put off while inStep_ is set.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/scene/GameObject.h"

namespace hr {

// ---- Ref ---------------------------------------------------------------------------------------

void RefBase::attach(Component* target) {
    // The ref must not be in a list yet: its links are overwritten here without unhooking its
    // neighbours.
    target_ = target;
    if (!target) return;
    prev_ = nullptr;
    next_ = target->refs_;
    if (next_) next_->prev_ = this;
    target->refs_ = this;
}

void RefBase::detach() {
    if (!target_) return;
    if (prev_)
        prev_->next_ = next_;
    else
        target_->refs_ = next_;
    if (next_) next_->prev_ = prev_;
    target_ = nullptr;
    prev_ = next_ = nullptr;
}

// ---- Component ---------------------------------------------------------------------------------

Component::~Component() { clearRefs(); }

void Component::clearRefs() {
    while (refs_) refs_->detach();
}

bool Component::isActiveAndEnabled() const {
    return enabled && !destroyed_ && gameObject && gameObject->activeInHierarchy();
}

void Component::invoke(float delaySeconds, std::function<void()> action) {
    scene().invoke(this, delaySeconds, std::move(action));
}

void Component::cancelInvoke() { scene().cancelInvokes(this); }

void Component::sleep() { scene().sleepComponent(this); }

void Component::wake() {
    // A component that is awake is left alone: one activated during this frame's updates is in
    // updating_ but not in the snapshot, and wakeComponent could slip it in a frame early.
    if (asleep_) scene().wakeComponent(this);
}

// ---- Transform ---------------------------------------------------------------------------------

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform : nullptr;
}

// Needs a parent, which it reads unchecked. Scale applies first, then rotation, then offset: local
// x 1 under an unrotated parent at x 10 with scale 2 gives 10 + 1 * 2 = 12.
Vec3 Transform::positionThroughParents() const {
    const Transform* p = parent();
    Vec3 s = p->lossyScale();
    Vec3 scaled{localPosition.x * s.x, localPosition.y * s.y, localPosition.z * s.z};
    return p->position() + p->rotation().rotate(scaled);
}

// Undoes positionThroughParents in reverse order: world x 12 minus 10 is 2, divided by scale 2 is
// 1. Negating x, y and z inverts the parent's rotation only while it has unit length. An axis the
// parent scales to zero gets local 0 instead of a division by zero.
void Transform::setPositionThroughParents(Vec3 world) {
    const Transform* p = parent();
    Quaternion inv{-p->rotation().x, -p->rotation().y, -p->rotation().z, p->rotation().w};
    Vec3 local = inv.rotate(world - p->position());
    Vec3 s = p->lossyScale();
    localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                     s.z != 0 ? local.z / s.z : 0};
}

Quaternion Transform::rotation() const {
    return localIsWorld_ ? localRotation : parent()->rotation() * localRotation;
}

void Transform::setRotation(Quaternion world) {
    if (localIsWorld_) {  // a group never turns: local is world, as in rotation()
        localRotation = world;
        return;
    }
    Quaternion pr = parent()->rotation();
    Quaternion inv{-pr.x, -pr.y, -pr.z, pr.w};
    localRotation = inv * world;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale;
    Vec3 s = p->lossyScale();
    return {s.x * localScale.x, s.y * localScale.y, s.z * localScale.z};
}

void Transform::lookAt(Vec3 worldPoint) {
    Vec3 d = worldPoint - position();
    if (d.sqrMagnitude() > 0) setRotation(Quaternion::lookRotation(d));
}

// ---- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(Scene* scene, std::string objectName) : name(std::move(objectName)), scene_(scene) {
    transform.owner_ = this;
}

void GameObject::refreshActiveInHierarchy() {
    // Reads the parent's stored flag, so a parent's flag has to be written before the walk goes
    // down to its children.
    bool now = active_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        for (Component* c : components_) {
            if (c->isDestroyed()) continue;
            if (now)
                scene_->componentActivated(c);
            else
                scene_->componentDeactivated(c);
        }
    }
    for (GameObject* child : children_) child->refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshActiveInHierarchy();
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    Vec3 worldPos;
    Quaternion worldRot;
    // Taken before relinking, as both values are worked out through the old parent. Scale is not
    // kept: localScale stays and the world size follows the new parent.
    if (keepWorldPosition) {
        worldPos = transform.position();
        worldRot = transform.rotation();
    }
    if (parent_) {
        // An object is among its parent's children once. It is looked for from the back: pooled
        // objects come and go under the same parent, and the one moving is usually a recent arrival.
        auto& siblings = parent_->children_;
        // A reverse iterator's base() points one past its element, hence std::next: for a match in
        // the last of three siblings at.base() is the end, and the erased position is index 2.
        if (auto at = std::find(siblings.rbegin(), siblings.rend(), this); at != siblings.rend())
            siblings.erase(std::next(at).base());
    }
    parent_ = newParent;
    // Has to be up to date before the world values go back in, because setRotation picks its path
    // by it.
    transform.localIsWorld_ = !parent_ || parent_->isGroup_;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        transform.setPosition(worldPos);
        transform.setRotation(worldRot);
    }
    refreshActiveInHierarchy();
}

GameObject* GameObject::findChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (!c->destroyed_ && c->name == childName) return c;
    return nullptr;
}

// ---- Scene -------------------------------------------------------------------------------------

Scene::Scene(std::string sceneName) : name_(std::move(sceneName)) {}

// The onDestroy calls come before this destructor frees anything. Then the timers go with whatever
// their actions hold, and refs are emptied before the components are freed, so that a component's
// destructor finds no other component of this scene through a ref.
Scene::~Scene() {
    for (auto& c : components_)
        if (c && !c->destroyed_) {
            c->destroyed_ = true;
            c->refreshRunnable();
            c->onDestroy();
        }
    timers_.clear();
    timerSlots_.clear();
    freeTimerSlots_.clear();
    for (auto& c : components_)
        if (c) c->clearRefs();
    components_.clear();
    objects_.clear();
}

GameObject* Scene::createGroup(std::string groupName) {
    GameObject* group = createObject(std::move(groupName));
    // Set before the group can get children: setParent reads this once, when a child joins, to
    // fill in the child's localIsWorld_.
    group->isGroup_ = true;
    groups_.push_back(group);
    return group;
}

GameObject* Scene::createObject(std::string objectName, GameObject* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(objectName))));
    GameObject* obj = objects_.back().get();
    if (parent) obj->setParent(parent, false);
    return obj;
}

// Gives the component its object, scene and place in the order before awake(), which may use all
// three. awake() runs even on a hidden object; onEnable and the wait for start() come only once
// the object is active.
void Scene::attach(GameObject* object, std::unique_ptr<Component> component) {
    assert(object && &object->scene() == this);
    Component* raw = component.get();
    raw->gameObject = object;
    raw->scene_ = this;
    raw->order_ = componentOrder_++;
    object->components_.push_back(raw);
    components_.push_back(std::move(component));
    // A component may destroy its own object in awake (a second copy of a singleton does): its
    // memory has to outlive the call, so garbage waits until attaching is over. It may also move
    // its object to the scene that outlives scene changes: it then starts and updates there.
    const bool wasInStep = inStep_;
    inStep_ = true;
    raw->awake();
    inStep_ = wasInStep;
    if (object->activeInHierarchy() && !raw->destroyed_) object->scene().componentActivated(raw);
    if (!inStep_) collectGarbage();
}

// Searches from index `from` on, and that part must be sorted by order_. A scene hands out each
// order once, so a component already present is found at its own place and not added twice.
void Scene::insertInOrder(std::vector<Component*>& list, size_t from, Component* c) {
    const auto start = list.begin() + static_cast<std::ptrdiff_t>(from);
    auto at = std::lower_bound(start, list.end(), c, registeredBefore);
    if (at == list.end() || *at != c) list.insert(at, c);
}

void Scene::eraseInOrder(std::vector<Component*>& list, Component* c) {
    auto at = std::lower_bound(list.begin(), list.end(), c, registeredBefore);
    if (at != list.end() && *at == c) list.erase(at);
}

void Scene::componentActivated(Component* c) {
    c->objectActive_ = true;
    c->refreshRunnable();
    if (c->updates_) insertInOrder(updating_, 0, c);
    // May queue a component twice, when its object is shown, hidden and shown again before the
    // next frame; once the first entry has started it, step() skips the second.
    if (!c->started_) pendingStart_.push_back(c);
    if (c->enabled) c->onEnable();
}

void Scene::componentDeactivated(Component* c) {
    // Back in the loop first, so that the frame treats it like any component being hidden.
    if (c->asleep_) wakeComponent(c);
    // Cleared only now, because wakeComponent returns early for a component whose object is
    // inactive.
    c->objectActive_ = false;
    c->refreshRunnable();
    if (c->updates_) eraseInOrder(updating_, c);
    if (c->enabled) c->onDisable();
}

// Only a component that is in updating_ can go to sleep. The running frame's snapshot is left as
// it is, so one put to sleep before its turn can still get that frame's update.
void Scene::sleepComponent(Component* c) {
    if (c->asleep_ || !c->updates_ || !c->objectActive_ || c->destroyed_) return;
    c->asleep_ = true;
    eraseInOrder(updating_, c);
}

void Scene::wakeComponent(Component* c) {
    c->asleep_ = false;
    if (!c->updates_ || !c->objectActive_ || c->destroyed_) return;
    insertInOrder(updating_, 0, c);
    // Its turn in this frame may still be to come.
    if (inUpdates_ && c->order_ > updateSnapshot_[updateCursor_]->order_) {
        insertInOrder(updateSnapshot_, updateCursor_ + 1, c);
        updateCount_ = updateSnapshot_.size();
    }
}

// The order matters to awake(): the copy already has its transform and parent, but children are
// copied after the components, so awake() does not find them yet.
GameObject* Scene::copyTree(const GameObject& original, GameObject* parent) {
    GameObject* copy = createObject(original.name, nullptr);
    copy->active_ = original.active_;
    copy->activeInHierarchy_ = original.active_;
    copy->transform.localPosition = original.transform.localPosition;
    copy->transform.localRotation = original.transform.localRotation;
    copy->transform.localScale = original.transform.localScale;
    if (parent) copy->setParent(parent, false);
    for (const Component* c : original.components_) {
        if (!c->clone_ || c->destroyed_) continue;
        std::unique_ptr<Component> cloned = c->clone_(*c);
        cloned->clone_ = c->clone_;
        cloned->updates_ = c->updates_;
        attach(copy, std::move(cloned));
    }
    for (const GameObject* child : original.children_)
        if (!child->destroyed_) copyTree(*child, copy);
    return copy;
}

GameObject* Scene::instantiate(const GameObject& original, GameObject* parent) {
    return copyTree(original, parent);
}

GameObject* Scene::instantiate(const GameObject& original, Vec3 worldPosition, Quaternion worldRotation,
                               GameObject* parent) {
    // Components get awake() in here, while the copy still has the original's local transform; the
    // world placement follows.
    GameObject* copy = copyTree(original, parent);
    copy->transform.setPosition(worldPosition);
    copy->transform.setRotation(worldRotation);
    return copy;
}

void Scene::destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    if (delaySeconds > 0.0f) {
        pendingDestroys_.push_back({time_ + delaySeconds, object});
        return;
    }
    markDestroyed(object);
}

void Scene::markDestroyed(GameObject* object) {
    if (object->destroyed_) return;
    object->destroyed_ = true;
    object->refreshActiveInHierarchy();  // disables its components and everything under it
    for (Component* c : object->components_) {
        if (c->destroyed_) continue;
        // Set only after the refresh above, which passes over destroyed components: this way an
        // enabled one on an active object gets onDisable before onDestroy.
        c->destroyed_ = true;
        c->refreshRunnable();
        c->onDestroy();
    }
    for (GameObject* child : object->children_) markDestroyed(child);
    needsGarbageCollection_ = true;
    if (!inStep_) collectGarbage();
}

void Scene::collectGarbage() {
    if (!needsGarbageCollection_) return;
    needsGarbageCollection_ = false;
    auto gone = [](const Component* c) { return c->destroyed_; };
    // The lists of plain pointers come first, since the test reads the components themselves.
    // updateSnapshot_ needs no sweep: step() fills it anew before reading it.
    updating_.erase(std::remove_if(updating_.begin(), updating_.end(), gone), updating_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
    for (auto& c : components_)
        if (c && c->destroyed_) {
            c->clearRefs();
            c.reset();
        }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());

    // Forget delayed destroys of objects that went some other way, and unlink destroyed objects
    // from surviving parents, while their memory is still there to read.
    pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                          [](const PendingDestroy& p) { return p.object->destroyed_; }),
                           pendingDestroys_.end());
    for (auto& o : objects_) {
        if (!o || !o->destroyed_) continue;
        if (o->parent_ && !o->parent_->destroyed_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
    }
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [](const GameObject* g) { return g->destroyed_; }),
                  groups_.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o || o->destroyed_; }),
        objects_.end());
}

namespace {
// std::push_heap builds a max-heap; the earliest timer must come out first.
struct TimerLater {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        // With both due at 2.0, order 7 counts as later than order 4, so the one asked for first
        // runs first.
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
}  // namespace

void Scene::invoke(Component* owner, float delaySeconds, std::function<void()> action) {
    uint32_t slot;
    if (freeTimerSlots_.empty()) {
        slot = static_cast<uint32_t>(timerSlots_.size());
        timerSlots_.emplace_back();
    } else {
        slot = freeTimerSlots_.back();
        freeTimerSlots_.pop_back();
    }
    Timer& t = timerSlots_[slot];
    t.owner = owner;
    // Remembers that there was an owner: the ref empties when the owner goes, and without this
    // flag such a timer would look like one that never had an owner, and would run.
    t.hasOwner = owner != nullptr;
    t.pending = true;
    t.action = std::move(action);
    timers_.push_back(TimerKey{time_ + std::max(0.0f, delaySeconds), timerOrder_++, slot});
    std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
}

// Cancelling only empties the ref. The key stays in the heap, so pendingInvokes() counts the timer
// until its time comes.
void Scene::cancelInvokes(const Component* owner) {
    for (auto& t : timerSlots_)
        // An owned timer left without its owner is dropped when due.
        if (t.pending && t.hasOwner && t.owner.get() == owner) t.owner = nullptr;
}

void Scene::runDueTimers() {
    // The heap is looked at afresh each time round, so an action that invokes something with zero
    // delay has it run in this same pass.
    while (!timers_.empty() && timers_.front().due <= time_) {
        std::pop_heap(timers_.begin(), timers_.end(), TimerLater{});
        const uint32_t slot = timers_.back().slot;
        timers_.pop_back();
        // Out of its slot before it runs: the action may invoke again and reuse the slot.
        Timer& held = timerSlots_[slot];
        const bool ownerGone = held.hasOwner && (!held.owner || held.owner->isDestroyed());
        std::function<void()> action = std::move(held.action);
        held.action = nullptr;
        held.owner = nullptr;
        held.pending = false;
        // `held` is not touched after this: an action that invokes may grow timerSlots_ and move
        // the slots in memory.
        freeTimerSlots_.push_back(slot);
        if (ownerGone) continue;
        action();
    }
}

void Scene::runDueDestroys() {
    if (pendingDestroys_.empty()) return;
    // Collected first and destroyed afterwards, because an onDestroy may ask for another delayed
    // destroy and so change pendingDestroys_ under the loop.
    std::vector<GameObject*> due;
    for (auto it = pendingDestroys_.begin(); it != pendingDestroys_.end();) {
        if (it->due <= time_) {
            due.push_back(it->object);
            it = pendingDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    for (GameObject* o : due) markDestroyed(o);
}

void Scene::step(float deltaSeconds) {
    inStep_ = true;
    // Children of a group take their local values as world values, so a group must never move.
    // Checked now and then rather than every frame: a slip shows within a couple of seconds.
    if (frameCount_ % 64 == 0)
        for ([[maybe_unused]] GameObject* g : groups_) assert(g->transform.isIdentityRoot() && "a group never moves");
    deltaTime_ = deltaSeconds;
    time_ += deltaSeconds;
    ++frameCount_;

    // Start what became active before this frame; what a start() activates waits a frame.
    if (!pendingStart_.empty()) {
        std::vector<Component*> starting;
        starting.swap(pendingStart_);
        std::sort(starting.begin(), starting.end(), registeredBefore);
        for (Component* c : starting) {
            if (c->destroyed_ || c->started_) continue;
            // A hidden component is dropped from the queue; componentActivated queues it again
            // when its object is shown.
            if (!c->isActiveAndEnabled()) {
                if (c->gameObject->activeInHierarchy()) pendingStart_.push_back(c);  // only disabled: wait
                continue;
            }
            // Set before start() runs: if start() hides and shows its own object,
            // componentActivated must not queue the component again.
            c->started_ = true;
            c->refreshRunnable();
            c->start();
        }
    }
    // Components that became active during this frame's updates get their first update next frame.
    updateSnapshot_.assign(updating_.begin(), updating_.end());
    updateCount_ = updateSnapshot_.size();
    inUpdates_ = true;
    // The cursor is counted here and published for wakeComponent, which may lengthen the list
    // (and updateCount_ with it) during any update.
    for (size_t at = 0; at < updateCount_; ++at) {
        updateCursor_ = at;
        Component* c = updateSnapshot_[at];
        // Tested at its turn and not when the snapshot is taken, as an earlier update may have
        // hidden, disabled or destroyed the component.
        if (c->runnable_ && c->enabled) c->update();
    }
    inUpdates_ = false;
    runDueTimers();
    runDueDestroys();
    inStep_ = false;
    collectGarbage();
}

GameObject* Scene::find(std::string_view objectName) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name == objectName) return o.get();
    return nullptr;
}

size_t Scene::objectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o && !o->destroyed_; }));
}

// Hands over ownership and list entries; the change of scene itself calls neither onDisable nor
// onEnable.
void Scene::moveObjectTo(GameObject* root, Scene& target) {
    if (&target == this || !root || root->destroyed_) return;
    root->setParent(nullptr, true);
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* child : tree[i]->children_) tree.push_back(child);
    for (GameObject* o : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == o; });
        target.objects_.push_back(std::move(*it));  // leaves an empty slot, swept up later
        o->scene_ = &target;
        for (Component* c : o->components_) {
            auto ct = std::find_if(components_.begin(), components_.end(),
                                   [&](const auto& p) { return p.get() == c; });
            target.components_.push_back(std::move(*ct));
            c->scene_ = &target;
            updating_.erase(std::remove(updating_.begin(), updating_.end(), c), updating_.end());
            bool waitingStart = std::find(pendingStart_.begin(), pendingStart_.end(), c) != pendingStart_.end();
            pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
            // A fresh number from the target is higher than those it gave out before, so the
            // push_back below keeps its updating_ sorted.
            c->order_ = target.componentOrder_++;
            c->asleep_ = false;  // polling again in its new scene
            if (c->updates_ && o->activeInHierarchy()) target.updating_.push_back(c);
            if (waitingStart) target.pendingStart_.push_back(c);
        }
    }
    needsGarbageCollection_ = true;
    if (!inStep_) collectGarbage();
}

}  // namespace hr
