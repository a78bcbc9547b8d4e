#pragma once
// Three laps round the house: a lap is any three different checkpoints passed; after the third lap the
// father, close by, ends the chore.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "minigames/mini_game_chore.h"
#include "minigames/mini_game_listen.h"
#include "platform/registry.h"

namespace sneakout {

class MiniGame4 : public MiniGameChore {
 public:
  std::vector<platform::Handle<MiniGameListen>> _miniGameListens;  // the checkpoints
  int NumberCricle = 0;  // laps run
  TextList msgTrigger;   // checkpoints passed in this lap

  template <class F>
  static void Reflect(F& f) {
    f.Field("_miniGameListens", &MiniGame4::_miniGameListens);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnListenMessage(const TextList& msg);

  std::string Instruction() const override { return "Run 3 laps around the house to complete the mission"; }
  std::string DoneLine() const override { return "Move to a position near the father and complete the mission"; }
  Parent ForParent() const override { return Parent::Father; }

 protected:
  int Number() const override { return 4; }
};

}  // namespace sneakout
