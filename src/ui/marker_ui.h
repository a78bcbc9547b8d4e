#pragma once
// The two markers that show where an object of the house is. While it is in view the marker sits over
// it; once it leaves the view the marker keeps to the screen's edge, its arrow turned towards it, with
// its distance. `PointerUI` is the hint pointer: the hint and the way button point it, and it stays
// until Tom uses the object. `TargetUI` is the target marker: a tap on a carried item points it at the
// object that needs the item, and it lets go by itself after 7.5 s.
//
// The HUD's canvas is drawn over the screen, so the canvas plane is the screen: a point's place on the
// canvas is its screen point in the canvas's own units. The marker and `_fakeRect` are anchored at the
// canvas's centre, so their anchored positions are offsets from it.

#include <functional>
#include <string>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "world/screen_marker.h"

namespace sneakout {

class MarkerUI : public ScreenMarker {
 public:
  static constexpr float kSideMargin = 40;    // left, right and top
  static constexpr float kBottomMargin = 80;  // clear of the item bar's names

  platform::Handle<platform::Transform> _positionTarget;
  platform::Handle<platform::RectTransform> _canvasRectransform;
  platform::Handle<platform::RectTransform> _fakeRect;
  platform::Handle<platform::RectTransform> _centerRect;
  platform::Handle<platform::Transform> _inScreenIcon;
  platform::Handle<platform::Transform> _outScreenIcon;
  platform::Handle<platform::Text> _distanceOutScreen;
  platform::Handle<platform::Camera> _playerCamera;  // the main camera when not set
  platform::Vec2 minAnchoredPosition{0, 0};
  platform::Vec2 maxAnchoredPosition{0, 0};
  std::string _State = "InScreen";

  template <class F>
  static void Reflect(F& f) {
    f.Field("_positionTarget", &MarkerUI::_positionTarget);
    f.Field("_canvasRectransform", &MarkerUI::_canvasRectransform);
    f.Field("_fakeRect", &MarkerUI::_fakeRect);
    f.Field("_centerRect", &MarkerUI::_centerRect);
    f.Field("_inScreenIcon", &MarkerUI::_inScreenIcon);
    f.Field("_outScreenIcon", &MarkerUI::_outScreenIcon);
    f.Field("_distanceOutScreen", &MarkerUI::_distanceOutScreen);
    f.Field("_playerCamera", &MarkerUI::_playerCamera);
  }

  void Start() override;
  void Update() override;

  void FindObject(platform::Transform* target) override;
  void DisableFindObject(platform::Transform* target,
                         const std::function<void(platform::Transform*)>& callback = {}) override;
  // Degrees between the camera's forward and the way to the target; 0 when either is too short.
  float caculateAngle() const;
  // The rect's corners in its own space: the bounds an anchored position at its centre may take.
  static void GetAnchoredPositionBounds(const platform::RectTransform* rect, platform::Vec2& min,
                                        platform::Vec2& max);
  // "{0}m": the distance over 10, halves to even.
  static std::string DistanceLabel(float distance);

 protected:
  // The guidance's field this marker fills when it starts.
  virtual platform::Handle<platform::GameObject>* GuidanceField() = 0;
  // The target marker shows its distance in view too (under its icon, hidden); the pointer does not.
  virtual bool LabelInView() const { return false; }
  virtual void AfterFrame() {}
  platform::Camera* PlayerCamera() const;

 private:
  void SwitchState(bool inScreen);
  void ShowDistance(const platform::Transform* target);
};

class PointerUI : public MarkerUI {
 public:
  template <class F>
  static void Reflect(F& f) {
    MarkerUI::Reflect(f);
  }
  // The same as FindObject.
  void TargetObject(platform::Transform* target) { FindObject(target); }

 protected:
  platform::Handle<platform::GameObject>* GuidanceField() override;
};

class TargetUI : public MarkerUI {
 public:
  static constexpr float kShowSeconds = 7.5f;
  float _timer = 0;

  template <class F>
  static void Reflect(F& f) {
    MarkerUI::Reflect(f);
  }
  // A target already shown is let go first. The 7.5 s are not restarted: the clock runs while any
  // target is shown and goes back to 0 only when it runs out.
  void TargetObject(platform::Transform* target);
  void FindObject(platform::Transform* target) override { TargetObject(target); }

 protected:
  platform::Handle<platform::GameObject>* GuidanceField() override;
  bool LabelInView() const override { return true; }
  void AfterFrame() override;
};

}  // namespace sneakout
