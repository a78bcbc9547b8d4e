#pragma once
// The kitchen painting, short of one piece. With the piece carried, a click puts it in; from then on
// the frame slides up and down on a click, and the switch it hides lets the attic stair down or draws
// it up. Saved after every counted click: [name, "PaintingKitchen", piece in, stair down].

#include "items/core/dynamic_item_core.h"
#include "items/furniture/stair_object.h"
#include "platform/object.h"

namespace sneakout {

class PaintingKitchenObject : public DynamicItemCore {
 public:
  bool _isPiece = false;
  bool _isStair = false;
  platform::Handle<platform::GameObject> _paintingPiece;  // the missing piece, shown once it is in
  platform::Handle<StairObject> _stairObject;
  platform::Handle<platform::Transform> _panting;       // the frame that slides up
  platform::Handle<platform::Transform> _switchObject;  // the switch behind it

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_paintingPiece", &PaintingKitchenObject::_paintingPiece);
    f.Field("_stairObject", &PaintingKitchenObject::_stairObject);
    f.Field("_panting", &PaintingKitchenObject::_panting);
    f.Field("_switchObject", &PaintingKitchenObject::_switchObject);
  }

  // The clickable parts it tells apart.
  static constexpr const char* kFramePart = "cadre_Cube.001";
  static constexpr const char* kSwitchPart = "switcher_button.001";

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // Element 2 "true": the piece is in; element 3 "true": the stair is down.
  void ImportData(const TextList& msg) override;

 private:
  void SlideFrame();
  void TurnSwitch();
};

}  // namespace sneakout
