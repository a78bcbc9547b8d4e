#include "effects/animator_bool_shows.h"

namespace sneakout {

void AnimatorBoolShows::Awake() {
  if (!animator) animator = GetComponent<platform::Animator>();
}

void AnimatorBoolShows::LateUpdate() {
  const platform::Animator* a = animator.Get();
  if (!a) return;
  const bool on = a->GetBool(parameter);
  for (const auto& object : objects)
    if (platform::GameObject* o = object.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace sneakout
