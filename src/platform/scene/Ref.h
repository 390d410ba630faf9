#pragma once
// A pointer to a component that becomes empty when the component is destroyed.
//
// Game code keeps links to objects that may go away at any moment (a hero's target, the tapped
// focus enemy); a Ref reads as empty after the end of the frame in which its target was destroyed,
// so "does it still exist" is a plain test instead of a dangling pointer. Refs register themselves
// with their target in an intrusive list, so making, copying and clearing one never allocates.

#include <cstddef>

namespace hr {

class Component;

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other) { attach(other.target_); }
    RefBase& operator=(const RefBase& other) {
        if (this != &other) reset(other.target_);
        return *this;
    }
    ~RefBase() { detach(); }

protected:
    void reset(Component* target) {
        if (target == target_) return;
        detach();
        attach(target);
    }
    Component* raw() const { return target_; }

private:
    friend class Component;
    void attach(Component* target);
    void detach();

    Component* target_ = nullptr;
    RefBase* prev_ = nullptr;
    RefBase* next_ = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return raw() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return raw() == nullptr; }
};

}  // namespace hr
