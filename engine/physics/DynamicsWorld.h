#pragma once
// Bullet's dynamics world (private to engine/physics).

#include <btBulletDynamicsCommon.h>

#include <unordered_set>

namespace Engine {

/// Bullet's world, letting us tell the contacts it made up for fast bodies (predictive ones,
/// placed at the body's centre) from the ones it found.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    std::unordered_set<const btPersistentManifold*> PredictiveManifolds() const {
        std::unordered_set<const btPersistentManifold*> found;
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            found.insert(m_predictiveManifolds[i]);
        return found;
    }
};

}  // namespace Engine
