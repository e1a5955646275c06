/*
 * Simulates particles on the CPU and draws them as camera-facing quads gathered into one mesh.
 * Each update ages, moves and removes the live particles, then spawns new ones while the system is
 * playing. Collecting draws rebuilds the quads from the current particles and the camera's axes,
 * reusing the same arrays and mesh. Positions and velocities are kept in world space, so particles
 * already out do not follow the object when it moves.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace Engine {
namespace {
constexpr float kGravity = -9.81f;
}

ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>()) {
    mesh_->MarkDynamic();
    SetShadowCasting(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    // Calling this while already playing keeps the clock, so a running duration is not extended.
    if (!playing_)
        time_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop() {
    // Only emission ends: live particles go on moving until their lifetime runs out. The fraction
    // owed is dropped so that it does not carry over into the next start.
    playing_ = false;
    emitDebt_ = 0;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the limit the spawn is skipped, not postponed. A negative limit counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0))
        return;
    const Transform& t = GetTransform();
    // A direction inside the cone, uniform in angle around the axis.
    const float tilt = Random::Range(0.0f, coneAngle) * Mathf::Deg2Rad;
    // The cone opens along the object's local +Z: a tilt of 0 gives (0, 0, 1). The cone angle is
    // therefore measured from the axis to the side, half of the full opening.
    const float spin = Random::Range(0.0f, 2.0f * Mathf::PI);
    const Vector3 local(std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin),
                        std::cos(tilt));
    Particle p;
    p.position = t.Position();
    // The spread only slows particles down: 0.25 gives factors between 0.75 and 1, so startSpeed
    // is the upper bound.
    const float speedFactor = 1.0f - Random::Range(0.0f, std::clamp(startSpeedSpread, 0.0f, 1.0f));
    p.velocity = t.TransformDirection(local) * (startSpeed * speedFactor);
    p.lifetime = std::max(startLifetime, 0.001f);
    p.size = startSize;
    p.color = startColors.empty() ? startColor
                                  : startColors[static_cast<std::size_t>(
                                        Random::Range(0, static_cast<int>(startColors.size())))];
    p.rotation = Random::Range(0.0f, 2.0f * Mathf::PI);
    p.rotationSpeed = Random::Range(-maxRotationSpeed, maxRotationSpeed) * Mathf::Deg2Rad;
    p.flip = Random::Range(0.0f, 2.0f * Mathf::PI);
    // maxFlipSpeed is in turns per second. A value of 2 gives between 0.6 and 2 turns, so pieces
    // tumble at different rates but none hangs still.
    p.flipSpeed = Random::Range(0.3f, 1.0f) * maxFlipSpeed * 2.0f * Mathf::PI;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0)
        return;
    const Vector3 gravity(0, kGravity * gravityModifier, 0);
    // The share of velocity left after drag: drag 2 over 0.1 s keeps 0.8. The floor at zero stops
    // a long frame from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - drag * deltaTime);
    for (Particle& p : particles_) {
        p.age += deltaTime;
        // Velocity is updated before position, so the move below already uses the new speed.
        p.velocity = (p.velocity + gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        p.rotation += p.rotationSpeed * deltaTime;
        p.flip += p.flipSpeed * deltaTime;
    }
    // Dead particles go before emission, which frees their places under maxParticles. New ones are
    // added after the loop above and so start this frame at age 0, unmoved.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_)
        return;
    time_ += deltaTime;
    // Fractions of a particle are carried between steps, so the rate holds at any frame rate. At
    // 50 per second and steps of 0.016 s, the first step owes 0.8 and emits none; the second owes
    // 1.6, emits one and keeps 0.6.
    emitDebt_ += rateOverTime * deltaTime;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    // Checked after emitting, so the step that reaches the duration still spawns its share.
    if (!loop && time_ >= duration)
        playing_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
    if (particles_.empty())
        return;
    const Vector3 right = camera.GetTransform().Right();
    const Vector3 up = camera.GetTransform().Up();
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    for (const Particle& p : particles_) {
        const float c = std::cos(p.rotation), sn = std::sin(p.rotation);
        // A tumbling piece shows its edge twice a turn; a sliver of it stays so it never
        // vanishes.
        const float width = p.size * 0.5f * aspect * std::max(0.15f, std::abs(std::cos(p.flip)));
        const float height = p.size * 0.5f;
        // The half-width and half-height axes are the camera's right and up turned by the
        // particle's rotation within the view plane. At a quarter turn, r points along up and u
        // along minus right.
        const Vector3 r = (right * c + up * sn) * width;
        const Vector3 u = (up * c - right * sn) * height;
        // Taken before the insert, so it is the index of this quad's first corner.
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), {p.position - r - u, p.position - r + u,
                                           p.position + r + u, p.position + r - u});
        uv_.insert(uv_.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors_.insert(colors_.end(), 4, p.color);
        triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // No normals are set, and the mesh uses them only when their count matches the vertices.
    mesh_->SetVertices(vertices_);
    mesh_->SetUv(uv_);
    mesh_->SetColors(colors_);
    mesh_->SetTriangles(triangles_);
    DrawItem item;
    item.mesh = mesh_.get();
    item.material = DrawMaterial();
    item.model = Matrix4x4(1);  // particles live in world space
    item.sortingOrder = SortingOrder();
    item.renderer = this;
    out.push_back(item);
}

void ParticleSystem::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("duration", duration);
    r.Field("loop", loop);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("startColor", startColor);
    r.Field("rateOverTime", rateOverTime);
    r.Field("maxParticles", maxParticles);
    r.Field("gravityModifier", gravityModifier);
    r.Field("coneAngle", coneAngle);
    r.Field("startSpeedSpread", startSpeedSpread);
    r.Field("startColors", startColors);
    r.Field("aspect", aspect);
    r.Field("maxRotationSpeed", maxRotationSpeed);
    r.Field("maxFlipSpeed", maxFlipSpeed);
    r.Field("drag", drag);
}

std::shared_ptr<Engine::Material> ParticleSystem::DefaultMaterial() const {
    // Built once and shared by the systems that fall back to it.
    static const auto fallback = std::make_shared<Engine::Material>(Shader::Find("Particle"));
    return fallback;
}

}  // namespace Engine
