/*
 * Plays a clip once at a place in the world, then waits out its length in a routine that notifies
 * the caller and switches the source off.
 */
#include "audio/audio_3d.h"

#include <utility>

namespace sneakout {

void Audio3D::SpawnAudio3D(std::shared_ptr<platform::AudioClip> clip, platform::Vec3 worldPosition,
                           float volumeMultiply, std::function<void()> action) {
  if (!sound) sound = GetComponent<platform::AudioSource>();
  c_Action = std::move(action);
  // Without a clip the wait is zero seconds, and the action still runs.
  timer = clip ? clip->length() : 0.0f;
  platform::AudioSource* source = sound.Get();
  if (source) source->SetEnabled(true);
  transform()->SetPosition(worldPosition);
  if (source && clip) source->PlayOneShot(std::move(clip), volumeMultiply);
  platform::StartRoutine(this, FinishAfter(timer));
}

platform::Routine Audio3D::FinishAfter(float seconds) {
  co_await platform::WaitSeconds(seconds);
  // Emptied before the call, so one action can't run twice.
  if (auto action = std::exchange(c_Action, nullptr)) action();
  if (platform::AudioSource* source = sound.Get()) source->SetEnabled(false);
}

}  // namespace sneakout
