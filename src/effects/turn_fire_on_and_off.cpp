/*
 * Sets the animator's flag in Start, then leaves a routine to flip it.
 */
#include "effects/turn_fire_on_and_off.h"

namespace sneakout {
namespace {

constexpr float kFireFlipSeconds = 2;

}  // namespace

void TurnFireOnAndOff::Start() {
  platform::Animator* animator = GetComponent<platform::Animator>();
  if (!animator) return;
  animator->SetBool("Fire", true);
  platform::StartRoutine(this, FlipForever(animator));
}

platform::Routine TurnFireOnAndOff::FlipForever(platform::Handle<platform::Animator> animator) {
  for (;;) {
    co_await platform::WaitSeconds(kFireFlipSeconds);
    // Fetched through the handle after each wait, since the animator may be gone by then; the
    // routine then ends.
    platform::Animator* a = animator.Get();
    if (!a) co_return;
    a->SetBool("Fire", !a->GetBool("Fire"));
  }
}

}  // namespace sneakout
