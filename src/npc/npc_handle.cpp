#include "npc/npc_handle.h"

#include <algorithm>
#include <cmath>

#include "audio/music_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "items/furniture/door_object.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "player/player_handle.h"

namespace sneakout {
namespace {

using GameState = GameManager::GameState;

constexpr std::string_view kRoomVolumePrefix = "phong";
constexpr std::string_view kDoorVolumePrefix = "cua";
constexpr std::string_view kPlayerName = "Player";

constexpr float kReachPoint = 0.1f;        // a route point counts as reached this close
constexpr float kReachTrailPoint = 1;      // a trail point is dropped this close
constexpr float kHomeReached = 0.1f;       // straight home: arrived this close on the floor plane
constexpr float kTrailPerDelay = 60;       // trail points per second of followDelay
constexpr float kDeadSupportDelay = 0.2f;  // real seconds from the catch to the HUD's rescue
constexpr float kGasSeconds = 5;           // real seconds the sprayed parent stays dazed
// The movement was tuned as a distance per frame on a phone held at 60 frames a second.
constexpr float kTunedFrameRate = 60;

float FlatDistance(const platform::Vec3& a, const platform::Vec3& b) {
  return glm::length(platform::Vec2(a.x - b.x, a.z - b.z));
}

platform::Vec3 NormalisedOrZero(const platform::Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : platform::Vec3(0);
}

// A point is reached within `reach`, or within half a step: a step longer than twice the reach (a
// slow frame, a run) would otherwise rock across the point for ever, never landing close enough.
bool Reached(float distance, float reach, float step) {
  return distance < reach || distance <= step * 0.5f;
}

// The part of a full turn towards the target a frame takes. The rotation was tuned at 60 Hz as the
// fraction `perSecond / 60` per frame; raised to the number of 60 Hz frames this frame lasted, the
// view turns as far each second at any frame rate, and exactly as tuned at 60.
float SlerpFraction(float perSecond, float dt) {
  const float tuned = std::clamp(perSecond / kTunedFrameRate, 0.0f, 1.0f);
  return 1.0f - std::pow(1.0f - tuned, dt * kTunedFrameRate);
}

// `AdManager.IsNativeAd`: a full-screen native advert stops the house.
bool IsNativeAd() {
  return RunServices::Get().IsNativeAd();
}

}  // namespace

// --- Life -------------------------------------------------------------------------------------------

void NPCHandle::OnEnable() {
  ObjectCore::OnEnable();  // the replay handler
  InGameEvent::OnGameNPC.Add(this, &NPCHandle::_NPCEvent);
  InGameEvent::OnSceneButton.Add(this, &NPCHandle::_OnSceneButton);
  GameEvent::OnReciveMessage.Add(this, &NPCHandle::_OnReciveMessage);
}

void NPCHandle::OnDisable() {
  ObjectCore::OnDisable();
  InGameEvent::OnGameNPC.Remove(this, &NPCHandle::_NPCEvent);
  InGameEvent::OnSceneButton.Remove(this, &NPCHandle::_OnSceneButton);
  GameEvent::OnReciveMessage.Remove(this, &NPCHandle::_OnReciveMessage);
}

void NPCHandle::Start() {
  _time = 0;
  _rb = GetComponent<platform::Rigidbody>();
  onAniamtion("Idle");
  _createPosition = transform()->position();
  _createRotation = transform()->eulerAngles();
  _player = FindPlayer();
}

PlayerHandle* NPCHandle::FindPlayer() {
  if (PlayerHandle* player = _player.Get()) return player;
  const GameManager* gm = GameManager::Instance();
  platform::Transform* t = gm ? gm->_PlayerTransform.Get() : nullptr;
  _player = t ? t->gameObject()->GetComponent<PlayerHandle>() : nullptr;
  return _player.Get();
}

float NPCHandle::FrameScale() {
  return platform::Current().time().deltaTime * kTunedFrameRate;
}

// --- Called by others -------------------------------------------------------------------------------

void NPCHandle::onWayReturnComplete() {
  transform()->SetPosition(_createPosition);
  transform()->SetEulerAngles(_createRotation);
}

void NPCHandle::_OnWayReturn() {
  _state = State::Return;
  onAniamtion("Walk");
}

void NPCHandle::stopAudio() {
  platform::AudioSource* source = _audioSource.Get();
  if (!source || !source->isPlaying()) return;
  source->clip = nullptr;
  source->loop = false;
  source->Stop();
}

void NPCHandle::InitializedNPC() {
  onAniamtion("Idle");
  onWayReturnComplete();
}

void NPCHandle::_onReplayEvent(int /*msg*/) {
  transform()->SetPosition(_createPosition);
  transform()->SetEulerAngles(_createRotation);
  _state = State::Init;
  currentPointIndex = 0;
  _time = 0;
}

void NPCHandle::_OnReciveMessage(const std::string& message, const TextList& args) {
  // Only the NPC holding the boy answers: the rescue's messages name no NPC.
  if (_state != State::Attack || message != "NPC" || args.empty()) return;
  if (args[0] == "Attack") {
    if (PlayerHandle* player = _player.Get()) {
      player->OnDead();
      FaceTowards(player->GetCenter());
    } else {
      platform::log::Info("---------------------- player missing");
    }
    onAniamtion("Attack");
  } else if (args[0] == "Gas Injection") {
    onAniamtion("Hit");
    platform::tween::DelayedCall(
        kGasSeconds,
        [this] {
          _state = State::Init;
          if (MusicManager* music = MusicManager::Existing())
            music->PlaySound(Music::Main, music->_musicBaseVolume);
          _OnWayReturn();
        },
        true)
        .SetTarget(this);
  }
}

void NPCHandle::SetWay(platform::Transform* way) {
  platform::LineRenderer* line = way ? way->gameObject()->GetComponent<platform::LineRenderer>() : nullptr;
  if (way && !line) platform::log::Warning("[NPCHandle] route " + way->gameObject()->name() + " has no line");
  if (!line) {
    _lineObject.Reset();
    _lineRenderer.Reset();
    _wayIndex.clear();
    return;
  }
  _lineObject = way;
  _lineRenderer = line;
  _wayIndex = way->gameObject()->name();
}

void NPCHandle::FaceTowards(const platform::Vec3& point) {
  platform::Vec3 d = point - transform()->position();
  d.y = 0;
  if (glm::length(d) > 1e-5f) transform()->SetRotation(platform::QuatLookRotation(glm::normalize(d)));
}

void NPCHandle::caculateRotationMinimap() {
  if (platform::Transform* marker = _minimapCanvas.Get()) marker->SetRotation(platform::QuatIdentity());
}

// --- The frame step ---------------------------------------------------------------------------------

void NPCHandle::Update() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || (gm->_GameState != GameState::InGame && gm->_GameState != GameState::JustLooks)) return;
  if (IsNativeAd()) return;
  checkingNPC();
  StateStep();
  if (_state != _lastState) {
    _lastState = _state;
    onChangeState(_state);
  }
  caculateRotationMinimap();
  Detect();
}

