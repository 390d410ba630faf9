#pragma once
// Showing and hiding scene objects and screen elements that may not be there (a screen not yet
// built, a test without screens): a missing one is simply left alone.

namespace hr {

template <class T>
void show(T* object, bool shown) {
    if (object) object->setActive(shown);
}

template <class T>
bool shown(const T* object) {
    return object && object->activeSelf();
}

}  // namespace hr
