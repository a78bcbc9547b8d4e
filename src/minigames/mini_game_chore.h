#pragma once
// What the five chores share: the instruction typed in 2 s after the chore is shown, the presses (the
// primary pointer going down on the world, or the interaction key's press at the crosshair, both as the
// house hears them), the parent it is done for, and the end: the analytics event and the way back.

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sneakout {

class MiniGameChore : public platform::Component {
 public:
  enum class Parent { Mother, Father };

  void OnEnable() override;
  void OnDisable() override;

  bool started() const { return started_; }
  bool finished() const { return finished_; }
  // The instruction and the line shown when the work is done.
  virtual std::string Instruction() const = 0;
  virtual std::string DoneLine() const = 0;
  virtual Parent ForParent() const = 0;

 protected:
  virtual int Number() const = 0;
  virtual void OnChoreStart() {}
  virtual void OnPress(platform::Vec2 /*screenPoint*/) {}

  void ShowDoneLine();
  // The boy is within 10 of the parent the chore is done for (straight-line, body to figure).
  bool NearParent() const;
  // The work is done and the boy is by the parent: the event, and back to the house.
  void Finish();

 private:
  void OnTouchPBegan(platform::Vec2 p);

  platform::Tween start_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace sneakout
