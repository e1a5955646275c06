/*
 * Tests a scrolling list that reuses a small pool of row views, by the row indices it asks to have
 * filled and by where the active views stand. The fixture builds a viewport, a content rect and
 * one model row, and its callback records each filled index and the view given to it. Tests then
 * move the content, tell the list, and compare the record with the rows that should have come into
 * view; clearing the record before a move leaves just that move's fills in it.
 */
#include "game/screens/UIListWrapper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIComponents.h"

namespace {

using Engine::RectTransform;
using Engine::SceneObject;

// A viewport 5.5 rows high (550 units) over rows of 90 units with 10 between them.
class UIListWrapperTest : public ::testing::Test {
protected:
    static constexpr float ROW = 100.0f;

    void SetUp() override {
        Engine::RegisterUIComponents();
        SceneObject* root = SceneObject::Create("List");
        RectTransform* view = root->AddComponent<RectTransform>();
        view->SetSizeDelta({600, 550});
        auto* scroll = root->AddComponent<Engine::ScrollRect>();
        SceneObject* contentObject = SceneObject::Create("Content", &root->GetTransform());
        RectTransform* content = contentObject->AddComponent<RectTransform>();
        // Content and row hang from the top edge. Moving the content up therefore scrolls down the
        // list, and row i stands at -100 times i, for example row 3 at -300.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        SceneObject* model = SceneObject::Create("Row", &contentObject->GetTransform());
        RectTransform* row = model->AddComponent<RectTransform>();
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        row->SetSizeDelta({0, 90});
        scroll->SetContent(content);
        list = root->AddComponent<Tavi::UIListWrapper>();
        list->spacing = 10;
        list->scroll = scroll;
        list->viewport = view;
        list->content = content;
        // Entries in rowOf are overwritten, not erased, so an index that has scrolled away keeps
        // its last view there. Look up an index while it is showing.
        list->onItemVisible = [this](SceneObject& item, int index) {
            shown.push_back(index);
            EXPECT_FALSE(item.ActiveSelf()) << "filled before it is switched on";
            rowOf[index] = &item;
        };
    }

    void ScrollTo(float y) {
        list->content->SetAnchoredPosition({0, y});
        list->OnScrolled();
    }

    // Each visible index has one active view, at its own place; no other view is on.
    void ExpectRowsInPlace(int first, int last) {
        EXPECT_EQ(list->FirstVisible(), first);
        EXPECT_EQ(list->LastVisible(), last);
        int active = 0;
        for (const auto& view : list->Items()) {
            if (!view->GetSceneObject().ActiveSelf())
                continue;
            ++active;
            const float y = view->AnchoredPosition().y;
            // Turns the place back into an index by rounding: -300 gives 3.5, cut to 3. The exact
            // check that follows catches a view standing between two places.
            const int index = static_cast<int>(-y / ROW + 0.5f);
            EXPECT_FLOAT_EQ(y, -index * ROW);
            EXPECT_GE(index, first);
            EXPECT_LE(index, last);
            EXPECT_EQ(rowOf[index], &view->GetSceneObject()) << index;
        }
        EXPECT_EQ(active, last - first + 1);
    }

    static std::vector<int> Range(int first, int last) {
        std::vector<int> r;
        for (int i = first; i <= last; ++i)
            r.push_back(i);
        return r;
    }

