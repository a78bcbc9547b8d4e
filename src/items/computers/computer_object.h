#pragma once
// Tom's computer and his father's laptop: clicking them opens the password screen of their account.
// The laptop first wants its charger: without it the screen says so for a second; with it the laptop
// starts and from then on opens the password screen. The charge is not saved: a resumed run finds the
// laptop flat again, and the charger used up.
//
// The password screen is a popup (ui), above items: it is reached through the run services.

#include <string>

#include "items/core/dynamic_item_core.h"
#include "items/core/static_item_core.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/tween.h"

namespace sneakout {

class ComputerObject : public DynamicItemCore {
 public:
  std::string _requirePassword = "6071";

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_requirePassword", &ComputerObject::_requirePassword);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
};

class LaptopObject : public StaticItemCore {
 public:
  static constexpr float kNoBatterySeconds = 1;

  std::string _requirePassword;
  bool IsCharge = false;
  platform::Handle<platform::Transform> _Power;
  platform::Handle<platform::Transform> _Screen;
  platform::Handle<platform::Transform> _ScreenOff;
  platform::Tween _tween;

  template <class F>
  static void Reflect(F& f) {
    ItemCore::Reflect(f);
    f.Field("_requirePassword", &LaptopObject::_requirePassword);
    f.Field("_Power", &LaptopObject::_Power);
    f.Field("_Screen", &LaptopObject::_Screen);
    f.Field("_ScreenOff", &LaptopObject::_ScreenOff);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
};

}  // namespace sneakout
