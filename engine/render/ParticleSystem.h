#pragma once
// Simple particles: emitted at a rate over time from the object's position in a cone around
// its forward axis, simulated in world space with gravity and air drag, drawn as
// camera-facing quads that can spin in the view and tumble (flip), like paper confetti.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Mesh;

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position{0};
        Vector3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color = Color::White();
        /// Turn in the view plane, radians, and its speed per second.
        float rotation = 0;
        float rotationSpeed = 0;
        /// Phase of the tumble; the quad's width follows its cosine.
        float flip = 0;
        float flipSpeed = 0;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    void Play();
    /// Stops emitting; living particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return playing_; }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Advances the simulation (Update does it with the frame's delta).
    void Simulate(float deltaTime);

    // Authored settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;
    Color startColor = Color::White();
    float rateOverTime = 10.0f;
    int maxParticles = 1000;
    float gravityModifier = 0.0f;
    float coneAngle = 25.0f;  // degrees around forward
    /// Each particle's speed is startSpeed times a random factor in 1 - spread .. 1.
    float startSpeedSpread = 0.0f;
    /// When not empty, each particle takes one of these at random instead of startColor.
    std::vector<Color> startColors;
    /// Width over height of each quad.
    float aspect = 1.0f;
    /// Largest spin in degrees per second, either way; 0 keeps the quads upright.
    float maxRotationSpeed = 0.0f;
    /// Largest tumble in turns per second; 0 keeps the quads flat to the camera.
    float maxFlipSpeed = 0.0f;
    /// Share of the velocity lost per second to the air, so light pieces drift as they fall.
    float drag = 0.0f;

    void Awake() override;
    void Update() override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    void Reflect(Reflector& r) override;

protected:
    std::shared_ptr<Engine::Material> DefaultMaterial() const override;

private:
    void SpawnOne();

    std::vector<Particle> particles_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    float emitDebt_ = 0;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace Engine
