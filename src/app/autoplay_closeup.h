#pragma once
// What the bot of `--autoplay` knows of the close-up objects and the code locks on the way out: what
// stands between a mission and its object (the padlock on the medicine cabinet, the painting before the
// wall safe and the safe's keypad, the bedroom safe's door, the battery the toy cat needs for its gem),
// and how each is worked once it is up close, with the keys and taps a player has: the padlock's
// arrow keys, the safe's keys tapped where they show, the view's take and use keys.
//
// It reads the house to decide (the wheels' digits, what is typed, what is carried), as the bot does
// everywhere, and never changes it but through the input.

#include <functional>
#include <optional>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace sneakout {

class DynamicItemCore;
class PadlockObject;
class PhoneObject;
class SafeObject;
class UseObject;
struct Mission;

class AutoplayCloseUp {
 public:
  // The bot's hands: a key down for one frame, a finger on the screen where a part shows.
  struct Hands {
    std::function<void(platform::Key)> press;
    std::function<void(const platform::Collider&)> tap;
  };
  // What he goes to press first, and where.
  struct Step {
    platform::GameObject* object = nullptr;
    platform::Collider* part = nullptr;
  };

  // For the mission's object (`object`, null when it does not show yet): what must be pressed before
  // it, when something is. None: the object itself, as the bot finds its way to it.
  static std::optional<Step> InTheWay(const Mission& mission, platform::GameObject* object);
  // Where on `part` a finger goes, when not its middle: the padlock's case shows only above and below
  // its wheels.
  static std::optional<platform::Vec3> AimPoint(const platform::Collider& part);
  // Parts tapped where they show rather than pressed at the crosshair: too small for the look's
  // least step.
  static bool Taps(const platform::Collider& part);
  // How far in front of him `owner` comes up in its view, for the ones that come up far; 0 otherwise.
  static float ViewRoom(const platform::GameObject& owner);

  // A close-up view has just opened.
  void ViewOpened();
  // Works the viewed object one step: the seconds until the next step. None when it is not one of
  // these.
  std::optional<double> Work(DynamicItemCore& viewed, const Hands& hands);

 private:
  double TurnWheels(const PadlockObject& lock, const Hands& hands);
  double TypeCode(const SafeObject& safe, const Hands& hands);
  double Dial(const PhoneObject& phone, const Hands& hands);
  double TakeOrUse(const UseObject& item, const Hands& hands);

  int wheel_ = -1;  // the padlock wheel the arrows turn; -1 until he has brought them to the first
  int lefts_ = 0;   // left presses made towards the first wheel since the view opened
};

}  // namespace sneakout
