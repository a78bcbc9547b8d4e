/*
 * Counts laps from the checkpoint messages it subscribes to while enabled: each new name goes into
 * a list, and a full list makes one lap and is emptied. Update then waits for the boy to come near
 * the father.
 */
#include "minigames/mini_game4.h"

#include <algorithm>

namespace sneakout {
namespace {

constexpr int kLaps = 3;
constexpr size_t kCheckpointsPerLap = 3;

}  // namespace

void MiniGame4::OnEnable() {
  MiniGameChore::OnEnable();
  // Counted from the moment the chore shows, not from its instruction 2 s later.
  NumberCricle = 0;
  msgTrigger.clear();
  for (const auto& listen : _miniGameListens)
    if (MiniGameListen* l = listen.Get()) l->AddListener(this, [this](const TextList& msg) { OnListenMessage(msg); });
}

void MiniGame4::OnDisable() {
  for (const auto& listen : _miniGameListens)
    if (MiniGameListen* l = listen.Get()) l->RemoveListener(this);
  MiniGameChore::OnDisable();
}

void MiniGame4::OnListenMessage(const TextList& msg) {
  if (NumberCricle >= kLaps || msg.empty()) return;
  const std::string& name = msg.front();
  if (!name.starts_with("Checker") || std::find(msgTrigger.begin(), msgTrigger.end(), name) != msgTrigger.end())
    return;
  msgTrigger.push_back(name);
  if (msgTrigger.size() < kCheckpointsPerLap) return;
  ++NumberCricle;
  // The next lap may reuse the same names: A, B, C closes one lap and a later C opens the next.
  msgTrigger.clear();
  if (NumberCricle == kLaps) ShowDoneLine();
}

void MiniGame4::Update() {
  if (NumberCricle == kLaps && NearParent()) {
    // Going from 3 to 4 fails the test above on later frames.
    NumberCricle = kLaps + 1;
    Finish();
  }
}

}  // namespace sneakout
