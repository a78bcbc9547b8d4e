/*
 * Turns the frame's mouse or touch state into hover, press, drag, click and scroll messages for UI
 * objects. BeginFrame keeps one state per pointer, finds the topmost graphic under it and runs
 * hover, press, drag and release in that order on one shared PointerEventData. Selection is kept
 * apart from the pointers and is dropped by a press elsewhere. Handlers can destroy objects
 * between messages, so targets are mostly held as handles and resolved again before use.
 */
#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace platform {

namespace {

// Two presses on the same handler this close together make a double click.
constexpr double kDoubleClickTime = 0.3;

GameObject* ParentObject(GameObject* o) {
  Transform* p = o->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

// Finds the nearest shared ancestor, where an object counts as its own: two siblings give their
// parent, a child and its parent give the parent. Null when either is null or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentObject(x))
    for (GameObject* y = b; y; y = ParentObject(y))
      if (x == y) return x;
  return nullptr;
}

}  // namespace

// The input system first, so that it exists before this one and its BeginFrame runs earlier.
EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.System<InputSystem>()) {}

EventSystem* EventSystem::current() {
  return HasCurrent() ? CurrentEngine().FindSystem<EventSystem>() : nullptr;
}

// Drops the handles of dead canvases on each call, so callers get live ones.
const std::vector<Handle<Canvas>>& EventSystem::Canvases() {
  std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
  return canvases_;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selecting_) {
    log::Warning("[EventSystem] selection changed from inside a select or deselect handler; ignored");
    return;
  }
  // Selecting a destroyed object counts as clearing the selection.
  if (selected && selected->IsDestroyed()) selected = nullptr;
  if (selected_.Get() == selected) return;
  selecting_ = true;
  GameObject* old = selected_.Get();
  // The old object is still the selected one while its OnDeselect runs; the new one is already
  // selected during its OnSelect.
  Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  selected_ = selected;
  Send<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

const std::vector<UIDrawItem>& EventSystem::DrawList() {
  // Outside the frame's routing nothing tells us what changed, so every question walks afresh.
  if (!in_frame_ || list_stale_) {
    draw_list_ = ui::BuildDrawList(engine_);
    list_stale_ = false;
  }
  return draw_list_;
}

std::vector<UIRaycastResult> EventSystem::RaycastAll(Vec2 screen_point) {
  const auto& list = DrawList();
  std::vector<UIRaycastResult> hits;
  // Later items are drawn over earlier ones, so walking backwards puts the topmost hit first,
  // which Hit relies on.
  for (size_t i = list.size(); i-- > 0;) {
    const UIDrawItem& item = list[i];
    const Graphic* g = item.graphic;
    // Checked here as well as at building time, since a handler may have switched a graphic off
    // after the list was cached.
    if (!g->isActiveAndEnabled() || !g->raycastTarget || !item.blocksRaycasts) continue;
    if (item.screenRect.width <= 0 || item.screenRect.height <= 0 || !item.screenRect.Contains(screen_point))
      continue;
    hits.push_back(
        {g->gameObject(), item.graphic, item.canvas, item.canvas->sortingOrder, static_cast<int>(i)});
  }
  return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen_point) {
  return Hit(screen_point);
}

GameObject* EventSystem::Hit(Vec2 screen_point) {
  const auto hits = RaycastAll(screen_point);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  // While touch drives the pointer, a question about the mouse is answered for the finger standing
  // in for it.
  if (pointer_id == kMousePointerId && input_.pointerIsTouch()) pointer_id = input_.pointerFingerId();
  const auto it = pointers_.find(pointer_id);
  return it != pointers_.end() && it->second.data.pointerCurrentRaycast.Get() != nullptr;
}

