#pragma once
// Procedural pictures of the cake and the piping tool. Each wraps around horizontally, as
// its texture repeats along u.

#include "engine/render/ImageFile.h"

namespace CakeBake {

/// Soft white frosting with faint lumps, tinted by the cake colour.
Engine::ImageData Frosting(int size);
/// Frosting combed into soft level ridges that wave a little round the cake.
Engine::ImageData Ruffles(int size);
/// Frosting studded with rows of small sugar pearls.
Engine::ImageData Pearls(int size);
/// The rolled rims: twisted ridges of a rope of cream.
Engine::ImageData Rope(int width, int height);
/// Rims of round cream beads side by side.
Engine::ImageData Beads(int width, int height);
/// Rims of piped shells: fanned ridges that swell and taper one after the other.
Engine::ImageData Shells(int width, int height);
/// A round soft shadow, black fading out towards the edge.
Engine::ImageData Shadow(int size);
/// The guide band: a bright pulse once per repeat along u.
Engine::ImageData GuidePulse(int width, int height);
/// Opaque white, the base of every colour band of the brush texture.
Engine::ImageData Solid(int size);
/// White bands across v on a transparent ground, rows given as fractions of the height.
Engine::ImageData Bands(int width, int height, std::initializer_list<std::pair<float, float>> rows);

}  // namespace CakeBake
