/*
 * Holds raw pointers it does not own, so each registered object has to take itself out before it
 * dies.
 */
#pragma once
// What one world renders: its enabled cameras, renderers, sprite masks and lights.

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Camera;
class Light;
class Renderer;
class SpriteMask;
class World;

struct RenderScene {
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<SpriteMask*> masks;
    std::vector<Light*> lights;
    Color ambientLight{0.45f, 0.45f, 0.45f, 1.0f};
    // Zero until RenderSystem::Install has hooked this world.
    int renderHook = 0;

    static RenderScene& Of(World& world);

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        // An item enabled twice stays listed once, so it is drawn once.
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace Engine
