/*
 * Each late update reads the boolean and pushes it down through the listed objects' hierarchies;
 * without an animator the renderers stay as they are.
 */
#include "effects/animator_bool_shows.h"

#include "platform/render.h"

namespace sneakout {
namespace {

void SwitchRenderers(platform::Transform* t, bool on) {
  // SetEnabled runs only on a change; children are visited even when this object has no renderer.
  if (auto* r = t->gameObject()->GetComponent<platform::MeshRenderer>(); r && r->enabled() != on) r->SetEnabled(on);
  for (int i = 0; i < t->childCount(); ++i) SwitchRenderers(t->GetChild(i), on);
}

}  // namespace

void AnimatorBoolShows::Awake() {
  if (!animator) animator = GetComponent<platform::Animator>();
}

void AnimatorBoolShows::LateUpdate() {
  const platform::Animator* a = animator.Get();
  if (!a) return;
  const bool on = a->GetBool(parameter);
  for (const auto& object : objects)
    if (platform::GameObject* o = object.Get()) SwitchRenderers(o->transform(), on);
}

}  // namespace sneakout
