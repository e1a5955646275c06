#pragma once
// While one lives, the random source is the bots' own: a replay, played without bots, sees
// the game's own draws come out as they did in the play it recorded.

#include "engine/core/Random.h"

namespace Tavi {

class BotRandom {
public:
    BotRandom();
    ~BotRandom();
    BotRandom(const BotRandom&) = delete;
    BotRandom& operator=(const BotRandom&) = delete;

private:
    Engine::Random::Words game_;
};

}  // namespace Tavi
