#pragma once
// Small static helpers: layers over a subtree and uniform random picks.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Random.h"

namespace Engine {
class SceneObject;
}

namespace Tavi {

class TaviUtils {
public:
    /// The object and every descendant, active or not.
    static void SetLayerRecursively(Engine::SceneObject& object, int layerNumber);

    /// k clamped to 0..count, in uniformly shuffled order.
    template <class T>
    static std::vector<T> GetRandomElements(const std::vector<T>& sequence, int elementsCount) {
        const int k = std::clamp(elementsCount, 0, static_cast<int>(sequence.size()));
        // Order by a fresh 128-bit key per element: a uniform shuffle.
        std::vector<std::pair<std::array<std::uint64_t, 2>, std::size_t>> keyed;
        keyed.reserve(sequence.size());
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            keyed.push_back({{Engine::Random::NextBits(), Engine::Random::NextBits()}, i});
        }
        std::sort(keyed.begin(), keyed.end());
        std::vector<T> picked;
        picked.reserve(k);
        for (int i = 0; i < k; ++i)
            picked.push_back(sequence[keyed[i].second]);
        return picked;
    }

    /// Empty when the sequence is.
    template <class T>
    static std::optional<T> GetRandomElement(const std::vector<T>& sequence) {
        auto picked = GetRandomElements(sequence, 1);
        if (picked.empty())
            return std::nullopt;
        return picked.front();
    }

    template <class T>
    static bool IsNullOrEmpty(const T* sequence) {
        return !sequence || sequence->empty();
    }
};

}  // namespace Tavi
