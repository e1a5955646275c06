#include "engine/platform/SystemFonts.h"

namespace Engine::SystemFonts {

// A page cannot reach the fonts installed on the player's machine: the game's own fonts are
// all there is.
std::optional<std::filesystem::path> FileWithGlyph(char32_t, std::string_view) {
    return std::nullopt;
}

}  // namespace Engine::SystemFonts
