#pragma once
// A carried item that one tap or click puts into the bag: keys, tools, ingredients. The claim plays
// its sound, carries the kind, returns the item to its pool, saves [name, kind, "Claim"] and reports
// the mission act (kind, ["claim"]); each kind differs only in the row it gives (carried_items.h).
//
// With the bag full the item stays where it lies, nothing is saved, and the hint line says the hands
// are full: taking it anyway would lose it, saved as claimed although it never reached the bag.

#include <cstdint>
#include <string>

#include "items/core/dynamic_item_core.h"
#include "pools/pool_name.h"

namespace sneakout {

class ClaimableItem : public DynamicItemCore {
 public:
  enum Extra : uint8_t {
    kSound = 1 << 0,        // the Claim sound
    kMission = 1 << 1,      // the mission act (kind, ["claim"])
    kDropOutline = 1 << 2,  // every part's outline off
    kKeyTutorial = 1 << 3,  // the tutorial's key step, "_tutorial_2nd|getkeycomplete"
  };
  struct Row {
    PoolName kind;            // None: the kind is set in the scene (keys, gems)
    const char* analyticsId;  // the id its clicks are counted under
    uint8_t extras;
  };

  explicit ClaimableItem(Row row) : row_(row) {}

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // "Claim": carried again without the arrival animation, and back in the pool; "Used": back in the
  // pool; anything else, or another object's record, changes nothing.
  void ImportData(const TextList& msg) override;

  // The bag holds its most kinds: a claim now would be lost.
  static bool IsBagFull();
  // Said on the hint line when a claim is refused for a full bag.
  static void SayHandsFull();

 protected:
  virtual std::string AnalyticsId() const { return row_.analyticsId; }
  // Whether a claimed item leaves the world (a key may be told to stay in sight).
  virtual bool LeavesTheWorld() const { return true; }
  // What a kind does after the common claim.
  virtual void AfterClaim() {}

 private:
  void ReturnToPool();
  Row row_;
};

}  // namespace sneakout
