/*
 * Runs the lid-decorating phase: Enter shows the hint, then each Execute advances the lid by one
 * frame until it reports being finished, which starts the closing animation and the upgrade offer.
 * The hint is looked up on the gameplay's own scene object and may be absent.
 */
#include "game/gameplay/BoxState.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/BoxCakeToolTip.h"
#include "game/gameplay/Gameplay.h"
#include "game/render/CakeSurface.h"
#include "game/screens/CakeBox.h"
#include "game/tools/piping/PastryBag.h"

namespace Tavi {

using namespace Engine;

namespace {
bool TouchBegan() {
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase == TouchPhase::Began)
            return true;
    }
    return false;
}

BoxCakeToolTip* ToolTip(Gameplay& gameplay) {
    return gameplay.GetSceneObject().GetComponent<BoxCakeToolTip>();
}
}  // namespace

void BoxState::Enter() {
    if (BoxCakeToolTip* hint = ToolTip(gameplay))
        hint->Show();
}

void BoxState::Execute() {
    CakeBox* box = gameplay.CakeBox();
    CakeSurface* lid = box ? box->Surface() : nullptr;
    // A lid finished on an earlier frame returns here, so FinishBox runs only in the frame whose
    // DoFrame completes it.
    if (!lid || lid->Finished())
        return;
    lid->DoFrame();
    const bool finished = lid->Finished();
    if (finished)
        FinishBox();
    if (finished || Input::GetMouseButtonDown(0) || TouchBegan()) {
        if (BoxCakeToolTip* hint = ToolTip(gameplay))
            hint->Hide();
    }
}

void BoxState::FinishBox() {
    CakeBox* box = gameplay.CakeBox();
    Transform& turned = box->GetTransform();
    // The first turn completes 1.5 seconds later, when the box may be gone, so the callback tests
    // a Ref instead of using `turned`.
    const Ref<Transform> swinging(&turned);
    Tweens::LocalRotate(turned, Vector3(0, 10, 0), 1.5f, RotateMode::FastBeyond360)
        .SetEase(Ease::InOutCubic)
        .OnComplete([swinging] {
            if (!swinging)
                return;
            // Starts from the 10 degrees just reached; Yoyo then swings between 10 and -10 without
            // end.
            Tweens::LocalRotate(*swinging, Vector3(0, -10, 0), 3.0f, RotateMode::FastBeyond360)
                .SetEase(Ease::InOutCubic)
                .SetDelay(0.3f)
                .SetLoops(-1, LoopType::Yoyo);
        });
    if (PastryBag* pencil = box->Pencil()) {
        pencil->GetTransform().SetParent(&gameplay.GetTransform(), true);
        // Finishing re-parents the pencil to the lid and flies it up and away from there.
        pencil->Finish(box->Surface()->GetTransform());
    }
    gameplay.ShowBoxUpgradeOption();
}

}  // namespace Tavi
