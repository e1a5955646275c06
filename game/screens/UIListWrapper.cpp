/*
 * Shows a long list with a small pool of row views that are moved and refilled as the content
 * scrolls. Init collects the views and measures a row, and must succeed before a new item count
 * has any effect. OnScrolled turns the scroll offset into a range of indices and passes it to
 * FullRefresh or IncrementalUpdate. Both rely on the order of `items`: its front is the first
 * visible row, `last` marks the last one, and spare views follow.
 */
#include "game/screens/UIListWrapper.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/serialize/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Tavi {

void UIListWrapper::Init(int itemCount) {
    if (!viewport || !content)
        return;
    viewportHeight = viewport->Size().y;
    if (scroll)
        scroll->onValueChanged.AddListener(GetSceneObject(),
                                           [this](Engine::Vector2) { OnScrolled(); });
    items.clear();
    Engine::Transform& parent = content->GetTransform();
    Engine::SceneObject* model = itemTemplate.Get();
    int made = 0;
    // Without a template the first child of the content is both the model and the first pooled
    // view, so a capacity of 10 then needs only 9 copies.
    if (!model && parent.ChildCount() > 0) {
        model = &parent.GetChild(0)->GetSceneObject();
        AddView(*model);
        made = 1;
    }
    if (!model)
        return;
    for (; made < capacity; ++made) {
        if (Engine::SceneObject* copy = Engine::Instantiate(model, &parent))
            AddView(*copy);
    }
    const auto* first =
        parent.ChildCount() > 0
            ? parent.GetChild(0)->GetSceneObject().GetComponent<Engine::RectTransform>()
            : nullptr;
    // A row's pitch is its height plus the spacing: 100 and 10 give 110. In a viewport of 500,
    // maxVisible is then 5, from 5.54 cut to a whole number.
    itemSize = (first ? first->Size().y : 0.0f) + static_cast<float>(spacing);
    if (itemSize <= 0.0f)
        return;
    maxVisible = static_cast<int>(viewportHeight / itemSize + 1.0f);
    initialized = true;
    nItems = itemCount;
    UpdateItemCount();
}

void UIListWrapper::AddView(Engine::SceneObject& view) {
    auto* rect = view.GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    rect->SetLocalPosition({0, 0, 0});
    rect->SetLocalRotation(Engine::Quaternions::Identity());
    // Views wait switched off until ShowItem gives them an index.
    view.SetActive(false);
    items.push_back(rect);
}

void UIListWrapper::SetItemCount(int value) {
    nItems = value;
    UpdateItemCount();
}

void UIListWrapper::UpdateItemCount() {
    if (!content || itemSize <= 0.0f)
        return;
    // nItems is one past the last valid index, so OnScrolled recognises a reset and rebuilds all
    // rows. The list also returns to its top.
    iFirstVisible = nItems;
    iLastVisible = nItems;
    content->SetAnchoredPosition({0, 0});
    // An empty list has no height, and no rows left over from before.
    const float height = itemSize * static_cast<float>(nItems) - static_cast<float>(spacing);
    content->SetSizeDelta({content->SizeDelta().x, std::max(0.0f, height)});
    // OnScrolled returns at once for an empty list, so the old rows have to be hidden here.
    if (nItems <= 0)
        HideAll();
    OnScrolled();
}

float UIListWrapper::ContentPosition() const {
    return content ? content->AnchoredPosition().y : 0.0f;
}

void UIListWrapper::OnScrolled() {
    if (nItems <= 0 || itemSize <= 0.0f || items.empty())
        return;
    const float p = ContentPosition();
    // With a pitch of 110, an offset of 250 and a viewport of 500, the range is rows 2 to 6. The
    // clamp below cuts it to 2 to 4 in a list of five.
    int f = static_cast<int>(p / itemSize);
    int l = static_cast<int>((p + viewportHeight) / itemSize);
    if (f == iFirstVisible && l == iLastVisible)
        return;
    f = std::clamp(f, 0, nItems - 1);
    l = std::clamp(l, 0, nItems - 1);
    const int oldFirst = iFirstVisible;
    const int oldLast = iLastVisible;
    iFirstVisible = f;
    iLastVisible = l;
    // After a reset the old range names no rows at all, however short the list is.
    const bool reset = oldFirst >= nItems || oldLast >= nItems;
    // A jump of maxVisible rows or more redraws everything; smaller moves reuse the rows that stay
    // in view.
    if (reset || f - oldFirst >= maxVisible || oldLast - l >= maxVisible)
        FullRefresh();
    else
        IncrementalUpdate(oldFirst, oldLast);
}

// Every view goes off, not only those of the old range: after a reset it names none of them.
void UIListWrapper::FullRefresh() {
    HideAll();
    Node node = items.begin();
    // Stops at the end of the pool if the range is longer than the number of views.
    for (int i = iFirstVisible; i <= iLastVisible && node != items.end(); ++i, ++node) {
        ShowItem(**node, -static_cast<float>(i) * itemSize, i);
        last = node;
    }
}

void UIListWrapper::IncrementalUpdate(int oldFirst, int oldLast) {
    const int f = iFirstVisible;
    const int l = iLastVisible;
    if (f > oldFirst) {
        // Rows leaving at the top go to the back as spares. From 0-4 to 2-6 two views move, and
        // the loop for new bottom rows reuses spares for 5 and 6. The cap keeps the view at `last`
        // from being moved.
        for (int moved = std::min(f - oldFirst, oldLast - oldFirst); moved > 0; --moved) {
            if (items.front())
                items.front()->GetSceneObject().SetActive(false);
            items.splice(items.end(), items, items.begin());
        }
    }
    // Rows leaving at the bottom are hidden and `last` steps back, which frees views at the tail
    // before the final loop takes them.
    for (int i = l + 1; i <= oldLast && last != items.begin(); ++i) {
        if (*last)
            (*last)->GetSceneObject().SetActive(false);
        --last;
    }
    for (int i = oldLast + 1; i <= l; ++i) {
        if (std::next(last) == items.end())
            break;
        ++last;
        ShowItem(**last, -static_cast<float>(i) * itemSize, i);
    }
    // Runs downwards because each view is put at the front: from 2-6 to 0-4, row 1 goes in first
    // and then row 0. Splicing keeps `last` valid.
    for (int i = oldFirst - 1; i >= f; --i) {
        items.splice(items.begin(), items, std::prev(items.end()));
        ShowItem(*items.front(), -static_cast<float>(i) * itemSize, i);
    }
}

void UIListWrapper::HideAll() {
    for (const auto& view : items)
        if (view)
            view->GetSceneObject().SetActive(false);
}

void UIListWrapper::ShowItem(Engine::RectTransform& item, float pos, int index) {
    item.SetAnchoredPosition({0, pos});
    // The row is filled before it is switched on, so it does not appear with the content of its
    // former index.
    if (onItemVisible)
        onItemVisible(item.GetSceneObject(), index);
    item.GetSceneObject().SetActive(true);
}

// The pool and the visible range are not listed, as Init and OnScrolled work them out.
void UIListWrapper::Reflect(Engine::Reflector& r) {
    r.Field("spacing", spacing);
    r.Field("scroll", scroll);
    r.Field("viewport", viewport);
    r.Field("content", content);
    r.Field("capacity", capacity);
    r.Field("itemTemplate", itemTemplate);
}

}  // namespace Tavi
