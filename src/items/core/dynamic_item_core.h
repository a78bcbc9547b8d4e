#pragma once
// An interactive object that can leave its place: lifted into the close-up view in front of the
// camera, claimed into the bag, or used on something.
//
// The close-up view runs from AddJustLooksEvent to the exit. While it is open the object hears every
// scene button and the look drag. Those two subscriptions end only with the exit or the object's
// destruction, never with a disable: an object that returns itself to its pool while viewed (a claim)
// must still hear the "Exit" that follows, or it would never finish leaving the view.

#include <span>
#include <string>

#include "items/core/item_core.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class DynamicItemCore : public ItemCore {
 public:
  // How the object is viewed; only the generic implement, the wine bottle and the puzzle cube read it.
  enum class Mechanism { None = 0, JustLook = 1, Belongings = 2, Implement = 3, CenterLook = 4, PopupLook = 5 };
  friend std::span<const platform::EnumEntry<Mechanism>> EnumTable(Mechanism) {
    static constexpr platform::EnumEntry<Mechanism> kTable[] = {
        {Mechanism::None, "None"},           {Mechanism::JustLook, "JustLook"},
        {Mechanism::Belongings, "Belongings"}, {Mechanism::Implement, "Implement"},
        {Mechanism::CenterLook, "CenterLook"}, {Mechanism::PopupLook, "PopupLook"}};
    return kTable;
  }

  Mechanism _Mechanism = Mechanism::None;
  std::string _JustLooksState;  // the close-up state word while viewed (item_messages.h)
  // The object this item is used on: the target marker points there when its bar slot is tapped.
  platform::Handle<platform::GameObject> _requireOf;

  template <class F>
  static void Reflect(F& f) {
    ItemCore::Reflect(f);
    f.Field("_requireOf", &DynamicItemCore::_requireOf);
  }

  // Concrete classes call this first from their own OnCreate.
  void OnCreate() override;

  // Opens the close-up view: Using, the scene-button and look-drag subscriptions, game state JustLooks.
  void AddJustLooksEvent();
  void RemoveJustLooksEvent();
  bool IsJustLooksSubscribed() const { return just_looks_subscribed_; }
  // The object whose close-up view opened last and has not been left: what the close-up controls'
  // claim, drop and use buttons act on. Null while no view is open.
  static DynamicItemCore* Viewed();
  // The extra buttons of the close-up controls ("UseButton", "MergeButton", "UnMergeButton"); only
  // the objects that have a use answer them.
  virtual void onBehavierCanvas(const std::string& /*msg*/) {}

  // "Exit" and "Reset" here; puzzles add their own strings ("Skip"...), other strings are ignored.
  virtual void OnSceneButton(const std::string& msg);
  virtual void JustLooksOnDropButton() {}
  // Idle again and the subscriptions end. Concrete objects first move themselves back, then call it.
  virtual void JustLooksOnExitButton();
  virtual void JustLooksOnClaimButton() {}
  virtual void JustLooksOnResetButton() {}
  virtual void JustLooksOnJoyStickRotationed(platform::Vec2 /*movement*/) {}

  // Creation (first time only), then the click and state subscriptions.
  void OnEnable() override;
  void OnDestroy() override;

 protected:
  // The close-up moves most objects share; each object keeps its own initial pose.
  // Kill this object's tweens, move to `position` in 0.2 s, and when there run the object's reset.
  void GlideBack(const platform::Vec3& position);
  // The common reset: turn to `eulerAngles` (world) in 0.2 s.
  void TurnBack(const platform::Vec3& eulerAngles);
  // The common look drag: about the world vertical axis by -x * rotationSpeed degrees, when the drag
  // is longer than 0.1.
  void TurnWithJoystick(platform::Vec2 movement, float rotationSpeed);
  // Stores the word and shows it on the close-up interface.
  void SetJustLooksState(const std::string& word);
  // The close-up interface's exit, as its exit button does it (ui stands above items): "Exit" to the
  // viewed object, then play again.
  static void ExitCloseUpView();

 private:
  bool just_looks_subscribed_ = false;
};

}  // namespace sneakout
