// What the chore scene's director and its five chores look up in the scene: the chore roots named by
// their ids, each with its "Position" markers, and what each chore's rays and counts are meant to find.

#include <set>
#include <string>

#include "validate-level/level_rules.h"

namespace level {
namespace {

// Walks every MiniGameSystem object: its own references first, then each root listed in GameIDs,
// then any chore component found on that root. CheckChores gathers the root names while it walks
// and compares targetGameId with them afterwards, so that order has to stay. CheckChore looks at
// the markers first and then at what the component's type calls for. Problems are appended to the
// shared Report instead of ending the run, so one pass can list several.
constexpr const char* kChoreTypes[] = {"MiniGame1", "MiniGame2", "MiniGame3", "MiniGame4", "MiniGame5"};

bool HasCollider(const ObjectView& o) {
  return o.Has("BoxCollider") || o.Has("CapsuleCollider") || o.Has("SphereCollider") || o.Has("MeshCollider");
}

bool OnLayers(const ObjectView& o, int mask) {
  // Layer n is bit n of the mask, so mask 256 holds layer 8 alone. The range test comes first to
  // keep the shift within a positive int; layer 31 therefore matches no mask.
  return o.layer >= 0 && o.layer < 31 && (mask & (1 << o.layer)) != 0;
}

// The objects under `root` (itself included) on the layers of `mask` that a ray can hit.
int CountHittable(const ObjectView& root, int mask) {
  // An object counts once however many colliders it carries.
  int n = OnLayers(root, mask) && HasCollider(root) ? 1 : 0;
  for (const ObjectView* c : root.children) n += CountHittable(*c, mask);
  return n;
}

void Fail(Report& r, const ObjectView* o, const std::string& message) {
  r.problems.push_back({o ? o->path : "(scene)", message});
}

void CheckChore(const LevelView& view, const ObjectView& root, const ComponentView& c, Report& r) {
  const bool mother = c.type == "MiniGame1" || c.type == "MiniGame2";
  const ObjectView* markers = root.Child("Position");
  // Without this child there are no markers to search, and the rest of the chore is left
  // unchecked.
  if (!markers) return Fail(r, &root, "a chore needs a \"Position\" child with its markers");
  bool player = false, parent = false;
  for (const ObjectView* m : markers->children) {
    player = player || m->name.starts_with("Player");
    parent = parent || m->name.starts_with(mother ? "Mother" : "Father");
  }
  if (!player) Fail(r, markers, "no marker named \"Player...\": the boy would not be placed");
  if (!parent)
    Fail(r, markers, std::string("no marker named \"") + (mother ? "Mother" : "Father") + "...\": " + c.type +
                         " is done for that parent, who would not stand there");
  // A chore without the field gets mask 0, which matches no layer, so its hittable count is 0.
  const int mask = c.fields.value("layerMask", 0);
  if (c.type == "MiniGame1" || c.type == "MiniGame3") {
    const char* count = c.type == "MiniGame1" ? "NumberOfStain" : "NumberOfBar";
    // A missing NumberOfStain becomes 0 and is rejected by the wanted <= 0 test even when nothing
    // can be hit. A missing NumberOfBar becomes 10, which exactly ten hittable objects satisfy.
    const int wanted = c.fields.value(count, c.type == "MiniGame1" ? 0 : 10);
    const int there = CountHittable(root, mask);
    if (wanted <= 0 || wanted != there)
      Fail(r, &root, std::string(count) + " is " + std::to_string(wanted) + " but " + std::to_string(there) +
                         " objects on layerMask's layers can be hit: the chore could never be done, or too soon");
    if (!view.Ref(c, "playerView")) Fail(r, &root, c.type + ": playerView names no object");
  }
  if (c.type == "MiniGame2" || c.type == "MiniGame5") {
    const auto objects = view.Refs(c, "_objects");
    if (objects.empty()) Fail(r, &root, c.type + ": _objects lists nothing to pick up");
    for (const ObjectView* o : objects)
      if (!o || !OnLayers(*o, mask) || !HasCollider(*o))
        Fail(r, o ? o : &root, c.type + ": an entry of _objects that the press's ray cannot hit (layerMask, collider)");
  }
  if (c.type == "MiniGame5" && CountHittable(root, c.fields.value("layerTarget", 0)) == 0)
    Fail(r, &root, "MiniGame5: nothing on layerTarget's layers to put the objects on");
  if (c.type == "MiniGame4") {
    // Names are counted, not entries: Checker1, Checker1 and Checker2 make two and fail.
    std::set<std::string> names;
    for (const ObjectView* o : view.Refs(c, "_miniGameListens")) {
      if (!o) continue;
      if (!o->name.starts_with("Checker")) Fail(r, o, "a checkpoint's name must start with \"Checker\"");
      names.insert(o->name);
    }
    if (names.size() < 3) Fail(r, &root, "MiniGame4: a lap takes three different checkpoints, and there are fewer");
  }
}

}  // namespace

void CheckChores(const LevelView& view, Report& report) {
  for (const ObjectView* system : view.With("MiniGameSystem")) {
    const ComponentView& c = *system->Get("MiniGameSystem");
    for (const char* field : {"_PlayerObject", "_FatherObject", "_MotherObject", "_textIngame", "_textTimerGame"})
      if (!view.Ref(c, field)) Fail(report, system, std::string("MiniGameSystem: ") + field + " names no object");
    std::set<std::string> ids;
    for (const ObjectView* root : view.Refs(c, "GameIDs")) {
      if (!root) {
        Fail(report, system, "MiniGameSystem: an entry of GameIDs names no object");
        continue;
      }
      // The root object's name serves as the chore's id, so a repeated name makes the insert fail.
      if (!ids.insert(root->name).second) Fail(report, root, "two chores share the id \"" + root->name + "\"");
      int chores = 0;
      for (const char* type : kChoreTypes)
        if (const ComponentView* chore = root->Get(type)) {
          ++chores;
          CheckChore(view, *root, *chore, report);
        }
      // Both a root with no chore and a root with two end up here; in the second case each has
      // already been checked on its own.
      if (chores != 1) Fail(report, root, "a chore root carries one of MiniGame1 to MiniGame5");
    }
    const std::string target = c.fields.value("targetGameId", std::string("Game5"));
    if (!ids.count(target))
      Fail(report, system, "targetGameId \"" + target + "\" names none of the chores of GameIDs");
  }
}

}  // namespace level
