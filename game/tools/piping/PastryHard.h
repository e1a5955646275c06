#pragma once
// A skin that is one rigid body: held still on the bag, dropped under physics when the bag
// lets it fall.

#include "engine/core/Ref.h"
#include "game/tools/piping/PastrySkin.h"

namespace Engine {
class Rigidbody;
}

namespace Tavi {

class PastryHard : public PastrySkin {
public:
    static constexpr float SETTLE_TIME = 0.3f;

    Engine::Ref<Engine::Rigidbody> rigidbody;

    void Begin() override;
    void Fall() override;
    void Release() override {}

    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
