/*
 * Works out where the objects stand and which meshes are drawn, with the level as loaded or with
 * its furniture open, and tests rays against those meshes. A table maps component types to
 * functions that record changed local poses and visibility in a Poser, leaving the LevelView
 * untouched. The PosedLevel constructor runs those functions first, then walks the tree from the
 * roots to get world matrices, and last builds the colliders and the drawn list from them.
 * FurnitureHolding and FrontOf read the same table, so an entry there also affects which furniture
 * an item belongs to and which side it faces.
 */
#include "validate-level/open_pose.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "validate-level/game_names.h"

namespace level {

namespace {

// The member order matters: the brace initialisers below pass position, scale, rotation, and the
// first two have the same type.
struct LocalPose {
  Vec3 position, scale;
  platform::Quat rotation;
};

platform::Mat4 Compose(const LocalPose& p) {
  // Scale is applied first, then rotation, then translation, all in the parent's frame.
  return glm::translate(platform::Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
         glm::scale(platform::Mat4(1.0f), p.scale);
}

int Axis(const Json& v, int fallback) {
  if (!v.is_string()) return fallback;
  const std::string& s = v.get_ref<const std::string&>();
  return s == "X" ? 0 : s == "Y" ? 1 : s == "Z" ? 2 : fallback;
}

// Moves parts of the level to where the furniture code puts them when it opens.
class Poser {
 public:
  explicit Poser(const LevelView& v) : view(v) {}

  // Copies the loaded pose on first use, so several changes to one part build on each other and
  // untouched parts have no entry. References into an unordered_map stay valid when it grows.
  LocalPose& Pose(const ObjectView& o) {
    auto it = poses.find(&o);
    if (it == poses.end())
      it = poses.emplace(&o, LocalPose{o.local_position, o.local_scale, o.local_rotation}).first;
    return it->second;
  }
  // The local Euler angle about `axis` set to `degrees`, the other two kept, as the tweens turn parts.
  void Angle(const ObjectView* part, int axis, float degrees) {
    // A part whose reference names nothing is skipped, here and in the other setters, so that part
    // just stays as loaded.
    if (!part) return;
    LocalPose& p = Pose(*part);
    Vec3 euler = platform::EulerFromQuat(p.rotation);
    euler[axis] = degrees;
    p.rotation = platform::QuatFromEuler(euler);
  }
  void Yaw(const ObjectView* part, float degrees) { Angle(part, 1, degrees); }
  // Sets the local coordinate outright, while Shift adds to it. Repeating a Position changes
  // nothing; repeating a Shift moves the part again.
  void Position(const ObjectView* part, int axis, float value) {
    if (part) Pose(*part).position[axis] = value;
  }
  void Shift(const ObjectView* part, int axis, float by) {
    if (part) Pose(*part).position[axis] += by;
  }
  void Scale(const ObjectView* part, int axis, float value) {
    if (part) Pose(*part).scale[axis] = value;
  }
  // Replaces only the part's own active flag. A part under an inactive parent stays hidden even
  // when shown here.
  void Show(const ObjectView* part, bool shown) {
    if (part) this->shown[part] = shown;
  }

  const LevelView& view;
  std::unordered_map<const ObjectView*, LocalPose> poses;
  std::unordered_map<const ObjectView*, bool> shown;
};

// One row of the table. The type is matched against component names, and a component is opened
// whether or not it is enabled.
struct Opening {
  const char* type;
  bool keeps;   // it holds things the boy takes out of it once it is open
  float front;  // the side the boy opens it from: +1 its +z side, -1 its -z side
  std::function<void(Poser&, const ObjectView&, const ComponentView&)> open;
};

// How each piece of furniture opens, with the game's own numbers (the furniture and puzzle code).
// Room doors, the window and the gate open too: they can stand in front of something.
const std::vector<Opening>& Openings() {
  // Built once and kept for the whole run, so the pointers OpeningOf returns into it stay valid.
  static const std::vector<Opening> table = {
      {"DoorObject", false, 1,
       [](Poser& p, const ObjectView& o, const ComponentView&) { p.Yaw(o.Child(kHingeName), -90); }},
      {"CabinetObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         for (const auto& info : c.fields.value("_Infos", Json::array())) {
           const ObjectView* handle = p.view.Resolve(info.value("_Handle", Json()));
           // The target is an angle in degrees for wings and a local coordinate for a drawer. A
           // drawer with direction "Z" and target 0.4 ends at z = 0.4, wherever it started.
           const float target = info.value("_Target", 0.0f);
           if (info.value("_Type", std::string()) == "Wings")
             p.Yaw(handle, target);
           else if (info.value("_Type", std::string()) == "Drawer")
             p.Position(handle, Axis(info.value("_Direction", Json("Z")), 2), target);
         }
       }},
      {"InteractObject", true, 1,
       [](Poser& p, const ObjectView& o, const ComponentView& c) {
         std::string type = c.fields.value("_interactType", std::string("None"));
         // These object names override the type stored in the field, so renaming such an object
         // changes how it opens.
         if (o.name == "Rotation") type = "Wings";
         if (o.name == "Position") type = "Drawer";
         if (o.name == "Slander") type = "Slander";
         const int axis = Axis(c.fields.value("_interactDirection", Json("X")), 0);
         const bool reverse = c.fields.value("_isReverse", false);
         const float offset = c.fields.value("_offsetPosition", 0.4f);
         if (type == "Drawer") {
           // The sign of reverse differs between the axes. With the default offset 0.4 and no
           // reverse, an X drawer moves by +0.4 and a Z drawer by -0.4. A Y drawer does not move.
           if (axis == 0) p.Shift(&o, 0, reverse ? -offset : offset);
           if (axis == 2) p.Shift(&o, 2, reverse ? offset : -offset);
         } else if (type == "Slander") {
           p.Scale(&o, 2, 1.7f);
           if (axis == 2) p.Position(&o, 2, 0.19f);
         } else if (type == "Wings") {
           // The stored target angle counts only when _maximusRotation is set; otherwise the part
           // turns by 90 degrees.
           float angle =
               c.fields.value("_maximusRotation", false) ? c.fields.value("_targetRotation", 0.0f) : 90;
           p.Angle(&o, axis, reverse ? -angle : angle);
         }
       }},
      {"FridgeObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         for (const auto& info : c.fields.value("_DoorInfos", Json::array()))
           p.Yaw(p.view.Resolve(info.value("_DoorRotation", Json())), 90);
       }},
      {"ElectricOvenObject", true, 1,
       [](Poser& p, const ObjectView& o, const ComponentView&) {
         // The door is found by its place among the children, so reordering them would turn
         // another part.
         if (o.children.size() > 1) p.Yaw(o.children[1], 90);
       }},
      {"WashingMachineObject", false, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) { p.Yaw(p.view.Ref(c, "_rotationDoor"), 90); }},
      {"MedicineCabinetObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Yaw(p.view.Ref(c, "_rotationLeft"), 90);
         p.Yaw(p.view.Ref(c, "_rotationRight"), -90);
       }},
      {"SafeObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Yaw(p.view.Ref(c, "_rotation"), -90);
         p.Angle(p.view.Ref(c, "_lockRotation"), 2, 90);
       }},
      {"SafeBedRoomObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Yaw(p.view.Ref(c, "_rotation"), -90);
         // Marks the keys as shown once the door is open, so they are drawn and their colliders
         // are active even if the scene hides them.
         p.Show(p.view.Ref(c, "_sliverKey"), true);
         p.Show(p.view.Ref(c, "_goldKey"), true);
       }},
      {"PuzzleCabinetHandle", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) { p.Yaw(p.view.Ref(c, "_rotation"), 90); }},
      {"PendulumObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) { p.Position(p.view.Ref(c, "_door"), 1, -1.2f); }},
      {"WoodenBoxObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Angle(p.view.Ref(c, "_rotation"), 0, -90);
         for (const auto& bar : c.fields.value("_barRequires", Json::array()))
           p.Show(p.view.Resolve(bar.value("_bar", Json())), false);  // they fall and are hidden
       }},
      // The lid lifts by a pitch of +90 about its hinge, which therefore lies at the back, +z: the chest
      // is opened from its -z side.
      {"ChestGarretObject", true, -1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Angle(p.view.Ref(c, "_rotation"), 0, 90);
         p.Show(p.view.Ref(c, "_redGem"), true);
         p.Show(p.view.Ref(c, "_blueGem"), true);
       }},
      {"PaperBoxObject", true, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         const auto flaps = p.view.Refs(c, "_rotations");
         // The first two flaps turn by yaw and the next two by pitch: flap 3 takes pitch[1], which
         // is -150. Further flaps are left alone.
         const float yaw[] = {150, -150}, pitch[] = {150, -150};
         for (size_t i = 0; i < flaps.size() && i < 4; ++i) {
           if (i < 2)
             p.Yaw(flaps[i], yaw[i]);
           else
             p.Angle(flaps[i], 0, pitch[i - 2]);
         }
       }},
      {"PaintingObject", false, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) { p.Angle(p.view.Ref(c, "_Object"), 2, -60); }},
      {"PaintingKitchenObject", false, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Position(p.view.Ref(c, "_panting"), 1, 0.3f);
         p.Show(p.view.Ref(c, "_paintingPiece"), true);
       }},
      {"SlanderObject", false, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Position(p.view.Ref(c, "_slander"), 2, -0.11f);
       }},
      {"WindowObject", false, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Yaw(p.view.Ref(c, "_rotation1"), -70);
         p.Yaw(p.view.Ref(c, "_rotation2"), -110);
       }},
      {"GateObject", false, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         // The two wings turn opposite ways, by -40 and +40 degrees when the field is absent.
         const float angle = c.fields.value("_targetRotation", 40.0f);
         p.Yaw(p.view.Ref(c, "_rotationLeft"), -angle);
         p.Yaw(p.view.Ref(c, "_rotationRight"), angle);
         p.Show(p.view.Ref(c, "_lock"), false);
       }},
      {"StairObject", false, 1,
       [](Poser& p, const ObjectView&, const ComponentView& c) {
         p.Position(p.view.Ref(c, "_stairMove"), 1, -0.32f);
         p.Show(p.view.Ref(c, "_stairTransform"), true);
       }},
  };
  return table;
}