    Engine::World world;
    Tavi::UIListWrapper* list = nullptr;
    std::vector<int> shown;
    std::map<int, SceneObject*> rowOf;
};

TEST_F(UIListWrapperTest, AHundredItemsShowTheFirstSixInOrderWithTenViews) {
    // 5.5 rows of viewport need six views, and four more wait in the pool. The content is 100 *
    // 100 - 10 = 9990 high, because no gap follows the last row.
    list->Init(100);
    EXPECT_EQ(list->Items().size(), 10u);
    EXPECT_FLOAT_EQ(list->ItemSize(), ROW);
    EXPECT_EQ(list->MaxVisible(), 6);
    EXPECT_EQ(shown, Range(0, 5));
    ExpectRowsInPlace(0, 5);
    EXPECT_FLOAT_EQ(list->content->SizeDelta().y, 100 * ROW - 10);
}

TEST_F(UIListWrapperTest, EachRowDownFillsOneNewRowFromThePoolAndTheTopViewComesRound) {
    list->Init(100);
    SceneObject* top = rowOf[0];
    for (int step = 1; step <= 5; ++step) {
        shown.clear();
        ScrollTo(step * ROW);
        EXPECT_EQ(shown, std::vector<int>{step + 5});
        ExpectRowsInPlace(step, step + 5);
        // Rows 6 to 9 take the four spare views in steps 1 to 4, so row 0's view stays off until
        // step 5 needs it for row 10.
        if (step < 5) {
            EXPECT_FALSE(top->ActiveSelf());
        }
    }
    EXPECT_EQ(rowOf[10], top);  // the view that left at the top went to the back of the pool
    EXPECT_EQ(list->Items().size(), 10u);
}

TEST_F(UIListWrapperTest, HalfARowUpBringsTheTopRowBackAndSmallMovesFillNothing) {
    list->Init(100);
    ScrollTo(ROW);
    shown.clear();
    ScrollTo(ROW * 0.5f);  // row 0 comes back in at the top, row 6 stays in view
    EXPECT_EQ(shown, std::vector<int>{0});
    ExpectRowsInPlace(0, 6);
    shown.clear();
    // The viewport covers 60 to 610 here and touches rows 0 to 6, so seven rows can be on although
    // MaxVisible() is 6.
    ScrollTo(ROW * 0.6f);  // nothing enters or leaves
    EXPECT_TRUE(shown.empty());
    ScrollTo(0);  // row 6 leaves at the bottom
    EXPECT_TRUE(shown.empty());
    ExpectRowsInPlace(0, 5);
}

TEST_F(UIListWrapperTest, ScrollingThroughTheScrollViewEventUpdatesTheRows) {
    list->Init(100);
    shown.clear();
    list->content->SetAnchoredPosition({0, 3 * ROW});
    list->scroll->onValueChanged.Invoke({0, 0.5f});
    // Rows 3 to 5 were on already and keep their views, so the callback runs for the three new
    // ones.
    EXPECT_EQ(shown, Range(6, 8));
    ExpectRowsInPlace(3, 8);
}

TEST_F(UIListWrapperTest, AFlingPastThePoolRefreshesEveryVisibleRowInPlace) {
    list->Init(100);
    shown.clear();
    ScrollTo(40 * ROW + 30);
    EXPECT_EQ(shown, Range(40, 45));
    ExpectRowsInPlace(40, 45);
    shown.clear();
    ScrollTo(2 * ROW);  // and a fling back up
    EXPECT_EQ(shown, Range(2, 7));
    ExpectRowsInPlace(2, 7);
    shown.clear();
    // The viewport ends at 10000, where a row 100 would begin, so the last index has to be held at
    // 99.
    ScrollTo(94.5f * ROW);  // the end of the list: indices past the last are not shown
    EXPECT_EQ(shown, Range(94, 99));
    ExpectRowsInPlace(94, 99);
}

TEST_F(UIListWrapperTest, AListShorterThanTheViewportShowsEachRowOnce) {
    list->Init(3);
    EXPECT_EQ(shown, Range(0, 2));
    ExpectRowsInPlace(0, 2);
    EXPECT_FLOAT_EQ(list->content->SizeDelta().y, 3 * ROW - 10);
}

TEST_F(UIListWrapperTest, NoItemsShrinkTheContentRunNoCallbackAndLeaveNoRowShowing) {
    list->Init(100);
    ScrollTo(10 * ROW);
    shown.clear();
    // The height formula would give -10 for no items, so this case needs a height of 0 of its own.
    // The old scroll offset of 1000 has to go as well.
    list->SetItemCount(0);
    EXPECT_TRUE(shown.empty());
    EXPECT_FLOAT_EQ(list->content->SizeDelta().y, 0);
    EXPECT_FLOAT_EQ(list->ContentPosition(), 0);
    for (const auto& view : list->Items())
        EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
    ScrollTo(ROW);
    EXPECT_TRUE(shown.empty());
    list->SetItemCount(20);  // filled again from the top
    EXPECT_EQ(shown, Range(0, 5));
    ExpectRowsInPlace(0, 5);
}

}  // namespace
