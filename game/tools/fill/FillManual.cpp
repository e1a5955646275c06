/*
 * Runs one fill step: the player picks a colour, drags to paint it over a shape and is scored by
 * how much of the shape holds the correct colour. Init prepares the render camera and the relief
 * from the shape texture, Begin connects the option and finish hooks and starts the pulsing hint,
 * and DoFrame turns the first touch into BrushDown, MoveBrush and BrushUp. Stamps go through
 * BrushDrawGlobalPosition, which also resets the idle timer behind the tooltip. Finish takes the
 * score from the camera's paint texture before switching the camera off, and the finished flag
 * then stops further input.
 */
#include "game/tools/fill/FillManual.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/decoration/BrushConfig.h"
#include "game/decoration/StepController.h"
#include "game/economy/Profile.h"
#include "game/framework/Utils.h"
#include "game/render/CakeSurface.h"
#include "game/render/RenderCamera.h"
#include "game/tools/fill/FillColorSurface.h"
#include "game/tools/fill/FillManualTutorial.h"

namespace Tavi {

const std::vector<Engine::Color> FillManual::DEFAULT_OPTIONS{
    {1, 0, 0, 1}, {1, 0.92156863f, 0.015686275f, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};

namespace {
const Engine::Color HINT_DIM{0.5f, 0.5f, 0.5f, 1};
const Engine::Color HINT_BRIGHT{0.8f, 0.8f, 0.8f, 1};
constexpr float HINT_PULSE = 1;

// Truncates to a whole step, so SameColor's tolerance counts steps of 1 / COLOR_STEPS and not raw
// channel values.
int Quantised(float channel) {
    return static_cast<int>(FillManual::COLOR_STEPS * channel);
}

// The weights add up to 1, so a grey keeps its own level: 0.6 in all three channels gives about
// 0.6. Alpha plays no part.
float Luma(const Engine::Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace

Engine::Color FillManual::CorrectColor() const {
    if (correctIndex < 0 || correctIndex >= OptionCount())
        return Engine::Color::White();
    return options[static_cast<std::size_t>(correctIndex)];
}

// Unlike CorrectColor, which falls back to white, an index outside the options gives an empty list
// here, so no colour is reported that was never authored.
std::vector<Engine::Color> FillManual::DesignColors() const {
    if (correctIndex < 0 || correctIndex >= OptionCount())
        return {};
    return {CorrectColor()};
}

void FillManual::Init(bool isPreview) {
    preview = isPreview;
    CreateDisplay("Display of FillManual");
    RenderCamera* painter = renderCamera.Get();
    FillColorSurface* surface = fillSurface.Get();
    if (painter)
        painter->GetSceneObject().SetActive(true);
    if (surface)
        surface->GetSceneObject().SetActive(true);
    if (!drawTexture)
        Engine::Log::Warning("FillManual: '" + Name() + "' has no shape texture");
    // The relief's mesh shows the camera's paint texture, so the camera sets that texture up
    // before the surface is initialised with it.
    if (painter)
        painter->InitRenderTexture();
    if (surface)
        surface->Init(renderCamera, drawTexture);
    if (painter) {
        // Without a shape texture the sprite is null, and the mask is set to null.
        painter->SetMask(CreateSpriteFromTexture(drawTexture));
        painter->SetCullingMask(preview ? RenderCamera::PREVIEW_MASK
                                        : RenderCamera::BRUSH_TEXTURE_MASK);
        if (selectIndex >= 0 && selectIndex < OptionCount())
            painter->SetColor(options[static_cast<std::size_t>(selectIndex)]);
    }
    if (Engine::SpriteRenderer* editor = previewEditor.Get())
        editor->GetSceneObject().SetActive(false);
    // The preview shows the finished relief, so it has to follow the surface's Init, which works
    // out the target heights.
    if (preview && surface)
        surface->ShowPreview();
    if (Engine::SpriteRenderer* pulse = hint.Get()) {
        // Hint sprites have TEXTURE_SIZE pixels to a unit, so a shape of that width is one unit
        // wide and this scale stretches it to the width of the cake.
        pulse->GetTransform().SetLocalScale({RenderCamera::CAKE_SIZE, RenderCamera::CAKE_SIZE, 1});
        if (drawTexture)
            pulse->SetSprite(CreateHintSprite(*drawTexture, Engine::Color::White()));
    }
}

// Builds a flat silhouette: each pixel takes `color`, and only alpha comes from the shape, cleared
// where the shape is no brighter than hintGray. With hintGray at 0.5, a pixel of luma 0.4 turns
// transparent and one of 0.6 keeps its alpha. Init passes white, which leaves the shade to the
// renderer's colour that Begin animates.
std::shared_ptr<Engine::Sprite> FillManual::CreateHintSprite(const Engine::Texture2D& texture,
                                                             const Engine::Color& color) const {
    auto picture = std::make_shared<Engine::Texture2D>(texture.Width(), texture.Height());
    for (int y = 0; y < texture.Height(); ++y) {
        for (int x = 0; x < texture.Width(); ++x) {
            const Engine::Color source = texture.GetPixel(x, y);
            const float a = hintGray >= Luma(source) ? 0.0f : source.a;
            picture->SetPixel(x, y, {color.r, color.g, color.b, a});
        }
    }
    picture->Apply();
    return CreateSpriteFromTexture(picture);
}

void FillManual::Begin() {
    currentBrushPosition = {0, 0};
    // The hooks are kept by the controller and may be called after this component is gone, so they
    // capture a Ref and test it instead of capturing `this`.
    Engine::Ref<FillManual> self = this;
    StepController::Current().SetManualHooks(
        [self](int index) {
            if (self)
                self->OnOptionSelect(index);
        },
        [self] {
            if (self)
                self->Finish();
        });
    StepController::Current().ShowFillManualOptions(options);
    const Engine::Color first = options.empty() ? Engine::Color::White() : options.front();
    if (Engine::SceneObject* display = Display())
        StepController::Current().BagBegin(display->GetTransform(), {0, 0}, first, SurfaceRadius(),
                                           false);
    StepController::Current().BagSetColor(DarkColor(first), false);
    if (Engine::SpriteRenderer* pulse = hint.Get()) {
        pulse->GetSceneObject().SetActive(true);
        pulse->SetColor(HINT_DIM);
        Engine::Ref<Engine::SpriteRenderer> target = pulse;
        // Swings the hint between the dim and the bright grey without end, until Finish kills it.
        // Getter and setter both test the renderer, as it may be destroyed while the tween still
        // runs.
        hintPulse = Engine::Tweens::To([target] { return target ? target->Color() : HINT_DIM; },
                                       [target](const Engine::Color& c) {
                                           if (target)
                                               target->SetColor(c);
                                       },
                                       HINT_BRIGHT, HINT_PULSE)
                        .SetLoops(-1, Engine::LoopType::Yoyo)
                        .SetEase(Engine::Ease::InOutSine)
                        .SetTarget(target);
    }
    if (Profile* profile = Profile::Instance()) {
        auto& flags = profile->TutorialActived();
        // The flag is set and a save requested before the tutorial opens, so a profile gets it
        // once, even if the player leaves halfway. Without a profile no tutorial is shown.
        if (!flags[TUTORIAL_FLAG]) {
            flags[TUTORIAL_FLAG] = true;
            profile->RequestSave();
            ShowTutorial();
        }
    }
    // Stays hidden until BrushUp ends the first stroke.
    StepController::Current().HideCompleteButton();
}

void FillManual::DoFrame() {
    if (Finished())
        return;
    // Idle time stands still during the tutorial, so the tooltip cannot appear on top of it.
    // Otherwise it also runs while the finger rests on the screen, and only a stamp sets it back
    // to zero.
    if (!tutorialShowing) {
        freeHandTime += Engine::Time::DeltaTime();
        // A player who waits is shown the gesture; the first stamp hides it again.
        if (!pressed && freeHandTime >= TOOLTIP_IDLE_TIME)
            ShowToolTip();
    }
    if (Engine::EventSystem::IsPointerOverUI() || Engine::Input::TouchCount() == 0)
        return;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    switch (touch.phase) {
        case Engine::TouchPhase::Ended:
        case Engine::TouchPhase::Cancelled:
            BrushUp();
            break;
        case Engine::TouchPhase::Stationary:
            break;
        case Engine::TouchPhase::Began:
            if (!Engine::EventSystem::Current().IsPointerOverUI(touch.fingerId))
                BrushDown(touch.position);
            break;
        case Engine::TouchPhase::Moved:
            MoveBrush(touch.position);
            break;
    }
}

// Drags the brush by the hand's movement instead of placing it under the finger, so the finger
// need not cover the spot being painted. With the brush at (0, 0), a hand going from (1.0, 0.5) to
// (1.2, 0.5) takes it to (0.2, 0).
void FillManual::MoveBrush(const Engine::Vector2& screenPosition) {
    const RenderCamera* painter = renderCamera.Get();
    if (!painter || !painter->BrushActive() || !pressed ||
        !StepController::Current().CharacterReady())
        return;
    if (requestBrushDown) {
        renderCamera->ActiveBrush(true);
        requestBrushDown = false;
    }
    const std::optional<Engine::Vector3> hit =
        StepController::Current().RayHit(screenPosition, RAY_DISTANCE);
    if (!hit)
        return;
    // The work plane lies in world x and z, so the hit's z becomes the second brush coordinate.
    const Engine::Vector2 hand(hit->x, hit->z);
    const Engine::Vector2 delta = hand - lastHandPosition;
    const Engine::Vector2 candidate = currentBrushPosition + delta;
    const FillColorSurface* surface = fillSurface.Get();
    if (glm::length(delta) > MIN_MOVE && surface && surface->InSizeShape(candidate)) {
        currentBrushPosition = candidate;
        BrushDrawGlobalPosition(candidate);
        StepController::Current().BagMove(candidate, SurfaceRadius());
    }
    // Updated even when the move was refused. While the hand is beyond the shape the brush waits
    // at its last accepted place, and it follows again from there without a jump once a step lands
    // inside.
    lastHandPosition = hand;
}

void FillManual::BrushDown(const Engine::Vector2& position) {
    if (pressed)
        return;
    if (RenderCamera* painter = renderCamera.Get())
        painter->ActiveBrush(true);
    requestBrushDown = true;
    StepController::Current().StartCharacterProress(
        {currentBrushPosition.x, currentBrushPosition.y, 0}, false, PRESS_DELAY);
    StepController::Current().BagPress();
    if (const std::optional<Engine::Vector3> hit =
            StepController::Current().RayHit(position, RAY_DISTANCE)) {
        lastHandPosition = {hit->x, hit->z};
        // The first stamp falls where the brush already is, not under the finger; the touch point
        // only serves as the start for the next delta.
        BrushDrawGlobalPosition(currentBrushPosition);
    }
    pressed = true;
}

void FillManual::BrushUp() {
    if (!pressed)
        return;
    if (RenderCamera* painter = renderCamera.Get())
        painter->ActiveBrush(false);
    StepController::Current().HideCharacterProgress();
    StepController::Current().BagRelease(false);
    pressed = false;
    requestBrushDown = false;
    StepController::Current().ShowCompleteButton();
}

void FillManual::BrushDrawGlobalPosition(const Engine::Vector2& pos) {
    freeHandTime = 0;
    const Engine::Vector3 own = GetTransform().LocalPosition();
    // The brush position is kept without this object's own offset, so the local position is added
    // before the surface gets the point.
    if (FillColorSurface* surface = fillSurface.Get())
        surface->DrawPoint(pos + Engine::Vector2(own.x, own.y));
    VibrateLight();
    if (tooltipShowing)
        HideToolTip();
    if (tutorialShowing) {
        // Only frames that stamp add to the time, so the tutorial closes after enough actual
        // painting, not after mere waiting. At 0.02 s a frame, 50 stamps count as one second.
        drawTime += Engine::Time::DeltaTime();
        if (drawTime >= TUTORIAL_DRAW_TIME)
            HideTutorial();
    }
}

void FillManual::OnOptionSelect(int index) {
    if (index < 0 || index >= OptionCount())
        return;
    selectIndex = index;
    const Engine::Color& color = options[static_cast<std::size_t>(index)];
    if (RenderCamera* painter = renderCamera.Get())
        painter->SetColor(color);
    StepController::Current().BagSetColor(DarkColor(color), true);
}

// Reached through the controller's hook. The guard makes a repeated call do nothing, so the score
// is taken once.
void FillManual::Finish() {
    if (Finished())
        return;
    HideToolTip();
    if (Utils* utils = Utils::Instance())
        utils->VibrateMedium();
    SetFinished(true);
    // Must come before the camera is switched off below, because the score is read from its render
    // texture.
    fillScore = GetFillScore();
    if (RenderCamera* painter = renderCamera.Get())
        painter->GetSceneObject().SetActive(false);
    if (FillColorSurface* surface = fillSurface.Get()) {
        if (auto* collider = surface->GetSceneObject().GetComponent<Engine::Collider>())
            collider->SetEnabled(false);
    }
    StepController::Current().BagFinish();
    hintPulse.Kill();
    if (Engine::SpriteRenderer* pulse = hint.Get())
        pulse->GetSceneObject().SetActive(false);
    StepController::Current().HideCompleteButton();
}

void FillManual::SetOrder(int order) {
    fillOrder = order;
    if (RenderCamera* painter = renderCamera.Get())
        painter->SetOrder(order);
    if (Engine::SpriteRenderer* editor = previewEditor.Get())
        editor->SetSortingOrder(order);
}

void FillManual::ShowToolTip() {
    if (tooltipShowing)
        return;
    if (Engine::SceneObject* hand = tooltipHand.Get())
        hand->SetActive(true);
    tooltipShowing = true;
}

// The timer restarts only if the tooltip was showing, so the player gets a full idle period before
// it returns.
void FillManual::HideToolTip() {
    if (!tooltipShowing)
        return;
    if (Engine::SceneObject* hand = tooltipHand.Get())
        hand->SetActive(false);
    freeHandTime = 0;
    tooltipShowing = false;
}

void FillManual::ShowTutorial() {
    tutorialShowing = true;
    if (FillManualTutorial* overlay = FillManualTutorial::Instance())
        overlay->StartTutorial();
}

void FillManual::HideTutorial() {
    if (!tutorialShowing)
        return;
    tutorialShowing = false;
    if (FillManualTutorial* overlay = FillManualTutorial::Instance())
        overlay->EndTutorial();
}

// Takes the configured share off each channel and keeps alpha: a share of 0.2 turns 0.5 into 0.4.
// The clamp holds results within 0 to 1 whatever share is configured.
Engine::Color FillManual::DarkColor(const Engine::Color& color) {
    const float share = BrushConfig::Instance().darkBrushColor;
    const auto dark = [share](float c) { return Engine::Mathf::Clamp01(c - share * c); };
    return {dark(color.r), dark(color.g), dark(color.b), color.a};
}

float FillManual::SurfaceRadius() const {
    const CakeSurface* owner = Surface();
    return owner ? owner->Radius() : 0;
}

// Each channel must agree within the tolerance on its own; a large difference in one is not made
// up for by the others. Alpha is not compared.
bool FillManual::SameColor(const Engine::Color& c1, const Engine::Color& c2) {
    return std::abs(Quantised(c1.r) - Quantised(c2.r)) <= COLOR_TOLERANCE &&
           std::abs(Quantised(c1.g) - Quantised(c2.g)) <= COLOR_TOLERANCE &&
           std::abs(Quantised(c1.b) - Quantised(c2.b)) <= COLOR_TOLERANCE;
}

// The pivot is the centre, so the sprite lies evenly around its object. A null texture gives a
// null sprite.
std::shared_ptr<Engine::Sprite> FillManual::CreateSpriteFromTexture(
    std::shared_ptr<Engine::Texture2D> texture) {
    if (!texture)
        return nullptr;
    const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()),
                             static_cast<float>(texture->Height())};
    return Engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f},
                                  static_cast<float>(RenderCamera::TEXTURE_SIZE));
}