const Opening* OpeningOf(const ObjectView& o) {
  // With several matching components on one object, the order of the components decides, not the
  // order of the table.
  for (const auto& c : o.components)
    for (const Opening& op : Openings())
      if (c.type == op.type) return &op;
  return nullptr;
}

Vec3 MeshSize(const std::string& mesh) {
  // Sizes at scale 1. A mesh name not listed here is measured as a unit cube, which also bounds
  // the sphere of diameter 1.
  if (mesh == "Cylinder" || mesh == "Capsule") return {1, 2, 1};
  if (mesh == "Plane") return {10, 0, 10};
  if (mesh == "Quad") return {1, 1, 0};
  return {1, 1, 1};
}

// The layers the player's camera draws.
uint32_t CameraMask(const LevelView& view) {
  // The first tagged object whose mask is an integer decides, active or not. A mask of -1 becomes
  // all 32 bits, and so does the fallback when no such camera is found.
  for (const auto& o : view.objects())
    if (o->tag == "MainCamera")
      if (const ComponentView* camera = o->Get("Camera")) {
        const Json& mask = camera->fields.value("cullingMask", Json(-1));
        if (mask.is_number_integer()) return static_cast<uint32_t>(mask.get<int64_t>());
      }
  return ~0u;
}

}  // namespace

