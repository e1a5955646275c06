#include "game/gameplay/BotRandom.h"

#include <optional>

#include "engine/core/World.h"

namespace Tavi {

namespace {

// Mixed into the run's seed so that the bots' draws are not the game's.
constexpr std::uint64_t BOT_SEED_MIX = 0x6a09e667f3bcc908ull;

struct BotWords {
    std::optional<Engine::Random::Words> words;
};

BotWords& Current() {
    return Engine::World::Current().StateOf<BotWords>();
}

}  // namespace

BotRandom::BotRandom() : game_(Engine::Random::GetState()) {
    BotWords& bot = Current();
    if (!bot.words)
        bot.words = Engine::Random::StateOfSeed(Engine::Random::Seed() ^ BOT_SEED_MIX);
    Engine::Random::SetState(*bot.words);
}

BotRandom::~BotRandom() {
    Current().words = Engine::Random::GetState();
    Engine::Random::SetState(game_);
}

}  // namespace Tavi
