#include "game/tools/fill/FillManual.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/render/RenderCamera.h"
#include "game/tools/fill/FillColorSurface.h"

namespace Tavi {

const std::vector<Engine::Color> FillManual::DEFAULT_OPTIONS{
    {1, 0, 0, 1}, {1, 0.92156863f, 0.015686275f, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};

namespace {
int Quantised(float channel) {
    return static_cast<int>(FillManual::COLOR_STEPS * channel);
}
}  // namespace

Engine::Color FillManual::CorrectColor() const {
    if (correctIndex < 0 || correctIndex >= OptionCount())
        return Engine::Color::White();
    return options[static_cast<std::size_t>(correctIndex)];
}

bool FillManual::SameColor(const Engine::Color& c1, const Engine::Color& c2) {
    return std::abs(Quantised(c1.r) - Quantised(c2.r)) <= COLOR_TOLERANCE &&
           std::abs(Quantised(c1.g) - Quantised(c2.g)) <= COLOR_TOLERANCE &&
           std::abs(Quantised(c1.b) - Quantised(c2.b)) <= COLOR_TOLERANCE;
}

std::shared_ptr<Engine::Sprite> FillManual::CreateSpriteFromTexture(
    std::shared_ptr<Engine::Texture2D> texture) {
    if (!texture)
        return nullptr;
    const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()),
                             static_cast<float>(texture->Height())};
    return Engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f},
                                  static_cast<float>(RenderCamera::TEXTURE_SIZE));
}

std::shared_ptr<Engine::Texture2D> FillManual::toTexture2D(const Engine::RenderTexture& rTex) {
    constexpr int size = RenderCamera::TEXTURE_SIZE;
    auto copy = std::make_shared<Engine::Texture2D>(size, size, false);
    copy->ReadPixels(rTex, Engine::Rect{0, 0, static_cast<float>(rTex.Width()),
                                        static_cast<float>(rTex.Height())});
    copy->Apply();
    return copy;
}

float FillManual::GetFillScore() const {
    const RenderCamera* painter = renderCamera.Get();
    const std::shared_ptr<Engine::RenderTexture> target =
        painter ? painter->RenderTexture() : nullptr;
    if (!target || !drawTexture)
        return std::clamp(SCORE_BONUS, 0.0f, 1.0f);
    const std::shared_ptr<Engine::Texture2D> paint = toTexture2D(*target);
    constexpr int centre = RenderCamera::TEXTURE_SIZE / 2;
    const int halfWidth = drawTexture->Width() / 2;
    const int halfHeight = drawTexture->Height() / 2;
    const Engine::Color correct = CorrectColor();
    int total = 0;
    int matched = 0;
    for (int x = centre - halfWidth; x < centre + halfWidth; ++x) {
        for (int j = 0; j < 2 * halfHeight; ++j) {
            const int shapeX = x - centre + halfWidth;
            if (shapeX >= drawTexture->Width() || j >= drawTexture->Height())
                continue;
            if (drawTexture->GetPixel32(shapeX, j).a == 0)
                continue;
            ++total;
            // Paint outside the texture reads as transparent black, as in the relief.
            const int py = centre - halfHeight + j;
            const bool inside = x >= 0 && py >= 0 && x < paint->Width() && py < paint->Height();
            if (inside && SameColor(paint->GetPixel(x, py), correct))
                ++matched;
        }
    }
    const float share = total > 0 ? static_cast<float>(matched) / static_cast<float>(total) : 0;
    return std::clamp(share + SCORE_BONUS, 0.0f, 1.0f);
}

void FillManual::Reflect(Engine::Reflector& r) {
    r.Field("drawTexture", drawTexture);
    r.Field("options", options);
    r.Field("selectIndex", selectIndex);
    r.Field("correctIndex", correctIndex);
    r.Field("fillSurface", fillSurface);
    r.Field("renderCamera", renderCamera);
    r.Field("previewEditor", previewEditor);
    r.Field("fillOrder", fillOrder);
    r.Field("hint", hint);
    r.Field("hintGray", hintGray);
    r.Field("tooltipHand", tooltipHand);
}

}  // namespace Tavi
