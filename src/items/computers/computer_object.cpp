/*
 * Answers clicks on the two computers, ending in the password popup with the account's password
 * and name as arguments. Neither opens a close-up view: AddJustLooksEvent is not called, and
 * _State stays None. The computer opens its popup directly, while the laptop first goes through
 * IsCharge, which one click with the charger sets.
 */
#include "items/computers/computer_object.h"

#include "audio/sound_manager.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "persistence/runtime_data.h"

namespace sneakout {

// --- ComputerObject ---------------------------------------------------------------------------------

void ComputerObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::Computer;
  _Mechanism = Mechanism::PopupLook;
}

// Runs from OnEnable on each enable, so a computer switched off and on again comes back idle.
void ComputerObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void ComputerObject::OnListenMessage(const TextList& msg) {
  if (!furniture::IsDefaultGame() || furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("computer");
  RunServices::Get().OpenPopupWith("Computer", {_requirePassword, "Marlow"});
}

// --- LaptopObject -----------------------------------------------------------------------------------

void LaptopObject::OnCreate() {
  _ObjectID = PoolName::Laptop;
  _Interactive = Interactive::Static;
}

void LaptopObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

// One click does one step. Clicked without the charger, the laptop shows the warning; clicked with
// it, it starts but opens nothing; the next click opens the popup. All three are counted, since
// the count comes before the branches.
void LaptopObject::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("laptop");
  RuntimeData* carried = RuntimeData::Instance();
  if (!IsCharge && carried && carried->IsImplements(PoolName::Charger)) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayOnShot(Sound::StartComputer, 1);
    IsCharge = true;
    StaticVariable::Show(_Screen.Get());
    StaticVariable::Show(_Power.Get());
    StaticVariable::Hide(_ScreenOff.Get());
    carried->OnThrowImplementMethod(PoolName::Charger);
  } else if (!IsCharge) {
    platform::Transform* warning = StaticVariable::FindChildByParent(_ScreenOff.Get(), "nobaterry");
    if (!warning) return;
    StaticVariable::Show(warning);
    // Killing the earlier timer gives each click its full second: a second click at 0.6 s keeps
    // the warning until 1.6 s, where the old timer would have hidden it at 1.0 s.
    _tween.Kill();
    platform::Handle<platform::Transform> hide(warning);
    _tween = platform::tween::DelayedCall(kNoBatterySeconds, [hide] { StaticVariable::Hide(hide.Get()); }, true)
                 .SetTarget(this);
  } else {
    RunServices::Get().OpenPopupWith("Computer", {_requirePassword, "Dorian Vell"});
  }
}

}  // namespace sneakout
