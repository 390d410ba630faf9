#pragma once
// Small helpers for building scenes in code: visuals, hidden objects and pools of them.

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Visual.h"

namespace hr {

inline Visual* addVisual(GameObject* o, Visual::Shape shape, Color color, float size, int layer,
                         bool screenSpace = false) {
    auto* v = o->addComponent<Visual>();
    v->shape = shape;
    v->color = color;
    v->size = size;
    v->layer = layer;
    v->screenSpace = screenSpace;
    return v;
}

inline GameObject* makeHidden(Scene& s, const std::string& name, GameObject* parent) {
    GameObject* o = s.createObject(name, parent);
    o->setActive(false);
    return o;
}

// A pool of `count` hidden objects, each set up by `make`.
template <class Make>
std::vector<GameObject*> makePool(Scene& s, const std::string& name, GameObject* parent, int count,
                                  Make&& make) {
    std::vector<GameObject*> pool;
    for (int i = 0; i < count; ++i) {
        GameObject* o = makeHidden(s, name + " " + std::to_string(i + 1), parent);
        make(o);
        pool.push_back(o);
    }
    return pool;
}

}  // namespace hr
