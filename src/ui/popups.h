#pragma once
// The house's popups but the computer's (computer_popup.h): what each shows and what its buttons do.
// Buttons reach them through PopupButton (ui/popup_button.h), which names the operation and its key.
//
// Two steps recur. A "continuation" is the advert break the game passes through before it leaves a
// run; until there is an ad manager it runs its callback on the next pass of the task queue, as the
// ad manager does when it shows nothing. The "leave-level report" counts the run left for analytics.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/game_state.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "ui/popup_canvas.h"

namespace sneakout {

namespace popup_steps {
// The advert break before leaving a run; `then` runs on the next pass of the task queue.
void Continuation(std::function<void()> then);
// numberCreate + 1 and the leave-level event with the run's play time.
void LeaveLevelReport();
// The store page of the build, in the system's browser (headless: a log line).
void OpenStorePage();
}  // namespace popup_steps

class DefeatPopup : public PopupCanvas {
 public:
  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
  }
  void OnResetGame();
  void OnReplayGame();
  void MainButton() override { OnReplayGame(); }
};

class DiffcultyPopup : public PopupCanvas {
 public:
  std::vector<platform::Handle<platform::GameObject>> modes;  // "Easy", "Normal", "Hard", each with an image
  std::string mode;
  platform::Handle<platform::Text> _infoMode;

  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
    f.Field("modes", &DiffcultyPopup::modes);
    f.Field("_infoMode", &DiffcultyPopup::_infoMode);
  }
  void Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) override;
  void Mode(const std::string& mode);
  void Play();
  void NoChange();
  void MainButton() override { Play(); }
};

class PausePopup : public PopupCanvas {
 public:
  // The state Resume goes back to: play, unless the pause that works everywhere (ui/pause_anywhere.h)
  // was pressed in the close-up view or the ball-shooting event. Each resume sets it back to play.
  GameState resumeTo = GameState::InGame;

  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
  }
  void ResumeButton();
  void SettingButton();
  void HomeButton();
  void MainButton() override { ResumeButton(); }
};

class SettingPopup : public PopupCanvas {
 public:
  // The graphics options, lowest first; the stored choice is kept in the settings store under this key.
  static constexpr const char* kGraphicKey = "graphic_quality";
  static constexpr const char* kGraphicNames[] = {"Low", "Medium", "High"};

  platform::Handle<platform::Transform> _graphicContent;
  // The language options, each named by the language it chooses (the player record's name for it).
  platform::Handle<platform::Transform> _languageContent;
  platform::Handle<platform::Slider> _soundSlider;
  platform::Handle<platform::Slider> _musicSlider;

  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
    f.Field("_graphicContent", &SettingPopup::_graphicContent);
    f.Field("_languageContent", &SettingPopup::_languageContent);
    f.Field("_soundSlider", &SettingPopup::_soundSlider);
    f.Field("_musicSlider", &SettingPopup::_musicSlider);
  }
  void Awake() override;
  void Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) override;
  void SoundChange(const platform::Slider* slider);
  void MusicChange(const platform::Slider* slider);
  // "Low", "Medium" or "High": the check mark moves there and the window draws so from now on.
  void Graphic(const std::string& typeGraphic);
  // A language of the translation table: kept in the player record, and every text changes at once.
  void Language(const std::string& language);
  // Opens the page of that name beside the panel ("Controls", "Access": ui/settings_pages.h).
  void Page(const std::string& name);
  // A page is open (or closed just now): the panel's buttons take no keys.
  bool PageHoldsKeys() const;

  // The stored graphics choice (Medium when none) applied to the display; the popup canvas does it
  // when the house loads.
  static void ApplyStoredGraphic();
  static std::string StoredGraphic();

 private:
  void ShowMarks(const std::string& typeGraphic);
  // Each option's flag and own name from the language table; the chosen one stands out.
  void ShowLanguages();
};

class VictoryPopup : public PopupCanvas {
 public:
  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
  }
  void OnResetGame();
  void MainButton() override { OnResetGame(); }
};

class MapPopup : public PopupCanvas {
 public:
  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
  }
  // The minimap camera is told the map is open or shut (it draws only while it is open).
  void Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) override;
  void Hide() override;
};

class RatePopup : public PopupCanvas {
 public:
  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
  }
  void Rate();
  void MainButton() override { Rate(); }
};

class ContinuteGamePopup : public PopupCanvas {
 public:
  PopupAction _btnCreate;
  PopupAction _btnContinute;

  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
  }
  void Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) override;
  void BtnCreateGame();
  void BtnContinute();
  void MainButton() override { BtnContinute(); }
};

class NotificationPopup : public PopupCanvas {
 public:
  PopupAction actionFirst;
  PopupAction actionSecond;

  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
  }
  void Show(Popup p, PopupAction first, PopupAction second, const TextList& msg) override;
  void BtnOne();
  void BtnTwo();
  void MainButton() override { BtnOne(); }
};

class OfferPopup : public PopupCanvas {
 public:
  static constexpr float kPizzaSeconds = 25;
  static constexpr float kDoorBellSeconds = 2;

  std::vector<std::string> datas = {"Father", "Mother"};
  std::string target;
  std::vector<platform::Handle<platform::GameObject>> dataImages;  // [0] the door bell, [1] the pizza

  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
    f.Field("datas", &OfferPopup::datas);
    f.Field("dataImages", &OfferPopup::dataImages);
  }
  void Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) override;
  void Offer();
  void MainButton() override { Offer(); }
};

}  // namespace sneakout
