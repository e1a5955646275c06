#pragma once
// The step in which the player colours an area of the cake. The area is a shape texture;
// the player picks one of up to five colours and drags a finger over the cake. The brush
// follows the finger's movement but only while it stays inside the shape; where it passes
// the paint texture takes the colour and the icing relief rises. The step ends with the
// complete button and is scored by the share of the shape painted in the correct colour.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/gameplay/DecorationStep.h"

namespace Engine {
class SceneObject;
class Sprite;
class SpriteRenderer;
class RenderTexture;
class Texture2D;
}  // namespace Engine

namespace Tavi {

class FillColorSurface;
class RenderCamera;

class FillManual : public DecorationStep {
public:
    static const std::vector<Engine::Color> DEFAULT_OPTIONS;
    /// Quantisation steps per colour channel, and the steps two channels may differ by.
    static constexpr int COLOR_STEPS = 50;
    static constexpr int COLOR_TOLERANCE = 9;
    static constexpr float SCORE_BONUS = 0.1f;

    // Authored.
    std::shared_ptr<Engine::Texture2D> drawTexture;
    std::vector<Engine::Color> options = DEFAULT_OPTIONS;
    int selectIndex = 0;
    int correctIndex = 0;
    Engine::Ref<FillColorSurface> fillSurface;
    Engine::Ref<RenderCamera> renderCamera;
    Engine::Ref<Engine::SpriteRenderer> previewEditor;
    int fillOrder = 0;
    Engine::Ref<Engine::SpriteRenderer> hint;
    float hintGray = 0.5f;
    Engine::Ref<Engine::SceneObject> tooltipHand;

    Engine::Color CorrectColor() const;
    int OptionCount() const override { return static_cast<int>(options.size()); }
    bool IsOptionActive(int index) const override { return index == selectIndex; }
    bool IsOptionCorrect(int index) const override { return index == correctIndex; }
    float GetScore() override { return fillScore; }

    /// The share of the shape's texels painted in the correct colour, plus the bonus, in 0..1.
    float GetFillScore() const;
    /// Channels quantised to 1/50 steps; up to 9 steps apart in each of R, G, B match.
    static bool SameColor(const Engine::Color& c1, const Engine::Color& c2);
    /// A sprite over the whole texture, pivot at the centre, 1024 pixels per unit.
    static std::shared_ptr<Engine::Sprite> CreateSpriteFromTexture(
        std::shared_ptr<Engine::Texture2D> texture);
    /// A TEXTURE_SIZE square copy of the paint texture.
    static std::shared_ptr<Engine::Texture2D> toTexture2D(const Engine::RenderTexture& rTex);

    void Reflect(Engine::Reflector& r) override;

protected:
    float fillScore = 0;
};

}  // namespace Tavi
