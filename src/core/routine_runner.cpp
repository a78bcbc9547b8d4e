/*
 * Keeps one runner in a process-wide slot and makes it the owner of the routines it starts.
 * Instance reuses that runner while it is alive and active, and otherwise builds a new holder
 * object; OnDisable ends the routines and the holder together.
 */
#include "core/routine_runner.h"

#include "core/mono_singleton.h"
#include "platform/engine.h"

namespace sneakout {

RoutineRunner* RoutineRunner::Instance() {
  // Callers must expect null while no engine is current.
  if (!platform::HasCurrent()) return nullptr;
  SingletonSlot& slot = platform::Current().System<SingletonSlots>().Of(typeid(RoutineRunner));
  // A disabled runner is passed over too, since OnDisable has already given up its object.
  if (auto* live = static_cast<RoutineRunner*>(slot.m_Instance.Get()); live && live->isActiveAndEnabled())
    return live;
  platform::GameObject* holder = platform::Current().CreateObject("RoutineRunner");
  platform::Current().DontDestroyOnLoad(holder);
  auto* runner = holder->AddComponent<RoutineRunner>();
  slot.m_Instance = runner;
  return runner;
}

platform::RoutineId RoutineRunner::StartRoutine(platform::Routine routine) {
  return platform::StartRoutine(this, std::move(routine));
}

void RoutineRunner::StopRoutine(platform::RoutineId id) {
  platform::StopRoutine(id);
}

void RoutineRunner::OnDisable() {
  platform::StopAllRoutines(this);
  platform::Current().Destroy(gameObject());
}

}  // namespace sneakout
