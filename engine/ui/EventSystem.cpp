/*
 * Turns each frame's touches into pointer events for UI objects. Process runs in the world's input
 * phase: it refits the canvases, finds the topmost graphic under each touch, then runs Press, Move
 * and Release on the state kept for that finger between frames. Events go to the nearest object at
 * or above the hit that listens for them. Listeners may destroy objects, so targets are kept
 * between frames as handles. Of must come first, as it sets the world the other methods use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

bool IsLive(const Component& component) {
    // A component that is no Behaviour has no enabled state and counts as live.
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return !behaviour || behaviour->IsActiveAndEnabled();
}

std::vector<Ref<Component>> ListenersOn(const SceneObject& object, PointerEvent event) {
    std::vector<Ref<Component>> found;
    for (const auto& component : object.Components()) {
        const auto* listener = dynamic_cast<const PointerListener*>(component.get());
        if (listener && IsLive(*component) && listener->ListensTo(event))
            found.emplace_back(component.get());
    }
    return found;
}

/// The nearest object from `start` upwards with a live listener for `event`.
SceneObject* FindHandler(SceneObject* start, PointerEvent event) {
    // Starts at the object itself, so a touch on a button's label climbs to the button.
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent()) {
        if (!ListenersOn(t->GetSceneObject(), event).empty())
            return &t->GetSceneObject();
    }
    return nullptr;
}

template <class Call>
void Send(SceneObject* target, PointerEvent event, Call call) {
    if (!target)
        return;
    // A listener may destroy its neighbours; each is checked just before its turn.
    for (const Ref<Component>& ref : ListenersOn(*target, event)) {
        if (Component* component = ref.Get(); component && IsLive(*component))
            call(*dynamic_cast<PointerListener*>(component));
    }
}

void CollectHits(const Transform& node, const Vector2& point, bool firstOnly,
                 std::vector<Graphic*>& hits) {
    const SceneObject& object = node.GetSceneObject();
    // An inactive node cuts off its whole subtree.
    if (!object.ActiveInHierarchy())
        return;
    // Later children draw on top of earlier ones and of their parent.
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CollectHits(**it, point, firstOnly, hits);
        if (firstOnly && !hits.empty())
            return;
    }
    // The node's own graphics come after its children, so the hits are ordered from the top down.
    const auto graphics = object.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if ((*it)->Raycast(point)) {
            hits.push_back(*it);
            if (firstOnly)
                return;
        }
    }
}

}  // namespace

EventSystem& EventSystem::Of(World& world) {
    EventSystem& system = world.StateOf<EventSystem>();
    // An unset world marks the first call, so the hook is added once; it keeps a reference, so
    // this state must not move.
    if (!system.world_) {
        system.world_ = &world;
        InputSystem::Of(world);
        world.AddPhaseHook(
            FramePhase::Input, [&system] { system.Process(); }, PHASE_ORDER);
    }
    return system;
}

EventSystem& EventSystem::Current() {
    return Of(World::Current());
}

bool EventSystem::IsPointerOverUI() {
    World& world = World::Current();
    const auto& touches = InputSystem::Of(world).Touches();
    return !touches.empty() && Of(world).IsPointerOverUI(touches.front().fingerId);
}

bool EventSystem::IsPointerOverUI(int fingerId) const {
    // Prefers the answer Process recorded before that finger's listeners ran: a button that hides
    // itself when tapped still counts as UI for that frame. A finger not seen yet is tested now.
    if (const auto seen = overUI_.find(fingerId); seen != overUI_.end())
        return seen->second;
    const Touch* touch = InputSystem::Of(*world_).FindTouch(fingerId);
    return touch && Raycast(touch->position) != nullptr;
}

Graphic* EventSystem::Raycast(const Vector2& screenPoint) const {
    std::vector<Graphic*> hits;
    const auto canvases = Canvas::RootCanvases(*world_);
    // Canvases come bottom first, so the walk runs backwards and stops at the first canvas that is
    // hit.
    for (auto it = canvases.rbegin(); it != canvases.rend() && hits.empty(); ++it)
        CollectHits((*it)->GetTransform(), screenPoint, true, hits);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<Graphic*> hits;
    const auto canvases = Canvas::RootCanvases(*world_);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        CollectHits((*it)->GetTransform(), screenPoint, false, hits);
    return hits;
}

void EventSystem::Process() {
    overUI_.clear();
    // Before the raycasts, so touches meet this frame's layout.
    Canvas::ForceUpdateCanvases(*world_);
    // A copy: listeners may feed new input, which only queues for the next frame anyway.
    const std::vector<Touch> touches = InputSystem::Of(*world_).Touches();
    std::set<int> present;
    for (const Touch& touch : touches) {
        present.insert(touch.fingerId);
        // Listeners may destroy what was hit; the handle notices.
        const Ref<Graphic> hit(Raycast(touch.position));
        overUI_[touch.fingerId] = hit.Get() != nullptr;
        // `fresh` without Began means a finger whose start was missed: it gets a position but no
        // targets, so it can neither click nor drag.
        const auto [it, fresh] = pointers_.try_emplace(touch.fingerId);
        PointerState& state = it->second;
        if (touch.phase == TouchPhase::Began)
            Press(state, touch, hit.Get());
        else if (fresh)
            state.data = {.pointerId = touch.fingerId,
                          .position = touch.position,
                          .pressPosition = touch.position};
        // Runs for the first and last phases too, so a quick swipe can begin its drag in the frame
        // it ends.
        Move(state, touch);
        if (!touch.IsDown()) {
            Release(state, touch, hit.Get());
            pointers_.erase(touch.fingerId);
        }
    }
    // Fingers that vanished without an end (the system was not running) let go of their
    // targets without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        Touch gone{.fingerId = it->first,
                   .position = it->second.data.position,
                   .phase = TouchPhase::Cancelled};
        // Copied and erased before the call, so the iterator has moved on when listeners run.
        PointerState state = it->second;
        it = pointers_.erase(it);
        Release(state, gone, nullptr);
    }
}

void EventSystem::Press(PointerState& state, const Touch& touch, Graphic* hit) {
    // Clears what a reused finger id may have left behind.
    state = PointerState{};
    state.data = {
        .pointerId = touch.fingerId, .position = touch.position, .pressPosition = touch.position};
    SceneObject* target = hit ? &hit->GetSceneObject() : nullptr;
    SceneObject* down = FindHandler(target, PointerEvent::Down);
    Send(down, PointerEvent::Down, [&](PointerListener& l) { l.OnPointerDown(state.data); });
    // The press belongs to whoever took Down, else to the nearest click handler. The drag target
    // is looked up separately and may be another object, such as a scroll view around a button.
    state.press = down ? down : FindHandler(target, PointerEvent::Click);
    state.eligibleForClick = true;
    state.drag = FindHandler(target, PointerEvent::Drag);
    Send(state.drag.Get(), PointerEvent::Drag,
         [&](PointerListener& l) { l.OnInitializePotentialDrag(state.data); });
}

void EventSystem::Move(PointerState& state, const Touch& touch) {
    // A pressed object that went away (hidden, disabled) has let go; showing it again
    // under the same finger does not bring the press back.
    if (SceneObject* press = state.press.Get(); press &&
                                                ListenersOn(*press, PointerEvent::Down).empty() &&
                                                ListenersOn(*press, PointerEvent::Click).empty()) {
        state.press = nullptr;
        state.eligibleForClick = false;
    }
    PointerEventData& data = state.data;
    data.position = touch.position;
    data.delta = touch.phase == TouchPhase::Began ? Vector2(0) : touch.deltaPosition;
    SceneObject* drag = state.drag.Get();
    if (!drag)
        return;
    bool starting = false;
    if (!data.dragging) {
        // Measured straight from the press position, so a finger that circles near it does not
        // start a drag. With useDragThreshold off the drag starts at once, even without movement.
        const float travelled = glm::length(touch.position - data.pressPosition);
        if (data.useDragThreshold && travelled < DRAG_THRESHOLD)
            return;
        data.dragging = true;
        starting = true;
        Send(drag, PointerEvent::Drag, [&](PointerListener& l) { l.OnBeginDrag(data); });
        // Dragging something else than what was pressed takes the press away: a button
        // inside a scroll view is released and does not click.
        if (SceneObject* press = state.press.Get(); press && press != drag) {
            Send(press, PointerEvent::Up, [&](PointerListener& l) { l.OnPointerUp(data); });
            state.press = nullptr;
            state.eligibleForClick = false;
        }
    }
    // The first OnDrag follows OnBeginDrag even with a zero delta; later ones need movement. The
    // handle is read again because the calls above may have destroyed the target.
    if (starting || data.delta != Vector2(0))
        Send(state.drag.Get(), PointerEvent::Drag, [&](PointerListener& l) { l.OnDrag(data); });
}

void EventSystem::Release(PointerState& state, const Touch& touch, Graphic* hitGraphic) {
    PointerEventData& data = state.data;
    data.position = touch.position;
    const Ref<Graphic> hit(hitGraphic);
    SceneObject* press = state.press.Get();
    // Up goes first, then the click, then the end of the drag.
    Send(press, PointerEvent::Up, [&](PointerListener& l) { l.OnPointerUp(data); });
    SceneObject* clickTarget = hit ? FindHandler(hit->Owner(), PointerEvent::Click) : nullptr;
    press = state.press.Get();
    // Lifting over another click handler, a cancelled touch or a press lost to a drag gives no
    // click. An object that is both pressed and dragged can still click.
    if (press && press == clickTarget && state.eligibleForClick && touch.phase == TouchPhase::Ended)
        Send(press, PointerEvent::Click, [&](PointerListener& l) { l.OnPointerClick(data); });
    if (data.dragging)
        Send(state.drag.Get(), PointerEvent::Drag, [&](PointerListener& l) { l.OnEndDrag(data); });
    data.dragging = false;
}

}  // namespace Engine
