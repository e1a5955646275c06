/*
 * Draws text into an image on the CPU by building the normal text mesh and copying each glyph quad
 * from the atlas sheet pixel by pixel. Draw turns the mesh's corners and texture coordinates back
 * into whole pixels, and Blend mixes each one into the image. Blend also does the clipping, so
 * Draw may step outside the image.
 */
#include "engine/render/TextImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GlyphSheet.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Mesh.h"

namespace Engine {

void TextImage::Blend(ImageData& image, int x, int y, const Color& color, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    const float a = std::clamp(coverage * color.a, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    Color32& pixel = image.pixels[static_cast<std::size_t>(y) * image.width + x];
    const Color under = pixel.ToColor();
    // Half-covered opaque white over opaque black gives alpha 1 and grey 0.5; over an empty pixel
    // it gives alpha 0.5 but stays white, since dividing by outA leaves the colour unmultiplied.
    const float outA = a + under.a * (1.0f - a);
    auto channel = [&](float top, float bottom) {
        return outA > 0.0f ? (top * a + bottom * under.a * (1.0f - a)) / outA : 0.0f;
    };
    pixel = Color32::FromColor(
        {channel(color.r, under.r), channel(color.g, under.g), channel(color.b, under.b), outA});
}

TextResult TextImage::Draw(ImageData& image, const TextSettings& settings, std::string_view text,
                           Vector2 centre) {
    // Scale 1 keeps one mesh unit equal to one atlas pixel, which the copy loop relies on.
    TextSettings unscaled = settings;
    unscaled.scale = 1.0f;
    Mesh mesh;
    const TextResult result = TextLayout::Build(unscaled, text, mesh);
    // The cast gives null for a missing atlas or another kind of texture; the image then stays
    // untouched, but the layout result still goes back.
    const auto* sheet = dynamic_cast<const GlyphSheet*>(result.atlas.get());
    if (!sheet)
        return result;
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<Vector2>& uv = mesh.Uv();
    const float sheetWidth = static_cast<float>(sheet->Width());
    const float sheetHeight = static_cast<float>(sheet->Height());
    // Four corners per glyph: (x0,y0), (x0,y1), (x1,y1), (x1,y0), one atlas pixel per pixel.
    for (std::size_t quad = 0; quad + 3 < vertices.size() && quad + 3 < uv.size(); quad += 4) {
        const int left = static_cast<int>(std::lround(centre.x + vertices[quad].x));
        const int bottom = static_cast<int>(std::lround(centre.y + vertices[quad].y));
        const int width = static_cast<int>(std::lround(vertices[quad + 2].x - vertices[quad].x));
        const int height = static_cast<int>(std::lround(vertices[quad + 2].y - vertices[quad].y));
        // Undoes the division by sheet size in TextLayout::Build: 0.25 on a sheet 512 pixels wide
        // is column 128.
        const int sourceX = static_cast<int>(std::lround(uv[quad].x * sheetWidth));
        const int sourceY = static_cast<int>(std::lround(uv[quad].y * sheetHeight));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float coverage = sheet->Coverage(sourceX + x, sourceY + y) / 255.0f;
                Blend(image, left + x, bottom + y, settings.color, coverage);
            }
        }
    }
    return result;
}

}  // namespace Engine
