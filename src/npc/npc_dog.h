#pragma once
// The dog: it lies in the foyer and never moves. While the boy is outside every room it looks for
// him; the first time it sees him it barks, which calls both parents to the front of the house. Food
// laced with medicine puts it to sleep for the rest of the run.

#include <string>

#include "npc/npc_handle.h"
#include "platform/animator.h"

namespace sneakout {

class NPCDog : public NPCHandle {
 public:
  platform::Handle<platform::Animator> animator;
  bool _isSleep = false;
  bool _seedPlayer = false;                     // it has barked
  platform::Handle<platform::Transform> _tets;  // kept for the scene

  template <class F>
  static void Reflect(F& f) {
    NPCHandle::Reflect(f);
    f.Field("animator", &NPCDog::animator);
    f.Field("_tets", &NPCDog::_tets);
  }

  void onAniamtion(const std::string& name) override;
  void _onReplayEvent(int msg) override;
  void _NPCEvent(const std::string& msg) override;
  // The dog's own frame: sight only, no cone, no hearing, no walking.
  void Update() override;
};

}  // namespace sneakout
