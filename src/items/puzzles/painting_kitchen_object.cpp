/*
 * Gates a sliding frame and a stair switch behind a missing piece. OnListenMessage picks the
 * action from _isPiece and the clicked part's name, then counts the click and saves the two flags.
 * _State holds whether the frame is up and _isStair whether the switch is on; only the second is
 * saved. TurnSwitch passes each change on to the stair and, when turning on, to the mission and
 * game-phase code.
 */
#include "items/puzzles/painting_kitchen_object.h"

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "items/furniture/stair_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

const platform::Vec3 kFrameHome{0, 0, 0.031f};
constexpr float kFrameSeconds = 0.5f;
constexpr float kFrameUpY = 0.3f;
constexpr float kSwitchSeconds = 0.2f;
constexpr float kSwitchOffZ = 0.01005823f;
constexpr float kSwitchOnZ = -0.0064f;

void Play(Sound id) {
  if (SoundManager* sound = SoundManager::Existing()) sound->PlaySound(id, 1);
}

void MoveTo(platform::Transform* part, int axis, float value, float seconds) {
  if (!part) return;
  // Starts from the current local position and replaces one axis, 1 for y or 2 for z. Sliding the
  // frame to y 0.3 therefore keeps the z of 0.031 it was given in OnCreate.
  platform::Vec3 to = part->localPosition();
  to[axis] = value;
  furniture::MoveLocal(part, to, seconds);
}

}  // namespace

void PaintingKitchenObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::PaintingKitchen;
  _Mechanism = Mechanism::None;
  // The frame's place is not in the record, so it starts at home, matching the State::None set in
  // OnInitialized.
  if (platform::Transform* frame = _panting.Get()) frame->SetLocalPosition(kFrameHome);
}

void PaintingKitchenObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void PaintingKitchenObject::OnListenMessage(const TextList& msg) {
  const std::string part = msg.size() > ItemMessage::PartName ? msg[ItemMessage::PartName] : "";
  std::string counted = "painting_kitchen";
  // Until the piece is in, the frame and switch parts do nothing of their own. The click that puts
  // it in ends this chain, so moving the frame takes another click.
  if (!_isPiece) {
    RuntimeData* bag = RuntimeData::Instance();
    if (bag && bag->IsImplements(PoolName::PaintingPiece)) {
      Play(Sound::MosaicSlide);
      bag->OnThrowImplementMethod(PoolName::PaintingPiece);
      if (platform::GameObject* piece = _paintingPiece.Get()) StaticVariable::Show(piece);
      _isPiece = true;
    }
  } else if (part == kFramePart) {
    SlideFrame();
  } else if (part == kSwitchPart) {
    TurnSwitch();
    counted = "stair_switcher";
  }
  // Only counting and saving stop here; the action chosen above has already run.
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick(counted);
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {SavedRecord::Flag(_isPiece), SavedRecord::Flag(_isStair)}));
}

void PaintingKitchenObject::SlideFrame() {
  Play(Sound::PaitingMove);
  if (_State == State::Using) {
    _State = State::None;
    MoveTo(_panting.Get(), 1, 0, kFrameSeconds);
  } else {
    _State = State::Using;
    MoveTo(_panting.Get(), 1, kFrameUpY, kFrameSeconds);
  }
}

// The flag and the switch change even when no stair is linked. The mission event and the game
// phase are reported each time the switch goes on, and not when it goes off.
void PaintingKitchenObject::TurnSwitch() {
  StairObject* stair = _stairObject.Get();
  if (_isStair) {
    Play(Sound::SwitchOff);
    _isStair = false;
    MoveTo(_switchObject.Get(), 2, kSwitchOffZ, kSwitchSeconds);
    if (stair) stair->StairDisable();
    return;
  }
  Play(Sound::SwitchOn);
  _isStair = true;
  MoveTo(_switchObject.Get(), 2, kSwitchOnZ, kSwitchSeconds);
  if (stair) stair->StairEnable();
  InGameEvent::OnGameMissionMethod(PoolName::PaintingKitchen, {"open stair"});
  if (GameManager* game = GameManager::Instance()) game->cacualateGamePhase("OpenStair");
}

void PaintingKitchenObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this)) return;
  if (SavedRecord::IsTrue(msg, SavedRecord::State)) {
    _isPiece = true;
    if (platform::GameObject* piece = _paintingPiece.Get()) StaticVariable::Show(piece);
  }
  if (SavedRecord::IsTrue(msg, SavedRecord::State + 1)) {
    _isStair = true;
    // The stair is enabled directly because TurnSwitch would flip the flag just restored, play the
    // sound and report the mission event again.
    if (StairObject* stair = _stairObject.Get()) stair->StairEnable();
  }
}

}  // namespace sneakout
