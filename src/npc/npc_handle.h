#pragma once
// What the people of the house have in common: a state machine that waits at home, walks a route out
// and back, notices the boy by sight or by the noise he makes, chases him along the trail of where he
// has been, and catches him. The mother and the father choose their routes and answer house events;
// the dog keeps only the sight and replaces the frame step entirely.
//
// What the scene must give it: a kinematic rigid body and a trigger collider on the NPC's object (the
// trigger opens the "cua" doors it walks into and reports the "phong" room volumes), the eyes
// (`_viewCenter`, origin and forward of sight; a caught boy's camera looks at them), and an audio
// source for footsteps and voice. A route is an object with a LineRenderer whose point 0 is home.

#include <deque>
#include <span>
#include <string>

#include "core/bus_types.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "pools/object_core.h"
#include "world/local_report.h"

namespace sneakout {

class PlayerHandle;

class NPCHandle : public ObjectCore {
 public:
  enum class State { Init = 0, Move = 1, Return = 2, Wait = 3, Follow = 4, Attack = 5, Fork = 6 };
  friend std::span<const platform::EnumEntry<State>> EnumTable(State) {
    static constexpr platform::EnumEntry<State> kTable[] = {
        {State::Init, "Init"}, {State::Move, "Move"},     {State::Return, "Return"},
        {State::Wait, "Wait"}, {State::Follow, "Follow"}, {State::Attack, "Attack"},
        {State::Fork, "Fork"}};
    return kTable;
  }

  Room _Room = Room::None;
  platform::Handle<platform::Rigidbody> _rb;
  float _initTime = 20;   // seconds at home before a route is asked for
  float _waitTime = 10;   // seconds at a route's end, and at a fork stop
  float _speed = 5;       // set by the walking and running animations
  float _speedScale = 1;  // applied only while chasing
  float _time = 0;
  platform::Handle<platform::Transform> _lineObject;
  platform::Handle<platform::LineRenderer> _lineRenderer;
  int currentPointIndex = 0;  // route point last reached
  platform::Handle<platform::Transform> _minimapCanvas;
  State _state = State::Init;
  State _lastState = State::Init;  // as seen at the end of the last frame
  platform::Handle<platform::Transform> _viewCenter;
  float _cullingDistance = 50;  // kept for the scene; sight has no distance limit
  float _cullingAngle = 50;     // half-angle of the cone of sight, degrees
  float _objectDistance = 0;
  float _objectAngle = 0;
  float _objectDistanceZoneStoop = 10;  // a moving boy is heard this close in any posture
  float _objectDistanceZoneErect = 20;  // and this close when he stands
  float _raycastTimer = 0;
  float _raycastInterval = 0.5f;
  float _distanceFollow = 5;  // spacing of the trail points
  float _distanceAttack = 5;  // horizontal catching distance
  platform::Handle<PlayerHandle> _player;
  float followDelay = 1;                      // the trail holds at most followDelay x 60 points
  std::deque<platform::Vec3> positionsQueue;  // the trail, oldest first
  platform::Vec3 _createPosition{0, 0, 0};
  platform::Vec3 _createRotation{0, 0, 0};
  platform::Handle<platform::AudioSource> _audioSource;
  std::string _wayIndex;  // the current route's name; empty without one
  platform::Vec3 _lastPositon{0, 0, 0};

  template <class F>
  static void Reflect(F& f) {
    f.Field("_initTime", &NPCHandle::_initTime);
    f.Field("_waitTime", &NPCHandle::_waitTime);
    f.Field("_speed", &NPCHandle::_speed);
    f.Field("_speedScale", &NPCHandle::_speedScale);
    f.Field("_minimapCanvas", &NPCHandle::_minimapCanvas);
    f.Field("_viewCenter", &NPCHandle::_viewCenter);
    f.Field("_cullingDistance", &NPCHandle::_cullingDistance);
    f.Field("_cullingAngle", &NPCHandle::_cullingAngle);
    f.Field("_objectDistanceZoneStoop", &NPCHandle::_objectDistanceZoneStoop);
    f.Field("_objectDistanceZoneErect", &NPCHandle::_objectDistanceZoneErect);
    f.Field("_raycastInterval", &NPCHandle::_raycastInterval);
    f.Field("_distanceFollow", &NPCHandle::_distanceFollow);
    f.Field("_distanceAttack", &NPCHandle::_distanceAttack);
    f.Field("followDelay", &NPCHandle::followDelay);
    f.Field("_audioSource", &NPCHandle::_audioSource);
  }

  // --- The NPC's operations, in the order subclasses override them --------------------------------
  // First frame: home pose captured, rigid body and player found, "Idle".
  void Start() override;
  virtual void onAniamtion(const std::string& /*name*/) {}
  virtual void onWayComplete() {}
  // Back home: the home position and Euler angles.
  virtual void onWayReturnComplete();
  // "NPC" messages, heard only by the NPC that holds the boy.
  virtual void _OnReciveMessage(const std::string& message, const TextList& args);
  virtual void _OnWayReturn();
  virtual void _OnSceneButton(const std::string& /*msg*/) {}
  void _onReplayEvent(int msg) override;
  virtual void _NPCEvent(const std::string& /*msg*/) {}
  virtual void onChangeState(State /*state*/) {}
  virtual void caculateRotationMinimap();
  // The frame step: checks, the state step, the state change notice, the minimap, detection.
  void Update() override;
  virtual void checkingNPC() {}
  // Sets _lineObject, _lineRenderer and _wayIndex (empty when there is no route to give).
  virtual void caculateWay() {}
  virtual void onForkComplete() {}
  virtual void onFollowCompleted() {}
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // --- Called by others ---------------------------------------------------------------------------
  void stopAudio();
  platform::Rigidbody* getRigibody() const { return _rb.Get(); }
  void InitializedNPC();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The route given by `way` (null or one without a line: none).
  void SetWay(platform::Transform* way);
  // Sight: a ray every _raycastInterval from the eyes to the boy's centre; true when it hits him.
  bool SightRay(const platform::Vec3& center);
  // The boy, found through the game manager when the NPC has none yet.
  PlayerHandle* FindPlayer();
  // Turns the NPC to face `point` on the floor plane.
  void FaceTowards(const platform::Vec3& point);
  // Frame time as a multiple of a 60 Hz frame: the movement was tuned per frame on a 60 Hz phone.
  static float FrameScale();

 private:
  void StateStep();
  void WalkRoute(int target, int direction);
  void Chase();
  void Catch();
  void Detect();
  void ReturnHome();
  void SightCheck(const platform::Vec3& center);
};

}  // namespace sneakout
