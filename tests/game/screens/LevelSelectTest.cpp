/*
 * Drives the level chooser in its two forms, over a dropdown and over a recycling list of rows.
 * Each fixture first opens a Gameplay scene and sets the profile to level 3, then builds the
 * chooser by hand inside a lifecycle batch, so its fields are filled before it wakes. The tests
 * choose a level and look at three results: the level in the profile, the number of Gameplay
 * builds and the text shown.
 */
#include "game/screens/LevelSelect.h"

#include <algorithm>

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/screens/UIListWrapper.h"

namespace {

using Tavi::SceneID;

class LevelSelectTest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The builder has to be registered before the scene is opened. Because the scene does not
        // stay alive after closing, playing a level again must build it anew, which raises the
        // count in builds.
        builders["Gameplay"] = [](Engine::SceneObject& root) {
            root.AddComponent<Tavi::Scene>()->SetAliveAfterClose(false);
        };
        manager->OpenScene(SceneID::Gameplay);
        Seconds(0.2f);
        // Levels count from 1 and dropdown options from 0, so level 3 is expected as value 2. It
        // is set before the chooser exists, which makes it the level the chooser starts with.
        Tavi::Profile::Instance()->SetLevel(3);
        // Components added from here on wake when the batch ends. Without the batch LevelSelect
        // could wake before its dropdown is assigned.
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
    // The checks below read levels[2], so at least three levels are needed.
    ASSERT_GE(levels.size(), 3u);
    ASSERT_EQ(dropdown->Options().size(), levels.size());
    EXPECT_EQ(dropdown->Options()[0], "1. " + levels[0]);
    EXPECT_EQ(dropdown->Options().back(), std::to_string(levels.size()) + ". " + levels.back());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "3. " + levels[2]);
}

TEST_F(LevelSelectTest, ChoosingAnotherLevelPlaysItAndTheSameOneDoesNothing) {
    // Drops the build made in SetUp, so that only builds caused by this test are counted.
    builds.clear();
    dropdown->SetValue(2);  // unchanged: no event at all
    // Setting the same value raises no event, so the handler is called directly to prove that
    // LevelSelect itself ignores the level already being played.
    select->OnValueChange(2);
    Seconds(0.5f);
    // Indexing the cleared map creates the missing entry with 0, which is what "not built" looks
    // like.
    EXPECT_EQ(builds["Gameplay"], 0);
    EXPECT_EQ(Tavi::Profile::Instance()->Level(), 3);
    dropdown->SetValue(0);
    Seconds(0.5f);
    EXPECT_EQ(Tavi::Profile::Instance()->Level(), 1);
    EXPECT_EQ(builds["Gameplay"], 1) << "a fresh gameplay scene";
}

TEST_F(LevelSelectTest, ShownAgainItShowsTheLevelBeingPlayed) {
    builds.clear();
    // The level changes while the chooser is hidden. No frame runs between showing it and the
    // check, so the new value must be taken over during SetActive itself: level 5 becomes value 4.
    select->GetSceneObject().SetActive(false);
    Tavi::Profile::Instance()->SetLevel(5);
    select->GetSceneObject().SetActive(true);
    EXPECT_EQ(dropdown->Value(), 4);
    // Half a second gives a wrongly started level time to load; updating the dropdown from the
    // profile must not count as the player's choice.
    Seconds(0.5f);
    EXPECT_EQ(builds["Gameplay"], 0) << "showing it changes nothing";
}

}  // namespace

