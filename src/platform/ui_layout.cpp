/*
 * Works out where UI rects land on screen and in what order graphics are drawn. Nothing is cached:
 * a query on one rect climbs to its root canvas, takes that canvas's placement from the screen
 * size and scale factor, then places each rect on the way back down. The draw list goes the other
 * way, walking from the scene's roots and carrying placement, sorting canvas and group state
 * along. Both paths use RootPlacement and PlaceUnder, so they apply the same layout rules. A
 * canvas enters the draw list only after its Awake has registered it with the event system.
 */
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui.h"

namespace platform {

namespace {

GameObject* ParentObject(const GameObject* o) {
  Transform* p = o->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

Vec2 ScreenSizeOf(const Engine* engine) {
  // Looked up, never created: layout is asked for from inside frame hooks too.
  Screen screen;
  if (engine)
    if (const auto* system = engine->FindSystem<ScreenSystem>()) screen = system->screen;
  // At least one pixel each way, so sizes and ratios taken from it stay positive.
  return {static_cast<float>(std::max(1, screen.width)), static_cast<float>(std::max(1, screen.height))};
}

// The pivot sits mid-screen and the size is in canvas units: a 3840x2160 screen at scale 2 gives
// origin (1920, 1080) and local {-960, -540, 1920, 1080}. The root's own anchors, pivot and
// sizeDelta play no part.
RectTransform::Placement RootPlacement(const Canvas& canvas) {
  const float s = canvas.scaleFactor();
  const Vec2 screen = canvas.screenSize();
  const Vec2 size = screen / s;
  RectTransform::Placement p;
  p.origin = screen * 0.5f;
  p.scale = {s, s};
  p.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  p.canvas = const_cast<Canvas*>(&canvas);
  return p;
}

}  // namespace

// --- RectTransform -------------------------------------------------------------------------------------

Rect RectTransform::Placement::ScreenRect() const {
  const Vec2 a = origin + scale * local.min();
  const Vec2 b = origin + scale * local.max();
  // A negative scale swaps the corners, so they are sorted again to keep width and height from
  // going negative.
  return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

RectTransform* RectTransform::parentRect() const {
  for (GameObject* o = ParentObject(gameObject()); o; o = ParentObject(o))
    if (auto* r = o->GetComponent<RectTransform>()) return r;
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* root = nullptr;
  for (const GameObject* o = gameObject(); o; o = ParentObject(o))
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

// Anchors are fractions of the parent's rect. Under a parent {-960, -540, 1920, 1080}, anchors (0,
// 0) to (1, 0), pivot (0.5, 0), sizeDelta (-40, 100) and anchoredPosition (0, 10) give size (1880,
// 100) with the pivot at (0, -530) in the parent's space.
RectTransform::Placement RectTransform::PlaceUnder(const Placement& parent) const {
  const Vec2 parent_size = parent.local.size();
  const Vec2 anchor_lo = parent.local.min() + anchorMin * parent_size;
  const Vec2 anchor_hi = parent.local.min() + anchorMax * parent_size;
  const Vec2 size = anchor_hi - anchor_lo + sizeDelta;
  const Vec2 pivot_at = anchor_lo + (anchor_hi - anchor_lo) * pivot + anchoredPosition;
  const Vec3 s = transform()->localScale();
  Placement p;
  // The offset to the pivot uses the parent's scale alone; this object's own scale grows its
  // content around the pivot without moving it.
  p.origin = parent.origin + parent.scale * pivot_at;
  p.scale = parent.scale * Vec2(s.x, s.y);
  p.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  p.canvas = parent.canvas;
  return p;
}

RectTransform::Placement RectTransform::ComputePlacement() const {
  // Ends the recursion. A nested canvas fails this test and is laid out like any other rect.
  if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return RootPlacement(*c);
  if (const RectTransform* parent = parentRect()) return PlaceUnder(parent->ComputePlacement());
  return PlaceUnder(Placement{});  // a free rect: laid out against an empty parent at the origin
}

Rect RectTransform::rect() const {
  return ComputePlacement().local;
}

Rect RectTransform::ScreenRect() const {
  return ComputePlacement().ScreenRect();
}

Rect RectTransform::CanvasRect() const {
  const Placement p = ComputePlacement();
  const float s = p.canvas ? p.canvas->scaleFactor() : 1.0f;
  const Rect r = p.ScreenRect();
  // The canvas's bottom-left corner is the screen's, so dividing by the scale is enough and no
  // shift is needed.
  return {r.x / s, r.y / s, r.width / s, r.height / s};
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
  const Placement p = ComputePlacement();
  const Rect& l = p.local;
  const Vec2 own[4] = {
      {l.x, l.y}, {l.x, l.y + l.height}, {l.x + l.width, l.y + l.height}, {l.x + l.width, l.y}};
  for (int i = 0; i < 4; ++i) {
    // Corners are mapped one by one and not sorted again, so under a negative scale they keep
    // their own-space order, unlike ScreenRect.
    const Vec2 s = p.origin + p.scale * own[i];
    corners[i] = {s.x, s.y, 0};
  }
}

// The anchor span cancels out of the corner's distance to its anchor, which is why no parent is
// needed here or in offsetMax.
Vec2 RectTransform::offsetMin() const {
  return anchoredPosition - sizeDelta * pivot;
}
Vec2 RectTransform::offsetMax() const {
  return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot);
}

// Moves the lower corner and leaves offsetMax alone. With sizeDelta 100, pivot 0.5 and position 0,
// offsetMin is -50; setting -70 makes sizeDelta 120 and position -10, so the upper offset is still
// 50.
void RectTransform::SetOffsetMin(Vec2 offset) {
  const Vec2 change = offset - offsetMin();
  sizeDelta -= change;
  anchoredPosition += change * (Vec2(1, 1) - pivot);
}

// The mirror of SetOffsetMin: the pivot shifts by its share of the growth, which keeps offsetMin
// fixed.
void RectTransform::SetOffsetMax(Vec2 offset) {
  const Vec2 change = offset - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  const RectTransform* parent = parentRect();
  const float parent_size = parent ? parent->rect().size()[i] : 0.0f;
  // Solves PlaceUnder's size formula for sizeDelta: 300 units under an 800 unit parent with
  // anchors 0.25 to 0.75 needs 300 - 400 = -100. With no parent rect, sizeDelta is the size
  // itself.
  sizeDelta[i] = size - parent_size * (anchorMax[i] - anchorMin[i]);
}

// --- Canvas --------------------------------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = ParentObject(gameObject()); o; o = ParentObject(o))
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (const GameObject* o = ParentObject(gameObject()); o; o = ParentObject(o))
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

// A nested canvas without an override defers to the nearest one above that overrides, or else to
// the root.
const Canvas* Canvas::sortingCanvas() const {
  if (overrideSorting || isRootCanvas()) return this;
  for (const GameObject* o = ParentObject(gameObject()); o; o = ParentObject(o))
    if (const auto* c = o->GetComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas())) return c;
  return this;
}

Vec2 Canvas::screenSize() const {
  return ScreenSizeOf(gameObject()->engine());
}

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  const auto* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->isActiveAndEnabled()) return 1.0f;
  return scaler->ScaleFor(screenSize());
}

