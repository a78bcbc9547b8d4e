#pragma once
// The mother: she cooks in the kitchen, walks the route the game phase gives her, hangs the laundry
// at the end of route "4", stops at the washing machine on her way past it, carries the dog's bowl to
// the dog on route "7", answers the door bell by taking the pizza route, and runs it when the dog
// barks.
//
// What the scene must give her beyond an NPC's: her voice lines (`_clips`, indices 0 to 9), her
// animator, the dog's bowl as `items[0]` (with its DogFoodObject) and the outlines of her body.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "npc/npc_handle.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace sneakout {

class NPCMother : public NPCHandle {
 public:
  std::string _event;  // the house event she is answering
  std::vector<std::shared_ptr<platform::AudioClip>> _clips;
  std::string _animStr;  // the animation last asked for
  platform::Handle<platform::Animator> animator;
  std::vector<platform::Handle<platform::Transform>> items;  // items[0]: the dog's bowl
  std::vector<platform::Handle<platform::Outline>> outlines;
  bool outlineState = false;
  bool _isDogFood = false;                                            // she carries the bowl
  float _minDistanceWithMachine = std::numeric_limits<float>::max();  // kept for the scene

  template <class F>
  static void Reflect(F& f) {
    NPCHandle::Reflect(f);
    f.Field("_clips", &NPCMother::_clips);
    f.Field("animator", &NPCMother::animator);
    f.Field("items", &NPCMother::items);
    f.Field("outlines", &NPCMother::outlines);
  }

  void Start() override;
  void onAniamtion(const std::string& name) override;
  void onWayComplete() override;
  void onWayReturnComplete() override;
  void _OnSceneButton(const std::string& msg) override;
  void _onReplayEvent(int msg) override;
  void _NPCEvent(const std::string& msg) override;
  void onChangeState(State state) override;
  void checkingNPC() override;
  void caculateWay() override;
  void onForkComplete() override;
  void onFollowCompleted() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace sneakout
