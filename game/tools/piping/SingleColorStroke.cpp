/*
 * Pipes one path in one colour, moving a cursor along it while the pointer is held. Init builds
 * the path, the stroke piece and, outside a preview, the guide line; Begin resets the cursor and
 * sends the bag to the start; DoFrame advances cursor, cream and bag together until the cursor
 * reaches the end. The guide line, stroke and bag may each be absent, and the step then runs
 * without them.
 */
#include "game/tools/piping/SingleColorStroke.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/AssetManager.h"
#include "game/geometry/Path.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/render/Guideline.h"
#include "game/services/Config.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PipingAssets.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace Tavi {

void SingleColorStroke::Init(bool preview) {
    CreateDisplay("Display of single color stroke");
    poly = std::make_shared<Polyline>(path, GetTransform());
    currentPosition = poly->StartPosition();
    if (brush)
        brush->Init();
    AssetManager* assets = AssetManager::Instance();
    // The path and cursor are already set, so without an asset manager the step can still run,
    // showing neither cream nor guide.
    if (!assets)
        return;
    Engine::Transform& display = Display()->GetTransform();
    if (StrokeDisplay* piece = PipingAssets::NewStrokeDisplay(display)) {
        stroke = piece;
        piece->EnableShadow(false);
        piece->Init(brush, poly, poly->Length(), currentPosition, SurfaceRadius(), {color},
                    strokeMaterial);
        piece->EnableEffect(false);
        if (preview)
            piece->ShowPreview(poly->Length());
    }
    if (!preview)
        guideline = PipingAssets::NewGuideline(display, *poly, SurfaceRadius());
}

void SingleColorStroke::Begin() {
    if (Guideline* line = guideline.Get())
        line->GetSceneObject().SetActive(true);
    if (poly)
        currentPosition = poly->StartPosition();
    if (PastryBag* bag = Bag(); bag && Display())
        bag->Begin(Display()->GetTransform(), currentPosition.pos, color, SurfaceRadius(), true);
}

void SingleColorStroke::DoFrame() {
    PastryBag* bag = Bag();
    // Begin sends the bag gliding to the start, and MayPipe holds the cursor until it arrives, so
    // no cream appears ahead of the nozzle.
    if (!poly || !MayPipe(bag))
        return;
    // The distance for this frame: a speed of 2 and a frame of 0.02 s would give 0.04 of path
    // length.
    const float delta = Config::DrawSpeed() * Engine::Time::SmoothDeltaTime();
    currentPosition = poly->Advance(delta, currentPosition);
    if (StrokeDisplay* piece = stroke.Get())
        piece->Advance(delta);
    if (bag)
        bag->Move(currentPosition.pos, SurfaceRadius());
    if (currentPosition.length < poly->Length())
        return;
    SetFinished(true);
    if (Guideline* line = guideline.Get())
        line->GetSceneObject().SetActive(false);
    if (bag) {
        bag->Release(false);
        bag->Rotate();
    }
}

bool SingleColorStroke::MayPipe(const PastryBag* bag) const {
    if (!Engine::Input::GetMouseButton(0) && Engine::Input::TouchCount() == 0)
        return false;
    // A missing bag does not block piping; the pointer alone then decides.
    return !bag || (bag->Ready() && !bag->Moving());
}

PastryBag* SingleColorStroke::Bag() const {
    const CakeSurface* owner = Surface();
    return owner ? owner->PastryBag() : nullptr;
}

float SingleColorStroke::SurfaceRadius() const {
    const CakeSurface* owner = Surface();
    return owner ? owner->Radius() : 0;
}

void SingleColorStroke::Reflect(Engine::Reflector& r) {
    r.Field("path", path);
    r.Field("color", color);
    r.Field("brush", brush);
    r.Field("strokeMaterial", strokeMaterial);
}

}  // namespace Tavi
