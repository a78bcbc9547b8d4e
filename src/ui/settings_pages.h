#pragma once
// The Settings popup's pages beside its own panel: Controls, where every key and gamepad button of
// play and the close-up view is bound again (core/key_bindings.h), and Access, the accessibility
// choices (core/access_options.h). The panel's buttons open them (SettingPopup::Page); each page has
// its own back button and takes Esc (the gamepad's B) for it; while a page is open the panel's own
// buttons take no keys.
//
// Controls lists one row per action, copied from its `rowTemplate`: the caption, the key and the
// gamepad button. A click on either waits for the next key (or button) pressed, which is bound (with
// Shift if one is held); a second click stops waiting, and so does a wait of 8 s. Defaults puts every
// action back.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class SettingsPage : public platform::Component {
 public:
  platform::Handle<platform::Button> backButton;

  template <class F>
  static void Reflect(F& f) {
    f.Field("backButton", &SettingsPage::backButton);
  }

  void Awake() override;
  void Update() override;
  virtual void Open();
  virtual void Close();
  bool IsOpen() const;
  // A page of `settings` (the Settings popup's object) is open, or one closed this frame or the last:
  // the Esc that closed it must not also close the popup.
  static bool AnyHoldsKeys(const platform::GameObject& settings);

 protected:
  virtual void Refresh() {}
  virtual bool HoldsKeys() const { return false; }

 private:
  int64_t closed_frame_ = -10;
};

class ControlsPage : public SettingsPage {
 public:
  static constexpr float kCaptureSeconds = 8;
  static constexpr int kRowsPerColumn = 14;
  static constexpr float kRowHeight = 58;
  static constexpr float kColumnWidth = 820;

  platform::Handle<platform::GameObject> rowTemplate;  // "Caption", "KeyBox/Text", "PadBox/Text"
  platform::Handle<platform::Transform> rows;
  platform::Handle<platform::Button> defaultsButton;
  platform::Handle<platform::Text> status;

  template <class F>
  static void Reflect(F& f) {
    SettingsPage::Reflect(f);
    f.Field("rowTemplate", &ControlsPage::rowTemplate);
    f.Field("rows", &ControlsPage::rows);
    f.Field("defaultsButton", &ControlsPage::defaultsButton);
    f.Field("status", &ControlsPage::status);
  }

  void Awake() override;
  void Update() override;
  void Close() override;

  // Starts (or, for the same box, stops) the wait for a key of action `id`; `pad` for its button.
  void Capture(const std::string& id, bool pad);
  bool IsCapturing() const { return !capturing_.empty(); }
  void Defaults();

 protected:
  void Refresh() override;
  bool HoldsKeys() const override { return IsCapturing(); }

 private:
  struct Row {
    std::string id;
    platform::Handle<platform::Text> key;
    platform::Handle<platform::Text> pad;
    platform::Handle<platform::Text> caption;
    std::string english;  // the action's caption, the key of its translation
  };
  void BuildRows();
  void StopCapture();
  std::vector<Row> rows_;
  std::string capturing_;
  bool capturing_pad_ = false;
  double capture_started_ = 0;
};

class AccessPage : public SettingsPage {
 public:
  platform::Handle<platform::Slider> scaleSlider;  // 75..150, in steps of 5
  platform::Handle<platform::Text> scaleValue;
  platform::Handle<platform::Slider> lookSlider;  // 25..300, in steps of 25
  platform::Handle<platform::Text> lookValue;
  // Each a button whose "Text" child shows the choice; a click takes the next one.
  platform::Handle<platform::Button> crouchButton;
  platform::Handle<platform::Button> invertButton;
  platform::Handle<platform::Button> subtitlesButton;
  platform::Handle<platform::Button> captionsButton;
  platform::Handle<platform::Button> defaultsButton;

  template <class F>
  static void Reflect(F& f) {
    SettingsPage::Reflect(f);
    f.Field("scaleSlider", &AccessPage::scaleSlider);
    f.Field("scaleValue", &AccessPage::scaleValue);
    f.Field("lookSlider", &AccessPage::lookSlider);
    f.Field("lookValue", &AccessPage::lookValue);
    f.Field("crouchButton", &AccessPage::crouchButton);
    f.Field("invertButton", &AccessPage::invertButton);
    f.Field("subtitlesButton", &AccessPage::subtitlesButton);
    f.Field("captionsButton", &AccessPage::captionsButton);
    f.Field("defaultsButton", &AccessPage::defaultsButton);
  }

  void Awake() override;

 protected:
  void Refresh() override;

 private:
  bool refreshing_ = false;
};

}  // namespace sneakout
