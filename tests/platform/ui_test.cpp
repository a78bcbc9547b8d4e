/*
 * Tests the UI by running a whole engine on chosen screens, feeding it touches, mouse, keys and
 * text, and comparing what reached the widgets with an exact record. Input is put in before a
 * frame and routed while that frame runs, so a test queues input, calls Frame, then reads the
 * result. Small logging components and listeners append to vectors, which makes the order of
 * events as testable as their content. The layout tests set anchors, pivots and scales and compare
 * rects without running a frame, and the last test builds the same kind of components from scene
 * text. Helpers in the fixture work in canvas units that equal pixels on its default screen.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/scripted_input.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene_file.h"

namespace platform {
namespace {

// Several tests count frames against this step: a fade or tween of 0.1 seconds needs five frames,
// so one frame lands inside it and six or more land past its end. A larger step could finish a
// fade in the first frame and break the "still fading" checks.
constexpr float kUiDt = 0.02f;

// Default stream formatting drops trailing zeros, so 524.0f prints as "524". The drag logs are
// compared as whole strings, so the expected lines depend on this format.
std::string Str(Vec2 v) {
  std::ostringstream s;
  s << '(' << v.x << ", " << v.y << ')';
  return s.str();
}

// The tolerance covers expected values rounded to three decimals, such as 573.333 for 860 * 2 / 3.
// The text in what names the failing case, since the failure itself points at this helper and not
// at the caller.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// Writes the presses it gets into a shared log, prefixed with its object's name.
class PressLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { Write("down"); }
  void OnPointerUp(const PointerEventData&) override { Write("up"); }
  void OnPointerClick(const PointerEventData&) override { Write("click"); }
  // Not owned and null until the test sets it after AddComponent; events that arrive before that
  // are dropped. The vector is usually a local of the test, so no frame may deliver events once it
  // has gone.
  std::vector<std::string>* log = nullptr;

 private:
  void Write(const std::string& what) {
    if (log) log->push_back(name() + " " + what);
  }
};

// Only drags: the kind of panel a look pad or a scroll view is.
class DragLog : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Begin and end record where the pointer is, while each drag records how far it moved since the
  // last event. Both kinds are needed to show that movement inside the drag threshold is not
  // handed on later.
  void OnBeginDrag(const PointerEventData& e) override { Write("begin at " + Str(e.position)); }
  void OnDrag(const PointerEventData& e) override { Write("drag " + Str(e.delta)); }
  void OnEndDrag(const PointerEventData& e) override { Write("end at " + Str(e.position)); }
  std::vector<std::string>* log = nullptr;

 private:
  // The object's name comes first in the line, and the topmost-widget test relies on that: it
  // tells who got a drag from the start of the line alone.
  void Write(const std::string& what) {
    if (log) log->push_back(name() + " " + what);
  }
};

// A 1920x1080 screen with canvases at the same reference resolution, and fingers or a mouse to press.
class UITest : public testing::Test {
 protected:
  // The screen is set before any canvas exists and equals the reference resolution in MakeCanvas,
  // so the scale is 1. That is why tests can use the same numbers for a widget's centre and for
  // the touch that should hit it.
  UITest() { ScreenOf(engine_) = Screen{1920, 1080, 96}; }

  GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* o = ui::CreateUIObject(engine_, name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    o->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
    return o;
  }
  // A rect placed from the canvas's bottom-left corner by its centre.
  GameObject* MakeRect(GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    // With both anchors at (0, 0) the centre counts from the lower-left corner of whichever parent
    // is passed, not always the canvas. A label at {200, 100} inside a 400x200 button therefore
    // sits in the button's middle.
    GameObject* o = ui::CreateUIObject(engine_, name, parent->transform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    o->AddComponent<Image>();
    return o;
  }
  // The listener holds its own copy of the name, so clicks_ gives the buttons in the order they
  // were clicked. It is added here, ahead of whatever listeners a test adds afterwards.
  Button* MakeButton(GameObject* parent, const std::string& name, Vec2 center, Vec2 size = {200, 100}) {
    auto* b = MakeRect(parent, name, center, size)->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks_.push_back(name); });
    return b;
  }
  // Input for a frame has to be applied before that frame runs. The script's frame numbers are the
  // engine's own frame counts, not offsets from this call, so a script played later must start
  // from the current frameCount.
  void Play(const ScriptedInput& script, int frames) {
    for (int i = 0; i < frames; ++i) {
      script.ApplyFor(engine_);
      engine_.Frame(kUiDt);
    }
  }
  // Starting at the current frame count lets taps follow earlier frames in the same test. Three
  // frames leave room for the press, the release and what follows from them.
  void Tap(Vec2 at) { Play(ScriptedInput().Tap(engine_.time().frameCount, at), 3); }
  InputSystem& input() { return engine_.System<InputSystem>(); }
  EventSystem& events() { return engine_.System<EventSystem>(); }

  Engine engine_;
  std::vector<std::string> clicks_;
};

TEST_F(UITest, TheTopmostWidgetUnderTheFingerTakesTheTapAndTheDrag) {
  // Handed to each row's change, which can then rearrange either canvas or button after both are
  // built and before any input arrives.
  struct Scene {
    GameObject* high_canvas;
    GameObject* low_canvas;
    Button* high;
    Button* low;
  };
  // The click and the drag are expected separately because they can part ways. A button that is
  // disabled or not interactable gives no click, yet its image is still hit and the DragLog on the
  // same object still gets the drag; the widget underneath gets neither.
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    const char* clicked;  // "" for nobody
    const char* dragged;
  };
  const Case cases[] = {
      {"the higher sorting order wins though created first", [](Scene&) {}, "High", "High"},
      {"a lower sorting order loses",
       [](Scene& s) { s.high_canvas->GetComponent<Canvas>()->sortingOrder = -1; }, "Low", "Low"},
      {"in one canvas the later sibling is on top",
       [](Scene& s) { s.high->transform()->SetParent(s.low_canvas->transform(), false); }, "High", "High"},
      {"in one canvas the earlier sibling is below",
       [](Scene& s) {
         // Joining the other canvas makes High its last child, which would put it on top. Moving
         // it to index 0 places it before Low, so it is now underneath. Passing false keeps its
         // own placement values, so it remains centred over Low.
         s.high->transform()->SetParent(s.low_canvas->transform(), false);
         s.high->transform()->SetSiblingIndex(0);
       },
       "Low", "Low"},
      {"a non-interactable group blocks without clicking",
       [](Scene& s) { s.high->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, "", "High"},
      {"a group that does not block raycasts lets the finger through",
       [](Scene& s) { s.high_canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Low", "Low"},
      {"an inactive widget is skipped", [](Scene& s) { s.high->gameObject()->SetActive(false); }, "Low",
       "Low"},
      {"a disabled canvas hides its widgets",
       [](Scene& s) { s.high_canvas->GetComponent<Canvas>()->SetEnabled(false); }, "Low", "Low"},
      {"an image that is not a raycast target is looked through",
       [](Scene& s) { s.high->GetComponent<Image>()->raycastTarget = false; }, "Low", "Low"},
      {"a non-interactable button swallows the tap", [](Scene& s) { s.high->interactable = false; }, "",
       "High"},
      {"an image whose button is disabled still blocks", [](Scene& s) { s.high->SetEnabled(false); }, "",
       "High"},
  };
  // Each row builds its own engine, because the changes reparent, disable and deactivate objects
  // and would otherwise carry over into the next row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    ScreenOf(engine) = Screen{1920, 1080, 96};
    std::vector<std::string> clicks, drags;
    auto make = [&](const char* canvas_name, int order, const char* button_name) {
      GameObject* canvas = ui::CreateUIObject(engine, canvas_name);
      canvas->AddComponent<Canvas>()->sortingOrder = order;
      GameObject* o = ui::CreateUIObject(engine, button_name, canvas->transform());
      auto* rt = o->GetComponent<RectTransform>();
      // On this screen the rect spans x 810 to 1110 and y 390 to 690. The tap at (960, 540) is
      // over both buttons, and the drag's end at x 1300 is over neither.
      rt->sizeDelta = {300, 300};  // centred: the two overlap entirely
      o->AddComponent<Image>();
      auto* button = o->AddComponent<Button>();
      button->onClick.AddListener([&clicks, button_name] { clicks.push_back(button_name); });
      o->AddComponent<DragLog>()->log = &drags;
      return std::make_pair(canvas, button);
    };
    auto [high_canvas, high] = make("HighCanvas", 1, "High");
    auto [low_canvas, low] = make("LowCanvas", 0, "Low");
    Scene scene{high_canvas, low_canvas, high, low};
    c.change(scene);

    ScriptedInput script;
    // The drag ends off both buttons, so it cannot click either.
    script.Tap(1, {960, 540}).Drag(5, 7, {960, 540}, {1300, 540});
    for (int i = 0; i < 10; ++i) {
      script.ApplyFor(engine);
      engine.Frame(kUiDt);
    }
    // The whole list is compared, so a row fails on a second click, on a click by the wrong
    // button, and on a click made by the drag. An empty name stands for an empty list.
    EXPECT_EQ(clicks, std::string(c.clicked).empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.clicked});
    // Without this check the loop below would pass when nobody received the drag. The rfind call
    // with position 0 tests for a prefix: "High begin at (1300, 540)" starts with "High".
    ASSERT_FALSE(drags.empty());
    for (const auto& line : drags) EXPECT_EQ(line.rfind(c.dragged, 0), 0u) << line;
  }
}

TEST_F(UITest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  MakeButton(canvas, "A", {400, 500});
  MakeButton(canvas, "B", {700, 500});
  // Down on A, up on B: with a finger, then with the mouse.
  Play(ScriptedInput().Drag(0, 3, {400, 500}, {700, 500}), 6);
  // The mouse script starts where the finger script stopped, after its six frames. Starting again
  // from 0 would put its events on frames that have already run.
  Play(ScriptedInput().MouseDrag(engine_.time().frameCount, engine_.time().frameCount + 3, {400, 500},
                                 {700, 500}),
       6);
  EXPECT_TRUE(clicks_.empty());
  // Wandering off A and back before letting go still clicks A.
  const int64_t f = engine_.time().frameCount;
  // A covers x 300 to 500 and y 450 to 550, so the finger leaves it at (900, 900) and is back
  // inside at (410, 510). Nothing here handles drags, so the long movement does not take the press
  // away from the button.
  ScriptedInput back;
  back.AddTouch(f, 0, TouchPhase::Began, {400, 500})
      .AddTouch(f + 1, 0, TouchPhase::Moved, {900, 900})
      .AddTouch(f + 2, 0, TouchPhase::Moved, {410, 510})
      .AddTouch(f + 3, 0, TouchPhase::Ended, {410, 510});
  Play(back, 5);
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"});
}

TEST_F(UITest, EventsBubbleToTheNearestParentThatHandlesThem) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  // The button covers x 300 to 700, and the label added to it lies over its centre at (500, 500),
  // which is exactly where the tap lands.
  Button* button = MakeButton(canvas, "Button", {500, 500}, {400, 200});
  // A label over the button: it is hit, has no handler, and the button answers for it.
  GameObject* label = MakeRect(button->gameObject(), "Label", {200, 100}, {100, 50});
  label->AddComponent<Text>()->text = "Play";
  Tap({500, 500});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Button"});
}

TEST_F(UITest, ADragTakesThePressFromTheButtonAndCarriesItsDeltas) {
  std::vector<std::string> log;
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* panel = MakeRect(canvas, "Panel", {500, 500}, {800, 800});
  panel->AddComponent<DragLog>()->log = &log;
  Button* button = MakeButton(panel, "Button", {400, 400});
  button->gameObject()->AddComponent<PressLog>()->log = &log;

  // The first move is 4 pixels and starts nothing. The second brings the finger 24 pixels from the
  // press and begins the drag, but the first delta is 20, counted from the previous position (504)
  // and not from the press (500).
  ScriptedInput script;
  script.AddTouch(0, 0, TouchPhase::Began, {500, 500})
      .AddTouch(1, 0, TouchPhase::Moved, {504, 500})  // inside the drag threshold
      .AddTouch(2, 0, TouchPhase::Moved, {524, 500})
      .AddTouch(3, 0, TouchPhase::Moved, {544, 510})
      .AddTouch(4, 0, TouchPhase::Ended, {544, 510});
  Play(script, 6);
  const std::vector<std::string> expected = {
      "Button down",        "Panel begin at (524, 500)",
      "Button up",  // the panel's drag takes the pointer: the button lets go and will not click
      "Panel drag (20, 0)", "Panel drag (20, 10)",       "Panel end at (544, 510)",
  };
  // The order matters as much as the lines: the panel begins, the button lets go, and then the
  // first delta arrives. The release at (544, 510) is still inside the button, which covers x 400
  // to 600 and y 450 to 550, so the lost click comes from the drag and not from where the finger
  // lifted.
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(clicks_.empty());
  EXPECT_FALSE(button->isPointerDown());
}

TEST_F(UITest, AHandlerMayDestroyTheUIWhileOtherFingersAreRouted) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  Button* close = MakeButton(canvas, "Close", {300, 300});
  MakeButton(canvas, "Other", {900, 300});
  // Destroys the canvas from inside the click being routed, while the second finger still holds a
  // press on a button of that same canvas. Its release comes in the same frame and must not click
  // "Other".
  close->onClick.AddListener([this, canvas] { engine_.Destroy(canvas); });
  input().HostTouch(0, {300, 300}, TouchPhase::Began);
  input().HostTouch(1, {900, 300}, TouchPhase::Began);
  engine_.Frame(kUiDt);
  input().HostTouch(0, {300, 300}, TouchPhase::Ended);  // routed first: closes everything
  input().HostTouch(1, {900, 300}, TouchPhase::Ended);
  engine_.Frame(kUiDt);
  // A finger is still known on the frame it lifts, so one more frame passes before asking about
  // finger 1.
  engine_.Frame(kUiDt);
  EXPECT_EQ(clicks_, std::vector<std::string>{"Close"});
  EXPECT_EQ(engine_.FindByPath("Canvas"), nullptr);
  EXPECT_FALSE(events().IsPointerOverGameObject(1));
}

TEST_F(UITest, IsPointerOverGameObjectAnswersForEachFingerAndTheMouse) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  MakeButton(canvas, "Button", {300, 300});
  input().HostTouch(0, {300, 300}, TouchPhase::Began);
  input().HostTouch(1, {1500, 800}, TouchPhase::Began);
  engine_.Frame(kUiDt);
  EXPECT_TRUE(events().IsPointerOverGameObject(0));
  EXPECT_FALSE(events().IsPointerOverGameObject(1));
  EXPECT_TRUE(events().IsPointerOverGameObject()) << "the mouse id asks for the finger driving the pointer";
  // The finger lifts inside the button, which covers x 200 to 400, so the answer for this frame
  // can still be true. Its pointer data goes one frame later, and PointerData then returns null.
  input().HostTouch(0, {310, 300}, TouchPhase::Ended);
  engine_.Frame(kUiDt);
  EXPECT_TRUE(events().IsPointerOverGameObject(0)) << "still known on the frame it lifts";
  engine_.Frame(kUiDt);
  EXPECT_FALSE(events().IsPointerOverGameObject(0));
  EXPECT_EQ(events().PointerData(0), nullptr);

  input().HostTouch(1, {1500, 800}, TouchPhase::Ended);
  input().HostPointer({320, 310}, false);  // hovering, no button
  engine_.Frame(kUiDt);
  EXPECT_TRUE(events().IsPointerOverGameObject());
  // The mouse has not moved between the two checks. The answer has to change because the hit test
  // is done again in the next frame, not because a new position came in.
  canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  engine_.Frame(kUiDt);
  EXPECT_FALSE(events().IsPointerOverGameObject());
}

TEST_F(UITest, RectsFollowAnchorsPivotAndTheScalerOnEveryScreen) {
  struct Case {
    const char* what;
    Vec2 screen;
    float match;
    // The size is added to the span between the anchors. With equal anchors it is the size itself;
    // for the stretched bar the span is 1920 wide, so -100 gives 1820, and the centred pivot
    // leaves 50 on either side.
    Vec2 anchor_min, anchor_max, pivot, position, size;
    Rect expected;  // pixels
  };
  const Vec2 mid{0.5f, 0.5f};
  // Scale is the screen size over the reference: 1280 / 1920 = 2/3. On the wide phone, width gives
  // 1.25 and height gives 1. Matching both takes their geometric mean, the square root of 1.25 or
  // about 1.118, not the average 1.125: 120 becomes 134.164, the margin of 40 becomes 44.721, and
  // x is 2400 - 44.721 - 134.164 = 2221.115.
  const Case cases[] = {
      {"centred at the reference size",
       {1920, 1080},
       0,
       mid,
       mid,
       mid,
       {0, 0},
       {200, 100},
       {860, 490, 200, 100}},
      {"centred on a smaller screen",
       {1280, 720},
       0,
       mid,
       mid,
       mid,
       {0, 0},
       {200, 100},
       {573.333f, 326.667f, 133.333f, 66.667f}},
      {"top-right corner",
       {1920, 1080},
       0,
       {1, 1},
       {1, 1},
       {1, 1},
       {-40, -40},
       {120, 120},
       {1760, 920, 120, 120}},
      {"top-right corner, smaller screen",
       {1280, 720},
       0,
       {1, 1},
       {1, 1},
       {1, 1},
       {-40, -40},
       {120, 120},
       {1173.333f, 613.333f, 80, 80}},
      {"wide phone matching width",
       {2400, 1080},
       0,
       {1, 1},
       {1, 1},
       {1, 1},
       {-40, -40},
       {120, 120},
       {2200, 880, 150, 150}},
      {"wide phone matching height",
       {2400, 1080},
       1,
       {1, 1},
       {1, 1},
       {1, 1},
       {-40, -40},
       {120, 120},
       {2240, 920, 120, 120}},
      {"wide phone matching both",
       {2400, 1080},
       0.5f,
       {1, 1},
       {1, 1},
       {1, 1},
       {-40, -40},
       {120, 120},
       {2221.115f, 901.115f, 134.164f, 134.164f}},
      {"bottom bar stretched across",
       {1920, 1080},
       0,
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 20},
       {-100, 80},
       {50, 20, 1820, 80}},
      {"bottom bar, smaller screen",
       {1280, 720},
       0,
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 20},
       {-100, 80},
       {33.333f, 13.333f, 1213.333f, 53.333f}},
      {"full screen with a margin",
       {1280, 720},
       0,
       {0, 0},
       {1, 1},
       mid,
       {0, 0},
       {-40, -40},
       {13.333f, 13.333f, 1253.333f, 693.333f}},
  };
  for (const Case& c : cases) {
    Engine engine;
    ScreenOf(engine) = Screen{static_cast<int>(c.screen.x), static_cast<int>(c.screen.y), 96};
    GameObject* canvas = ui::CreateUIObject(engine, "Canvas");
    canvas->AddComponent<Canvas>();
    // The reference resolution is left at its default here, unlike in MakeCanvas, so the expected
    // rects also depend on that default being 1920x1080.
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
    auto* rt = ui::CreateUIObject(engine, "Rect", canvas->transform())->GetComponent<RectTransform>();
    rt->anchorMin = c.anchor_min;
    rt->anchorMax = c.anchor_max;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    // No frame has run, so the rect must be worked out from the screen and the fields as they
    // stand at the time of the call.
    ExpectRect(rt->ScreenRect(), c.expected, c.what);
    const float s = canvas->GetComponent<Canvas>()->scaleFactor();
    // Canvas units are pixels divided by the scale: on the 1280x720 screen 573.333 / (2/3) gives
    // 860 again, the same as at the reference size.
    ExpectRect(rt->CanvasRect(),
               {c.expected.x / s, c.expected.y / s, c.expected.width / s, c.expected.height / s}, c.what);
    Vec3 corners[4];
    // Corners run clockwise from the bottom-left. Checking the height of corner 1 and the right
    // edge of corner 3 would catch the opposite direction, which swaps these two.
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, c.expected.y + c.expected.height, 0.01f) << c.what << ": top-left";
    EXPECT_NEAR(corners[3].x, c.expected.x + c.expected.width, 0.01f) << c.what << ": bottom-right";
  }
}

TEST_F(UITest, ChildRectsLayOutInsideTheirParentWithItsScale) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* panel = ui::CreateUIObject(engine_, "Panel", canvas->transform());
  panel->GetComponent<RectTransform>()->sizeDelta = {200, 100};  // centred: (860, 490) to (1060, 590)
  GameObject* badge = ui::CreateUIObject(engine_, "Badge", panel->transform());
  auto* rt = badge->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};  // the panel's top-left corner
  rt->pivot = {0, 1};
  // The panel's top-left corner is (860, 590), so the badge's own top-left is (870, 580) and its
  // lower edge is 20 below, at 560. Doubling the scale keeps that corner in place and moves the
  // lower edge to 540.
  rt->anchoredPosition = {10, -10};
  rt->sizeDelta = {50, 20};
  ExpectRect(rt->ScreenRect(), {870, 560, 50, 20}, "under the panel");
  badge->transform()->SetLocalScale({2, 2, 1});  // grows about its pivot, the top-left corner
  ExpectRect(rt->ScreenRect(), {870, 540, 100, 40}, "scaled");

  auto* bar = ui::CreateUIObject(engine_, "Bar", canvas->transform())->GetComponent<RectTransform>();
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 0};
  bar->pivot = {0.5f, 0};
  bar->sizeDelta = {-100, 80};
  // The anchors still span 1920, so a width of 1000 means sizeDelta.x becomes -920. The pivot at
  // 0.5 keeps the bar centred: (1920 - 1000) / 2 = 460.
  bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 1000);
  ExpectRect(bar->ScreenRect(), {460, 0, 1000, 80}, "resized with its anchors kept");
  // Moves the lower-left corner alone. The upper-right corner stays at (1460, 80), which leaves a
  // width of 1430 and a height of 75.
  bar->SetOffsetMin({30, 5});
  ExpectRect(bar->ScreenRect(), {30, 5, 1430, 75}, "offset from the lower anchor");
}

TEST_F(UITest, ScreenPointsMapToTheRectsOwnSpace) {
  ScreenOf(engine_) = Screen{1280, 720, 96};  // scale 2/3 from the 1920x1080 reference
  GameObject* canvas = MakeCanvas("Canvas", 0);
  auto* rt = ui::CreateUIObject(engine_, "Rect", canvas->transform())->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.25f, 0.5f};
  rt->anchoredPosition = {175, 150};  // own space spans (-75, -100) to (225, 100)
  rt->sizeDelta = {300, 200};
  struct Case {
    Vec2 canvas_point;
    Vec2 local;
    bool inside;
  };
  const Case cases[] = {
      {{175, 150}, {0, 0}, true},    {{101, 51}, {-74, -99}, true}, {{399, 249}, {224, 99}, true},
      {{401, 150}, {226, 0}, false}, {{0, 0}, {-175, -150}, false},
  };
  for (const Case& c : cases) {
    // The table is in canvas units, while the calls take pixels. The point (401, 150) becomes
    // about (267.3, 100) on screen and must come back as (226, 0), one unit past the right edge at
    // 225.
    const Vec2 screen = c.canvas_point * (2.0f / 3.0f);
    Vec2 local{-1, -1};
    // Returns true for points outside the rect as well: the result says that the point could be
    // mapped, and whether it lies inside is a separate question asked below. The starting value
    // (-1, -1) matches no row, so an output left unwritten would fail.
    ASSERT_TRUE(ui::ScreenPointToLocalPointInRectangle(rt, screen, nullptr, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f) << Str(c.canvas_point);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f) << Str(c.canvas_point);
    EXPECT_EQ(ui::RectangleContainsScreenPoint(rt, screen), c.inside) << Str(c.canvas_point);
  }
  Vec2 untouched{7, 7};
  EXPECT_FALSE(ui::ScreenPointToLocalPointInRectangle(nullptr, {1, 1}, nullptr, untouched));
  EXPECT_EQ(untouched, Vec2(7, 7));
}

TEST(RichTextTest, ColourTagsBecomeRuns) {
  // The alpha of 0.8 shows how colours combine: a tag replaces red, green and blue but multiplies
  // the alpha. Half alpha in a tag gives 128 / 255 * 0.8, about 0.40, and a tag without alpha
  // keeps 0.8.
  const Color base{0.5f, 0.5f, 0.5f, 0.8f};
  const Color red{1, 0, 0, 0.8f};
  const Color yellow{1, 1, 0, 0.8f};
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  // A size of 0 stands for text without a size tag. The fourth field is set to false and is not
  // compared below.
  auto run = [](std::string text, Color c, bool bold = false, int size = 0) {
    return TextRun{std::move(text), c, bold, false, size};
  };
  // Neighbouring runs of the same style are joined, so two red tags give one run "ab", and tags
  // around nothing leave no run. A closing tag with no matching opening one stays in the text, and
  // the tags still open around it close as usual.
  const Case cases[] = {
      {"plain", {run("plain", base)}},
      {"a <color=#FF0000>red</color> b", {run("a ", base), run("red", red), run(" b", base)}},
      {"<color=#00FF0080>half</color>", {run("half", {0, 1, 0, 128.0f / 255 * 0.8f})}},
      {"<color=red>r</color><color=Blue>b</color>", {run("r", red), run("b", {0, 0, 1, 0.8f})}},
      {"<b>bold <color=yellow>both</color></b>", {run("bold ", base, true), run("both", yellow, true)}},
      {"<#FF0000>short</color>", {run("short", red)}},
      {"<color=red>a</color><color=#ff0000>b</color>", {run("ab", red)}},
      {"<color=red>never closed", {run("never closed", red)}},
      {"<size=40>big</size>", {run("big", base, false, 40)}},
      {"<b></b>x", {run("x", base)}},
      // Not tags: kept as they are written.
      {"<color=#GG0000>x</color>", {run("<color=#GG0000>x</color>", base)}},
      {"<color=#F00>x", {run("<color=#F00>x", base)}},
      {"<sprite=1> a < b", {run("<sprite=1> a < b", base)}},
      {"a</b>", {run("a</b>", base)}},
      {"<b>x</i></b>", {run("x</i>", base, true)}},
  };
  for (const Case& c : cases) {
    const auto runs = ui::ParseRichText(c.text, base);
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4f) << c.text;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4f) << c.text;
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-4f) << c.text;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4f) << c.text;
      EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text;
      EXPECT_EQ(runs[i].size, c.runs[i].size) << c.text;
    }
  }
  // Stripping follows the same rule as parsing: known tags go, and an unknown one such as <x>
  // stays as text.
  EXPECT_EQ(ui::StripRichText("a <color=red>b</color> <b>c</b> <x>"), "a b c <x>");
}

TEST_F(UITest, ASliderFollowsTheFingerAlongItsRectFromThePress) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* o = MakeRect(canvas, "Slider", {300, 100}, {400, 40});  // x from 100 to 500
  GameObject* fill = ui::CreateUIObject(engine_, "Fill", o->transform());
  auto* slider = o->AddComponent<Slider>();
  slider->maxValue = 400;  // one unit per canvas unit of the track
  slider->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> changes;
  // The track starts at x 100, so a press at 260 gives 160 at once, without waiting for a drag,
  // and 266 gives 166. At 900 the finger is past the end and the value is held at 400. The release
  // there changes nothing, so no fourth call is expected.
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  ScriptedInput script;
  script.AddTouch(0, 0, TouchPhase::Began, {260, 100})
      .AddTouch(1, 0, TouchPhase::Moved, {266, 100})  // well inside the drag threshold, and it moves
      .AddTouch(2, 0, TouchPhase::Moved, {900, 100})
      .AddTouch(3, 0, TouchPhase::Ended, {900, 100});
  Play(script, 5);
  EXPECT_EQ(changes, (std::vector<float>{160, 166, 400}));
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // Whole numbers round 2.6 to 3, and the fill's right anchor is the value's share of the range: 3
  // / 10 = 0.3.
  slider->SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.3f);
}

TEST_F(UITest, AToggleGroupKeepsExactlyOneOn) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  auto* group = canvas->AddComponent<ToggleGroup>();
  std::vector<std::string> changes;
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "T" + std::to_string(i);
    auto* t = MakeRect(canvas, name, {200.0f + 300 * i, 200}, {100, 100})->AddComponent<Toggle>();
    t->SetGroup(group);  // every toggle starts on and turns the others off as it joins
    t->onValueChanged.AddListener(
        [&changes, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    toggles.push_back(t);
  }
  engine_.Frame(kUiDt);
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});
  // Joining the group already switched toggles off. Those calls are dropped so that the list below
  // holds just what the taps caused.
  changes.clear();
  Tap({500, 200});
  // T1 is centred at x 500. The old toggle reports off before the new one reports on. The next tap
  // is refused without calling any listener, which is why the count stays at 2.
  EXPECT_EQ(changes, (std::vector<std::string>{"T2 off", "T1 on"}));
  Tap({500, 200});  // the one that is on cannot switch itself off
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(changes.size(), 2u);
  group->allowSwitchOff = true;
  Tap({500, 200});
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UITest, AnInputFieldTakesTypedTextWhileSelected) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* o = MakeRect(canvas, "Field", {500, 500}, {400, 80});
  auto* label = MakeRect(o, "Label", {200, 40}, {380, 60})->AddComponent<Text>();
  auto* hint = MakeRect(o, "Hint", {200, 40}, {380, 60})->AddComponent<Text>();
  label->raycastTarget = hint->raycastTarget = false;
  auto* field = o->AddComponent<InputField>();
  field->contentType = InputField::ContentType::IntegerNumber;
  field->characterLimit = 4;
  field->textComponent = label;
  field->placeholder = hint;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  input().HostText("12");  // typed before it is selected: not taken
  engine_.Frame(kUiDt);
  Tap({500, 500});
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(events().currentSelectedGameObject(), o);
  input().HostText("-1a2");  // the minus counts only at the start, the letter not at all
  engine_.Frame(kUiDt);
  EXPECT_EQ(field->text(), "-12");
  EXPECT_FALSE(hint->enabled());
  // Backspace is handled before the text of the same frame: "-12" becomes "-1", then 3 and 4 fit
  // and 5 is refused. The minus counts towards the limit of four characters.
  input().HostKey(Key::Backspace, true);
  input().HostText("345");  // the limit keeps "-134"
  engine_.Frame(kUiDt);
  EXPECT_EQ(field->text(), "-134");
  EXPECT_EQ(label->text, "-134");
  input().HostKey(Key::Return, true);
  engine_.Frame(kUiDt);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"-134"});

  // Again, as a PIN: Escape puts the old text back; tapping elsewhere ends an edit too.
  field->contentType = InputField::ContentType::Pin;
  // Text set from code passes the same filter as typed text, and a PIN drops the minus. The label
  // shows one star per character while text() still returns the real digits.
  field->SetText("1-2");
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(label->text, "**");
  Tap({500, 500});
  input().HostText("9");
  engine_.Frame(kUiDt);
  EXPECT_EQ(field->text(), "129");
  // Cancelling goes back to the text the edit started with and still reports the end of the edit,
  // with the restored "12" and not "129".
  input().HostKey(Key::Escape, true);
  engine_.Frame(kUiDt);
  EXPECT_EQ(field->text(), "12");
  Tap({500, 500});
  Tap({1500, 900});
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
  // The last entry comes from an edit in which nothing was typed: tapping an empty spot clears the
  // selection, and the end is reported even though the text is unchanged.
  EXPECT_EQ(ended, (std::vector<std::string>{"-134", "12", "12"}));
}

TEST_F(UITest, AButtonShowsItsStateThroughItsGraphicsTint) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  Button* button = MakeButton(canvas, "Button", {500, 500});
  Image* image = button->GetComponent<Image>();
  button->colors.fadeDuration = 0.1f;
  input().HostTouch(0, {500, 500}, TouchPhase::Began);
  engine_.Frame(kUiDt);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  EXPECT_LT(image->tint.r, 1.0f);
  EXPECT_GT(image->tint.r, button->colors.pressedColor.r) << "fading, not jumping";
  // With the frame above this makes seven frames, 0.14 seconds against a fade of 0.1, so the tint
  // has fully arrived and can be compared exactly.
  for (int i = 0; i < 6; ++i) engine_.Frame(kUiDt);
  EXPECT_FLOAT_EQ(image->tint.r, button->colors.pressedColor.r);
  input().HostTouch(0, {500, 500}, TouchPhase::Ended);
  engine_.Frame(kUiDt);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
  // The group sits on the canvas, not on the button, so the state has to follow from a parent. It
  // also overrides the selection the button kept after the finger lifted.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  for (int i = 0; i < 7; ++i) engine_.Frame(kUiDt);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_FLOAT_EQ(image->tint.a, button->colors.disabledColor.a);
  EXPECT_EQ(image->color, Color::White()) << "the designer's colour is left alone";
}

TEST_F(UITest, TweenShortcutsDriveUIValues) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  auto* group = canvas->AddComponent<CanvasGroup>();
  GameObject* o = MakeRect(canvas, "Bar", {500, 500}, {100, 20});
  auto* image = o->GetComponent<Image>();
  auto* rt = o->GetComponent<RectTransform>();
  auto* label = MakeRect(canvas, "Label", {500, 300}, {300, 50})->AddComponent<Text>();
  ui::FadeAlpha(group, 0, 0.1f);
  // Asks for more than a full bar, and the value ends at 1. All these tweens run together, several
  // of them on the same object, so none may cancel another.
  ui::FillAmount(image, 1.5f, 0.1f);
  ui::ColorTo(label, {1, 0, 0, 1}, 0.1f);
  ui::FadeGraphic(image, 0.25f, 0.1f);
  ui::SizeTo(rt, {300, 40}, 0.1f);
  ui::AnchorMove(rt, {600, 700}, 0.1f);
  ui::Type(label, "<b>Hi</b> you", 0.1f);
  engine_.Frame(kUiDt);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  for (int i = 0; i < 10; ++i) engine_.Frame(kUiDt);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(image->fillAmount, 1);
  EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(image->color.a, 0.25f);
  EXPECT_EQ(rt->sizeDelta, Vec2(300, 40));
  EXPECT_EQ(rt->anchoredPosition, Vec2(600, 700));
  EXPECT_EQ(label->text, "<b>Hi</b> you");
  log::Capture capture;
  // A missing target gives back an inactive tween and a log line naming the shortcut, with no
  // crash.
  EXPECT_FALSE(ui::FadeAlpha(nullptr, 0, 1).IsActive());
  EXPECT_TRUE(capture.Contains("FadeAlpha"));
}

TEST_F(UITest, UIComponentsLoadFromASceneFile) {
  RegisterUITypes(engine_.registry());
  RegisterCameraTypes(engine_.registry());
  // The text is split around the Health component, so the refused file and the accepted one differ
  // in that component alone.
  const std::string head = R"({"objects": [
    {"name": "HUD", "components": [
      {"type": "Canvas", "sortingOrder": 4},
      {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
     "children": [
      {"name": "Pause", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-20, -20], "sizeDelta": [64, 64]},
        {"type": "Image", "sprite": "ui/pause.png", "color": "#FFFFFF80"},
        {"type": "Button", "targetGraphic": "HUD/Pause", "colors": {"pressedColor": "#808080"}}]},
      {"name": "Health", "components": [)";
  const std::string tail = "]}]}]}";
  {
    log::Capture capture;
    SceneBuilder refused(engine_);
    std::string error;
    // Image has no field of this name. The build must fail and name the field in the error, not
    // skip it and go on; after Abort no HUD may be left, or the second build would meet objects
    // from the first.
    EXPECT_FALSE(
        refused.BuildText(head + R"({"type": "Image", "fillAmout": 0.5})" + tail, "hud.json", &error));
    refused.Abort();
    EXPECT_NE(error.find("fillAmout"), std::string::npos) << error;
    EXPECT_EQ(engine_.FindByPath("HUD"), nullptr);
  }
  SceneBuilder builder(engine_);
  std::string error;
  // A sprite can be written in two forms: a plain path, as for Pause above, or an object with a
  // border, as here. Both end up in sprite->texture.
  const std::string health =
      R"({"type": "Image", "sprite": {"texture": "ui/bar.png", "border": [4, 4, 4, 4]}, "imageType": "Filled",
          "fillAmount": 0.5})";
  ASSERT_TRUE(builder.BuildText(head + health + tail, "hud.json", &error)) << error;
  builder.Commit();
  GameObject* pause = engine_.FindByPath("HUD/Pause");
  ASSERT_NE(pause, nullptr);
  auto* image = pause->GetComponent<Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->texture, "ui/pause.png");
  EXPECT_NEAR(image->color.a, 128.0f / 255, 1e-4f);
  // The file names the target by object path, and it resolves to the Image on that object, even
  // though the button and its target are created by the same build.
  EXPECT_EQ(pause->GetComponent<Button>()->targetGraphic.Get(), image);
  EXPECT_FLOAT_EQ(pause->GetComponent<Button>()->colors.pressedColor.r, 128.0f / 255);
  // 1920x1080 against 1280x720 by height: scale 1.5, the button in the top-right corner.
  ExpectRect(pause->GetComponent<RectTransform>()->ScreenRect(), {1794, 954, 96, 96}, "pause button");
  auto* bar = engine_.FindByPath("HUD/Health")->GetComponent<Image>();
  EXPECT_EQ(bar->type, Image::Type::Filled);
  EXPECT_EQ(bar->sprite->border, Vec4(4, 4, 4, 4));
  ASSERT_NE(bar->GetComponent<RectTransform>(), nullptr) << "a graphic brings its rect transform";
  // A copy of the live HUD writes and reads the same fields back.
  GameObject* copy = engine_.Instantiate(engine_.FindByPath("HUD"));
  ASSERT_NE(copy, nullptr);
  // Looks below the copy's own transform, because the original HUD is still alive and a path from
  // the root could find that one instead.
  auto* copied = copy->transform()->Find("Health")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(copied->type, Image::Type::Filled);
  EXPECT_EQ(copied->sprite->texture, "ui/bar.png");
  EXPECT_EQ(copy->transform()->Find("Pause")->gameObject()->GetComponent<Image>()->sprite->texture,
            "ui/pause.png");
}

}  // namespace
}  // namespace platform
