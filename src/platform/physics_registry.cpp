// Physics components as scene files name them, and how a Rigidbody's constraints are written.
#include <string>

#include "platform/physics.h"
#include "platform/registry.h"

namespace platform {

namespace {

// Converts a Rigidbody's constraint bits between memory and scene files, and registers the physics
// component types. Reading accepts an integer mask, one name or an array of names; writing gives
// one name where a single entry matches and otherwise an array. Both directions use the same
// table, whose order matters only for writing. Readers report failure as a message, and an empty
// string means success.
struct ConstraintName {
  RigidbodyConstraints value;
  const char* name;
};

// Combined names first, so writing picks the shortest spelling.
constexpr ConstraintName kConstraintNames[] = {
    {RigidbodyConstraints::None, "None"},
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
};

std::string ReadConstraintName(const Json& j, unsigned& bits) {
  if (!j.is_string()) return "expected a constraint name, got " + JsonKind(j);
  const std::string name = j.get<std::string>();
  for (const auto& entry : kConstraintNames)
    if (name == entry.name) {
      // Or-ing lets the elements of an array add up, and makes repeated or overlapping names
      // harmless.
      bits |= static_cast<unsigned>(entry.value);
      return {};
    }
  std::string names;
  for (const auto& entry : kConstraintNames) names += (names.empty() ? "" : ", ") + std::string(entry.name);
  return "'" + name + "' is not one of " + names;
}

}  // namespace

std::string FieldCodec<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& v, ReadContext&) {
  const unsigned all = static_cast<unsigned>(RigidbodyConstraints::FreezeAll);
  unsigned bits = 0;
  if (j.is_number_integer()) {
    const long long raw = j.get<long long>();
    // The sign is checked before the cast, which would turn a negative number into a large mask.
    // With FreezeAll at 126, 6 is accepted, while 1 and 128 each have a bit outside it and are
    // refused.
    if (raw < 0 || (static_cast<unsigned long long>(raw) & ~static_cast<unsigned long long>(all)) != 0)
      return "constraints " + j.dump() + " has bits outside FreezeAll (126)";
    bits = static_cast<unsigned>(raw);
  } else if (j.is_array()) {
    // An empty array is valid and leaves bits at 0.
    for (size_t i = 0; i < j.size(); ++i) {
      std::string why = ReadConstraintName(j[i], bits);
      if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
    }
  } else {
    std::string why = ReadConstraintName(j, bits);
    if (!why.empty()) return why;
  }
  // Assigned only after the whole value has been read, so a bad element leaves v as it was.
  v = static_cast<RigidbodyConstraints>(bits);
  return {};
}

Json FieldCodec<RigidbodyConstraints>::Write(RigidbodyConstraints v, WriteContext&) {
  for (const auto& entry : kConstraintNames)
    if (entry.value == v) return entry.name;
  unsigned left = static_cast<unsigned>(v);
  Json out = Json::array();
  for (const auto& entry : kConstraintNames) {
    const unsigned bits = static_cast<unsigned>(entry.value);
    // An entry is used only if all its bits are still left, and they are then removed so that no
    // bit is named twice. FreezePosition with FreezeRotationY becomes those two names, not four
    // single-axis ones.
    if (bits != 0 && (left & bits) == bits) {
      out.push_back(entry.name);
      left &= ~bits;
    }
  }
  return out;
}

void RegisterPhysicsTypes(Registry& registry) {
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
  registry.Add<Rigidbody>("Rigidbody");
}

}  // namespace platform
