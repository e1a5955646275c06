#pragma once
// What a player can read or press on the screen right now, with where it lies: the labels
// (their inked glyphs, descenders included), the pressable widgets and the pictures of every
// live root canvas. Layout checks at many screen sizes and the state dump read it.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Transform;
class World;

enum class LaidOutKind { Text, Interactive, Picture };

struct LaidOutElement {
    LaidOutKind kind = LaidOutKind::Text;
    /// Names from the canvas down ("Result/Panel/Next").
    std::string path;
    /// Screen pixels, bottom left origin.
    Rect rect;
    /// What a label says (empty for other kinds).
    std::string text;
    const Transform* node = nullptr;
};

class LayoutProbe {
public:
    /// Every visible element of the live root canvases, bottom canvas first; one wholly
    /// past the screen's edges (slid away) is out of sight and left out.
    static std::vector<LaidOutElement> Collect(World& world);
    /// Pairs that share more than `tolerance` pixels both across and up; an element never
    /// clashes with one inside it (a button and its label), nor a label with its drop
    /// shadow (the same words a few pixels off).
    static std::vector<std::pair<std::size_t, std::size_t>> Overlaps(
        const std::vector<LaidOutElement>& elements, float tolerance = 1.0f);
    /// Elements that reach more than `tolerance` pixels past a `width` x `height` screen.
    static std::vector<std::size_t> OffScreen(const std::vector<LaidOutElement>& elements,
                                              float width, float height, float tolerance = 1.0f);
    static const char* KindName(LaidOutKind kind);
};

}  // namespace Engine
