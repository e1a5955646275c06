/*
 * Shows the held keys in the counter's slots and gives a flying key its destination. The held
 * number is the profile's saved keys plus those Gameplay counted in this level; the destination
 * uses the saved keys alone. Nothing is cached, so UpdateKey reflects the counts at the moment of
 * the call.
 */
#include "game/gameplay/KeyGroup.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/Profile.h"
#include "game/gameplay/Gameplay.h"

namespace Tavi {

using namespace Engine;

namespace {
int SavedKeys() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->KeyAmount() : 0;
}
}  // namespace

void KeyGroup::Reflect(Reflector& r) {
    r.Field("cam", cam);
    r.Field("keyArray", keyArray);
}

// Gives null for an index outside the authored array as well as for an empty entry, so callers
// test the result.
Animator* KeyGroup::Slot(int index) const {
    if (index < 0 || index >= static_cast<int>(keyArray.size()))
        return nullptr;
    return keyArray[index].Get();
}

int KeyGroup::HeldKeys() {
    const Gameplay* gameplay = Gameplay::Instance();
    return SavedKeys() + (gameplay ? gameplay->KeyAmount() : 0);
}

Vector3 KeyGroup::KeyTarget() const {
    // With 1 saved key the target is slot 1, the second one; with 5 saved it is clamped to slot 2,
    // the last.
    const int slot = Mathf::Clamp(SavedKeys(), 0, SLOT_COUNT - 1);
    const Animator* target = Slot(slot);
    if (!target || !cam)
        return GetTransform().Position();
    // A RectTransform gives the centre of its screen rectangle; for a plain transform its position
    // is taken as the screen point.
    Vector2 screen{target->GetTransform().Position()};
    if (const auto* rect = dynamic_cast<const RectTransform*>(&target->GetTransform()))
        screen = rect->ScreenRect().Center();
    return cam->ScreenToWorldPoint({screen.x, screen.y, cam->NearClipPlane() + TARGET_DEPTH});
}

void KeyGroup::UpdateKey(bool add) {
    const int held = HeldKeys();
    if (add) {
        // The newest key sits at held - 1: 1 saved and 1 found make 2, so slot 1 plays. Above
        // three keys the last slot plays again.
        if (Animator* slot = Slot(Mathf::Clamp(held - 1, 0, SLOT_COUNT - 1)))
            slot->SetTrigger(TRIGGER_COLLECT);
        return;
    }
    for (int i = 0; i < static_cast<int>(keyArray.size()); ++i) {
        if (Animator* slot = Slot(i))
            slot->SetTrigger(i < held ? TRIGGER_HAS_KEY : TRIGGER_EMPTY);
    }
}

}  // namespace Tavi
