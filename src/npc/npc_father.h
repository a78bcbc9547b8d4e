#pragma once
// The father: he sits in the living room, walks routes only in the Hard mode once the boy has reached
// the garage, goes for the pizza when it arrives, and runs the pizza route when the dog barks.
//
// What the scene must give him beyond an NPC's: his voice lines (`_clips`, indices 0 to 9), his
// animator and the outlines of his body.

#include <memory>
#include <string>
#include <vector>

#include "npc/npc_handle.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace sneakout {

class NPCFather : public NPCHandle {
 public:
  std::string _event;  // the house event he is answering
  std::vector<std::shared_ptr<platform::AudioClip>> _clips;
  platform::Handle<platform::Animator> animator;
  std::vector<platform::Handle<platform::Outline>> outlines;
  bool outlineState = false;

  template <class F>
  static void Reflect(F& f) {
    NPCHandle::Reflect(f);
    f.Field("_clips", &NPCFather::_clips);
    f.Field("animator", &NPCFather::animator);
    f.Field("outlines", &NPCFather::outlines);
  }

  void Start() override;
  void onAniamtion(const std::string& name) override;
  void onWayComplete() override;
  void onWayReturnComplete() override;
  void _OnSceneButton(const std::string& msg) override;
  void _onReplayEvent(int msg) override;
  void _NPCEvent(const std::string& msg) override;
  void onChangeState(State state) override;
  void caculateWay() override;
  void onFollowCompleted() override;
};

}  // namespace sneakout
