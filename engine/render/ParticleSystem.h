#pragma once
// Simple particles: emitted at a rate over time from the object's position in a cone around
// its forward axis, simulated in world space with gravity, drawn as camera-facing squares.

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