PosedLevel::PosedLevel(const LevelView& view, bool open) {
  Poser poser(view);
  // Poses are collected for the whole level before any matrix is computed, since a part can be
  // moved by a component on another object.
  if (open)
    for (const auto& o : view.objects())
      for (const auto& c : o->components)
        for (const Opening& op : Openings())
          if (c.type == op.type) op.open(poser, *o, c);
  std::function<void(const ObjectView&, const platform::Mat4&, bool)> place =
      [&](const ObjectView& o, const platform::Mat4& parent, bool parent_active) {
        // Parents are placed before their children and pass their new matrix down, so what lies in
        // a drawer moves with it.
        auto pose = poser.poses.find(&o);
        const platform::Mat4 world =
            pose == poser.poses.end() ? parent * Compose({o.local_position, o.local_scale, o.local_rotation})
                                      : parent * Compose(pose->second);
        auto shown = poser.shown.find(&o);
        const bool active = parent_active && (shown == poser.shown.end() ? o.active_self : shown->second);
        // For the closed level the matrices and flags read from the engine are kept, rather than
        // the ones recomposed here.
        world_[&o] = open ? world : o.world;
        active_[&o] = open ? active : o.active;
        for (const ObjectView* c : o.children) place(*c, world, active);
      };
  for (const ObjectView* r : view.roots()) place(*r, platform::Mat4(1.0f), true);

  const uint32_t mask = CameraMask(view);
  for (const auto& o : view.objects()) {
    const platform::Mat4& world = world_[o.get()];
    const bool active = active_[o.get()];
    // Colliders are added before the filter below, because an object that is not drawn can still
    // block. Inactive ones are added as well, marked as such.
    AddSolids(*o, world, active, solids_);
    const ComponentView* renderer = o->Get("MeshRenderer");
    // The layer is used as a bit position in a 32-bit mask, so it has to lie between 0 and 31.
    if (!renderer || !renderer->enabled || !active || !(mask & (1u << o->layer))) continue;
    Drawn d;
    d.object = o.get();
    d.mesh = renderer->fields.value("mesh", std::string("Cube"));
    d.world = world;
    d.to_local = glm::inverse(world);
    const Json& material = renderer->fields.value("material", Json::object());
    // A material that is not a JSON object gives an empty shader name and counts as opaque.
    const std::string shader = material.is_object() ? material.value("shader", std::string()) : std::string();
    d.see_through =
        shader.find("Transparent") != std::string::npos || shader.find("Fade") != std::string::npos;
    const Vec3 half = MeshSize(d.mesh) * 0.5f;
    d.min = Vec3(1e30f);
    d.max = Vec3(-1e30f);
    // The three bits of corner choose the signs of x, y and z: corner 5 is +x, -y, +z. All eight
    // are needed because, after a rotation, any of them may be the outermost. The bounds start
    // inverted so that the first corner replaces them.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                       corner & 4 ? half.z : -half.z};
      const Vec3 w = Vec3(world * glm::vec4(local, 1.0f));
      d.min = glm::min(d.min, w);
      d.max = glm::max(d.max, w);
    }
    drawn_.push_back(d);
  }
}

