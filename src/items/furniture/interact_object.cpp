/*
 * Opens and shuts one furniture part on alternate clicks, moving it as a drawer, a wing or a
 * stretching panel by its type. Drawers move relative to where they stand and so refuse clicks
 * until the slide ends; wings and panels head for fixed targets and can reverse mid-move. A replay
 * reset puts an open part straight back in its closed pose.
 */
#include "items/furniture/interact_object.h"

#include <string>

#include "core/vector_extensions.h"
#include "items/core/furniture_moves.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kMoveSeconds = 0.5f;
constexpr float kInteractSoundVolume = 0.5f;
constexpr float kSlanderOpenScaleZ = 1.7f;
constexpr float kSlanderOpenZ = 0.19f;
constexpr float kSlanderClosedZ = -0.253f;
constexpr float kWingsDefaultAngle = 90;

}  // namespace

void InteractObject::OnCreate() {
  // These three names replace whatever type was set before; any other name leaves it alone.
  const std::string& part = name();
  if (part == "Rotation")
    _interactType = InteractType::Wings;
  else if (part == "Position")
    _interactType = InteractType::Drawer;
  else if (part == "Slander")
    _interactType = InteractType::Slander;
}

void InteractObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void InteractObject::OnListenMessage(const TextList& msg) {
  if (!furniture::IsDefaultGame() || msg.empty() || _State == State::Changing) return;
  if (_State == State::None)
    Open();
  else
    Close();
}

void InteractObject::PlayPartSound(Sound id) {
  // The designer left the part without a closing sound: said in both directions, as the part is used.
  if (closeSound == Sound::None) platform::log::Error(name() + " null sound");
  furniture::PlayAt(id, transform(), kInteractSoundVolume);
}

platform::Vec3 InteractObject::DrawerOffset() const {
  const float sign = _isReverse ? -1.0f : 1.0f;
  // With the default 0.4, X slides by +0.4 and Z by -0.4; _isReverse flips both signs.
  switch (_interactDirection) {
    case Direction::X:
      return {sign * _offsetPosition, 0, 0};
    case Direction::Z:
      return {0, 0, -sign * _offsetPosition};
    case Direction::Y:
      break;
  }
  return {0, 0, 0};
}

float InteractObject::WingAngle() const {
  // With _targetRotation 30, a wing opens to 30 when _maximusRotation is set and to 90 otherwise;
  // _isReverse makes these -30 and -90.
  const float angle = _maximusRotation ? _targetRotation : kWingsDefaultAngle;
  return _isReverse ? -angle : angle;
}

void InteractObject::Open() {
  PlayPartSound(openSound);
  platform::Transform* part = transform();
  switch (_interactType) {
    case InteractType::Drawer:
      // The slide is measured from the present position, so a click halfway must be refused: at
      // 0.2 of a 0.4 slide, closing would end at -0.2.
      _State = State::Changing;
      furniture::MoveLocal(part, part->localPosition() + DrawerOffset(), kMoveSeconds).OnComplete([this] {
        _State = State::Using;
      });
      break;
    case InteractType::Slander:
      _State = State::Using;
      // Stops a move in the other direction first, so two tweens do not pull on the same part.
      platform::tween::Kill(part);
      platform::tween::Scale(part, VectorExtensions::WithZ(part->localScale(), kSlanderOpenScaleZ),
                             kMoveSeconds);
      if (_interactDirection == Direction::Z) platform::tween::LocalMoveZ(part, kSlanderOpenZ, kMoveSeconds);
      break;
    case InteractType::Wings:
      _State = State::Using;
      furniture::TurnAbout(part, static_cast<int>(_interactDirection), WingAngle(), kMoveSeconds);
      break;
    case InteractType::None:
      break;
  }
}

void InteractObject::Close() {
  PlayPartSound(closeSound);
  platform::Transform* part = transform();
  switch (_interactType) {
    case InteractType::Drawer:
      _State = State::Changing;
      // Undoes the opening offset, so the offset, axis and reverse settings must not change while
      // the drawer is out.
      furniture::MoveLocal(part, part->localPosition() - DrawerOffset(), kMoveSeconds).OnComplete([this] {
        _State = State::None;
      });
      break;
    case InteractType::Slander:
      _State = State::None;
      platform::tween::Kill(part);
      platform::tween::Scale(part, VectorExtensions::WithZ(part->localScale(), 1), kMoveSeconds);
      if (_interactDirection == Direction::Z)
        platform::tween::LocalMoveZ(part, kSlanderClosedZ, kMoveSeconds);
      break;
    case InteractType::Wings:
      _State = State::None;
      furniture::TurnAbout(part, static_cast<int>(_interactDirection), 0, kMoveSeconds);
      break;
    case InteractType::None:
      break;
  }
}

void InteractObject::_onReplayEvent(int msg) {
  if (msg != 2 || _State != State::Using) return;
  _State = State::None;
  platform::Transform* part = transform();
  // Wings and panels are Using while still moving, and a running tween would overwrite the pose
  // set below.
  platform::tween::Kill(part);
  switch (_interactType) {
    case InteractType::Drawer:
      // A drawer becomes Using only once its slide completes, so taking off the whole offset lands
      // on its closed position.
      part->SetLocalPosition(part->localPosition() - DrawerOffset());
      break;
    case InteractType::Slander: {
      part->SetLocalScale(VectorExtensions::WithZ(part->localScale(), 1));
      if (_interactDirection == Direction::Z)
        part->SetLocalPosition(VectorExtensions::WithZ(part->localPosition(), kSlanderClosedZ));
      break;
    }
    case InteractType::Wings: {
      platform::Vec3 euler = part->localEulerAngles();
      // Direction's values 0, 1 and 2 index x, y and z, so only the turning axis is cleared.
      euler[static_cast<int>(_interactDirection)] = 0;
      part->SetLocalEulerAngles(euler);
      break;
    }
    case InteractType::None:
      break;
  }
}

}  // namespace sneakout
