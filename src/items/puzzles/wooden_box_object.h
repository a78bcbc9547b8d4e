#pragma once
// The wooden box in the garage: two bars, each screwed down at both ends, hold its lid. The
// screwdriver lets Tom lift it into the close-up view, where a tap picks a screw and a tap on an empty
// hole moves it there; a bar whose holes all lost their screws falls off. With both bars gone the lid
// opens on the painting piece, and from then on a click opens or shuts it.
// Saved as [name, "WoodenBox", needs screwdriver, still held shut].

#include <vector>

#include "items/core/dynamic_item_core.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class WoodenBoxObject : public DynamicItemCore {
 public:
  // One bar and the screw holes that hold it.
  struct WoodenBarRequire {
    platform::Handle<platform::Transform> _bar;  // with a physics body, kinematic while held
    std::vector<platform::Handle<platform::Transform>> _requires;

    template <class F>
    static void Reflect(F& f) {
      f.Field("_bar", &WoodenBarRequire::_bar);
      f.Field("_requires", &WoodenBarRequire::_requires);
    }
  };

  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  platform::Vec3 _offSet{0, 0, 0};
  float _offSetDistance = 0;
  float _offSetHieght = 0;
  bool _isRequireScrew = true;
  bool _isRequireOpen = true;
  platform::Handle<platform::Transform> _rotation;  // the lid
  platform::Handle<platform::Transform> _startTransform;
  platform::Handle<platform::Transform> _endTransform;
  std::vector<WoodenBarRequire> _barRequires;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_offSet", &WoodenBoxObject::_offSet);
    f.Field("_offSetDistance", &WoodenBoxObject::_offSetDistance);
    f.Field("_offSetHieght", &WoodenBoxObject::_offSetHieght);
    f.Field("_rotation", &WoodenBoxObject::_rotation);
    f.Field("_barRequires", &WoodenBoxObject::_barRequires);
  }

  // A screw hole's clickable part begins so; the screw in a hole is its child of this name.
  static constexpr const char* kHolePart = "_Position";
  static constexpr const char* kScrew = "Cylinder.001";

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  void OnSceneButton(const std::string& msg) override;
  // Every screw out at once: the bars fall and the lid opens.
  void Skip();
  void JustLooksOnExitButton() override;
  void JustLooksOnResetButton() override;
  void Update() override;
  // Element 2 "false": the screwdriver was used; element 3 "false": the bars are off.
  void ImportData(const TextList& msg) override;

  void moveToFace();
  // Bars no screw holds any more fall off.
  void CheckingBarRequire();
  // With no bar left the lid opens.
  void CheckingRequire();

  // A hole with a screw in it.
  static bool HasScrew(const platform::Transform& hole) { return hole.childCount() != 1; }

 private:
  void TapHole(platform::Transform* hole);
  void ToggleLid();
  void Save();
};

}  // namespace sneakout
