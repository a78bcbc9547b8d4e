#pragma once
// The home screen: the three modes, Play (or Continue when the mode has a saved run), the settings
// and the store page. Play switches the game to InGame in the same scene; there is no load between
// the menu and play.

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class HomeUICanvas : public platform::Component {
 public:
  std::vector<platform::Handle<platform::GameObject>> modes;  // "Easy", "Normal", "Hard", each with an image
  platform::Handle<platform::Text> _modeInfo;

  template <class F>
  static void Reflect(F& f) {
    f.Field("modes", &HomeUICanvas::modes);
    f.Field("_modeInfo", &HomeUICanvas::_modeInfo);
  }

  // Sends the mode of the process, so every load of the house has its people at home or not as the
  // mode says, whether the menu shows or not: the canvas must stand active in the scene.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // The mode's line is written by code: again, in the new language.
  void OnChangeLanguage();

  void SelectModeButton(const std::string& mode);
  void ShowModeInfo(const std::string& mode);
  void PlayButton();
  void StartGame();
  void SettingButton();
  void RateButton();
};

}  // namespace sneakout
