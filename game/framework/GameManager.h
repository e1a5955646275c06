#pragma once
// The boot component: frame rate, the remote services' start and the first screen request.

#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"

namespace Tavi {

class GameManager : public Singleton<GameManager> {
public:
    /// True once the remote services' dependency check succeeded; analytics send only then.
    static bool RemoteServicesOK();
    static void SetRemoteServicesOK(bool ok);

    void Init();
    void StartGame();
    Engine::Routine LoadGame();

protected:
    void Awake() override { Init(); }

private:
    void OnRemoteServicesAvailable();
};

}  // namespace Tavi
