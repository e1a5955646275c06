#pragma once
// Tiny clips made by the tests with our own writer: every frame one solid colour from a
// table, except for a marker stripe at the bottom that shows which way up the picture is.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/video/VideoWriter.h"

namespace Frosting::Test {

using Rgba = Engine::Color32;

inline constexpr int CLIP_WIDTH = 64;
inline constexpr int CLIP_HEIGHT = 48;
inline constexpr int CLIP_FPS = 10;
/// Rows at the bottom filled with the marker colour.
inline constexpr int MARKER_ROWS = 8;
inline constexpr Rgba MARKER{255, 255, 255, 255};

/// Colour of frame i of a test clip.
Rgba ColourOfFrame(int index);
/// Writes `frames` frames; fails the current test on error.
void WriteClip(const std::filesystem::path& file, int frames,
               Engine::VideoCodec codec = Engine::VideoCodec::Mpeg4);
/// Whether two colours differ by at most `tolerance` per channel (alpha ignored).
bool Near(const Rgba& a, const Rgba& b, int tolerance = 16);
std::string Describe(const Rgba& c);

/// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace Frosting::Test
