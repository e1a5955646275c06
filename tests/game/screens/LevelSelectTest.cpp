#include "game/screens/LevelSelect.h"

#include "ScreensFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"

namespace {

using Tavi::SceneID;

class LevelSelectTest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        builders["Gameplay"] = [](Engine::SceneObject& root) {
            root.AddComponent<Tavi::Scene>()->SetAliveAfterClose(false);
        };
        manager->OpenScene(SceneID::Gameplay);
        Seconds(0.2f);
        Tavi::Profile::Instance()->SetLevel(3);
        world.BeginLifecycleBatch();
        Engine::SceneObject* root = Engine::SceneObject::Create("Canvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        Engine::RectTransform* box = Child(*root, "levels", {400, 90});
        box->GetSceneObject().AddComponent<Engine::Image>();
        dropdown = box->GetSceneObject().AddComponent<Engine::Dropdown>();
        dropdown->SetCaptionText(
            Child(box->GetSceneObject(), "caption")->GetSceneObject().AddComponent<Engine::Text>());
        select = root->AddComponent<Tavi::LevelSelect>();
        select->dropdown = dropdown;
        world.EndLifecycleBatch();
        Frames(2);
    }
    Engine::Dropdown* dropdown = nullptr;
    Tavi::LevelSelect* select = nullptr;
};

TEST_F(LevelSelectTest, ListsEveryLevelByNumberAndNameWithThePlayedOneChosen) {
    const auto& levels = Tavi::AssetManager::LevelList();
    ASSERT_GE(levels.size(), 3u);
    ASSERT_EQ(dropdown->Options().size(), levels.size());
    EXPECT_EQ(dropdown->Options()[0], "1. " + levels[0]);
    EXPECT_EQ(dropdown->Options().back(), std::to_string(levels.size()) + ". " + levels.back());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "3. " + levels[2]);
}

TEST_F(LevelSelectTest, ChoosingAnotherLevelPlaysItAndTheSameOneDoesNothing) {
    builds.clear();
    dropdown->SetValue(2);  // unchanged: no event at all
    select->OnValueChange(2);
    Seconds(0.5f);
    EXPECT_EQ(builds["Gameplay"], 0);
    EXPECT_EQ(Tavi::Profile::Instance()->Level(), 3);
    dropdown->SetValue(0);
    Seconds(0.5f);
    EXPECT_EQ(Tavi::Profile::Instance()->Level(), 1);
    EXPECT_EQ(builds["Gameplay"], 1) << "a fresh gameplay scene";
}

TEST_F(LevelSelectTest, ShownAgainItShowsTheLevelBeingPlayed) {
    builds.clear();
    select->GetSceneObject().SetActive(false);
    Tavi::Profile::Instance()->SetLevel(5);
    select->GetSceneObject().SetActive(true);
    EXPECT_EQ(dropdown->Value(), 4);
    Seconds(0.5f);
    EXPECT_EQ(builds["Gameplay"], 0) << "showing it changes nothing";
}

}  // namespace
