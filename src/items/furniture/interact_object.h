#pragma once
// One moving part of a piece of furniture that is its own object: a drawer that slides out, a wing
// that swings open, a sliding panel that stretches out. Its kind comes from the scene, and its type
// from its scene-object name where that says it ("Rotation", "Position", "Slander").
//
// A drawer is Changing while it moves and ignores clicks until it stops; wings and sliding panels are
// Using at once and can be turned back mid-move.

#include <span>

#include "audio/sound_id.h"
#include "items/core/static_item_core.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace sneakout {

class InteractObject : public StaticItemCore {
 public:
  enum class InteractType { None = 0, Drawer = 1, Wings = 2, Slander = 3 };
  friend std::span<const platform::EnumEntry<InteractType>> EnumTable(InteractType) {
    static constexpr platform::EnumEntry<InteractType> kTable[] = {{InteractType::None, "None"},
                                                                   {InteractType::Drawer, "Drawer"},
                                                                   {InteractType::Wings, "Wings"},
                                                                   {InteractType::Slander, "Slander"}};
    return kTable;
  }
  // The axis a part moves along or turns about; cabinets use it too.
  enum class Direction { X = 0, Y = 1, Z = 2 };
  friend std::span<const platform::EnumEntry<Direction>> EnumTable(Direction) {
    static constexpr platform::EnumEntry<Direction> kTable[] = {
        {Direction::X, "X"}, {Direction::Y, "Y"}, {Direction::Z, "Z"}};
    return kTable;
  }

  Sound openSound = Sound::None;
  Sound closeSound = Sound::None;
  bool _isReverse = false;
  InteractType _interactType = InteractType::None;
  Direction _interactDirection = Direction::X;
  float _offsetPosition = 0.4f;   // how far a drawer slides
  bool _maximusRotation = false;  // wings open to _targetRotation rather than 90
  float _targetRotation = 0;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_ObjectID", &InteractObject::_ObjectID);
    f.Field("openSound", &InteractObject::openSound);
    f.Field("closeSound", &InteractObject::closeSound);
    f.Field("_isReverse", &InteractObject::_isReverse);
    f.Field("_interactType", &InteractObject::_interactType);
    f.Field("_interactDirection", &InteractObject::_interactDirection);
    f.Field("_offsetPosition", &InteractObject::_offsetPosition);
    f.Field("_maximusRotation", &InteractObject::_maximusRotation);
    f.Field("_targetRotation", &InteractObject::_targetRotation);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // The replay reset (2): an open part is shut at once, without a move.
  void _onReplayEvent(int msg) override;

 private:
  void Open();
  void Close();
  void PlayPartSound(Sound id);
  // The drawer's slide when it opens: along X or Z by the offset. A drawer set to Y has none: it
  // passes through Changing for the same 0.5 s and does not move.
  platform::Vec3 DrawerOffset() const;
  float WingAngle() const;
};

}  // namespace sneakout
