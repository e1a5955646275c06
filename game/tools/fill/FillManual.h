#pragma once
// The step in which the player colours an area of the cake. The area is a shape texture;
// the player picks one of up to five colours and drags a finger over the cake. The brush
// follows the finger's movement, but only while it stays inside the shape; where it passes
// the paint texture takes the colour and the icing relief rises. The step ends with the
// complete button and is scored by the share of the shape painted in the correct colour.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/decoration/DecorationStep.h"

namespace Engine {
class RenderTexture;
class SceneObject;
class Sprite;
class SpriteRenderer;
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
    /// Seconds of wind-up after a press before moves paint.
    static constexpr float PRESS_DELAY = 0.3f;
    /// Finger movement on the cake below this is no movement.
    static constexpr float MIN_MOVE = 0.001f;
    static constexpr float RAY_DISTANCE = 100;
    /// Seconds of drawing after which the first-time tutorial closes.
    static constexpr float TUTORIAL_DRAW_TIME = 0.1f;
    /// Seconds without drawing, outside the tutorial, after which the tooltip hand shows how
    /// to paint.
    static constexpr float TOOLTIP_IDLE_TIME = 3.0f;
    /// The profile's tutorial flag of this step.
    static constexpr int TUTORIAL_FLAG = 4;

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

    void Init(bool preview) override;
    void Begin() override;
    void DoFrame() override;
    float GetScore() override { return fillScore; }
    bool IsOptionActive(int index) const override { return index == selectIndex; }
    int OptionCount() const override { return static_cast<int>(options.size()); }
    std::vector<Engine::Color> OptionColors() const override { return options; }
    /// The correct option; none when the level names no valid one.
    std::vector<Engine::Color> DesignColors() const override;
    bool IsOptionCorrect(int index) const override { return index == correctIndex; }

    Engine::Color CorrectColor() const;
    void OnOptionSelect(int index);
    void Finish();
    void SetOrder(int order);
    void ShowToolTip();
    void HideToolTip();
    void ShowTutorial();
    void HideTutorial();
    /// Each of R, G, B lowered by the brush settings' darkening share; alpha kept.
    static Engine::Color DarkColor(const Engine::Color& color);
    /// A sprite over the whole texture, pivot at the centre, 1024 pixels per unit.
    static std::shared_ptr<Engine::Sprite> CreateSpriteFromTexture(
        std::shared_ptr<Engine::Texture2D> texture);
    /// The brighter parts of `texture` (grey above hintGray) in `color`, as a sprite like the
    /// mask's.
    std::shared_ptr<Engine::Sprite> CreateHintSprite(const Engine::Texture2D& texture,
                                                     const Engine::Color& color) const;
    /// A finger went down at a screen point.
    void BrushDown(const Engine::Vector2& position);
    void BrushUp();
    /// Paints at a point of the step's work plane (world units).
    void BrushDrawGlobalPosition(const Engine::Vector2& pos);

    /// The share of the shape's texels painted in the correct colour, plus the bonus, in 0..1.
    float GetFillScore() const;
    /// Channels quantised to 1/50 steps; up to 9 steps apart in each of R, G, B match.
    static bool SameColor(const Engine::Color& c1, const Engine::Color& c2);
    /// A TEXTURE_SIZE square copy of the paint texture.
    static std::shared_ptr<Engine::Texture2D> toTexture2D(const Engine::RenderTexture& rTex);

    bool Pressed() const { return pressed; }
    bool TutorialShowing() const { return tutorialShowing; }
    bool TooltipShowing() const { return tooltipShowing; }
    Engine::Vector2 CurrentBrushPosition() const { return currentBrushPosition; }
    float FreeHandTime() const { return freeHandTime; }

    void Reflect(Engine::Reflector& r) override;

private:
    float SurfaceRadius() const;
    void MoveBrush(const Engine::Vector2& screenPosition);

    float drawTime = 0;
    bool preview = false;
    bool tooltipShowing = false;
    float freeHandTime = 0;
    bool tutorialShowing = false;
    float fillScore = 0;
    bool pressed = false;
    bool requestBrushDown = false;
    Engine::Vector2 currentBrushPosition{0, 0};
    Engine::Vector2 lastHandPosition{0, 0};
    Engine::Tween hintPulse;
};

}  // namespace Tavi
