#pragma once
// A vertical scroll view over a list of any length that keeps only `capacity` item views.
// The views sit in index order; as the content scrolls, views leaving the visible range are
// switched off and moved to the other end, and each view entering it is placed at its index
// and filled by `onItemVisible` before it is switched on. `capacity` must be at least
// trunc(viewport height / item size) + 2 for the whole viewport to be covered.

#include <functional>
#include <list>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
class SceneObject;
class ScrollRect;
}  // namespace Engine

namespace Tavi {

class UIListWrapper : public Engine::Behaviour {
public:
    using ItemVisible = std::function<void(Engine::SceneObject& item, int index)>;

    /// Builds the views and shows the top of a list of `itemCount` entries.
    void Init(int itemCount);
    int ItemCount() const { return nItems; }
    void SetItemCount(int value);
    /// Back to the top with every visible view filled again.
    void UpdateItemCount();
    /// Updates the visible views; bound to the scroll view's change event.
    void OnScrolled();
    void ShowItem(Engine::RectTransform& item, float pos, int index);
    /// The content's anchored y position: how far the list has scrolled up.
    float ContentPosition() const;

    int FirstVisible() const { return iFirstVisible; }
    int LastVisible() const { return iLastVisible; }
    float ItemSize() const { return itemSize; }
    int MaxVisible() const { return maxVisible; }
    const std::list<Engine::Ref<Engine::RectTransform>>& Items() const { return items; }

    void Reflect(Engine::Reflector& r) override;

    int spacing = 0;
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Ref<Engine::RectTransform> viewport;
    Engine::Ref<Engine::RectTransform> content;
    int capacity = 10;
    Engine::Ref<Engine::SceneObject> itemTemplate;
    ItemVisible onItemVisible;

private:
    using Node = std::list<Engine::Ref<Engine::RectTransform>>::iterator;

    void AddView(Engine::SceneObject& view);
    void FullRefresh();
    void IncrementalUpdate(int oldFirst, int oldLast);
    void HideAll();

    float itemSize = 0.0f;
    bool initialized = false;
    int nItems = 0;
    float viewportHeight = 0.0f;
    int iFirstVisible = 0;
    int iLastVisible = 0;
    std::list<Engine::Ref<Engine::RectTransform>> items;
    Node last;
    int maxVisible = 0;
};

}  // namespace Tavi
