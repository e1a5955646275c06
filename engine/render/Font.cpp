#include "engine/render/Font.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/SystemFonts.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/GlyphSheet.h"
#include "engine/serialize/Resources.h"

namespace Engine {
namespace {

// The face the game's text is set in, shipped with the game.
constexpr const char* UI_FONT = "Fonts/NotoSans-Regular";
// Shipped faces for the scripts of the game's languages that the text face lacks, so that no
// player depends on what the device has installed.
constexpr const char* SCRIPT_FONTS[] = {
    "Fonts/NotoSansArabic-Regular", "Fonts/NotoSansHebrew-Regular",
    "Fonts/NotoSansThai-Regular",   "Fonts/NotoSansDevanagari-Regular",
    "Fonts/NotoSansCJK-Subset",
};
const std::vector<std::string> FONT_EXTENSIONS = {"ttf", "otf"};

// One character of every script the game's languages are written in beyond what the shipped
// face has (Latin, Greek, Cyrillic), with a language written in it so that a face made for
// the script beats one that merely holds the character; and the symbols of the UI.
struct ScriptSample {
    char32_t character;
    std::string_view language;
};
constexpr ScriptSample SCRIPT_SAMPLES[] = {
    {0x0627, "ar"},     // Arabic
    {0x05D0, "he"},     // Hebrew
    {0x0E01, "th"},     // Thai
    {0x0915, "hi"},     // Devanagari
    {0x0995, "bn"},     // Bengali
    {0x0B95, "ta"},     // Tamil
    {0x0531, "hy"},     // Armenian
    {0x10D0, "ka"},     // Georgian
    {0x70B9, "zh-cn"},  // CJK ideographs
    {0x3042, "ja"},     // Hiragana
    {0x30A2, "ja"},     // Katakana
    {0xAC00, "ko"},     // Hangul
    {0x2605, ""},       // symbols: star
    {0x2713, ""},       // symbols: check mark
};

std::shared_ptr<FontFace> ShippedFace() {
    if (const std::optional<ResourceFile> file = Resources::FindFile(UI_FONT, FONT_EXTENSIONS)) {
        if (auto face = FontFace::Load(file->file.string()))
            return face;
    }
    Log::Warning(std::string("Font: ") + UI_FONT +
                 " is missing from the assets folder; using an installed face");
    if (const auto file = SystemFonts::FileWithGlyph(U'A', "en"))
        return FontFace::Load(file->string());
    Log::Warning("Font: no installed face either; text stays invisible");
    return nullptr;
}

void AddShippedScriptFaces(Font& font) {
    for (const char* name : SCRIPT_FONTS) {
        const std::optional<ResourceFile> file = Resources::FindFile(name, FONT_EXTENSIONS);
        if (!file) {
            Log::Warning(std::string("Font: ") + name + " is missing from the assets folder");
            continue;
        }
        font.AddFallback(FontFace::Load(file->file.string()));
    }
}

bool Covers(const Font& font, char32_t character) {
    return std::any_of(font.Faces().begin(), font.Faces().end(),
                       [character](const auto& face) { return face->HasGlyph(character); });
}

bool Holds(const Font& font, const std::filesystem::path& file) {
    return std::any_of(font.Faces().begin(), font.Faces().end(),
                       [&file](const auto& face) { return face->Path() == file.string(); });
}

void AddSystemFallbacks(Font& font) {
    for (const ScriptSample& sample : SCRIPT_SAMPLES) {
        if (Covers(font, sample.character))
            continue;
        const std::optional<std::filesystem::path> file =
            SystemFonts::FileWithGlyph(sample.character, sample.language);
        if (file && !Holds(font, *file))
            font.AddFallback(FontFace::Load(file->string()));
    }
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto face = FontFace::Load(path);
    if (!face)
        return nullptr;
    auto font = std::make_shared<Font>(std::vector<std::shared_ptr<FontFace>>{face});
    font->SetResourcePath(path);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::vector<std::shared_ptr<FontFace>> faces;
        if (auto shipped = ShippedFace())
            faces.push_back(std::move(shipped));
        auto result = std::make_shared<Font>(std::move(faces));
        AddShippedScriptFaces(*result);
        AddSystemFallbacks(*result);
        return result;
    }();
    return font;
}

Font::Font(std::vector<std::shared_ptr<FontFace>> faces)
    : faces_(std::move(faces)), sheet_(std::make_shared<GlyphSheet>()) {}

Font::~Font() = default;

void Font::AddFallback(std::shared_ptr<FontFace> face) {
    if (face)
        faces_.push_back(std::move(face));
}

int Font::FaceFor(char32_t character) const {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->HasGlyph(character))
            return static_cast<int>(i);
    }
    return 0;
}

FontAtlas& Font::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto& atlas = atlases_[pixelSize];
    if (!atlas)
        atlas = std::make_unique<FontAtlas>(*this, pixelSize);
    return *atlas;
}

}  // namespace Engine
