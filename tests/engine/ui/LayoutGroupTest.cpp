/*
 * Places child rectangles with the layout groups and compares their screen positions with sums
 * worked out by hand. The horizontal tests share a row 1000 wide with five slots of 150 and
 * spacing 20, change one setting or hide slots, run the layout and read the left edges. The layout
 * has to run between a change and the reading, either by a forced update or by a frame. The
 * vertical test builds its own column.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {
namespace {

using Testing::RectSpec;
using Testing::UITestScene;

class HorizontalLayoutTest : public ::testing::Test {
protected:
    HorizontalLayoutTest() {
        row = scene.Rect("row", nullptr, {.sizeDelta = {1000, 200}});
        layout = row->GetSceneObject().AddComponent<HorizontalLayoutGroup>();
        layout->SetSpacing(20);
        layout->SetChildAlignment(TextAnchor::MiddleCenter);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        for (int i = 0; i < 5; ++i)
            slots.push_back(scene.Rect("slot", row, {.sizeDelta = {150, 100}}));
    }
    // Left edges measured from the row's own left edge, so the row's place on the screen does not
    // matter. Hidden slots are left out, which makes the list shorter than the slots.
    std::vector<float> Lefts() const {
        std::vector<float> lefts;
        for (const RectTransform* slot : slots) {
            if (slot->GetSceneObject().ActiveSelf())
                lefts.push_back(slot->ScreenRect().x - row->ScreenRect().x);
        }
        return lefts;
    }
    UITestScene scene;
    RectTransform* row = nullptr;
    HorizontalLayoutGroup* layout = nullptr;
    std::vector<RectTransform*> slots;
};

TEST_F(HorizontalLayoutTest, AForcedUpdateRecentresTheShownSlotsAtOnce) {
    layout->ForceUpdate();
    // 5 × 150 + 4 × 20 = 830 wide, centred in 1000.
    EXPECT_EQ(Lefts(), (std::vector<float>{85, 255, 425, 595, 765}));
    EXPECT_NEAR(slots[0]->ScreenRect().y - row->ScreenRect().y, 50, 1e-3f);

    slots[3]->GetSceneObject().SetActive(false);
    slots[4]->GetSceneObject().SetActive(false);
    layout->ForceUpdate();
    // Three slots take 3 × 150 + 2 × 20 = 490, so the first starts at (1000 - 490) / 2 = 255.
    EXPECT_EQ(Lefts(), (std::vector<float>{255, 425, 595}));
}

TEST_F(HorizontalLayoutTest, LayoutsAlsoRunEveryFrameOnTheirOwn) {
    slots[0]->GetSceneObject().SetActive(false);
    scene.Frame();
    // Four slots take 660, which leaves 170 on each side; the hidden first slot keeps no gap.
    EXPECT_EQ(Lefts(), (std::vector<float>{170, 340, 510, 680}));
}

TEST_F(HorizontalLayoutTest, AlignmentPaddingAndExpansionPlaceTheCells) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool expand;
        bool control;
        std::vector<float> lefts;
        float width;
    };
    // The slots are shared between the cases, so the one that resizes them to 182 comes last; a
    // later case that leaves widths alone would start from 182 instead of 150. Only the horizontal
    // half of each alignment shows in these numbers.
    const Case cases[] = {
        {"left with padding", TextAnchor::UpperLeft, false, false, {10, 180, 350, 520, 690}, 150},
        {"right", TextAnchor::LowerRight, false, false, {170, 340, 510, 680, 850}, 150},
        // 990 of room, 80 of spacing: cells of 182 with the slot centred in each.
        {"expanded cells", TextAnchor::MiddleCenter, true, false, {26, 228, 430, 632, 834}, 150},
        {"expanded and sized", TextAnchor::MiddleCenter, true, true, {10, 212, 414, 616, 818}, 182},
    };
    layout->SetPadding({.left = 10, .right = 0, .top = 0, .bottom = 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout->SetChildAlignment(c.alignment);
        layout->SetChildForceExpandWidth(c.expand);
        layout->SetChildControlWidth(c.control);
        layout->ForceUpdate();
        const auto lefts = Lefts();
        ASSERT_EQ(lefts.size(), c.lefts.size());
        for (std::size_t i = 0; i < lefts.size(); ++i)
            EXPECT_NEAR(lefts[i], c.lefts[i], 1e-3f);
        EXPECT_NEAR(slots[0]->Size().x, c.width, 1e-3f);
    }
}

TEST(VerticalLayoutTest, StacksFromTheTopAndCanStretchAcross) {
    UITestScene scene;
    RectTransform* column = scene.Rect("column", nullptr, {.sizeDelta = {400, 1000}});
    auto* layout = column->GetSceneObject().AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({.left = 0, .right = 0, .top = 30, .bottom = 0});
    layout->SetSpacing(10);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlWidth(true);
    RectTransform* a = scene.Rect("a", column, {.sizeDelta = {100, 50}});
    RectTransform* b = scene.Rect("b", column, {.sizeDelta = {100, 80}});
    layout->ForceUpdate();
    // Screen y grows upwards, so distances down the column are measured from its top edge.
    const float top = column->ScreenRect().Max().y;
    EXPECT_NEAR(top - a->ScreenRect().Max().y, 30, 1e-3f);
    EXPECT_NEAR(top - b->ScreenRect().Max().y, 30 + 50 + 10, 1e-3f);
    EXPECT_NEAR(b->Size().x, 400, 1e-3f) << "controlled and expanded across";
}

}  // namespace
}  // namespace Engine
