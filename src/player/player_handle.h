#pragma once
// The boy's body in the house: one per Ingame scene, on the object with the rigid body, a capsule and
// a box collider, the animator, the footstep source, the voice (PlayerSoundHandle) and the head bob
// (CameraShakeOnMove); its camera child carries the look (CameraLook).
//
// It turns the stick's direction into a velocity in the physics step, keeps the body on floors,
// stairs and window sills, crouches and stands, reports the room it enters, plays footsteps and voice
// lines, drives the animator, sends clicks to what the player taps or aims at, and carries out the two
// ends of a run: caught by a parent, and reaching the way out.
//
// What the scene must give it: the player object scaled so that its body stands 4.05 above the floor
// (see player_physics.h), rotation frozen on the rigid body, colliders without friction (a body
// pressed to the floor would otherwise drag), the player on a layer that the screen rays pass through
// (RaycastSystem's masks), floors on layer 30, and the volumes and sills named in player_handle.cpp
// (phong..., "Stair", "below-table", "Bed_Trigger", "victory-zone", "Windows.Col"). The centre anchor
// must not sit under the scaled player: objects parented to it would take his scale.

#include <optional>
#include <span>
#include <string>

#include "core/bus_types.h"
#include "core/game_manager.h"
#include "core/listen_message.h"
#include "pools/object_core.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "player/player_physics.h"
#include "world/local_report.h"

namespace sneakout {

class CameraLook;
class PlayerSoundHandle;

class PlayerHandle : public ObjectCore {
 public:
  // Normal: the player has control. Complete: the run has ended or a parent holds him.
  enum class State { Normal = 0, Complete = 1 };
  friend std::span<const platform::EnumEntry<State>> EnumTable(State) {
    static constexpr platform::EnumEntry<State> kTable[] = {{State::Normal, "Normal"},
                                                            {State::Complete, "Complete"}};
    return kTable;
  }
  enum class BodyState { Stoop = 0, Erect = 1 };
  friend std::span<const platform::EnumEntry<BodyState>> EnumTable(BodyState) {
    static constexpr platform::EnumEntry<BodyState> kTable[] = {{BodyState::Stoop, "Stoop"},
                                                                {BodyState::Erect, "Erect"}};
    return kTable;
  }

  State _state = State::Normal;
  Room _Room = Room::None;
  float _MoveSpeed = 7.5f;  // set by the posture: 8 standing, 4 crouching
  bool _upSpeed = false;    // the HUD's speed boost
  float _moveSpeed = 1;     // the scene's factor
  platform::Handle<platform::Transform> _TransformModel;  // the visible body, raised onto a bed
  platform::Handle<platform::Transform> _CameraTransform;
  platform::Handle<CameraLook> _CameraLook;
  platform::Handle<platform::Rigidbody> _rb;
  platform::Vec3 _movement{0, 0, 0};  // world direction of the stick, its height adjusted every step
  platform::Vec2 _joystick{0, 0};
  float _magnitude = 0;  // 1 while the stick is off centre
  platform::Handle<platform::CapsuleCollider> _capsuleCollider;
  platform::Handle<platform::BoxCollider> _boxCollider;
  platform::Handle<platform::Animator> _animator;
  platform::Handle<platform::Transform> _minimapCanvas;  // the minimap marker, kept unrotated
  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  BodyState bodyState = BodyState::Stoop;
  platform::Handle<platform::AudioSource> _audioSource;  // footsteps
  float _cameraStoop = 1;  // camera local height of each posture
  float _cameraErect = 1;
  platform::Vec2 _TouchBeganPosition{0, 0};
  bool isErect = false, isStoop = false, isIdle = false, isWalk = false;  // the animator's flags as set
  platform::Handle<PlayerSoundHandle> _playerSoundHandle;
  bool _bedRoomSound = false;
  float _timeDelaySpawnSound = 0;
  bool _stoopSound = false;
  float _timeDelayStoopSound = 0;
  std::string _floorName;
  float _distanceRunning = 0;
  float _defaultDistanceWithFloor = PlayerPhysics::DefaultDistanceWithFloor;
  float _defauktDistanceWithFloor2 = PlayerPhysics::DefauktDistanceWithFloor2;
  float _defaultPositionWithWindows = PlayerPhysics::DefaultPositionWithWindows;
  bool _isMagnitudeZero = false;
  float _scaleSpeedWithDistance = 1;
  bool _isStair = false, _isWindows = false, _isTable = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_moveSpeed", &PlayerHandle::_moveSpeed);
    f.Field("_TransformModel", &PlayerHandle::_TransformModel);
    f.Field("_CameraTransform", &PlayerHandle::_CameraTransform);
    f.Field("_CameraLook", &PlayerHandle::_CameraLook);
    f.Field("_animator", &PlayerHandle::_animator);
    f.Field("_minimapCanvas", &PlayerHandle::_minimapCanvas);
    f.Field("_audioSource", &PlayerHandle::_audioSource);
    f.Field("_cameraStoop", &PlayerHandle::_cameraStoop);
    f.Field("_cameraErect", &PlayerHandle::_cameraErect);
    f.Field("_playerSoundHandle", &PlayerHandle::_playerSoundHandle);
  }

