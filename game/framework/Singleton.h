#pragma once
// Base of every long-lived service: `X::Instance()` finds the service in the loaded scenes or
// creates it, and answers null once the service has been destroyed or the game is quitting.

#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavi {

template <class T>
class Singleton : public Engine::Behaviour {
public:
    static T* Instance() {
        Engine::World* world = Engine::World::CurrentOrNull();
        if (!world)
            return nullptr;
        State& state = world->StateOf<State>();
        if (state.shuttingDown || world->IsQuitting()) {
            Engine::Log::Warning("[Singleton] Instance '" + std::string(Engine::TypeNameOf<T>()) +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        // The remote services may ask from a worker thread: check-then-create is atomic per type.
        std::lock_guard lock(Lock());
        if (!state.instance) {
            state.instance = world->FindObjectOfType<T>();
            if (!state.instance)
                state.instance = Create();
        }
        return state.instance.Get();
    }

    /// The instance already in use, or null; never creates one and stays quiet while the game
    /// quits, so reports written at exit (the state dump) still see the values in force.
    static T* Existing() {
        Engine::World* world = Engine::World::CurrentOrNull();
        return world ? world->StateOf<State>().instance.Get() : nullptr;
    }

protected:
    // Final: a service that needs teardown work must not lose the shutdown rule.
    void OnDestroy() final { MarkShuttingDown(); }
    void OnApplicationQuit() final { MarkShuttingDown(); }

private:
    struct State {
        bool shuttingDown = false;
        Engine::Ref<T> instance;
    };

    static std::mutex& Lock() {
        static std::mutex mutex;
        return mutex;
    }

    static T* Create() {
        Engine::SceneObject* object = Engine::SceneObject::Create("New Object");
        T* instance = object->AddComponent<T>();
        object->SetName(std::string(Engine::TypeNameOf<T>()) + " (Singleton)");
        Engine::KeepAlive(*object);
        return instance;
    }

    static void MarkShuttingDown() {
        if (Engine::World* world = Engine::World::CurrentOrNull()) {
            world->StateOf<State>().shuttingDown = true;
        }
    }
};

}  // namespace Tavi