Vec2 Canvas::canvasSize() const {
  return screenSize() / scaleFactor();
}

void Canvas::Awake() {
  ui::EnsureRectTransform(gameObject());
  // BuildDrawList finds canvases through this registration.
  if (Engine* e = gameObject()->engine()) e->System<EventSystem>().AddCanvas(this);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  float s = 1;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) {
    s = scaleFactor;
  } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
    // Blending logarithms makes halving and doubling cancel: at half the reference width and twice
    // its height, a match of 0.5 gives 1, where a plain average of 0.5 and 2 would give 1.25.
    const float log_w = std::log2(screen.x / referenceResolution.x);
    const float log_h = std::log2(screen.y / referenceResolution.y);
    s = std::exp2(log_w + (log_h - log_w) * Clamp01(matchWidthOrHeight));
  }
  // A zero or broken factor would divide the canvas by zero; it is a designer's slip, not a state.
  return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

// --- Helpers -------------------------------------------------------------------------------------------

namespace ui {

GroupState Combine(const GroupState& outer, const CanvasGroup& inner) {
  // A disabled group changes nothing, even when it is set to ignore its parents.
  if (!inner.isActiveAndEnabled()) return outer;
  GroupState s = inner.ignoreParentGroups ? GroupState{} : outer;
  s.alpha *= inner.alpha;
  s.interactable = s.interactable && inner.interactable;
  s.blocksRaycasts = s.blocksRaycasts && inner.blocksRaycasts;
  return s;
}

GroupState GroupStateOf(const GameObject* object) {
  GroupState s;
  for (const GameObject* o = object; o; o = ParentObject(o)) {
    bool stop = false;
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the inner loop, so all enabled groups on this object count and only the
    // objects above are cut off.
    if (stop) break;
  }
  return s;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen_point,
                                        const Camera* /*camera*/, Vec2& local) {
  if (!rect) return false;
  const RectTransform::Placement p = rect->ComputePlacement();
  if (std::fabs(p.scale.x) < 1e-9f || std::fabs(p.scale.y) < 1e-9f) return false;
  // Inverts screen = origin + scale * own: with origin (960, 540) and scale 2, the point (1000,
  // 500) becomes (20, -20).
  local = (screen_point - p.origin) / p.scale;
  return true;
}

// Tested in own space, so a flipped rect needs no special care. The conversion runs first and
// fails on a null rect, before it is dereferenced.
bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen_point, const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen_point, camera, local) &&
         rect->rect().Contains(local);
}

