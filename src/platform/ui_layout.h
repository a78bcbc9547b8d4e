#pragma once
// UI layout: rect transforms, canvases, the canvas scaler and canvas groups. Included by ui.h; game
// code includes ui.h.
//
// Spaces, from the inside out:
//   own space     a rect transform's pivot is the origin; `rect()` is in it, in canvas units.
//   canvas space  the root canvas's bottom-left corner is the origin, +Y up, in canvas units. A root
//                 canvas is (screen size / scale factor) units large, so with a 1920x1080 reference
//                 resolution every screen size sees a canvas about 1920 units wide or 1080 tall.
//   screen        pixels, origin bottom-left, +Y up: the input's and the camera's screen points.
// Layout reads the object's transform scale (x, y), so scale tweens on buttons show; it ignores the
// transform's position and rotation: move UI through anchoredPosition.
//
// Screen-space-camera canvases fill their camera's view as overlay canvases fill the screen, so they
// lay out, and map screen points, exactly as overlay canvases; only the renderer draws them apart.

#include <span>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace platform {

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  // Edges count as inside, so a tap on the border of two touching buttons hits the one drawn on top.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;

  template <class F>
  static void Reflect(F& f) {
    f.Field("x", &Rect::x);
    f.Field("y", &Rect::y);
    f.Field("width", &Rect::width);
    f.Field("height", &Rect::height);
  }
};

class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // of the pivot, from the anchors' reference point
  Vec2 sizeDelta{100, 100};     // size minus the anchors' span

  template <class F>
  static void Reflect(F& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
  }

  Rect rect() const;        // own space
  Rect CanvasRect() const;  // canvas space
  Rect ScreenRect() const;  // pixels
  // Screen pixels (z = 0) in the familiar order: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 (&corners)[4]) const;

  Vec2 offsetMin() const;  // bottom-left corner from the lower anchor
  Vec2 offsetMax() const;  // top-right corner from the upper anchor
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Makes the rect `size` long along the axis while keeping anchors and pivot.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The nearest rect transform above this one (plain objects in between are looked through).
  RectTransform* parentRect() const;
  // The canvas this rect lays out in (the root one), or null outside any canvas.
  Canvas* canvas() const;

  // Where own space lands on screen: screen = origin + scale * own.
  struct Placement {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Rect local;                // rect() of the placed transform
    Canvas* canvas = nullptr;  // root canvas, null outside any canvas
    Rect ScreenRect() const;
  };
  Placement ComputePlacement() const;
  // This rect under an already placed parent (walks that lay out a whole tree use it).
  Placement PlaceUnder(const Placement& parent) const;
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

inline std::span<const EnumEntry<RenderMode>> EnumTable(RenderMode) {
  static constexpr EnumEntry<RenderMode> kTable[] = {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                                     {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
  return kTable;
}

// The root of a UI tree. A root canvas covers the screen; a canvas under another canvas lays out as an
// ordinary rect and draws in its parent's order unless it overrides the sorting.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher draws later, on top, and gets pointer events first. Overlay canvases are above every
  // screen-space-camera canvas whatever the orders, as the familiar editor draws them.
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only
  Handle<Camera> worldCamera;    // ScreenSpaceCamera: the camera whose view it fills
  float planeDistance = 100;     // ScreenSpaceCamera: how far in front of that camera it is drawn

  template <class F>
  static void Reflect(F& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("overrideSorting", &Canvas::overrideSorting);
    f.Field("worldCamera", &Canvas::worldCamera);
    f.Field("planeDistance", &Canvas::planeDistance);
  }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The canvas whose sortingOrder places this one's content: itself when root or overriding.
  const Canvas* sortingCanvas() const;
  // Pixels per canvas unit: the root's CanvasScaler's answer for the current screen, else 1.
  float scaleFactor() const;
  Vec2 screenSize() const;  // pixels, from the engine's Screen
  Vec2 canvasSize() const;  // canvas units

  // Gives the object a RectTransform if it has none, and makes sure the engine routes UI events.
  void Awake() override;
};

// How a root canvas's units map to pixels.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  friend std::span<const EnumEntry<ScaleMode>> EnumTable(ScaleMode) {
    static constexpr EnumEntry<ScaleMode> kTable[] = {
        {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
    return kTable;
  }

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vec2 referenceResolution{1920, 1080};
  // 0 scales with the width, 1 with the height, between blends the two (in log space, as the familiar
  // editor does, so 0.5 at twice the width and the same height gives sqrt(2)).
  float matchWidthOrHeight = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    f.Field("scaleFactor", &CanvasScaler::scaleFactor);
    f.Field("referenceResolution", &CanvasScaler::referenceResolution);
    f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  }

  float ScaleFor(Vec2 screen_size) const;
};

// Fades and locks a subtree. Groups nest: alphas multiply, and any group that is not interactable or
// does not block raycasts makes its whole subtree so, up to a group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }
};

namespace ui {

// What the enabled canvas groups from `object` upwards say about it.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* object);
// `inner` under `outer`'s state (a group that ignores its parents resets instead).
GroupState Combine(const GroupState& outer, const CanvasGroup& inner);

// Screen point to `rect`'s own space. The camera is accepted for call sites ported from the familiar
// editor and not needed: both canvas modes map screen points the same way (see the top of this file).
// False, with `local` untouched, when there is no rect or it is scaled to nothing.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen_point, const Camera* camera,
                                        Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen_point,
                                  const Camera* camera = nullptr);

// The object's RectTransform, added if it has none.
RectTransform* EnsureRectTransform(GameObject* object);
// A new object with a RectTransform, under `parent` when given.
GameObject* CreateUIObject(Engine& engine, std::string name, Transform* parent = nullptr);

}  // namespace ui

}  // namespace platform
