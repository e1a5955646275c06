/*
 * Runs a level as a sequence of cake surfaces. Init collects the surfaces and begins the first;
 * DoFrame then drives the current one, and when it finishes begins the next unfinished one or ends
 * the level. The index iSurface carries the progress: once it equals the surface count there is no
 * current surface, so further frames do nothing.
 */
#include "game/gameplay/Level.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/Gameplay.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/tools/piping/PastryBag.h"

namespace Tavi {

using namespace Engine;

void Level::Reflect(Reflector& r) {
    r.Field("backgroundColor", backgroundColor);
}

CakeSurface* Level::CurrentSurface() const {
    if (iSurface < 0 || iSurface >= SurfaceCount())
        return nullptr;
    return surfaces[iSurface].Get();
}

// Can run again: the list is rebuilt and the index returns to 0. Empty entries of the cake are
// left out, so indices here may differ from those in the cake's own list.
void Level::Init(bool preview) {
    cake = GetComponentInChildren<Tavi::Cake>(true);
    surfaces.clear();
    if (cake) {
        for (const Ref<CakeSurface>& surface : cake->Surfaces()) {
            if (surface)
                surfaces.push_back(surface);
        }
    }
    iSurface = 0;
    for (int i = 0; i < SurfaceCount(); ++i) {
        CakeSurface& surface = *surfaces[i];
        surface.Init(preview, i == 0);
        // In play each surface starts inactive, the first included; a preview shows them all at
        // once.
        surface.GetSceneObject().SetActive(preview);
        // The level's key flag comes from the first surface alone.
        if (i == 0)
            keyAppear = surface.KeyAppear();
    }
    if (preview)
        return;
    if (!surfaces.empty())
        BeginSurface(0);
    if (Gameplay* gameplay = Gameplay::Instance(); gameplay && gameplay->Camera())
        gameplay->Camera()->SetBackgroundColor(backgroundColor);
}

// Does not move iSurface; DoFrame sets it before calling. The camera looks at the world origin
// here, and at the level's own position in the final overview.
void Level::BeginSurface(int index) {
    if (index < 0 || index >= SurfaceCount() || !surfaces[index])
        return;
    CakeSurface& surface = *surfaces[index];
    Gameplay* gameplay = Gameplay::Instance();
    surface.Begin(gameplay ? gameplay->PastryBag() : nullptr);
    Switch(surface.CameraPosition(), Vector3(0), surface.LightRotation(), SURFACE_MOVE_DURATION);
}

void Level::DoFrame() {
    CakeSurface* current = CurrentSurface();
    if (!current)
        return;
    current->DoFrame();
    if (!current->Finished())
        return;
    // Skips surfaces that are gone or already finished. With three surfaces, if 0 has just
    // finished and 1 is finished too, surface 2 begins.
    while (iSurface < SurfaceCount() && (!surfaces[iSurface] || surfaces[iSurface]->Finished()))
        ++iSurface;
    if (iSurface < SurfaceCount()) {
        BeginSurface(iSurface);
        return;
    }
    Gameplay* gameplay = Gameplay::Instance();
    if (cake) {
        Switch(cake->CameraPosition(), GetTransform().Position(),
               gameplay ? gameplay->LightRotation() : Vector3(0), OVERVIEW_MOVE_DURATION);
    }
    // Reached once per Init, since the index is now past the end and the next frame returns early.
    if (gameplay)
        gameplay->Win();
}

// Does nothing without a Gameplay. The duration applies to the camera only; the light turns in its
// own fixed time.
void Level::Switch(const Vector3& camPos, const Vector3& lookAt, const Vector3& lightRotation,
                   float duration) {
    Gameplay* gameplay = Gameplay::Instance();
    if (!gameplay)
        return;
    if (Tavi::CameraController* controller = gameplay->CameraController())
        controller->Move(camPos, lookAt, duration);
    if (Engine::Light* light = gameplay->Light()) {
        Tweens::LocalRotate(light->GetTransform(), lightRotation, LIGHT_TURN_DURATION)
            .SetEase(Ease::InOutCubic);
    }
}

}  // namespace Tavi
