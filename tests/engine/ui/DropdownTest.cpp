/*
 * Drives a dropdown as a player would, through taps on the screen, and checks its value, its
 * caption and the changes it reports. The fixture builds a dropdown with four options and a
 * caption and logs each reported value; a test opens the list with a tap, looks up an entry by
 * index and taps the centre of its rectangle. Entries are looked up only once the list is open,
 * because the taps aim at where they then stand. Indices count from 0, so entry 2 is "3. Mint".
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

using Testing::RectSpec;
using Testing::UITestScene;

class DropdownTest : public ::testing::Test {
protected:
    DropdownTest() {
        dropdown = scene.Add<Dropdown>("levels", nullptr,
                                       {.anchoredPosition = {0, 400}, .sizeDelta = {600, 100}});
        dropdown->GetSceneObject().AddComponent<Image>();
        caption = scene.Add<Text>("caption", &dropdown->GetTransform(), {});
        dropdown->SetCaptionText(caption);
        dropdown->SetOptions({"1. Strawberry", "2. Lemon", "3. Mint", "4. Plum"});
        // Added after the options are set, so the log holds only what the tests themselves cause.
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        scene.Frame();
    }
    Vector2 CentreOf(const RectTransform& rect) const { return rect.ScreenRect().Center(); }
    void Open() { scene.Tap(CentreOf(dropdown->GetRectTransform())); }

    UITestScene scene;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, PickingAnOptionSetsTheValueShowsItAndCloses) {
    EXPECT_EQ(caption->GetText(), "1. Strawberry");
    Open();
    ASSERT_TRUE(dropdown->IsExpanded());
    RectTransform* item = dropdown->ItemOf(2);
    ASSERT_NE(item, nullptr);
    // Screen y grows upwards: the entry's top edge may not lie above the dropdown's bottom edge,
    // give or take a pixel.
    EXPECT_LT(item->ScreenRect().Max().y, dropdown->GetRectTransform().ScreenRect().y + 1)
        << "the list opens below";
    scene.Tap(CentreOf(*item));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "3. Mint");
    EXPECT_FALSE(dropdown->IsExpanded());

    Open();
    scene.Tap(CentreOf(*dropdown->ItemOf(2)));
    EXPECT_EQ(changes, std::vector<int>{2}) << "choosing the current option changes nothing";
}

TEST_F(DropdownTest, ATouchOutsideTheListClosesItWithoutAChange) {
    Open();
    scene.Tap({50, 50});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    scene.Frame();
    scene.Touch(0, TouchPhase::Began, {50, 50});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "the blocker is gone";
}

TEST_F(DropdownTest, ValuesAreClampedAndOnlyChangesAreReported) {
    dropdown->SetValue(9);
    dropdown->SetValue(3);
    dropdown->SetValue(-4);
    dropdown->SetValueWithoutNotify(1);
    // With four options, 9 becomes 3 and is reported, 3 is then no change, -4 becomes 0 and is
    // reported, and the silent set to 1 shows only in the caption.
    EXPECT_EQ(changes, (std::vector<int>{3, 0}));
    EXPECT_EQ(caption->GetText(), "2. Lemon");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
}

TEST_F(DropdownTest, WithoutRoomBelowTheListOpensAbove) {
    dropdown->GetRectTransform().SetAnchoredPosition({0, -900});
    Open();
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_GT(dropdown->ItemOf(3)->ScreenRect().y,
              dropdown->GetRectTransform().ScreenRect().Max().y - 1);
}

TEST_F(DropdownTest, ALongListScrollsToShowTheChosenEntry) {
    std::vector<std::string> levels;
    for (int i = 1; i <= 100; ++i)
        levels.push_back(std::to_string(i) + ". Level");
    dropdown->SetOptions(levels);
    dropdown->SetValueWithoutNotify(80);
    Open();
    RectTransform* chosen = dropdown->ItemOf(80);
    ASSERT_NE(chosen, nullptr);
    // Two levels above the entry is the window through which part of the long list shows.
    const auto* list = dynamic_cast<const RectTransform*>(chosen->Parent()->Parent());
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->ScreenRect().height, dropdown->ListHeight() + 1e-3f);
    const Rect window = list->ScreenRect();
    EXPECT_TRUE(window.Contains(CentreOf(*chosen))) << "the chosen entry is in view";
    EXPECT_FALSE(window.Contains(CentreOf(*dropdown->ItemOf(0))));
    // Taps the neighbour of the current entry, since tapping 80 again would report nothing.
    scene.Tap(CentreOf(*dropdown->ItemOf(79)));
    EXPECT_EQ(changes, std::vector<int>{79});
}

}  // namespace
}  // namespace Engine