namespace {

// The chooser over a recycling list 3 rows high with a pool of 5 rows.
class LevelSelectListTest : public Testing::ScreensFixture {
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
        select = root->AddComponent<Tavi::LevelSelect>();
        select->caption = Child(*root, "caption")->GetSceneObject().AddComponent<Engine::Text>();
        // The panel serves as the viewport: 300 high with rows of 100 gives the three visible
        // rows.
        Engine::RectTransform* panel = Child(*root, "panel", {400, 300});
        auto* scroll = panel->GetSceneObject().AddComponent<Engine::ScrollRect>();
        // The content starts with no height and hangs from the top edge of the panel by its
        // anchors and pivot, so the rows run downwards from y = 0 into negative values.
        Engine::RectTransform* content = Child(panel->GetSceneObject(), "content", {400, 0});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        Engine::RectTransform* row = Child(content->GetSceneObject(), "row", {400, 100});
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        // Child gave the row a size delta 400 wide; with anchors stretched over the full width it
        // is set to 0, leaving only the height fixed.
        row->SetSizeDelta({0, 100});
        row->GetSceneObject().AddComponent<Engine::Image>();
        row->GetSceneObject().AddComponent<Engine::Button>();
        Child(row->GetSceneObject(), "label")->GetSceneObject().AddComponent<Engine::Text>();
        scroll->SetContent(content);
        list = root->AddComponent<Tavi::UIListWrapper>();
        list->scroll = scroll;
        list->viewport = panel;
        list->content = content;
        list->capacity = 5;
        // Wired while the batch is still open, so LevelSelect and the list find each other
        // complete when they wake.
        select->list = list;
        select->listPanel = &panel->GetSceneObject();
        world.EndLifecycleBatch();
        Frames(2);
    }

    // The labels of the rows switched on, top to bottom.
    std::vector<std::string> ShownRows() const {
        // The pool's order need not be the order on screen, so rows are sorted by position. Lower
        // rows have smaller y, and negating it turns 0, -100, -200 into 0, 100, 200, with the top
        // row first.
        std::vector<std::pair<float, std::string>> rows;
        for (const auto& view : list->Items())
            if (view->GetSceneObject().ActiveSelf())
                rows.emplace_back(
                    -view->AnchoredPosition().y,
                    view->GetSceneObject().GetComponentInChildren<Engine::Text>()->GetText());
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> labels;
        for (auto& [y, label] : rows)
            labels.push_back(label);
        return labels;
    }

    Tavi::LevelSelect* select = nullptr;
    Tavi::UIListWrapper* list = nullptr;
};

TEST_F(LevelSelectListTest, OnlyThePoolOfRowsExistsAndTheListOpensOnThePlayedLevel) {
    const auto& levels = Tavi::AssetManager::LevelList();
    // More levels than pooled rows are needed to show that rows are reused, and levels[5] is read
    // below.
    ASSERT_GT(levels.size(), 5u);
    EXPECT_EQ(list->Items().size(), 5u);
    // The row built in SetUp does not come on top of the pool: content holds five children, not
    // six.
    EXPECT_EQ(list->content->GetTransform().ChildCount(), 5);
    EXPECT_FALSE(select->listPanel->ActiveSelf());
    EXPECT_EQ(select->caption->GetText(), "3. " + levels[2]);
    select->ToggleList();
    EXPECT_TRUE(select->listPanel->ActiveSelf());
    // Opening scrolls the played level to the top, and four of the five pooled rows are switched
    // on.
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"3. " + levels[2], "4. " + levels[3],
                                                     "5. " + levels[4], "6. " + levels[5]}));
    select->ToggleList();
    EXPECT_FALSE(select->listPanel->ActiveSelf());
}

TEST_F(LevelSelectListTest, TappingARowPlaysThatLevelAndARecycledRowPlaysItsNewOne) {
    const auto& levels = Tavi::AssetManager::LevelList();
    select->ToggleList();
    // The content is moved in code, so OnScrolled is called by hand to make the list follow the
    // new position.
    list->content->SetAnchoredPosition({0, 0});  // back to the top: the rows are filled again
    list->OnScrolled();
    builds.clear();
    Engine::Button* firstRow = nullptr;
    // Rows that are switched off are skipped, since their position does not matter. The top row
    // sits at exactly 0, so comparing the floats directly works.
    for (const auto& view : list->Items())
        if (view->GetSceneObject().ActiveSelf() && view->AnchoredPosition().y == 0.0f)
            firstRow = view->GetSceneObject().GetComponent<Engine::Button>();
    ASSERT_NE(firstRow, nullptr);
    // The list opened with level 3 at the top. The button must act on the level its row shows now;
    // a level remembered from an earlier filling would start the wrong one.
    firstRow->onClick.Invoke();
    Seconds(0.5f);
    EXPECT_EQ(Tavi::Profile::Instance()->Level(), 1);
    EXPECT_EQ(builds["Gameplay"], 1);
    EXPECT_FALSE(select->listPanel->ActiveSelf());
    EXPECT_EQ(select->caption->GetText(), "1. " + levels[0]);
}

}  // namespace
