#pragma once
// What a component is to the UI passes (a graphic, a group, a mask, a layout, a canvas, a
// rectangle), answered once per concrete type: the passes ask it of every component of every
// element each frame, and a type check through the class hierarchy costs far more than that.

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Component;

class UIKinds {
public:
    enum Kind : std::uint8_t {
        None = 0,
        Graphic = 1 << 0,
        Group = 1 << 1,
        Mask = 1 << 2,
        Layout = 1 << 3,
        Canvas = 1 << 4,
        Rect = 1 << 5,
    };

    /// The kinds `component` is, as a mask of Kind.
    static std::uint8_t Of(const Component& component);

    /// `component` as T when it is one (T being a type of a kind above), else null.
    template <class T>
    static T* As(Component* component, Kind kind) {
        return component && (Of(*component) & kind) ? static_cast<T*>(component) : nullptr;
    }
    template <class T>
    static const T* As(const Component* component, Kind kind) {
        return component && (Of(*component) & kind) ? static_cast<const T*>(component) : nullptr;
    }

private:
    static std::uint8_t Classify(const Component& component);
};

}  // namespace Engine