const PointerEventData* EventSystem::PointerData(int pointer_id) const {
  const auto it = pointers_.find(pointer_id);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SceneUnloading() {
  // Entries stay (a handler may be loading the scene while BeginFrame holds one); their targets go.
  for (auto& [id, p] : pointers_) {
    // The reset also forgets the last press and click count, so a double click cannot span two
    // scenes. The id is part of the data and has to be put back.
    p.data = PointerEventData{};
    p.data.pointerId = id;
  }
  // Cleared directly, so no OnDeselect is sent.
  selected_.Reset();
}

void EventSystem::BeginFrame() {
  in_frame_ = true;
  // Forces a rebuild on the first query of the frame; later ones share that list until it is
  // marked stale again.
  list_stale_ = true;
  const auto& touches = input_.touches();
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    const int id = it->first;
    const bool present =
        std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    // A lifted finger's entry outlives its release until the next frame, so PointerData still
    // answers for it. The mouse entry is kept.
    if (id != kMousePointerId && (it->second.released || !present))
      it = pointers_.erase(it);
    else
      ++it;
  }
  if (sendEvents) {
    if (input_.pointerIsTouch()) {
      if (auto it = pointers_.find(kMousePointerId); it != pointers_.end())
        HandleEnterExit(it->second.data, nullptr);
      // Loops over a copy, so a handler that leads to a change in the input's list cannot disturb
      // it.
      for (const Touch& t : std::vector<Touch>(touches)) {
        const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        auto [it, fresh] = pointers_.try_emplace(t.fingerId);
        PointerState& p = it->second;
        p.data.pointerId = t.fingerId;
        // Without this a new finger's first delta would be measured from the origin.
        if (fresh) p.data.position = t.position;
        ProcessPointer(p, t.position, t.phase == TouchPhase::Began, lifted, t.phase == TouchPhase::Canceled,
                       true);
        p.released = lifted;
      }
    } else {
      auto [it, fresh] = pointers_.try_emplace(kMousePointerId);
      PointerState& p = it->second;
      p.data.pointerId = kMousePointerId;
      if (fresh) p.data.position = input_.mousePosition();
      ProcessPointer(p, input_.mousePosition(), input_.GetMouseButtonDown(0), input_.GetMouseButtonUp(0),
                     false, false);
      // Comes after ProcessPointer, so the scroll goes to what is under the pointer in this frame.
      const Vec2 scroll = input_.mouseScrollDelta();
      p.data.scrollDelta = scroll;
      if (scroll.x != 0 || scroll.y != 0)
        if (GameObject* h = ui::GetEventHandler<IScrollHandler>(p.data.pointerCurrentRaycast.Get()))
          Send<IScrollHandler>(h, [&](IScrollHandler& s) { s.OnScroll(p.data); });
    }
  }
  in_frame_ = false;
  // Queries outside the frame rebuild the list anyway, so nothing needs these items any longer.
  draw_list_.clear();
}

void EventSystem::ProcessPointer(PointerState& p, Vec2 position, bool pressed, bool released, bool canceled,
                                 bool touch) {
  PointerEventData& e = p.data;
  // Must come before the position is overwritten, or the delta would be zero.
  e.delta = position - e.position;
  e.position = position;
  e.button = PointerButton::Left;
  const Handle<GameObject> target = Hit(position);
  e.pointerCurrentRaycast = target;
  // Hover first, so a finger's press arrives at a widget that already knows the pointer is inside.
  if (!(touch && released && !pressed)) HandleEnterExit(e, target.Get());
  // Press comes before release, so a tap that starts and ends within one frame still gets its
  // down, up and click.
  if (pressed) ProcessPress(e, target.Get());
  ProcessDrag(e);
  if (released) {
    ProcessRelease(e, target.Get(), canceled);
    if (touch) HandleEnterExit(e, nullptr);
  }
}

