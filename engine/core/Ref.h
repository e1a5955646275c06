#pragma once
// Ref<T>: a weak handle to a scene object or component. It tests false once its target is
// destroyed, so game code never holds a dangling pointer.

#include <cassert>
#include <concepts>
#include <cstddef>
#include <functional>

#include "engine/core/Object.h"

namespace Engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), id_(target ? target->InstanceId() : 0) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.Unchecked()), id_(other.Id()) {}

    /// The target, or null once it has been destroyed.
    T* Get() const { return ptr_ && Object::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "dereferencing a destroyed or empty Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The target cast to another type, empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() { *this = Ref(); }

    // Destroyed targets compare equal to null, as a player of the game would expect.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    T* Unchecked() const { return ptr_; }
    ObjectId Id() const { return id_; }

private:
    T* ptr_ = nullptr;
    ObjectId id_ = 0;
};

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const noexcept {
        return std::hash<Engine::ObjectId>()(ref.Id());
    }
};