// The one place the states act; every change of state is noticed once, at the end of the frame.
void NPCHandle::StateStep() {
  const float dt = platform::Current().time().deltaTime;
  platform::LineRenderer* line = _lineRenderer.Get();
  switch (_state) {
    case State::Init:
      _time += dt;
      if (_time > _initTime) {
        caculateWay();
        if (!_wayIndex.empty()) {
          _time = 0;
          _state = State::Move;
          onAniamtion("Walk");
        }
      }
      break;
    case State::Move:
      if (!line || _wayIndex.empty()) break;
      if (currentPointIndex >= line->positionCount() - 1) {
        _state = State::Wait;
        onWayComplete();
      } else {
        WalkRoute(currentPointIndex + 1, +1);
      }
      break;
    case State::Wait:
      _time += dt;
      if (_time > _waitTime && !_wayIndex.empty()) {
        _time = 0;
        _state = State::Return;
        onAniamtion("Walk");
      }
      break;
    case State::Return:
      if (line && !_wayIndex.empty()) {
        if (currentPointIndex > 0) {
          WalkRoute(currentPointIndex - 1, -1);
        } else {
          _state = State::Init;
          onWayReturnComplete();
        }
      } else {
        ReturnHome();
      }
      break;
    case State::Follow:
      Chase();
      break;
    case State::Attack:
      break;
    case State::Fork:
      _time += dt;
      if (_time > _waitTime) {
        _time = 0;
        onForkComplete();
      }
      break;
  }
}

// Steps are scaled by FrameScale(): the walk was tuned as a fixed distance per frame at 60 Hz, which
// at any other frame rate would make the parents faster or slower per second. At 60 Hz a step is
// exactly the tuned one.
void NPCHandle::WalkRoute(int target, int direction) {
  platform::LineRenderer* line = _lineRenderer.Get();
  platform::Transform* t = transform();
  const auto& time = platform::Current().time();
  platform::Vec3 point = line->WorldPosition(target);
  const platform::Vec3 position = t->position();
  point.y = position.y;
  const platform::Vec3 d = NormalisedOrZero(point - position);
  const float step = _speed * time.fixedDeltaTime * FrameScale();
  t->SetPosition(position + d * step);
  if (glm::length(d) > 0)
    t->SetRotation(platform::QuatSlerp(t->rotation(), platform::QuatLookRotation(d),
                                       SlerpFraction(_speed, time.deltaTime)));
  if (Reached(glm::distance(t->position(), point), kReachPoint, step)) currentPointIndex += direction;
}

void NPCHandle::ReturnHome() {
  platform::Transform* t = transform();
  const float dt = platform::Current().time().deltaTime;
  const platform::Vec3 position = t->position();
  const platform::Vec3 to_home = _createPosition - position;
  const float length = glm::length(to_home);
  const float step = std::min(_speed * dt, length);
  if (length > 1e-5f) t->SetPosition(position + to_home / length * step);
  platform::Vec3 flat = to_home;
  flat.y = 0;
  if (glm::length(flat) > 1e-5f) t->SetRotation(platform::QuatLookRotation(glm::normalize(flat)));
  if (FlatDistance(t->position(), _createPosition) < kHomeReached) {
    _state = State::Init;
    onWayReturnComplete();
  }
}

