/*
 * Each frame compares the missions' auto-walk flag with its last seen value, so a switch on or off
 * is handled once, then turns the next way point into a stick direction. An index into the
 * followed points carries the progress between frames. When it runs out, the missions' flag is
 * switched off, and the next frame's comparison releases the camera.
 */
#include "player/joystick_path_follower.h"

#include <cmath>

#include "core/game_manager.h"
#include "player/joystick.h"
#include "player/player_handle.h"
#include "world/direction_system.h"
#include "world/mission_system.h"

namespace sneakout {
namespace {

constexpr float kReachedPoint = 0.5f;
constexpr float kReachedTarget = 2.5f;

}  // namespace

bool JoystickPathFollower::MissionAuto() const {
  const MissionSystem* missions = MissionSystem::Existing();
  return missions && missions->AutomationState();
}
void JoystickPathFollower::SetMissionAutoOff() {
  if (MissionSystem* missions = MissionSystem::Existing()) missions->AutomationDisable();
}
platform::Transform* JoystickPathFollower::TargetResponse() const {
  const DirectionSystem* guidance = DirectionSystem::Existing();
  return guidance ? guidance->GetTargetObject() : nullptr;
}
std::vector<platform::Vec3> JoystickPathFollower::PathPoints() const {
  return PathPointsSource ? PathPointsSource() : std::vector<platform::Vec3>{};
}

void JoystickPathFollower::Steer(platform::Vec2 direction) {
  if (Joystick* stick = joystick.Get()) stick->SetJoystickInput(direction);
}

void JoystickPathFollower::Update() {
  GameManager* gm = GameManager::Instance();
  platform::Transform* player_body = gm ? gm->_PlayerTransform.Get() : nullptr;
  if (!player_body) return;
  PlayerHandle* player = player_body->gameObject()->GetComponent<PlayerHandle>();

  const bool auto_walk = MissionAuto();
  if (auto_walk != stateMissionAuto) {
    currentWaypointIndex = 0;
    stateMissionAuto = auto_walk;
    if (auto_walk) {
      if (player) player->OnMissionView(TargetResponse());
    } else {
      Steer({0, 0});
      // A parent holding the player keeps the camera on himself.
      if (player && gm->DeadBy.empty()) player->OnMissionView(nullptr);
    }
  }
  if (!auto_walk) return;

  const std::vector<platform::Vec3> points = PathPoints();
  // A way drawn anew during the walk (asked for again, or for the next mission) is walked from its
  // own first point, not from however far the old one had got.
  if (points != _followedPoints) {
    currentWaypointIndex = 0;
    _followedPoints = points;
  }
  // An empty way ends here too, since 0 >= 0. stateMissionAuto stays set, so that the next update
  // still sees the change.
  if (currentWaypointIndex >= static_cast<int>(points.size())) {
    SetMissionAutoOff();
    Steer({0, 0});
    return;
  }
  const platform::Vec3 point = points[static_cast<size_t>(currentWaypointIndex)];
  const platform::Vec3 here = player_body->position();
  // Once it is 0.1 or more it is kept, for later walks too: a body at 1.2 over a point at 0.2
  // gives 1, and the test below raises each point by that.
  if (std::fabs(_offset) < 0.1f) _offset = here.y - point.y;
  if (glm::distance(here, point + platform::Vec3(0, _offset, 0)) < kReachedPoint) {
    ++currentWaypointIndex;
    return;
  }
  if (platform::Transform* target = TargetResponse();
      target && glm::distance(here, target->position()) < kReachedTarget) {
    // The next update then ends the walk above, unless the way has changed by then.
    currentWaypointIndex = static_cast<int>(points.size());
    return;
  }
  const platform::Vec3 towards = point - here;
  if (glm::length(towards) < 1e-5f) return;
  const platform::Vec3 local = player_body->InverseTransformDirection(glm::normalize(towards));
  // Height is dropped, and the stick normalises the rest, so a higher or lower point does not slow
  // him.
  Steer({local.x, local.z});
}

}  // namespace sneakout
