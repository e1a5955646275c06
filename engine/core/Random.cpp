/*
 * Draws every random number from one shared 256-bit state that NextBits advances. Floats, integers
 * and points are all derived from those bits, so the same seed and the same order of calls repeat
 * the same results. An added or removed draw shifts everything after it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and identical on every platform.
struct State {
    std::uint64_t s[4];
};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

State Seeded(std::uint64_t seed) {
    State state{};
    // SplitMix advances its argument, here the local copy of seed, so the four words differ.
    for (auto& word : state.s)
        word = SplitMix(seed);
    return state;
}

State& TheState() {
    static State state = Seeded(0x5eed);
    return state;
}

// k must stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t& TheSeed() {
    static std::uint64_t seed = 0x5eed;
    return seed;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    TheSeed() = seed;
    TheState() = Seeded(seed);
}

std::uint64_t Random::Seed() {
    return TheSeed();
}

Random::Words Random::StateOfSeed(std::uint64_t seed) {
    const State state = Seeded(seed);
    return {state.s[0], state.s[1], state.s[2], state.s[3]};
}

Random::Words Random::GetState() {
    const State& state = TheState();
    return {state.s[0], state.s[1], state.s[2], state.s[3]};
}

void Random::SetState(const Words& words) {
    // All zeros would draw zeros for ever; a state the generator can reach is never all zeros.
    if (words == Words{})
        return;
    State& state = TheState();
    for (std::size_t k = 0; k < words.size(); ++k)
        state.s[k] = words[k];
}

std::uint64_t Random::NextBits() {
    auto& s = TheState().s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before the xors below change s[1]. Their order matters, as the later ones read words
    // already updated.
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over [0, 2^24] inclusive of both ends.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Widened to 64 bits because max - min can overflow int. Range(-2, 3) has a span of 5, so
    // remainders 0 to 4 give -2 to 2.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % span));
}

Vector2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, and that
    // circle holds a quarter of the area.
    const float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::OnUnitSphere() {
    // Equal slices of z cover equal areas of a sphere, so a uniform height gives an even spread.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() {
    // The cube root evens out volume: a draw of 0.125 gives radius 0.5, which holds an eighth of
    // the ball.
    return OnUnitSphere() * std::cbrt(Value());
}

}  // namespace Engine
