#pragma once
// Where a lower layer of the game calls up into a higher one. The lower layer declares the
// port `P`, a class whose own methods answer as if the higher layer were absent; the higher
// layer registers how to make its implementation once, when it registers its components, and
// each world makes its own port on first use, so the game's world and a test's never share
// one. A test may put a stand-in in its world's place.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/World.h"

namespace Tavi {

template <class P>
class WorldPort {
public:
    using Maker = std::function<std::unique_ptr<P>()>;

    /// The stand-in of `world`, else its own registered port, else the base.
    static P& Of(Engine::World& world) {
        State& state = world.StateOf<State>();
        std::lock_guard lock(state.mutex);
        if (state.standIn)
            return *state.standIn;
        if (!state.own) {
            const Maker& make = Registered();
            state.own = make ? make() : std::make_unique<P>();
        }
        return *state.own;
    }

    /// The port of the current world; the base when there is no world.
    static P& Current() {
        if (Engine::World* world = Engine::World::CurrentOrNull())
            return Of(*world);
        static P absent;
        return absent;
    }

    /// Not owned; it must outlive its use in `world`. Null restores the registered port.
    static void Use(Engine::World& world, P* standIn) {
        State& state = world.StateOf<State>();
        std::lock_guard lock(state.mutex);
        state.standIn = standIn;
    }

    /// Worlds that have not made their port yet make it with `make`.
    static void Register(Maker make) { Registered() = std::move(make); }

private:
    struct State {
        std::mutex mutex;
        std::unique_ptr<P> own;
        P* standIn = nullptr;
    };

    static Maker& Registered() {
        static Maker make;
        return make;
    }
};

}  // namespace Tavi