const platform::Mat4& PosedLevel::World(const ObjectView& o) const {
  // An object this walk did not reach falls back to its loaded pose.
  auto it = world_.find(&o);
  return it == world_.end() ? o.world : it->second;
}

bool PosedLevel::Active(const ObjectView& o) const {
  auto it = active_.find(&o);
  return it == active_.end() ? o.active : it->second;
}

namespace {

// Entry of o + t d into the unit sphere of radius r about c (t > 0), or a negative number.
float SphereEntry(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
  // Solves a t^2 + 2 b t + k = 0 for the nearer root. From z = -2 along +z with r = 0.5 about the
  // origin: a = 1, b = -2, k = 3.75, disc = 0.25, so t = 1.5. When b >= 0 the ray is leaving the
  // sphere and cannot enter it.
  const Vec3 m = o - c;
  const float a = glm::dot(d, d), b = glm::dot(m, d), k = glm::dot(m, m) - r * r;
  if (k <= 0) return -1;  // starts inside
  const float disc = b * b - a * k;
  if (disc < 0 || b >= 0) return -1;
  return (-b - std::sqrt(disc)) / a;
}

// Entry into the upright cylinder x^2 + z^2 <= r^2, |y| <= h (t > 0), or a negative number.
float CylinderEntry(const Vec3& o, const Vec3& d, float r, float h) {
  if (o.x * o.x + o.z * o.z <= r * r && std::fabs(o.y) <= h) return -1;
  float best = -1;
  const float a = d.x * d.x + d.z * d.z, b = o.x * d.x + o.z * d.z, k = o.x * o.x + o.z * o.z - r * r;
  // A ray parallel to the axis has a near zero and can enter only through a cap, so the wall is
  // skipped to avoid the division.
  if (a > 1e-12f) {
    const float disc = b * b - a * k;
    if (disc >= 0) {
      const float t = (-b - std::sqrt(disc)) / a;
      // A hit on the endless wall counts only within the height; otherwise the caps decide.
      if (t > 0 && std::fabs(o.y + t * d.y) <= h) best = t;
    }
  }
  if (std::fabs(d.y) > 1e-12f)
    for (float cap : {-h, h}) {
      // The nearer cap wins. From y = 3 straight down with h = 1, the lower cap gives t = 4 and
      // the upper one t = 2, so 2 is kept.
      const float t = (cap - o.y) / d.y;
      const Vec3 p = o + t * d;
      if (t > 0 && p.x * p.x + p.z * p.z <= r * r && (best < 0 || t < best)) best = t;
    }
  return best;
}

}  // namespace

