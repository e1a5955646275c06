/*
 * Drives a hint overlay whose demo buttons, hands and text are authored references, each of which
 * may be unset. The caller copies the looks of real option slots onto the demo buttons and then
 * places the parts by world position. Enabling resets the scales and starts the text's pulse, and
 * disabling stops it. Hide shrinks the overlay and sets its flag in the profile, whereas
 * PlayAnimation leaves the profile alone.
 */
#include "game/gameplay/Tutorial.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/economy/UserData.h"

namespace Tavi {

using namespace Engine;

void Tutorial::Reflect(Reflector& r) {
    r.Field("textDetail", textDetail);
    r.Field("buttonDemo1", buttonDemo1);
    r.Field("buttonDemo2", buttonDemo2);
    r.Field("hand1", hand1);
    r.Field("hand2", hand2);
    r.Field("indexTutorial", indexTutorial);
}

void Tutorial::OnEnable() {
    // Hide leaves the scale at zero, so without this reset an overlay enabled again would stay
    // invisible.
    GetTransform().SetLocalScale(Vector3(1.0f));
    if (!textDetail)
        return;
    Transform& text = textDetail->GetTransform();
    // A pulse killed halfway leaves the text slightly enlarged; the next one has to start from 1
    // again.
    text.SetLocalScale(Vector3(1.0f));
    // Endless: the text grows from 1 to 1.02 in half a second and shrinks back in the next half.
    textPulse = Tweens::Scale(text, 1.02f, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void Tutorial::OnDisable() {
    // The pulse has no end of its own, so it must be stopped here.
    textPulse.Kill();
}

void Tutorial::Hide() {
    // Shrinking comes before the profile checks, so the hint disappears even when there is no
    // profile to remember it.
    GetTransform().SetLocalScale(Vector3(0.0f));
    Profile* profile = Profile::Instance();
    if (!profile || !profile->Data())
        return;
    // The index is authored data, so it is checked against the number of flags before it is used
    // to write one.
    if (indexTutorial < 0 || indexTutorial >= static_cast<int>(UserData::TUTORIAL_COUNT))
        return;
    profile->TutorialActived()[indexTutorial] = true;
    profile->RequestSave();
}

Animator* Tutorial::ControlAnim() const {
    return GetComponent<Animator>();
}

void Tutorial::PlayAnimation(const char* state) {
    if (Animator* animation = ControlAnim())
        animation->Play(state);
}

// The look is read from the first child of `target`, not from `target` itself; a target without
// children changes nothing. The main sprite is copied at its native size, then up to two children
// are matched by their order and take sprite and colour but keep their own size.
void Tutorial::CopyLook(SceneObject* demo, SceneObject* target) {
    if (!demo || !target || target->GetTransform().ChildCount() == 0)
        return;
    Transform& look = *target->GetTransform().GetChild(0);
    Image* demoImage = demo->GetComponent<Image>();
    if (const Image* lookImage = look.GetSceneObject().GetComponent<Image>();
        demoImage && lookImage) {
        demoImage->SetSprite(lookImage->Sprite());
        demoImage->SetNativeSize();
    }
    Transform& demoNode = demo->GetTransform();
    for (int i = 0; i < 2 && i < look.ChildCount() && i < demoNode.ChildCount(); ++i) {
        const Image* from = look.GetChild(i)->GetSceneObject().GetComponent<Image>();
        Image* to = demoNode.GetChild(i)->GetSceneObject().GetComponent<Image>();
        // A pair lacking an image on either side is skipped, and the other pair is still copied.
        if (!from || !to)
            continue;
        to->SetSprite(from->Sprite());
        to->SetColor(from->GetColor());
    }
}

void Tutorial::SetSpriteButton1(SceneObject* target) {
    CopyLook(buttonDemo1.Get(), target);
}

void Tutorial::SetSpriteButton2(SceneObject* target) {
    CopyLook(buttonDemo2.Get(), target);
}

void Tutorial::Place(SceneObject* object, const Vector3& position) {
    if (object)
        object->GetTransform().SetPosition(position);
}

void Tutorial::SetPosButton1(const Vector3& position) {
    Place(buttonDemo1.Get(), position);
}

void Tutorial::SetPosButton2(const Vector3& position) {
    Place(buttonDemo2.Get(), position);
}

void Tutorial::SetPosHand1(const Vector3& position) {
    // The reference is tested before its object is taken; Place then ignores the null.
    Place(hand1 ? &hand1->GetSceneObject() : nullptr, position);
}

void Tutorial::SetPosHand2(const Vector3& position) {
    Place(hand2 ? &hand2->GetSceneObject() : nullptr, position);
}

void Tutorial::SetPosText(const Vector3& position) {
    Place(textDetail ? &textDetail->GetSceneObject() : nullptr, position);
}

// For a hint with a single correct option: only the second hand and button are hidden, and
// ActiveOption2 brings them back.
void Tutorial::DisableOption2() {
    if (hand2)
        hand2->GetSceneObject().SetActive(false);
    if (buttonDemo2)
        buttonDemo2->SetActive(false);
}

void Tutorial::ActiveOption2() {
    if (hand2)
        hand2->GetSceneObject().SetActive(true);
    if (buttonDemo2)
        buttonDemo2->SetActive(true);
}

}  // namespace Tavi