// The copy is needed because single pixels cannot be read from a render texture directly.
std::shared_ptr<Engine::Texture2D> FillManual::toTexture2D(const Engine::RenderTexture& rTex) {
    constexpr int size = RenderCamera::TEXTURE_SIZE;
    auto copy = std::make_shared<Engine::Texture2D>(size, size, false);
    copy->ReadPixels(rTex, Engine::Rect{0, 0, static_cast<float>(rTex.Width()),
                                        static_cast<float>(rTex.Height())});
    copy->Apply();
    return copy;
}

// The score is the share of visible shape pixels painted in the correct colour, plus SCORE_BONUS,
// held within 0 to 1. If 750 of 1000 pixels match and the bonus were 0.1, the result would be
// 0.85. With no paint or no shape, only the bonus remains.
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
    // The shape lies centred on the paint texture, pixel for pixel. For a 1024 wide paint texture
    // and a 512 wide shape, x runs from 256 to 767 while shapeX runs from 0 to 511.
    for (int x = centre - halfWidth; x < centre + halfWidth; ++x) {
        for (int j = 0; j < 2 * halfHeight; ++j) {
            const int shapeX = x - centre + halfWidth;
            if (shapeX >= drawTexture->Width() || j >= drawTexture->Height())
                continue;
            // Fully transparent shape pixels are not part of the area to fill, so they count
            // neither for nor against the player.
            if (drawTexture->GetPixel32(shapeX, j).a == 0)
                continue;
            ++total;
            // Paint outside the texture reads as transparent black, as in the relief.
            const int py = centre - halfHeight + j;
            // A shape pixel beyond the paint texture stays in the total but cannot match, so it
            // lowers the share. Testing this first also keeps GetPixel within bounds.
            const bool inside = x >= 0 && py >= 0 && x < paint->Width() && py < paint->Height();
            if (inside && SameColor(paint->GetPixel(x, py), correct))
                ++matched;
        }
    }
    // A shape with no visible pixels would divide by zero, so its share is taken as 0.
    const float share = total > 0 ? static_cast<float>(matched) / static_cast<float>(total) : 0;
    return std::clamp(share + SCORE_BONUS, 0.0f, 1.0f);
}

// Covers the authored fields only; state of the running step, such as the brush position, the
// timers and the score, is left out.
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
    r.Field("timeEachVibrate", timeEachVibrate);
}

}  // namespace Tavi