void NPCHandle::Chase() {
  PlayerHandle* player = _player.Get();
  platform::Transform* t = transform();
  const auto& time = platform::Current().time();
  if (!positionsQueue.empty()) {
    const platform::Vec3 p = positionsQueue.front();
    const platform::Vec3 d = NormalisedOrZero(p - t->position());
    const float speed = _speed * _speedScale;
    const float step = speed * time.fixedDeltaTime * FrameScale();
    t->SetPosition(t->position() + d * step);
    if (Reached(glm::distance(t->position(), p), kReachTrailPoint, step)) positionsQueue.pop_front();
    if (glm::length(d) > 0)
      t->SetRotation(platform::QuatSlerp(t->rotation(), platform::QuatLookRotation(d),
                                         SlerpFraction(speed, time.deltaTime)));
    if (player && FlatDistance(t->position(), player->GetCenter()) < _distanceAttack) {
      Catch();
      return;
    }
  }
  if (!player) return;
  const platform::Vec3 center = player->GetCenter();
  if (glm::distance(center, _lastPositon) > _distanceFollow) {
    _lastPositon = center;
    positionsQueue.push_back(center);
  }
  if (static_cast<float>(positionsQueue.size()) > followDelay * kTrailPerDelay) positionsQueue.pop_front();
}

void NPCHandle::Catch() {
  _state = State::Attack;
  positionsQueue.clear();
  InGameEvent::OnSceneButtonMethod("Exit");
  GameManager* gm = GameManager::Instance();
  // Set without an announcement: the rescue that follows decides what the game does next.
  if (gm) gm->_GameState = GameState::InGame;
  RunServices::Get().StopMissionAutoWalk();
  if (gm) gm->DeadBy = name();
  PlayerHandle* player = _player.Get();
  if (player) player->OnDirectorView(_viewCenter.Get());
  onFollowCompleted();
  onAniamtion("Idle");
  if (player) FaceTowards(player->GetCenter());
  platform::tween::DelayedCall(
      kDeadSupportDelay,
      [] { GameEvent::OnSendMessageMethod("Event", {"Dead Support"}); },
      true)
      .SetTarget(this);
}

// --- Detection --------------------------------------------------------------------------------------

void NPCHandle::Detect() {
  PlayerHandle* player = _player.Get();
  if (!player || player->_Room == Room::Bedroom || _state == State::Attack) return;
  const platform::Transform* eyes = _viewCenter.Get();
  if (!eyes) eyes = transform();
  const platform::Vec3 center = player->GetCenter();
  const platform::Vec3 to_player = center - eyes->position();
  _objectDistance = glm::length(to_player);
  const bool erect = player->bodyState == PlayerHandle::BodyState::Erect;
  if (player->IsCharacterMoving() &&
      (_objectDistance < _objectDistanceZoneStoop || (_objectDistance < _objectDistanceZoneErect && erect))) {
    SightCheck(center);
    return;
  }
  _objectAngle = platform::Angle(eyes->forward(), to_player);
  if (_objectAngle < _cullingAngle) SightCheck(center);
}

void NPCHandle::SightCheck(const platform::Vec3& center) {
  if (!SightRay(center) || _state == State::Follow) return;
  _state = State::Follow;
  onAniamtion("Run");
}

bool NPCHandle::SightRay(const platform::Vec3& center) {
  _raycastTimer += platform::Current().time().deltaTime;
  if (_raycastTimer < _raycastInterval) return false;
  _raycastTimer = 0;
  const platform::Transform* eyes = _viewCenter.Get();
  if (!eyes) eyes = transform();
  const platform::Vec3 origin = eyes->position();
  const platform::Vec3 direction = NormalisedOrZero(center - origin);
  if (glm::length(direction) == 0) return false;
  platform::RaycastHit hit;
  if (!platform::physics::Raycast(origin, direction, hit, _objectDistance) || !hit.collider) return false;
  return hit.collider->name() == kPlayerName;
}

// --- Volumes ----------------------------------------------------------------------------------------

void NPCHandle::OnTriggerEnter(platform::Collider& other) {
  const std::string& other_name = other.name();
  if (other_name.starts_with(kRoomVolumePrefix)) {
    if (const LocalReport* report = other.GetComponent<LocalReport>()) _Room = report->RoomId;
  } else if (other_name.starts_with(kDoorVolumePrefix)) {
    if (DoorObject* door = other.GetComponent<DoorObject>()) door->OpenDoor();
  }
}

void NPCHandle::OnTriggerStay(platform::Collider& other) {
  if (!other.name().starts_with(kDoorVolumePrefix)) return;
  if (DoorObject* door = other.GetComponent<DoorObject>()) door->OpenDoor();
}

void NPCHandle::OnTriggerExit(platform::Collider& other) {
  if (!other.name().starts_with(kDoorVolumePrefix)) return;
  if (DoorObject* door = other.GetComponent<DoorObject>()) door->CloseDoor();
}

}  // namespace sneakout
