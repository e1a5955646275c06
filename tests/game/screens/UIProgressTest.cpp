/*
 * Tests the level progress bar on a small object built by hand: its two level labels, the width of
 * the fill, the colour of its end and the fade that hides it.
 */
#include "game/screens/UIProgress.h"

#include "ScreensFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"

namespace {

class UIProgressTest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Tavi::Profile::Instance()->SetLevel(8);
        // The component is added before its fields are filled, so creation and wiring share one
        // lifecycle batch that ends once the last reference is set.
        world.BeginLifecycleBatch();
        Engine::SceneObject* root = Engine::SceneObject::Create("bar");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        bar = root->AddComponent<Tavi::UIProgress>();
        bar->canvasGroup = root->AddComponent<Engine::CanvasGroup>();
        bar->leftText = Child(*root, "left")->GetSceneObject().AddComponent<Engine::Text>();
        bar->rightText = Child(*root, "right")->GetSceneObject().AddComponent<Engine::Text>();
        bar->fillRT = Child(*root, "fill", {200, 30});
        bar->fillImage = bar->fillRT->GetSceneObject().AddComponent<Engine::Image>();
        bar->fillImage->SetColor({1, 0.5f, 0, 1});
        bar->rightImage = Child(*root, "end")->GetSceneObject().AddComponent<Engine::Image>();
        world.EndLifecycleBatch();
        Frames();
    }
    Tavi::UIProgress* bar = nullptr;
};

TEST_F(UIProgressTest, ShowsThisLevelAndTheNextWithAnEmptyBar) {
    EXPECT_EQ(bar->leftText->GetText(), "8");
    EXPECT_EQ(bar->rightText->GetText(), "9");
    EXPECT_EQ(bar->fillRT->Size(), Engine::Vector2(0, 30));
}

TEST_F(UIProgressTest, TheBarGrowsWithProgressAndTheEndTakesItsColourWhenFull) {
    // The width of 200 given in SetUp() is not what counts here: the bar starts at 0 and half
    // progress gives 140.
    bar->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(bar->fillRT->Size().x, 140.0f);
    EXPECT_FLOAT_EQ(bar->fillRT->Size().y, 30.0f);
    // 0.995 counts as full: the fill keeps the 140 of the last call and the end image takes the
    // fill's colour, seen by its green of 0.5.
    bar->SetProgress(0.995f);
    EXPECT_FLOAT_EQ(bar->fillRT->Size().x, 140.0f) << "a full bar is shown by its end";
    EXPECT_EQ(bar->rightImage->GetColor().g, 0.5f);
}

TEST_F(UIProgressTest, HideFadesTheBarThenTurnsItOff) {
    bar->Hide();
    Seconds(0.3f);
    EXPECT_TRUE(bar->GetSceneObject().ActiveSelf());
    EXPECT_LT(bar->canvasGroup->Alpha(), 1.0f);
    Seconds(0.3f);
    EXPECT_FALSE(bar->GetSceneObject().ActiveSelf());
}

}  // namespace
