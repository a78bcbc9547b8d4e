#pragma once
// UI events: the handler interfaces widgets implement, the event system that routes pointers to them,
// and the listener lists widgets raise. Included by ui.h; game code includes ui.h.
//
// Routing, once per frame when the engine's systems begin the frame (after the host filled input):
// each finger (or the mouse, when no finger drives the pointer) is raycast against the UI; the
// topmost target under it is the one drawn last: highest canvas sorting order, then later in the
// hierarchy. Inactive objects, disabled graphics, graphics with raycastTarget off and subtrees of a
// canvas group that does not block raycasts are looked through. A non-interactable group still
// blocks: the press lands on its widget, which ignores it.
//
// An event goes to the nearest object, from the hit upwards, that has an enabled component handling
// it, and to every such component on that object. A click fires when the press and the release land
// on the same click handler. A drag starts once the pointer has moved pixelDragThreshold pixels from
// where it was pressed (widgets such as sliders start at once) and goes to the nearest drag handler;
// when that is not the object that took the press, the press is given up (it gets its up, no click).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui_layout.h"

namespace platform {

class Canvas;
class Graphic;
class InputSystem;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  int pointerId = -1;  // finger id, or EventSystem::kMousePointerId
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // since the previous frame
  Vec2 pressPosition{0, 0};
  Vec2 scrollDelta{0, 0};
  PointerButton button = PointerButton::Left;
  Handle<GameObject> pointerCurrentRaycast;  // the topmost target under the pointer this frame
  Handle<GameObject> pointerEnter;           // the object hover events were last sent for
  Handle<GameObject> pointerPress;           // the object that took the press (down or click handler)
  Handle<GameObject> rawPointerPress;        // the target hit when pressed
  Handle<GameObject> lastPress;
  Handle<GameObject> pointerDrag;  // the drag handler of the press
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a potential-drag handler may clear it to drag at once
  int clickCount = 0;            // 2 on the second press of a double click
  double clickTime = 0;
  std::vector<Handle<GameObject>> hovered;
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// --- Handlers: a component implements the ones it answers ---------------------------------------------

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Sent at the press to the drag handler; it may clear useDragThreshold.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

namespace ui {

// The nearest object from `start` upwards with an enabled component implementing H; null if none.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* o = start; o;
       o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
    if (o->IsDestroyed()) return nullptr;
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
  }
  return nullptr;
}

// Calls `call(H&)` on every enabled H of `target`. The handlers are gathered first and checked again
// before each call, so a handler may destroy or disable its neighbours.
template <class H, class F>
bool Execute(GameObject* target, F&& call) {
  if (!target || target->IsDestroyed()) return false;
  std::vector<Handle<Component>> handlers;
  for (const auto& c : target->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  for (auto& h : handlers)
    if (Component* c = h.Get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  return !handlers.empty();
}

// Execute on GetEventHandler<H>(start); returns the object that handled it, or null.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
  GameObject* handler = GetEventHandler<H>(start);
  if (handler) Execute<H>(handler, std::forward<F>(call));
  return handler;
}

}  // namespace ui

// One raycast target under a screen point.
struct UIRaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;  // the canvas whose order places it
  int sortingOrder = 0;
  int depth = 0;  // position in the draw order, higher is drawn later
};

// Everything a renderer needs to draw one graphic, in back-to-front order (ui::BuildDrawList).
struct UIDrawItem {
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;  // the canvas whose order places it (root or overriding)
  const Canvas* rootCanvas = nullptr;
  Rect screenRect;
  float alpha = 1;  // canvas groups' alpha product; the graphic's own colour comes on top
  bool blocksRaycasts = true;
  bool interactable = true;
};

namespace ui {
// Every enabled graphic of the engine's live canvases, back to front: overlay canvases after camera
// ones, then by sorting order, then hierarchy order. The pointers are valid until the frame ends.
std::vector<UIDrawItem> BuildDrawList(Engine& engine);
}  // namespace ui

class EventSystem : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;

  explicit EventSystem(Engine& engine);

  // Off: no pointer is routed (a cut-scene); the selection stays.
  bool sendEvents = true;
  float pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Sends deselect to the old selection and select to the new one. A call from inside one of those
  // handlers is refused with a warning, as it would reorder them.
  void SetSelectedGameObject(GameObject* selected);

  // Whether the pointer is over a UI raycast target: a finger id, or kMousePointerId for the mouse (or
  // the finger driving the pointer). A finger is known from the frame it lands through the frame it
  // lifts. Game controls that read raw touches ask this to leave touches on UI alone.
  bool IsPointerOverGameObject(int pointer_id = kMousePointerId) const;
  // Targets under a screen point, topmost first.
  std::vector<UIRaycastResult> RaycastAll(Vec2 screen_point);
  GameObject* RaycastTop(Vec2 screen_point);
  // The routing state of a pointer, or null when it is not down (fingers) or never seen.
  const PointerEventData* PointerData(int pointer_id) const;

  void BeginFrame() override;
  void SceneUnloading() override;

  // The event system of the current engine; null when there is none yet.
  static EventSystem* current();

  // Every canvas that has woken in this engine, destroyed ones pruned: the draw list walks only the
  // roots that hold one, instead of every object of the scene each frame.
  void AddCanvas(Canvas* canvas) { canvases_.emplace_back(canvas); }
  const std::vector<Handle<Canvas>>& Canvases();

 private:
  struct PointerState {
    PointerEventData data;
    bool released = false;  // lifted last frame: forgotten at the next
  };

  const std::vector<UIDrawItem>& DrawList();
  GameObject* Hit(Vec2 screen_point);
  void ProcessPointer(PointerState& p, Vec2 position, bool pressed, bool released, bool canceled, bool touch);
  void ProcessPress(PointerEventData& e, GameObject* target);
  void ProcessDrag(PointerEventData& e);
  void ProcessRelease(PointerEventData& e, GameObject* target, bool canceled);
  void HandleEnterExit(PointerEventData& e, GameObject* new_enter);
  template <class H, class F>
  bool Send(GameObject* target, F&& call) {
    const bool sent = ui::Execute<H>(target, std::forward<F>(call));
    if (sent) list_stale_ = true;  // a handler may have moved, hidden or destroyed UI
    return sent;
  }

  Engine& engine_;
  InputSystem& input_;
  Handle<GameObject> selected_;
  bool selecting_ = false;
  std::map<int, PointerState> pointers_;
  std::vector<UIDrawItem> draw_list_;
  std::vector<Handle<Canvas>> canvases_;
  bool in_frame_ = false;
  bool list_stale_ = true;
};

// A list of listeners, raised by widgets (onClick, onValueChanged). Raising walks a copy, so a
// listener may add or remove listeners; those added are called from the next raise on.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.emplace_back(++next_id_, std::move(listener));
    return next_id_;
  }
  void RemoveListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) listener(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 0;
};

}  // namespace platform
