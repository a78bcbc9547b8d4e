#pragma once
// The mission auto-walk: while the missions ask for it, the stick steers itself along the way line
// to the current mission target, and the camera turns to the target.
//
// What it follows belongs to other subsystems: the auto-walk flag to the missions (`MissionAuto`),
// the target to the guidance (`targetResponse`), the points to the way line (`PathDrawer`). Each is
// read through one function below. A scene without them answers "off", "none" and "no points", and
// the follower does nothing.

#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class Joystick;

class JoystickPathFollower : public platform::Component {
 public:
  platform::Handle<Joystick> joystick;
  float moveSpeed = 5;  // not used: the stick's speed is the player's
  int currentWaypointIndex = 0;
  float _offset = 0;  // height of the player above the path points; 0 until measured
  bool stateMissionAuto = false;  // the auto-walk flag as last seen
  platform::Handle<platform::Transform> _targetObject;  // not used

  template <class F>
  static void Reflect(F& f) {
    f.Field("joystick", &JoystickPathFollower::joystick);
    f.Field("moveSpeed", &JoystickPathFollower::moveSpeed);
    f.Field("_targetObject", &JoystickPathFollower::_targetObject);
  }

  void Update() override;

  // The way line stands above the player (npc), so it hands its points in through this; the game
  // installs it once when it sets up its services. Unset: no points.
  static inline std::function<std::vector<platform::Vec3>()> PathPointsSource;

 protected:
  // `MissionSystem.MissionAuto`, and switching it off at the end of the way.
  virtual bool MissionAuto() const;
  virtual void SetMissionAutoOff();
  // `DirectionSystem.targetResponse`: what the way leads to.
  virtual platform::Transform* TargetResponse() const;
  // The way line's points in use: `PathDrawer.positions` up to `GetPathNumber()`.
  virtual std::vector<platform::Vec3> PathPoints() const;

 private:
  void Steer(platform::Vec2 direction);

  std::vector<platform::Vec3> _followedPoints;  // the way the index counts along
};

}  // namespace sneakout
