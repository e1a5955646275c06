#pragma once
// The fonts installed on the system, asked through fontconfig: where the game's own font
// lacks a script, an installed face fills the gap.

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine::SystemFonts {

/// The file of an installed outline face with a glyph for the character, sans-serif faces
/// made for `language` ("ja"; empty: any) first; none when no installed font has it. Only
/// the first face of a font collection counts.
std::optional<std::filesystem::path> FileWithGlyph(char32_t character,
                                                   std::string_view language = {});

}  // namespace Engine::SystemFonts
