#pragma once
// The cake box at the root of a box template. Every sixth won cake is flown into a new box,
// whose lid is then a small decoration step of its own, piped with a pencil; the collection
// screen builds the same templates on its shelves. The box's mesh renderers, in the order
// they are listed below the box, are the cap, the strap and the body.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Material;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Tavi {

class Cake;
class CakeSurface;
class PastryBag;

class CakeBox : public Engine::Behaviour {
public:
    static constexpr const char* PENCIL_SKIN = "Pencil";
    static constexpr const char* PASTRY_BAG = "PastryBag";
    static constexpr float STEP_SECONDS = 0.5f;
    enum RendererIndex { CAP = 0, STRAP = 1, BODY = 2 };

    // Authored.
    Engine::Color strapColor = Engine::Color::FromBytes(199, 182, 255);
    Engine::Color capColor = Engine::Color::FromBytes(182, 255, 255);
    Engine::Color color = Engine::Color::FromBytes(182, 255, 255);
    std::shared_ptr<Engine::Material> upgrade;
    Engine::Ref<Engine::Transform> cap;
    Engine::Ref<CakeSurface> surface;

    /// Dressed as upgraded, or in the three colours of `template` copies.
    void Init(bool upgraded);
    /// One copy of the upgrade material shared by cap, strap and body.
    void Upgrade();
    /// Three copies of `material`, coloured strap, cap and body.
    void Downgrade(const std::shared_ptr<Engine::Material>& material);
    /// Puts the finished cake into the box and starts the lid's decoration when closed.
    void Animate(Cake& cake);

    CakeSurface* Surface() const { return surface.Get(); }
    PastryBag* Pencil() const { return pencil.Get(); }
    /// The put-the-cake-in sequence is running.
    bool Animating() const { return static_cast<bool>(animation); }

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::MeshRenderer* RendererAt(int index) const;
    void CreatePencil();
    void StartLid(Cake& cake);

    Engine::Ref<PastryBag> pencil;
    Engine::Sequence animation;
};

}  // namespace Tavi
