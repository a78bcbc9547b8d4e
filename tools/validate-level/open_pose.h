#pragma once
// The level as the player meets it, closed as it loads or with everything open: each door, drawer,
// wing, lid, cover and painting turned or moved to where the game's furniture code puts it when it
// opens. A posed level holds what the camera draws and what the rays hit in that pose, so the checks
// can look at the house the way a player does.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "validate-level/level_view.h"

namespace level {

// Something the camera draws: a mesh renderer in world space.
struct Drawn {
  const ObjectView* object;
  std::string mesh;  // "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"
  platform::Mat4 world, to_local;
  Vec3 min, max;     // world bounds
  bool see_through;  // a transparent material: it hides nothing behind it
};

class PosedLevel {
 public:
  // `open`: every furniture part of the level in its open pose; otherwise the pose as loaded.
  PosedLevel(const LevelView& view, bool open);

  // Drawn by the camera: active, on a layer the player's camera sees.
  const std::vector<Drawn>& drawn() const { return drawn_; }
  // Every collider, placed in this pose (Solid::active as in the pose).
  const std::vector<Solid>& solids() const { return solids_; }
  const platform::Mat4& World(const ObjectView& o) const;
  bool Active(const ObjectView& o) const;

 private:
  std::unordered_map<const ObjectView*, platform::Mat4> world_;
  std::unordered_map<const ObjectView*, bool> active_;
  std::vector<Drawn> drawn_;
  std::vector<Solid> solids_;
};

// Where a ray from `origin` along `direction` (any length) enters the drawn shape: the multiple of
// `direction`, or nothing.
std::optional<float> RayEntry(const Drawn& d, const Vec3& origin, const Vec3& direction);

// The furniture that keeps `item` (its nearest ancestor that opens to give what it holds), or null.
const ObjectView* FurnitureHolding(const ObjectView& item);
// The side of `furniture` the boy opens it from, in world space, level.
Vec3 FrontOf(const PosedLevel& level, const ObjectView& furniture);

}  // namespace level
