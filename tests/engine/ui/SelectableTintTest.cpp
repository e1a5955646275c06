/*
 * Hides and shows a button and reads its image's tint right after either switch, with no tick
 * between, so the normal white must return at once and not fade in over later frames.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

TEST(SelectableTint, AButtonShownAgainTakesItsNormalTintAtOnce) {
    World world;
    SceneObject* object = SceneObject::Create("Button");
    object->AddComponent<RectTransform>();
    Image* image = object->AddComponent<Image>();
    object->AddComponent<Button>();
    world.Tick(0.016f);
    object->SetActive(false);
    EXPECT_NE(image->Tint(), Color::White());  // disabled while hidden
    object->SetActive(true);
    EXPECT_EQ(image->Tint(), Color::White());
}

}  // namespace
