#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, blended linearly between keys and
// held flat beyond the first and last.

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Reflector;

struct GradientColorKey {
    Color color = Color::White();
    float time = 0;
    void Reflect(Reflector& r);
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    void Reflect(Reflector& r);
};

class Gradient {
public:
    /// White everywhere.
    Gradient();
    /// From `from` at 0 to `to` at 1, alpha included.
    static Gradient TwoColor(const Color& from, const Color& to);

    /// Keys are kept sorted by time; empty lists mean white and opaque.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
    Color Evaluate(float time) const;

    void Reflect(Reflector& r);

private:
    void SortKeys();

    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace Engine