void EventSystem::ProcessPress(PointerEventData& e, GameObject* target) {
  const Handle<GameObject> hit = target;
  e.eligibleForClick = true;
  // The jump to where the press landed is not movement of this press and must not feed a drag.
  e.delta = {0, 0};
  e.dragging = false;
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  // Pressing anything but the selection (or nothing) gives the selection up.
  if (ui::GetEventHandler<ISelectHandler>(hit.Get()) != selected_.Get()) SetSelectedGameObject(nullptr);

  // With no down handler the click handler counts as pressed, because ProcessRelease clicks only
  // when `pointerPress` is the click handler under the release.
  GameObject* pressed = ui::GetEventHandler<IPointerDownHandler>(hit.Get());
  if (pressed)
    Send<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  else
    pressed = ui::GetEventHandler<IPointerClickHandler>(hit.Get());
  const Handle<GameObject> press = pressed;

  // Unscaled time keeps double clicks working when the game's time is slowed or stopped.
  // `clickTime` moves with each press, so presses on one handler at 1.0, 1.2 and 1.4 seconds count
  // 1, 2 and 3.
  const double now = engine_.time().unscaledTime;
  if (press.Get() && press == e.lastPress && now - e.clickTime < kDoubleClickTime)
    ++e.clickCount;
  else
    e.clickCount = 1;
  e.clickTime = now;
  e.pointerPress = press;
  e.rawPointerPress = hit;
  e.lastPress = press;
  // Looked up apart from the press, so the object dragged may differ from the one pressed.
  e.pointerDrag = ui::GetEventHandler<IDragHandler>(hit.Get());
  if (GameObject* drag = e.pointerDrag.Get())
    Send<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::ProcessDrag(PointerEventData& e) {
  if (!e.pointerDrag || !e.IsPointerMoving()) return;
  // Measured from the press point and not per frame, so slow movement adds up. With a threshold of
  // 10, an offset of (6, 8) has length 10 and starts the drag.
  if (!e.dragging &&
      (!e.useDragThreshold || glm::length(e.position - e.pressPosition) >= pixelDragThreshold)) {
    // `dragging` is still false while OnBeginDrag runs. The first OnDrag follows in the same
    // frame.
    Send<IBeginDragHandler>(e.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
  }
  if (!e.dragging) return;
  // When one object takes both, the press is kept and a release over it can still click.
  if (e.pointerPress.Get() != e.pointerDrag.Get()) {
    // The drag takes the pointer from the widget that was pressed: it gets its up and no click.
    Send<IPointerUpHandler>(e.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  Send<IDragHandler>(e.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessRelease(PointerEventData& e, GameObject* target, bool canceled) {
  const Handle<GameObject> hit = target;
  // The order is up, click, end of drag, and the fields are cleared only afterwards, so each
  // handler can still read them.
  Send<IPointerUpHandler>(e.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // Looked up under the release point: sliding off a button and letting go gives no click, while
  // sliding back first does.
  GameObject* click_handler = ui::GetEventHandler<IPointerClickHandler>(hit.Get());
  if (!canceled && e.eligibleForClick && e.pointerPress && e.pointerPress.Get() == click_handler)
    Send<IPointerClickHandler>(click_handler, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (e.dragging) Send<IEndDragHandler>(e.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  // `lastPress`, `clickCount` and `clickTime` stay, since the next press compares against them.
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
  e.dragging = false;
}

void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* new_enter) {
  if (new_enter && new_enter->IsDestroyed()) new_enter = nullptr;
  // Also covers an entered object that has since died: its surviving ancestors get their exit
  // here, then the walk below enters the new chain from the start.
  if (!new_enter || !e.pointerEnter) {
    // The list is copied and cleared first, so handlers see nothing hovered and the loop does not
    // run over a changing list.
    const auto hovered = e.hovered;
    e.hovered.clear();
    for (const auto& h : hovered)
      Send<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
    if (!new_enter) {
      e.pointerEnter = nullptr;
      return;
    }
  }
  if (e.pointerEnter.Get() == new_enter) return;
  GameObject* old = e.pointerEnter.Get();
  GameObject* common = CommonRoot(old, new_enter);
  const Handle<GameObject> entering = new_enter;
  // Stops below the shared ancestor. Moving from button A to button B in one panel sends an exit
  // to A and an enter to B, and nothing to the panel.
  for (GameObject* o = old; o && o != common; o = ParentObject(o)) {
    const Handle<GameObject> leaving = o;
    e.hovered.erase(std::remove(e.hovered.begin(), e.hovered.end(), leaving), e.hovered.end());
    Send<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
  }
  e.pointerEnter = entering;
  // Resolved again, because an exit handler may have destroyed the object about to be entered.
  // Enters run from the innermost object outwards.
  for (GameObject* o = entering.Get(); o && o != common; o = ParentObject(o)) {
    e.hovered.emplace_back(o);
    Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
  }
}

}  // namespace platform
