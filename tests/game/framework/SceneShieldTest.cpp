/*
 * Drives the scene-covering shields through simulated time and checks their colour, their active
 * state and their fade callback. MakeShield builds a shield object by hand inside the fixture's
 * world and returns it inactive, then a test calls Show or Hide and lets Seconds tick that world
 * so the fades can advance. The fade length is not named here: the tests sample at about 0.3 and
 * 0.6 seconds and so bracket it between the two.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SceneShield.h"

using namespace Engine;
using Tavi::LoadingShield;
using Tavi::SceneShield;

namespace {

class SceneShieldTest : public testing::Test {
protected:
    template <class T>
    T* MakeShield(bool withIcon = false) {
        SceneObject* object = SceneObject::Create("Shield");
        object->AddComponent<RectTransform>();
        // Switched off before the shield component is added, so that it does not wake while image
        // and icon are still unset.
        object->SetActive(false);
        Image* image = object->AddComponent<Image>();
        image->SetColor(Color(0.9f, 0.8f, 0.85f, 0.4f));
        T* shield = object->AddComponent<T>();
        shield->image = image;
        // The branch is compiled for LoadingShield alone, so a T without an icon member still
        // builds; for such a T withIcon has no effect.
        if constexpr (std::is_same_v<T, LoadingShield>) {
            if (withIcon) {
                SceneObject* icon = SceneObject::Create("Icon", &object->GetTransform());
                icon->AddComponent<RectTransform>();
                shield->icon = icon->AddComponent<Image>();
            }
        }
        object->SetActive(true);  // wakes with its references set, as a loaded scene would
        object->SetActive(false);
        return shield;
    }
    void Seconds(float s) {
        // Steps of 0.02, so 0.3 seconds is about 15 ticks; float rounding in t can add one more,
        // which is why the tests keep well away from the exact end of a fade.
        for (float t = 0; t < s; t += 0.02f)
            world.Tick(0.02f);
    }
    World world;
};

TEST_F(SceneShieldTest, PlainShowBlocksInputInvisiblyKeepingItsColour) {
    SceneShield* shield = MakeShield<SceneShield>();
    EXPECT_EQ(shield->image->GetColor(), Color(0, 0, 0, 0));  // made transparent black at creation
    shield->Show();
    EXPECT_TRUE(shield->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(shield->image->GetColor().a, 0.0f);
}

TEST_F(SceneShieldTest, FadeInCallsBackWhenOpaqueAndHideDeactivatesAfterTheFade) {
    SceneShield* shield = MakeShield<SceneShield>();
    int done = 0;
    shield->Show(1.0f, [&] { ++done; });
    // Still fading at 0.3 seconds and finished by 0.6. The hide below is sampled at the same two
    // moments.
    Seconds(0.3f);
    EXPECT_EQ(done, 0);
    Seconds(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(shield->image->GetColor().a, 1.0f);
    shield->Hide();
    Seconds(0.3f);
    EXPECT_TRUE(shield->GetSceneObject().ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(shield->GetSceneObject().ActiveSelf());
    EXPECT_EQ(done, 1);
}

TEST_F(SceneShieldTest, HidingDuringAFadeInStopsItsCallback) {
    SceneShield* shield = MakeShield<SceneShield>();
    int done = 0;
    shield->Show(1.0f, [&] { ++done; });
    Seconds(0.2f);
    shield->Hide();
    // Far longer than a fade, so a callback that outlived Hide would have run by now.
    Seconds(1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(shield->GetSceneObject().ActiveSelf());
}

TEST_F(SceneShieldTest, LoadingShieldKeepsItsColourAndSpinsTheIconOnlyWhenAsked) {
    LoadingShield* shield = MakeShield<LoadingShield>(true);
    EXPECT_FLOAT_EQ(shield->image->GetColor().r, 0.9f);  // the authored colour stays
    shield->Show(false, 1.0f, {});
    Seconds(0.6f);
    EXPECT_FALSE(shield->icon->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(shield->IconSpinning());
    // Shown again with no Hide between, so the icon has to come on for a shield that is already
    // up.
    shield->Show(true, 1.0f, {});
    Seconds(0.6f);
    EXPECT_TRUE(shield->icon->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(shield->IconSpinning());
    EXPECT_FLOAT_EQ(shield->icon->GetColor().a, 1.0f);
    const float turned = shield->icon->GetTransform().LocalEulerAngles().z;
    // Compares for a changed angle and nothing more, which leaves the speed and direction of the
    // spin free.
    Seconds(0.1f);
    EXPECT_NE(shield->icon->GetTransform().LocalEulerAngles().z, turned);
    shield->Hide();
    Seconds(0.7f);
    EXPECT_FALSE(shield->IconSpinning());
}

}  // namespace