  // --- Called by the NPCs, the auto-walk and the HUD ------------------------------------------------
  // A parent has caught the player: no control, standing, the camera on `viewCenter`, the body still.
  void OnDirectorView(platform::Transform* viewCenter);
  // The auto-walk's look target; null gives the look back to the player.
  void OnMissionView(platform::Transform* viewCenter);
  void OnDead();
  void OnVictory();
  // A posture asked for by the HUD: refused while the run is over, at a window sill or under a table.
  void OnBodyState(BodyState state, bool isReloadUI);
  // Applies a posture whatever the situation; with isReloadUI the HUD swaps its crouch and stand
  // buttons.
  void setBodyState(BodyState state, bool isReloadUI);
  bool IsCharacterMoving() const;
  float getCameraPostion() const;

  // --- ObjectCore -----------------------------------------------------------------------------------
  void OnInitialized() override;
  void OnCreate() override;
  // Where NPCs look and aim: one lower while crouching.
  platform::Vec3 GetCenter() override;
  void _onReplayEvent(int msg) override;
  virtual void caculateRotationMinimap();

  // --- Bus handlers ---------------------------------------------------------------------------------
  void OnJoyStickMoved(platform::Vec2 input);
  void OnJoyStickRotationed(platform::Vec2 input);
  void OnChangeGameState(GameManager::GameState state);
  void OnSceneButton(const std::string& msg);
  void onPlayerSound(const std::string& sound);
  void OnTouchPBegan(platform::Vec2 p);
  void OnTouchEnded(platform::Vec2 p);
  void _OnReciveMessage(const std::string& message, const TextList& args);

  // --- Engine ---------------------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnCollisionExit(const platform::Collision& collision) override;

  // Where the stair volume he is in meets the floor below, on the ladder's line; none off a stair.
  std::optional<platform::Vec3> LadderFoot() const;

 private:
  // The body touches a sill with its capsule and its box, and each reports its own contact: the sill
  // counts as touched until the last of them has left it.
  int _windowContacts = 0;
  platform::Handle<platform::Collider> _windowSill;  // the sill last touched
  platform::Handle<platform::Collider> _stairVolume;  // the stair volume he is in
  // The lowest point of his body, and the top of the sill he touched (none when it is gone).
  float Feet() const;
  std::optional<float> SillTop() const;
  // While the stick still pushes him on and his feet have not cleared the sill, he keeps climbing it
  // after the contact ends: the round foot of the capsule leaves the sill's edge before it is over it.
  bool StillClimbingSill() const;
  void LeaveSill();
  // The foot of the stair he is in: the middle of its volume, at its bottom.
  void caulateMovement();
  void playerMoving();
  void playAudio();
  void stopAudio();
  float checkingFloor();
  void playerSoundHandle();
  void caculateAnimation();
  void OnInteractiveButton();
  // The ray through `screenPoint`: the part it hits within reach, or null.
  ListenMessage* AimedPart(platform::Vec2 screenPoint) const;
  void MoveModelTo(float localY);
  bool IsGameState(GameManager::GameState state) const;
};

}  // namespace sneakout
