#pragma once
// The root of a level template: walks the cake's surfaces in order, hands each the pastry
// bag and moves camera and light to its pose, and reports the win after the last one.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Tavi {

class Cake;
class CakeSurface;

class Level : public Engine::Behaviour {
public:
    static constexpr Engine::Color DEFAULT_BACKGROUND = Engine::Color::FromBytes(241, 225, 142);
    /// Seconds of the camera's move to a surface and to the overview at the end.
    static constexpr float SURFACE_MOVE_DURATION = 1.0f;
    static constexpr float OVERVIEW_MOVE_DURATION = 2.0f;
    static constexpr float LIGHT_TURN_DURATION = 0.5f;

    /// Preview: every surface initialised and shown for the photograph, none begun.
    /// Otherwise the first surface begins and the camera moves to it.
    void Init(bool preview);
    /// Drives the current surface one frame, moves on past finished surfaces and wins the
    /// level after the last one.
    void DoFrame();
    void BeginSurface(int index);
    /// Moves the gameplay camera and turns its light (always over 0.5 s).
    static void Switch(const Engine::Vector3& camPos, const Engine::Vector3& lookAt,
                       const Engine::Vector3& lightRotation, float duration);

    Engine::Color BackgroundColor() const { return backgroundColor; }
    CakeSurface* CurrentSurface() const;
    int SurfaceIndex() const { return iSurface; }
    int SurfaceCount() const { return static_cast<int>(surfaces.size()); }
    const std::vector<Engine::Ref<CakeSurface>>& Surfaces() const { return surfaces; }
    Tavi::Cake* Cake() const { return cake.Get(); }
    bool KeyAppear() const { return keyAppear; }
    /// Whether the last surface has finished.
    bool Done() const { return !surfaces.empty() && iSurface >= SurfaceCount(); }

    void Reflect(Engine::Reflector& r) override;

    // Authored.
    Engine::Color backgroundColor = DEFAULT_BACKGROUND;

private:
    std::vector<Engine::Ref<CakeSurface>> surfaces;
    int iSurface = 0;
    Engine::Ref<Tavi::Cake> cake;
    bool keyAppear = false;
};

}  // namespace Tavi
