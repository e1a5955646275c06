/*
 * Builds in code the object tree that the paint tests draw with, and reads the result back. The
 * constructor hangs a camera, a sprite mask and three sprites below one root and hands them to the
 * painter, then makes a separate step object with the relief below it. Sprites start inactive and
 * are switched on for the frames that should paint. Because the camera clears nothing, those
 * frames add up in the painter's render texture, which ReadPaint copies into an ordinary texture.
 */
#include "tests/game/tools/fill/PaintRig.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/render/RenderCamera.h"
#include "game/tools/fill/FillColorSurface.h"

namespace Tavi::Testing {

using namespace Engine;

namespace {
// These layers have to agree with RenderCamera's BRUSH_TEXTURE_MASK and PREVIEW_MASK, or the
// camera skips the sprites without any error.
constexpr int BRUSH_LAYER = 13;
constexpr int PREVIEW_LAYER = 14;

// The side in units is pixels / pixelsPerUnit. Square(4, 4) is one unit wide around its centre and
// so covers the rig from -0.5 to 0.5.
std::shared_ptr<Sprite> Square(int pixels, float pixelsPerUnit) {
    auto texture = std::make_shared<Texture2D>(pixels, pixels);
    texture->Fill(Color::White());
    texture->Apply();
    return Sprite::Create(texture,
                          Rect{0, 0, static_cast<float>(pixels), static_cast<float>(pixels)},
                          {0.5f, 0.5f}, pixelsPerUnit);
}

/// A white disc whose native size, scaled by the brush scale, is a stamp of the fill radius.
std::shared_ptr<Sprite> Disc() {
    // At 64 * 2.25 = 144 pixels per unit the disc is 0.444 units wide. The brush scale of 0.3133
    // makes that 0.139 units, a radius of 71.3 texels in a 1024 texture.
    constexpr int pixels = 64;
    auto texture = std::make_shared<Texture2D>(pixels, pixels);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            // Adding 0.5 measures from the texel's centre, which keeps the disc symmetric: texels
            // 0 and 63 both lie 31.5 from the middle, inside the radius of 32.
            const float dx = x + 0.5f - pixels / 2.0f, dy = y + 0.5f - pixels / 2.0f;
            const bool in = dx * dx + dy * dy <= pixels * pixels / 4.0f;
            texture->SetPixel32(x, y, in ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 0));
        }
    }
    texture->Apply();
    // Native diameter 2 / 4.5 rig units.
    return Sprite::Create(texture, Rect{0, 0, pixels, pixels}, {0.5f, 0.5f}, pixels * 2.25f);
}

// The position is set after parenting, so z is a depth within the rig, wherever its root stands.
SpriteRenderer* AddSprite(Transform& parent, const char* name, int layer,
                          std::shared_ptr<Sprite> sprite, bool masked, float z) {
    SceneObject* object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetParent(&parent, false);
    object->GetTransform().SetLocalPosition({0, 0, z});
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(std::move(sprite));
    // Masked sprites paint only inside the shape. The white sheet stays unmasked because it has to
    // reach the texels outside the shape too.
    if (masked)
        renderer->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    return renderer;
}
}  // namespace

std::shared_ptr<Texture2D> SolidShape(int width, int height, const Color& color) {
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->Fill(color);
    texture->Apply();
    return texture;
}

PaintRig::PaintRig() {
    SceneObject* rig = SceneObject::Create("Render camera");
    // Far above the origin, so that objects a test places around the origin stay out of the paint
    // camera's view.
    rig->GetTransform().SetPosition({0, 1000, 0});
    painter = rig->AddComponent<RenderCamera>();
    Transform& root = rig->GetTransform();

    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetParent(&root, false);
    // From z = -10 the sprites at 5, 6 and 8 are 15 to 18 units away, well within the clip planes
    // of 0.1 and 30.
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the view height, so 0.5 with an aspect of 1 shows exactly the
    // rig square.
    camera->SetOrthographicSize(0.5f);
    camera->SetAspect(1);
    // Keeps what earlier frames painted. With any colour clear, each frame would wipe the strokes
    // before it.
    camera->SetClearFlags(CameraClearFlags::Nothing);
    camera->SetCullingMask(RenderCamera::BRUSH_TEXTURE_MASK);
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(30);
    painter->renderCamera = camera;

    SceneObject* maskObject = SceneObject::Create("Mask");
    maskObject->SetLayer(BRUSH_LAYER);
    maskObject->GetTransform().SetParent(&root, false);
    painter->spriteMask = maskObject->AddComponent<SpriteMask>();

    painter->fillWhite =
        &AddSprite(root, "White", BRUSH_LAYER, Square(4, 4), false, 8)->GetSceneObject();
    painter->fillWhite->SetActive(false);
    painter->brushSprite = AddSprite(root, "Brush", BRUSH_LAYER, Disc(), true, 5);
    painter->brushSprite->GetSceneObject().SetActive(false);
    painter->previewfillColor = AddSprite(root, "Preview", PREVIEW_LAYER, Square(4, 4), true, 6);
    painter->previewfillColor->GetSceneObject().SetActive(false);
    painter->SetOrder(0);

    step = SceneObject::Create("Step");
    SceneObject* relief = SceneObject::Create("Fill surface");
    relief->GetTransform().SetParent(&step->GetTransform(), false);
    relief->AddComponent<MeshFilter>();
    relief->AddComponent<MeshRenderer>();
    // Added last, so the mesh filter and renderer are already on the object when the surface
    // arrives.
    surface = relief->AddComponent<FillColorSurface>();
}

// Asks the painter for its target on each call, since FillWhite replaces the render texture. The
// result is a copy that later strokes do not change.
std::shared_ptr<Texture2D> PaintRig::ReadPaint() const {
    const std::shared_ptr<RenderTexture> target = painter->RenderTexture();
    auto pixels = std::make_shared<Texture2D>(target->Width(), target->Height());
    pixels->ReadPixels(*target, Rect{0, 0, static_cast<float>(target->Width()),
                                     static_cast<float>(target->Height())});
    return pixels;
}

}  // namespace Tavi::Testing
