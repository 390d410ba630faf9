#pragma once
// Scene objects: a name, an active flag, a place in the parent tree, a transform and components.

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class GameObject;

// Position, rotation and scale relative to the parent object (or the world for a root object).
class Transform {
public:
    Vec3 localPosition = Vec3::zero();
    Quaternion localRotation = Quaternion::identity();
    Vec3 localScale = Vec3::one();

    inline Vec3 position() const;
    inline void setPosition(Vec3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Vec3 lossyScale() const;
    // Turns this object so that its forward axis points at `worldPoint`.
    void lookAt(Vec3 worldPoint);

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    // At the origin, unrotated, unscaled and without a parent: children's local values are world values.
    inline bool isIdentityRoot() const;

private:
    friend class GameObject;
    Vec3 positionThroughParents() const;
    void setPositionThroughParents(Vec3 world);
    GameObject* owner_ = nullptr;
    // At the root or under a group, local values are world values. Kept by GameObject::setParent
    // (an object is a group from its creation, before it has children), so that reading a
    // position, as the frame does hundreds of times, tests one flag beside it.
    bool localIsWorld_ = true;
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The transform first: the frame reads positions hundreds of times, names hardly ever.
    Transform transform;
    std::string name;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; components under it get onEnable/onDisable when that changes
    // whether they are active in the hierarchy.
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    // Moves the object under `parent` (or to the root with nullptr). With `keepWorldPosition`
    // it stays where it is on screen; otherwise its local values are kept.
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(std::string_view childName) const;

    Scene& scene() const { return *scene_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T* addComponent(Args&&... args);

    const std::vector<Component*>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene* scene, std::string objectName);

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<Component*> components_;
    // Refreshes activeInHierarchy_ for this object and everything under it, telling the scene
    // about each component whose state changed.
    void refreshActiveInHierarchy();

    bool active_ = true;
    bool isGroup_ = false;           // see Scene::createGroup
    bool activeInHierarchy_ = true;  // active itself and every parent active, and not destroyed
    bool destroyed_ = false;
};

}  // namespace hr

#include "platform/scene/Scene.h"

// The common case, at the root or under a group, costs a flag test.
inline hr::Vec3 hr::Transform::position() const {
    return localIsWorld_ ? localPosition : positionThroughParents();
}

inline void hr::Transform::setPosition(Vec3 world) {
    if (localIsWorld_)
        localPosition = world;
    else
        setPositionThroughParents(world);
}

// Checked for every group from the frame loop, so inline.
inline bool hr::Transform::isIdentityRoot() const {
    return !owner_->parent_ && localPosition == Vec3::zero() && localRotation == Quaternion::identity() &&
           localScale == Vec3::one();
}

inline hr::Transform& hr::Component::transform() const { return gameObject->transform; }

template <class T, class... Args>
T* hr::GameObject::addComponent(Args&&... args) {
    return scene_->addComponent<T>(this, std::forward<Args>(args)...);
}
