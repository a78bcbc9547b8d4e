/*
 * Implements the shared helpers: deferred switching of scene objects, queries that accept missing
 * objects, and small number, colour and text conversions. Both SetActiveWithMainThresh overloads
 * end in one queued task, so showing and hiding keep the order in which they were asked for.
 */
#include "core/static_variable.h"

#include <cctype>
#include <cmath>

#include "platform/engine.h"
#include "platform/registry.h"

namespace sneakout {

void StaticVariable::SetActiveWithMainThresh(platform::GameObject* obj, bool active) {
  if (!obj || !platform::HasCurrent()) return;
  // The task holds a handle, not the pointer, because the object may be gone by the time the queue
  // runs; the change is then dropped.
  platform::Handle<platform::GameObject> target(obj);
  platform::Current().tasks().Enqueue([target, active] {
    if (platform::GameObject* o = target.Get()) o->SetActive(active);
  });
}

void StaticVariable::SetActiveWithMainThresh(platform::Transform* obj, bool active) {
  SetActiveWithMainThresh(obj ? obj->gameObject() : nullptr, active);
}

bool StaticVariable::IsActive(const platform::Transform* transform) {
  // The alive check must come before gameObject() is followed.
  return transform && transform->IsAlive() && transform->gameObject()->activeSelf();
}

bool StaticVariable::IsActive(const platform::GameObject* obj) {
  return obj && obj->IsAlive() && obj->activeSelf();
}

platform::Transform* StaticVariable::FindChildByParent(const platform::Transform* parent,
                                                       std::string_view name) {
  if (!parent || !parent->IsAlive()) return nullptr;
  for (platform::Transform* child : parent->children())
    if (child->gameObject()->name() == name) return child;
  return nullptr;
}

platform::Transform* StaticVariable::FindChildByParent(const platform::GameObject* parent,
                                                       std::string_view name) {
  return FindChildByParent(parent ? parent->transform() : nullptr, name);
}

int StaticVariable::Ramdom(std::span<const int> list) {
  if (list.empty()) return 0;
  if (list.size() == 1) return list.front();
  // Without an engine there is no random generator, so the first element is the answer.
  if (!platform::HasCurrent()) return list.front();
  // The result is used directly as an index, so this relies on Range leaving out its upper bound.
  return list[static_cast<size_t>(platform::Current().random().Range(0, static_cast<int>(list.size())))];
}

double StaticVariable::Round(double x) {
  // nearbyint follows the current rounding mode, which is round-half-to-even unless someone changed it.
  return std::nearbyint(x * 100.0) / 100.0;
}

int StaticVariable::ConvertAndRount(double x) {
  // Each comparison gives 0 or 1: -0.2 gives 0 - 1 = -1, and NaN gives 0 because both are false.
  return (x > 0) - (x < 0);
}

platform::Color StaticVariable::toColor(std::string_view hex) {
  if (auto color = platform::ParseHtmlColor(std::string("#").append(hex))) return *color;
  platform::log::Error("Invalid hexadecimal color value: " + std::string(hex));
  return platform::Color::White();
}

std::string StaticVariable::AddSpaceBeforeUppercase(std::string_view text) {
  std::string out;
  // Room for four added spaces; with more, the string simply grows.
  out.reserve(text.size() + 4);
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast matters because isupper is undefined for negative char values. Runs of capitals are
    // split as well: "HUD" becomes "H U D".
    if (i > 0 && std::isupper(static_cast<unsigned char>(text[i]))) out += ' ';
    out += text[i];
  }
  return out;
}

}  // namespace sneakout
