/*
 * Asks fontconfig for an installed sans-serif font file that can draw a given character,
 * preferring the given language. FileWithGlyph builds a search pattern, has fontconfig sort the
 * installed fonts by closeness to it, and returns the first one that passes the checks on
 * coverage, face and outlines. A mutex covers the whole query.
 */
#include "engine/platform/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/FreeWith.h"

namespace Engine::SystemFonts {
namespace {

using Pattern = std::unique_ptr<FcPattern, FreeWith<&FcPatternDestroy>>;
using CharSet = std::unique_ptr<FcCharSet, FreeWith<&FcCharSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, FreeWith<&FcFontSetDestroy>>;

// fontconfig's configuration is loaded once per process and is not safe to share unguarded.
std::mutex& ConfigMutex() {
    static std::mutex mutex;
    return mutex;
}

const FcChar8* Text(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

Pattern SansSerifFor(char32_t character, std::string_view language) {
    Pattern pattern(FcPatternCreate());
    const CharSet wanted(FcCharSetCreate());
    if (!pattern || !wanted)
        return nullptr;
    // The character set steers the sorting but does not exclude fonts without the character, which
    // is why coverage is checked again on the results.
    FcCharSetAddChar(wanted.get(), character);
    FcPatternAddString(pattern.get(), FC_FAMILY, Text("sans-serif"));
    if (!language.empty())
        FcPatternAddString(pattern.get(), FC_LANG, Text(std::string(language).c_str()));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Both substitutions must run before sorting: the first applies the configuration's rules,
    // such as which families stand for sans-serif, and the second fills in properties still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// FontFace reads the first face of a file, so faces further into a collection do not count.
std::optional<std::filesystem::path> FirstFileOfFaceZero(const FcFontSet& fonts,
                                                         char32_t character) {
    for (int i = 0; i < fonts.nfont; ++i) {
        FcPattern* font = fonts.fonts[i];
        FcCharSet* covered = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        FcBool outline = FcFalse;
        // The character set and file name obtained here still belong to the font's pattern, so
        // they are not freed. The returned path holds its own copy.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &covered) != FcResultMatch ||
            !FcCharSetHasChar(covered, character) ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // A font that states no index is accepted, as is one that does not say whether it has
        // outlines.
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
            continue;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
            continue;
        return std::filesystem::path(reinterpret_cast<const char*>(file));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FileWithGlyph(char32_t character, std::string_view language) {
    // Declared first, so it is released last, after the pattern and font set are destroyed.
    std::lock_guard lock(ConfigMutex());
    if (!FcInit())
        return std::nullopt;
    const Pattern pattern = SansSerifFor(character, language);
    if (!pattern)
        return std::nullopt;
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Trimming drops fonts that add no new characters to those before
    // them, which could remove the only usable face zero.
    const FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return std::nullopt;
    return FirstFileOfFaceZero(*sorted, character);
}

}  // namespace Engine::SystemFonts
