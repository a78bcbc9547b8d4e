#pragma once
// The numbers that make the boy's body feel the way it does, in one place. The house is built around
// them (a body 4.05 above the floor, window sills below 11.5, the attic stair's band up to 20), so a
// change here is a change of level design: the house data and its validator must follow.

namespace sneakout::PlayerPhysics {

// `_MoveSpeed` of each posture, in units per second.
inline constexpr float ErectMoveSpeed = 8.0f;
inline constexpr float StoopMoveSpeed = 4.0f;
// While `_upSpeed` is on (the HUD's speed boost), the whole velocity is multiplied by this.
inline constexpr float UpSpeedFactor = 1.5f;
// `_movement.y` when climbing a stair or a sill and when falling back to the floor; it is scaled by
// the move speed like the horizontal part, so a standing player climbs and falls at 16 per second.
inline constexpr float ClimbSpeed = 2.0f;

// `_defaultDistanceWithFloor`: the height of the body above the floor when it stands on it. The
// player's capsule ends one local unit below the body in both postures, so the player object's scale
// is what puts the body at this height.
inline constexpr float DefaultDistanceWithFloor = 4.05f;
// `_defauktDistanceWithFloor2`: the top of the band on a stair in which the body only rises or sinks.
inline constexpr float DefauktDistanceWithFloor2 = 20.0f;
// `_defaultPositionWithWindows`: how high above the floor the body climbs at a window sill.
inline constexpr float DefaultPositionWithWindows = 11.5f;
// The floor probe: straight down, this long, against the floor layer only.
inline constexpr float FloorProbeLength = 50.0f;
inline constexpr int FloorLayer = 30;

// `_distanceImplements` of the game manager when a scene has none: the reach of the player's hand.
// Objects at this distance or farther are neither focused nor clicked.
inline constexpr float DistanceImplements = 12.0f;
// A touch that ends farther than this from where it began, in pixels, was a drag, not a tap.
inline constexpr float TapRadius = 30.0f;
// Screen rays of taps and of the centre of the view.
inline constexpr float ScreenRayLength = 1000.0f;

// Speed above which the body counts as moving (animation, head bob).
inline constexpr float MovingSpeed = 0.1f;

}  // namespace sneakout::PlayerPhysics