RectTransform* EnsureRectTransform(GameObject* object) {
  if (!object) return nullptr;
  if (auto* r = object->GetComponent<RectTransform>()) return r;
  return object->AddComponent<RectTransform>();
}

GameObject* CreateUIObject(Engine& engine, std::string name, Transform* parent) {
  GameObject* o = engine.CreateObject(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return o;
}

namespace {

// What an object inherits from those above it. Walk takes it by value, so one child's changes
// never reach its siblings.
struct WalkContext {
  const Canvas* sorting = nullptr;
  const Canvas* root = nullptr;
  int canvas_seq = 0;
  RectTransform::Placement placement;
  GroupState group;
};

// Sort key of the item at the same index; the two vectors must grow together.
struct Keyed {
  int overlay;
  int order;
  int canvas_seq;
};

// Visits parents before children, which gives hierarchy order. next_seq is shared by reference, so
// sequence numbers keep rising across roots.
void Walk(GameObject* o, WalkContext ctx, int& next_seq, std::vector<UIDrawItem>& items,
          std::vector<Keyed>& keys) {
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  if (const Canvas* c = o->GetComponent<Canvas>()) {
    if (!c->isActiveAndEnabled()) return;  // a disabled canvas hides everything under it
    if (!ctx.root) {
      ctx.root = ctx.sorting = c;
      ctx.canvas_seq = ++next_seq;
      ctx.placement = RootPlacement(*c);
    } else if (c->overrideSorting) {
      ctx.sorting = c;
      // A fresh number keeps the overriding canvas's content in one block. At equal sorting order
      // it draws after its parent canvas's graphics, even those later in the hierarchy.
      ctx.canvas_seq = ++next_seq;
    }
  }
  if (ctx.root) {
    // The root canvas's own object is left out because RootPlacement has already placed it.
    if (const auto* rt = o->GetComponent<RectTransform>(); rt && ctx.root->gameObject() != o)
      ctx.placement = rt->PlaceUnder(ctx.placement);
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) ctx.group = Combine(ctx.group, *g);
    for (Graphic* g : o->GetComponents<Graphic>()) {
      // Skips only this graphic; the object's children are still walked.
      if (!g->isActiveAndEnabled()) continue;
      items.push_back({g, ctx.sorting, ctx.root, ctx.placement.ScreenRect(), ctx.group.alpha,
                       ctx.group.blocksRaycasts, ctx.group.interactable});
      keys.push_back({ctx.root->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0,
                      ctx.sorting->sortingOrder, ctx.canvas_seq});
    }
  }
  for (Transform* child : o->transform()->children()) Walk(child->gameObject(), ctx, next_seq, items, keys);
}

}  // namespace

std::vector<UIDrawItem> BuildDrawList(Engine& engine) {
  std::vector<UIDrawItem> items;
  std::vector<Keyed> keys;
  int next_seq = 0;
  // Only roots that hold a canvas can draw anything; a canvas that has never woken is under an
  // object that was never active, which the walk would skip anyway.
  std::vector<const GameObject*> holders;
  if (EventSystem* events = engine.FindSystem<EventSystem>())
    for (const Handle<Canvas>& c : events->Canvases()) {
      const GameObject* top = c->gameObject();
      while (const Transform* up = top->transform()->parent()) top = up->gameObject();
      // Canvases sharing a top object add it once.
      if (std::find(holders.begin(), holders.end(), top) == holders.end()) holders.push_back(top);
    }
  if (holders.empty()) return {};
  // The holders are only a filter: they follow registration order, while ties between canvases
  // must follow the order of the scene's roots.
  for (GameObject* root : engine.Roots())
    if (std::find(holders.begin(), holders.end(), root) != holders.end())
      Walk(root, WalkContext{}, next_seq, items, keys);
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices because the keys live in a separate vector. Graphics with equal keys belong to
  // the same sorting canvas, and the stable sort keeps them in walk order, so children draw over
  // their parents.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Keyed& x = keys[a];
    const Keyed& y = keys[b];
    if (x.overlay != y.overlay) return x.overlay < y.overlay;
    if (x.order != y.order) return x.order < y.order;
    return x.canvas_seq < y.canvas_seq;
  });
  std::vector<UIDrawItem> sorted;
  sorted.reserve(items.size());
  for (size_t i : order) sorted.push_back(items[i]);
  return sorted;
}

}  // namespace ui

}  // namespace platform
