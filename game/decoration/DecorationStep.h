#pragma once
// The contract of every decoration step below a cake surface: the surface initialises it when
// the level is built, begins it when it becomes current and drives it once per frame until it
// reports Finished; the cake averages the steps' scores when the level is won; the option
// buttons read its options. The base supplies display placement on curved surfaces,
// vibration pacing and an option-set similarity. The surface is only carried here: it sits in
// the render layer above, which hands the step what the base needs of it.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class CakeSurface;

class DecorationStep : public Engine::Behaviour {
public:
    /// Seconds between paced vibrations.
    static constexpr float VIBRATE_INTERVAL = 0.1f;

    /// Where a key may hide on a step: below `parent`, at `point` of its local plane.
    struct KeySpot {
        Engine::Transform* parent = nullptr;
        Engine::Vector2 point{0, 0};
    };

    virtual bool Finished() const { return finished; }
    virtual void SetFinished(bool value) { finished = value; }
    /// The step's drawing root, made by CreateDisplay; null before.
    virtual Engine::SceneObject* Display() const { return display.Get(); }
    /// Builds what the step shows; a preview shows the finished target design.
    virtual void Init(bool /*preview*/) {}
    /// Installs the step's hooks and options, places the tool and resets progress.
    virtual void Begin() {}
    /// One frame of the step; sets Finished when done.
    virtual void DoFrame() {}
    /// 0..1, 1 when the player's work matches the target.
    virtual float GetScore() { return 0; }
    virtual bool IsOptionActive(int /*index*/) const { return false; }
    virtual int OptionCount() const { return 0; }
    virtual bool IsOptionCorrect(int /*index*/) const { return false; }
    /// The colours the option buttons offer, in button order; empty for steps whose options
    /// are not colours.
    virtual std::vector<Engine::Color> OptionColors() const { return {}; }
    /// The colours the finished design of the step shows, in button order.
    virtual std::vector<Engine::Color> DesignColors() const { return {}; }
    /// Only steps that can hold a key answer (the automatic stroke).
    virtual std::optional<KeySpot> WhereKeyHides() const { return std::nullopt; }
    /// Rebuilds the step's preview (an authoring aid).
    virtual void RefreshPreview();

    /// Called every frame while drawing: at most one light vibration per 0.1 s.
    void VibrateLight();
    void DestroyDisplay();
    /// A new empty display object under the surface, placed where the step lies on it
    /// (wrapped around the cake on a side surface).
    Engine::SceneObject* CreateDisplay(const std::string& name);
    /// Share of the longer option set that the shorter one covers (the first one when both
    /// are as long); 0 when the longer set is empty.
    static float OptionsEqual(std::span<const int> a, std::span<const int> b);

    CakeSurface* Surface() const { return surface.Get(); }
    /// By the surface that runs the step: displays go below `face`; a `radius` above 0 wraps
    /// them around the cake's side.
    void SetSurface(Engine::Ref<CakeSurface> owner, Engine::Transform& face, float radius);
    void SetDisplay(Engine::SceneObject* object);

    /// Seconds since the last paced vibration; starts high so the first call vibrates.
    float timeEachVibrate = 1;

private:
    bool finished = false;
    Engine::Ref<Engine::SceneObject> display;
    Engine::Ref<CakeSurface> surface;
    Engine::Ref<Engine::Transform> surfaceFace;
    float surfaceRadius = 0;
};

}  // namespace Tavi
