#pragma once
// A skin hung on a chain of rigid bones: pinned to the bag until it falls, then left to
// gravity; a later Begin gathers the chain up again.

#include "engine/core/Ref.h"
#include "game/tools/piping/PastrySkin.h"

namespace Engine {
class Transform;
}

namespace Tavi {

class PastrySoft : public PastrySkin {
public:
    Engine::Ref<Engine::Transform> rootBone;

    void Begin() override;
    void Fall() override;
    void Release() override {}
    bool HasFallen() const { return finished; }

    void Update() override;
    void Reflect(Engine::Reflector& r) override;

private:
    bool finished = false;
};

}  // namespace Tavi