std::optional<float> RayEntry(const Drawn& s, const Vec3& origin, const Vec3& direction) {
  // The origin takes the translation (w = 1) and the direction does not (w = 0). The local
  // direction is not normalised, so t stays in units of the world direction: for a cube scaled by
  // 2, a ray from z = -5 along +z becomes -2.5 and 0.5 locally, and t = 4 reaches the world face
  // at z = -1.
  const Vec3 o = Vec3(s.to_local * glm::vec4(origin, 1.0f));
  const Vec3 d = Vec3(s.to_local * glm::vec4(direction, 0.0f));
  float t = -1;
  if (s.mesh == "Sphere") {
    t = SphereEntry(o, d, {0, 0, 0}, 0.5f);
  } else if (s.mesh == "Cylinder") {
    t = CylinderEntry(o, d, 0.5f, 1);
  } else if (s.mesh == "Capsule") {
    // A capsule is a middle cylinder of half height 0.5 with a sphere at each end, 2 tall in all.
    // The cylinder's caps lie within the spheres, so the nearest of the hits is taken.
    t = CylinderEntry(o, d, 0.5f, 0.5f);
    for (float y : {-0.5f, 0.5f}) {
      const float ts = SphereEntry(o, d, {0, y, 0}, 0.5f);
      if (ts > 0 && (t < 0 || ts < t)) t = ts;
    }
  } else {
    // Boxes; the flat meshes as boxes without depth.
    const Vec3 half = MeshSize(s.mesh) * 0.5f;
    float t0 = -1e30f, t1 = 1e30f;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
        continue;
      }
      float ta = (-half[i] - o[i]) / d[i], tb = (half[i] - o[i]) / d[i];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
    }
    // Equality has to pass, because a flat mesh has no depth: a quad met from z = -3 gives t0 = t1
    // = 3. Requiring t0 > 0 drops boxes behind the origin or around it.
    if (t0 <= t1 && t0 > 0) t = t0;
  }
  if (t <= 0) return std::nullopt;
  return t;
}

const ObjectView* FurnitureHolding(const ObjectView& item) {
  // The search starts at the parent, so an item is not its own container. Furniture that keeps
  // nothing, such as a washing machine, is passed over in favour of one further up.
  for (const ObjectView* o = item.parent; o; o = o->parent)
    if (const Opening* op = OpeningOf(*o); op && op->keeps) return o;
  return nullptr;
}

Vec3 FrontOf(const PosedLevel& level, const ObjectView& furniture) {
  const Opening* op = OpeningOf(furniture);
  const float side = op ? op->front : 1;
  // With w = 0 only the rotation and scale of the furniture act on its front axis. Dropping y
  // gives a level direction, and a front that pointed straight up or down falls back to +z, since
  // a zero vector cannot be normalised.
  Vec3 f = Vec3(level.World(furniture) * glm::vec4(0, 0, side, 0));
  f.y = 0;
  return glm::length(f) > 1e-6f ? glm::normalize(f) : Vec3(0, 0, 1);
}

}  // namespace level
