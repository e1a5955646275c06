#include "engine/render/Font.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"

namespace Engine {
namespace {
constexpr const char* kPrimaryFaces[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr const char* kFallbackFaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArmenian-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansGeorgian-Regular.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
};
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
        for (const char* path : kPrimaryFaces) {
            if (std::filesystem::exists(path)) {
                if (auto face = FontFace::Load(path)) {
                    faces.push_back(face);
                    break;
                }
            }
        }
        if (faces.empty())
            Log::Warning("Font: no text face installed (fonts-noto-core or fonts-dejavu-core)");
        auto result = std::make_shared<Font>(std::move(faces));
        for (const char* path : kFallbackFaces) {
            const bool present = std::filesystem::exists(path);
            const bool taken = std::any_of(result->Faces().begin(), result->Faces().end(),
                                           [&](const auto& f) { return f->Path() == path; });
            if (present && !taken) {
                if (auto face = FontFace::Load(path))
                    result->AddFallback(face);
            }
        }
        return result;
    }();
    return font;
}

Font::Font(std::vector<std::shared_ptr<FontFace>> faces) : faces_(std::move(faces)) {}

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
