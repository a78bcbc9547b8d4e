#include "player/player_handle.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "player/camera_look.h"
#include "player/camera_shake_on_move.h"
#include "player/player_sound_handle.h"
#include "player/raycast_system.h"
#include "pools/pool_name.h"

namespace sneakout {
namespace {

using GameState = GameManager::GameState;

// Names the scene gives the volumes and solids the body reacts to.
constexpr std::string_view kRoomVolumePrefix = "phong";
constexpr std::string_view kBedTrigger = "Bed_Trigger";
constexpr std::string_view kStair = "Stair";
constexpr std::string_view kBelowTable = "below-table";
constexpr std::string_view kVictoryZone = "victory-zone";
constexpr std::string_view kWindowSill = "Windows.Col";

// Everything a posture changes.
struct Posture {
  float moveSpeed;
  float footstepVolume;
  float capsuleCenterY;
  float capsuleHeight;
  float boxCenterY;
};
constexpr Posture kErect{PlayerPhysics::ErectMoveSpeed, 0.25f, -0.375f, 1.25f, 0.0f};
constexpr Posture kStoop{PlayerPhysics::StoopMoveSpeed, 0.05f, -0.6f, 0.8f, -0.55f};

constexpr float kVoiceLineDelay = 5.0f;   // seconds in the bedroom, or crouched, before the line
constexpr float kModelOnBedY = 0.9f;
constexpr float kModelTweenSeconds = 0.2f;
constexpr float kCrySeconds = 0.5f;       // real time after the strike
constexpr float kDefeatSeconds = 3.0f;    // real time after the strike
// Closer than this to a ladder's line, he is on it.
constexpr float kOnLadderLine = 0.01f;
// Higher than this above his standing height, he has left the floor (the floor may leave him a little
// above or below it).
constexpr float kOffTheFloor = 0.05f;

constexpr platform::RigidbodyConstraints kStairBandConstraints =
    platform::RigidbodyConstraints::FreezeRotation | platform::RigidbodyConstraints::FreezePositionX |
    platform::RigidbodyConstraints::FreezePositionZ;

// The HUD (above the player) swaps its crouch and stand buttons.
void OnPushUpComplele(const std::string& bodyState) {
  RunServices::Get().OnPushUpComplele(bodyState);
}

int Sign(float v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The world height of a box collider's highest (or lowest) corner, however it is turned.
float CornerHeight(const platform::BoxCollider& box, bool highest) {
  const platform::Transform* t = box.transform();
  float y = highest ? -platform::kInfinity : platform::kInfinity;
  for (int corner = 0; corner < 8; ++corner) {
    const platform::Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    const float h = t->TransformPoint(box.center + box.size * sign * 0.5f).y;
    y = highest ? std::max(y, h) : std::min(y, h);
  }
  return y;
}

}  // namespace

// --- Life -------------------------------------------------------------------------------------------

void PlayerHandle::OnEnable() {
  OnInitialized();
  ObjectCore::OnEnable();
  InGameEvent::OnJoystick.Add(this, &PlayerHandle::OnJoyStickMoved);
  InGameEvent::OnJoyStickRotationed.Add(this, &PlayerHandle::OnJoyStickRotationed);
  InGameEvent::OnSceneButton.Add(this, &PlayerHandle::OnSceneButton);
  InGameEvent::OnGameState.Add(this, &PlayerHandle::OnChangeGameState);
  InGameEvent::OnPlayerSound.Add(this, &PlayerHandle::onPlayerSound);
  GameEvent::OnTouchPBegan.Add(this, &PlayerHandle::OnTouchPBegan);
  GameEvent::OnTouchEnded.Add(this, &PlayerHandle::OnTouchEnded);
  GameEvent::OnReciveMessage.Add(this, &PlayerHandle::_OnReciveMessage);
}

void PlayerHandle::OnDisable() {
  ObjectCore::OnDisable();
  InGameEvent::OnJoystick.Remove(this, &PlayerHandle::OnJoyStickMoved);
  InGameEvent::OnJoyStickRotationed.Remove(this, &PlayerHandle::OnJoyStickRotationed);
  InGameEvent::OnSceneButton.Remove(this, &PlayerHandle::OnSceneButton);
  InGameEvent::OnGameState.Remove(this, &PlayerHandle::OnChangeGameState);
  InGameEvent::OnPlayerSound.Remove(this, &PlayerHandle::onPlayerSound);
  GameEvent::OnTouchPBegan.Remove(this, &PlayerHandle::OnTouchPBegan);
  GameEvent::OnTouchEnded.Remove(this, &PlayerHandle::OnTouchEnded);
  GameEvent::OnReciveMessage.Remove(this, &PlayerHandle::_OnReciveMessage);
}

void PlayerHandle::OnCreate() {
  _ObjectID = PoolName::Player;
  _rb = GetComponent<platform::Rigidbody>();
  _capsuleCollider = GetComponent<platform::CapsuleCollider>();
  _boxCollider = GetComponent<platform::BoxCollider>();
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
}

void PlayerHandle::OnInitialized() {
  ObjectCore::OnInitialized();
  _state = State::Normal;
  if (platform::Rigidbody* rb = _rb.Get()) rb->isKinematic = false;
  setBodyState(BodyState::Erect, false);
}

void PlayerHandle::_onReplayEvent(int /*msg*/) {
  transform()->SetPosition(_initalizedPosition);
  transform()->SetEulerAngles(_initalizedRotation);
  _state = State::Normal;
  OnMissionView(nullptr);
  if (platform::Rigidbody* rb = _rb.Get()) rb->isKinematic = false;
  OnBodyState(BodyState::Erect, true);
}

bool PlayerHandle::IsGameState(GameState state) const {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->_GameState == state;
}

// --- Called by others ---------------------------------------------------------------------------------

void PlayerHandle::OnDirectorView(platform::Transform* viewCenter) {
  _state = State::Complete;
  setBodyState(BodyState::Erect, true);
  OnMissionView(viewCenter);
  if (platform::Rigidbody* rb = _rb.Get()) rb->isKinematic = true;
  stopAudio();
  _movement = {0, 0, 0};
  // A stick still held when the parent struck would otherwise start the footsteps again at the next
  // step, and they would loop through the whole rescue: the stop is applied as on a release.
  _magnitude = 0;
}

void PlayerHandle::OnMissionView(platform::Transform* viewCenter) {
  if (CameraLook* look = _CameraLook.Get()) look->_viewCenter = viewCenter;
}

void PlayerHandle::OnDead() {
  InGameEvent::OnSceneButtonMethod("Exit");
  if (GameManager* gm = GameManager::Instance()) gm->_GameState = GameState::InGame;
  platform::tween::DelayedCall(
      kCrySeconds,
      [this] {
        if (CameraShakeOnMove* shake = GetComponent<CameraShakeOnMove>()) shake->ShakeCamera();
        if (PlayerSoundHandle* voice = _playerSoundHandle.Get()) voice->PlaySlapSound();
      },
      true)
      .SetTarget(this);
  platform::tween::DelayedCall(
      kDefeatSeconds,
      [] {
        if (GameManager* gm = GameManager::Instance()) gm->OnGameComplete("Dead");
      },
      true)
      .SetTarget(this);
}

void PlayerHandle::OnVictory() {
  if (_state == State::Complete) return;
  _state = State::Complete;
  setBodyState(BodyState::Erect, true);
  if (platform::Rigidbody* rb = _rb.Get()) rb->isKinematic = true;
  stopAudio();
  if (GameManager* gm = GameManager::Instance()) gm->OnGameComplete("Victory");
}

void PlayerHandle::OnBodyState(BodyState state, bool isReloadUI) {
  if (_state == State::Complete || _isWindows || _isTable) return;
  bodyState = state;
  setBodyState(state, isReloadUI);
}

void PlayerHandle::setBodyState(BodyState state, bool isReloadUI) {
  bodyState = state;
  const Posture& posture = state == BodyState::Erect ? kErect : kStoop;
  _MoveSpeed = posture.moveSpeed;
  if (platform::AudioSource* steps = _audioSource.Get()) steps->volume = posture.footstepVolume;
  if (platform::CapsuleCollider* capsule = _capsuleCollider.Get()) {
    capsule->center.y = posture.capsuleCenterY;
    capsule->height = posture.capsuleHeight;
  }
  if (platform::BoxCollider* box = _boxCollider.Get()) box->center.y = posture.boxCenterY;
  if (state == BodyState::Stoop) {
    _timeDelayStoopSound = 0;
    _stoopSound = false;
  }
  if (isReloadUI) OnPushUpComplele(state == BodyState::Erect ? "Erect" : "Stoop");
}

platform::Vec3 PlayerHandle::GetCenter() {
  platform::Vec3 center = transform()->position();
  if (bodyState == BodyState::Stoop) center.y -= 1;
  return center;
}

bool PlayerHandle::IsCharacterMoving() const {
  const platform::Rigidbody* rb = _rb.Get();
  return rb && glm::length(rb->velocity()) > PlayerPhysics::MovingSpeed;
}

float PlayerHandle::getCameraPostion() const {
  return bodyState == BodyState::Erect ? _cameraErect : _cameraStoop;
}

// --- Bus handlers -----------------------------------------------------------------------------------

void PlayerHandle::OnJoyStickMoved(platform::Vec2 input) {
  if (IsGameState(GameState::Home) || _state == State::Complete) return;
  _joystick = input;
  caulateMovement();
}

void PlayerHandle::caulateMovement() {
  const platform::Vec3 v(_joystick.x, 0, _joystick.y);
  const float length = glm::length(v);
  // How far the knob is pushed does not matter: any push walks at full speed.
  const platform::Vec3 d = length > 0.00001f ? v / length : platform::Vec3(0);
  _movement = transform()->TransformDirection(d);
  _magnitude = glm::length(d);
}

void PlayerHandle::OnJoyStickRotationed(platform::Vec2 input) {
  if (!IsGameState(GameState::InGame) || _state == State::Complete) return;
  if (CameraLook* look = _CameraLook.Get()) look->LockAxis = input;
}

void PlayerHandle::OnChangeGameState(GameState /*state*/) {
  _magnitude = 0;
  _movement = {0, 0, 0};
}

void PlayerHandle::OnSceneButton(const std::string& msg) {
  if (msg == "Stoop")
    OnBodyState(BodyState::Stoop, true);
  else if (msg == "Erect")
    OnBodyState(BodyState::Erect, true);
  else if (msg == "Interactive")
    OnInteractiveButton();
  else if (msg == "Speed")
    _upSpeed = !_upSpeed;
}

void PlayerHandle::onPlayerSound(const std::string& sound) {
  PlayerSoundHandle* voice = _playerSoundHandle.Get();
  if (!voice) return;
  if (sound == "open quest")
    voice->PlayOpenQuestSound();
  else if (sound == "quest complete")
    voice->PlayCompleteQuestSound();
}

void PlayerHandle::OnTouchPBegan(platform::Vec2 p) {
  _TouchBeganPosition = p;
}

void PlayerHandle::OnTouchEnded(platform::Vec2 p) {
  if (glm::distance(p, _TouchBeganPosition) > PlayerPhysics::TapRadius) return;
  ListenMessage* part = AimedPart(p);
  if (!part) return;
  const platform::GameObject* object = part->gameObject();
  part->SendMessage({"Click", object->name(), object->tag(), "Claim"});
  part->SendMessage({"Outline", "Disable"});
}

void PlayerHandle::OnInteractiveButton() {
  ListenMessage* part = AimedPart(RaycastSystem::ScreenCentre());
  if (!part) return;
  const platform::GameObject* object = part->gameObject();
  part->SendMessage({"Click", object->name(), object->tag()});
}

ListenMessage* PlayerHandle::AimedPart(platform::Vec2 screenPoint) const {
  RaycastSystem* rays = RaycastSystem::Instance();
  platform::RaycastHit hit;
  if (!rays || !rays->PerformRaycast(hit, screenPoint) || !hit.collider) return nullptr;
  const GameManager* gm = GameManager::Instance();
  const float reach = gm ? gm->_distanceImplements : PlayerPhysics::DistanceImplements;
  if (!(hit.distance < reach)) return nullptr;
  return hit.collider->gameObject()->GetComponent<ListenMessage>();
}

void PlayerHandle::_OnReciveMessage(const std::string& message, const TextList& args) {
  if (message != "PLAYER" || args.empty() || args[0] != "Gas Injection") return;
  // The gas spray drove the parent off: control back, physics on, standing.
  OnInitialized();
  OnMissionView(nullptr);
}

// --- Physics step -----------------------------------------------------------------------------------

void PlayerHandle::FixedUpdate() {
  if (IsGameState(GameState::Home) || IsGameState(GameState::Complete)) return;
  playerMoving();
}

void PlayerHandle::playerMoving() {
  platform::Rigidbody* rb = _rb.Get();
  if (_isWindows && _windowContacts == 0 && !StillClimbingSill()) LeaveSill();
  if (_magnitude > 0) {
    playAudio();
    _distanceRunning = checkingFloor();
    const float distance = _distanceRunning;
    const int forward = Sign(_joystick.y);
    float speed = _MoveSpeed * _moveSpeed * _scaleSpeedWithDistance;
    if (_upSpeed) speed *= PlayerPhysics::UpSpeedFactor;
    // While he is still being drawn onto a ladder's line: his horizontal speed, instead of the stick's.
    std::optional<platform::Vec2> ontoLadder;
    if (_isStair) {
      // The attic stair is climbed like a ladder: inside the band the body only rises or sinks. He is
      // held on the ladder's line, not wherever he first touched the volume: walking in, he touches it
      // with his shoulders still under the floor round the hatch, and frozen there he would climb into
      // that floor's underside. So he is first drawn onto the line, then held. The band is measured
      // from the ladder's foot: at its top, and stepping off or on up there, the probe finds the upper
      // floor, and counted from that floor he would be held in the air beside the hatch. And he is held
      // only once he has left the floor: standing at the foot he would be held there for good unless he
      // climbed, since neither walking sideways nor backing away moves a held body.
      const std::optional<platform::Vec3> foot = LadderFoot();
      const platform::Vec3 at = transform()->position();
      const float height = foot ? at.y - foot->y : distance;
      const bool in_band =
          height > _defaultDistanceWithFloor + kOffTheFloor && height <= _defauktDistanceWithFloor2;
      const platform::Vec2 offset =
          foot && in_band ? platform::Vec2(foot->x - at.x, foot->z - at.z) : platform::Vec2(0);
      const float away = glm::length(offset);
      if (away > kOnLadderLine) {
        const float step = platform::Current().time().fixedDeltaTime;
        ontoLadder = offset / away * std::min(speed, step > 0 ? away / step : speed);
      }
      if (rb)
        rb->constraints =
            in_band && !ontoLadder ? kStairBandConstraints : platform::RigidbodyConstraints::FreezeRotation;
      _movement.y = PlayerPhysics::ClimbSpeed * static_cast<float>(forward);
      if (forward == -1) {
        // Sinking, he comes to rest at his standing height: a full step into the floor would bounce
        // him back up into the band, where he is held, and he would hop at the ladder's foot for good.
        const float step = platform::Current().time().fixedDeltaTime;
        const float room = distance - _defaultDistanceWithFloor;
        if (room <= 0)
          _movement.y = 0;
        else if (step > 0 && speed > 0)
          _movement.y = -std::min(PlayerPhysics::ClimbSpeed, room / (step * speed));
      }
    } else if (_isWindows) {
      const std::optional<float> top = SillTop();
      if (top && Feet() >= *top) {
        // Over the sill: it carries him like a floor while he crosses it.
        if (distance > _defaultDistanceWithFloor) _movement.y = -PlayerPhysics::ClimbSpeed;
      } else if (forward == 1 && distance < _defaultPositionWithWindows) {
        _movement.y = PlayerPhysics::ClimbSpeed;
      }
    } else if (distance > _defaultDistanceWithFloor) {
      _movement.y = -PlayerPhysics::ClimbSpeed;
    }
    _isMagnitudeZero = false;
    platform::Vec3 velocity = _movement * speed;
    if (ontoLadder) {
      velocity.x = ontoLadder->x;
      velocity.z = ontoLadder->y;
    }
    if (rb) rb->SetVelocity(velocity);
  } else if (!_isMagnitudeZero) {
    stopAudio();
    if (rb) rb->SetVelocity({0, 0, 0});
    _isMagnitudeZero = true;
  }
}

float PlayerHandle::checkingFloor() {
  platform::RaycastHit hit;
  if (platform::physics::Raycast(transform()->position(), {0, -1, 0}, hit, PlayerPhysics::FloorProbeLength,
                                 platform::LayerBit(PlayerPhysics::FloorLayer)) &&
      hit.collider) {
    _floorName = hit.collider->name();
    return hit.distance;
  }
  _floorName.clear();
  return -1;
}

void PlayerHandle::playAudio() {
  SoundManager* sounds = SoundManager::Existing();
  platform::AudioSource* steps = _audioSource.Get();
  if (!sounds || !steps || steps->isPlaying() || bodyState != BodyState::Erect) return;
  steps->clip = sounds->ConvertToClip(Sound::TomFootstep);
  steps->loop = true;
  steps->volume = kErect.footstepVolume;
  steps->Play();
}

void PlayerHandle::stopAudio() {
  platform::AudioSource* steps = _audioSource.Get();
  if (!steps || !steps->isPlaying()) return;
  steps->clip = nullptr;
  steps->loop = false;
  steps->Stop();
}

// --- Frame ------------------------------------------------------------------------------------------

void PlayerHandle::Update() {
  if (IsGameState(GameState::Home) || IsGameState(GameState::Complete)) return;
  caculateRotationMinimap();
  playerSoundHandle();
  caculateAnimation();
}

void PlayerHandle::caculateRotationMinimap() {
  if (platform::Transform* canvas = _minimapCanvas.Get()) canvas->SetRotation(platform::QuatIdentity());
}

void PlayerHandle::playerSoundHandle() {
  const float dt = platform::Current().time().deltaTime;
  PlayerSoundHandle* voice = _playerSoundHandle.Get();
  if (_Room == Room::Bedroom && !_bedRoomSound) {
    _timeDelaySpawnSound += dt;
    if (_timeDelaySpawnSound > kVoiceLineDelay) {
      _timeDelayStoopSound = 0;
      _bedRoomSound = true;
      if (voice) voice->PlayBedRoomSound();
    }
  }
  if (bodyState == BodyState::Stoop && !_stoopSound) {
    _timeDelayStoopSound += dt;
    if (_timeDelayStoopSound > kVoiceLineDelay) {
      _timeDelaySpawnSound = 0;
      _stoopSound = true;
      if (voice) voice->PlayStoopSound();
    }
  }
}

void PlayerHandle::caculateAnimation() {
  const bool walk = IsCharacterMoving();
  const bool erect = bodyState == BodyState::Erect;
  platform::Animator* animator = _animator.Get();
  auto write = [animator](bool& mirror, bool value, std::string_view name) {
    if (mirror == value) return;
    mirror = value;
    if (animator) animator->SetBool(name, value);
  };
  write(isWalk, walk, "Walk");
  write(isIdle, !walk, "Idle");
  write(isErect, erect, "Erect");
  write(isStoop, !erect, "Stoop");
}

// --- Volumes and sills ------------------------------------------------------------------------------

void PlayerHandle::MoveModelTo(float localY) {
  platform::Transform* model = _TransformModel.Get();
  if (!model) return;
  platform::tween::Kill(model);
  platform::tween::LocalMoveY(model, localY, kModelTweenSeconds);
}

void PlayerHandle::OnTriggerEnter(platform::Collider& other) {
  const std::string& name = other.name();
  if (name.starts_with(kRoomVolumePrefix)) {
    if (const LocalReport* report = other.GetComponent<LocalReport>(); report && report->RoomId != _Room) {
      _Room = report->RoomId;
      _bedRoomSound = false;
      _timeDelaySpawnSound = 0;
      if (GameManager* gm = GameManager::Instance())
        gm->cacualateGamePhase(std::string(platform::EnumToString(_Room)));
    }
  }
  if (name == kBedTrigger) {
    MoveModelTo(kModelOnBedY);
  } else if (name == kStair) {
    _isStair = true;
    _stairVolume = &other;
  } else if (name == kBelowTable) {
    _isTable = true;
  } else if (name == kVictoryZone) {
    OnVictory();
  }
}

void PlayerHandle::OnTriggerExit(platform::Collider& other) {
  const std::string& name = other.name();
  if (name == kBedTrigger) {
    MoveModelTo(0);
  } else if (name == kStair) {
    _isStair = false;
    _stairVolume = nullptr;
    if (platform::Rigidbody* rb = _rb.Get()) rb->constraints = platform::RigidbodyConstraints::FreezeRotation;
  } else if (name == kBelowTable) {
    _isTable = false;
  }
}

void PlayerHandle::OnCollisionEnter(const platform::Collision& collision) {
  if (!collision.gameObject || collision.gameObject->name() != kWindowSill) return;
  _windowSill = collision.collider;
  // Already crouched at this sill: another part of him touching it, or his foot back on its edge.
  if (_windowContacts++ > 0 || _isWindows) return;
  _isWindows = true;
  setBodyState(BodyState::Stoop, true);
}

void PlayerHandle::OnCollisionExit(const platform::Collision& collision) {
  if (!collision.gameObject || collision.gameObject->name() != kWindowSill) return;
  if (_windowContacts > 0) --_windowContacts;
  if (_windowContacts == 0 && !StillClimbingSill()) LeaveSill();
}

void PlayerHandle::LeaveSill() {
  if (!_isWindows) return;
  _isWindows = false;
  setBodyState(BodyState::Erect, true);
}

float PlayerHandle::Feet() const {
  return transform()->position().y - _defaultDistanceWithFloor;
}

std::optional<float> PlayerHandle::SillTop() const {
  const auto* box = dynamic_cast<const platform::BoxCollider*>(_windowSill.Get());
  if (!box) return std::nullopt;
  return CornerHeight(*box, true);
}

bool PlayerHandle::StillClimbingSill() const {
  const std::optional<float> top = SillTop();
  return _magnitude > 0 && Sign(_joystick.y) == 1 && top && Feet() < *top;
}

std::optional<platform::Vec3> PlayerHandle::LadderFoot() const {
  const auto* box = dynamic_cast<const platform::BoxCollider*>(_stairVolume.Get());
  if (!box) return std::nullopt;
  const platform::Vec3 middle = box->transform()->TransformPoint(box->center);
  return platform::Vec3(middle.x, CornerHeight(*box, false), middle.z);
}

}  // namespace sneakout
