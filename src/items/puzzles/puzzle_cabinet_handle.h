#pragma once
// The sliding-tile cabinet in the parents' bedroom. In the close-up view a tapped tile slides into the
// empty position next to it; positions are numbered, and "next to" is the number three apart or one
// apart, with nothing said about the ends of a row. Every tile home opens the door on the silver key;
// from then on a click opens or shuts it. Saved as [name, "PuzzleCabinet", "Open"] once solved.

#include <string>
#include <vector>

#include "items/core/dynamic_item_core.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace sneakout {

class PuzzleCabinetHandle : public DynamicItemCore {
 public:
  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  float _distanceFromCamera = 2;
  platform::Vec3 _rotationOffset{0, 0, 0};  // not used
  platform::Handle<platform::Collider> _collider;
  platform::Handle<platform::Transform> _rotation;  // the door; its child "xephinh" holds the positions
  std::vector<platform::Handle<platform::Transform>> _pieces;  // the positions, "<number>.pos"

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_distanceFromCamera", &PuzzleCabinetHandle::_distanceFromCamera);
    f.Field("_rotationOffset", &PuzzleCabinetHandle::_rotationOffset);
    f.Field("_collider", &PuzzleCabinetHandle::_collider);
    f.Field("_rotation", &PuzzleCabinetHandle::_rotation);
    f.Field("_pieces", &PuzzleCabinetHandle::_pieces);
  }

  static constexpr const char* kPositionSuffix = ".pos";
  static constexpr const char* kGrid = "xephinh";

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  void OnSceneButton(const std::string& msg) override;
  // Every tile home at once; the door opens half a second later.
  void Skip();
  void JustLooksOnExitButton() override;
  void JustLooksOnResetButton() override;
  void Update() override;
  // Element 2 "Open": solved as on a skip.
  void ImportData(const TextList& msg) override;

  // Every position that holds a tile is named beginning with the tile's name.
  bool isComplete() const;
  // The free position `tile` may slide into: the first of `_pieces` whose number is three or one
  // apart from that of the tile's position. False when there is none.
  bool canMove(const platform::Transform& tile, platform::Transform*& target) const;
  void CheckingComplete();

 private:
  void ToggleDoor();
  void SetCollider(bool enabled);
};

}  // namespace sneakout
