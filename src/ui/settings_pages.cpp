/*
 * Runs the pages beside the settings panel: one rebinds keys and gamepad buttons, the other sets
 * the access options. A change is written to KeyBindings or AccessOptions first, and Refresh then
 * rewrites the widgets from there, so the pages keep no copy of the settings. While the controls
 * page waits for a press, KeyBindings is told so, and StopCapture takes that back. A closing page
 * notes its frame, so that the panel does not act on the key press that closed it.
 */
#include "ui/settings_pages.h"

#include <cmath>

#include "core/access_options.h"
#include "core/key_bindings.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

using platform::Key;

platform::Text* TextAt(platform::Transform* root, std::string_view path) {
  platform::Transform* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<platform::Text>() : nullptr;
}

// The English text is the key for the translation, so callers pass it untranslated.
void SetButtonText(platform::Button* button, const std::string& text) {
  if (!button) return;
  if (platform::Text* label = TextAt(button->transform(), "Text"))
    label->text = LanguageLocalizationData::Localize(text);
}

bool IsModifier(Key k) {
  return k == Key::LeftShift || k == Key::RightShift || k == Key::LeftControl || k == Key::RightControl ||
         k == Key::LeftAlt || k == Key::RightAlt;
}

// Stored "auto" (unset), on, off, as the subtitles' and captions' button cycles them.
std::string AutoChoiceText(const char* key, bool effective) {
  // An unset choice also shows what it currently amounts to, such as "AUTO (ON)"; a stored one
  // shows plain "ON" or "OFF".
  if (!platform::Current().settings().HasKey(key))
    return std::string("AUTO (") + (effective ? "ON" : "OFF") + ")";
  return effective ? "ON" : "OFF";
}
// Goes from auto to on, to off and back to auto. Auto is the absence of the key, so the last step
// deletes it instead of storing a third value.
void CycleAutoChoice(const char* key) {
  platform::SettingsStore& store = platform::Current().settings();
  if (!store.HasKey(key))
    AccessOptions::Set(key, 1);
  else if (AccessOptions::Get(key) == 1)
    AccessOptions::Set(key, 0);
  else
    store.DeleteKey(key);
}

}  // namespace

// --- SettingsPage ------------------------------------------------------------------------------------

void SettingsPage::Awake() {
  if (platform::Button* back = backButton.Get()) back->onClick.AddListener([this] { Close(); });
}

void SettingsPage::Update() {
  if (!IsOpen() || HoldsKeys()) return;
  if (KeyBindings::MenuKeyDown(Key::Escape)) Close();
}

void SettingsPage::Open() {
  gameObject()->SetActive(true);
  Refresh();
}

void SettingsPage::Close() {
  // Only a page that was really open notes the frame, and it must do so before it is switched off.
  // SettingPopup::Page also closes pages that are already shut, and these would otherwise hold the
  // keys for no reason.
  if (IsOpen()) closed_frame_ = platform::Current().time().frameCount;
  gameObject()->SetActive(false);
}

// A page closed in frame 100 still holds the keys in frames 100 and 101 and lets go in 102, so the
// order in which objects update does not matter.
bool SettingsPage::AnyHoldsKeys(const platform::GameObject& settings) {
  const int64_t now = platform::Current().time().frameCount;
  for (platform::Transform* child : settings.transform()->children())
    if (const auto* page = child->gameObject()->GetComponent<SettingsPage>())
      if (page->IsOpen() || page->closed_frame_ >= now - 1) return true;
  return false;
}

bool SettingsPage::IsOpen() const {
  // A page left switched on inside a hidden settings window counts as closed.
  return gameObject()->activeInHierarchy();
}

// --- ControlsPage ------------------------------------------------------------------------------------

void ControlsPage::Awake() {
  SettingsPage::Awake();
  if (platform::Button* reset = defaultsButton.Get()) reset->onClick.AddListener([this] { Defaults(); });
  BuildRows();
}

void ControlsPage::BuildRows() {
  platform::GameObject* row_template = rowTemplate.Get();
  platform::Transform* parent = rows.Get();
  if (!row_template || !parent) {
    platform::log::Warning("[ControlsPage] " + gameObject()->name() + " has no row template or no rows");
    return;
  }
  // The template is only a pattern and must not show; each copy is switched on once it is filled
  // in.
  row_template->SetActive(false);
  int i = 0;
  for (const KeyBindings::Action& action : KeyBindings::Actions()) {
    platform::GameObject* row = platform::Current().Instantiate(row_template, parent);
    row->SetName(action.id);
    if (auto* rect = row->GetComponent<platform::RectTransform>()) {
      const int column = i / kRowsPerColumn, line = i % kRowsPerColumn;
      rect->anchoredPosition =
          platform::Vec2((column == 0 ? -0.5f : 0.5f) * kColumnWidth, -static_cast<float>(line) * kRowHeight);
    }
    Row r{action.id, TextAt(row->transform(), "KeyBox/Text"), TextAt(row->transform(), "PadBox/Text"),
          TextAt(row->transform(), "Caption"), action.caption};
    // The listeners outlive this loop, so each captures its own copy of the id.
    const std::string id = action.id;
    for (const bool pad : {false, true})
      if (platform::Transform* box = row->transform()->Find(pad ? "PadBox" : "KeyBox"))
        if (auto* button = box->gameObject()->GetComponent<platform::Button>())
          button->onClick.AddListener([this, id, pad] { Capture(id, pad); });
    row->SetActive(true);
    rows_.push_back(std::move(r));
    ++i;
  }
}

void ControlsPage::Refresh() {
  for (const Row& row : rows_) {
    // Again on every refresh: the language may have changed since the rows were made.
    if (platform::Text* t = row.caption.Get()) t->text = LanguageLocalizationData::Localize(row.english);
    // At most one box on the page waits, since there is a single id and a single flag for key or
    // pad.
    const bool waiting_key = capturing_ == row.id && !capturing_pad_;
    const bool waiting_pad = capturing_ == row.id && capturing_pad_;
    if (platform::Text* t = row.key.Get())
      t->text = waiting_key ? "..." : KeyBindings::KeyLabel(KeyBindings::KeyOf(row.id));
    if (platform::Text* t = row.pad.Get())
      t->text = waiting_pad ? "..." : KeyBindings::PadLabel(KeyBindings::PadOf(row.id));
  }
  if (platform::Text* t = status.Get()) {
    const char* line = capturing_.empty() ? "Click a key or a button to change it."
                       : capturing_pad_   ? "Press a gamepad button (click again to keep it)."
                                        : "Press a key; hold Shift for a Shift key (click again to keep it).";
    t->text = LanguageLocalizationData::Localize(line);
  }
}

// Clicking the waiting box again cancels and keeps its binding. Clicking another box moves the
// wait there and starts its time afresh.
void ControlsPage::Capture(const std::string& id, bool pad) {
  if (capturing_ == id && capturing_pad_ == pad) {
    StopCapture();
    return;
  }
  capturing_ = id;
  capturing_pad_ = pad;
  // Unscaled time keeps running when the game's time is stopped, so the wait still ends while
  // paused.
  capture_started_ = platform::Current().time().unscaledTime;
  KeyBindings::SetCapturing(true);
  Refresh();
}

// The id is cleared before Refresh, which would otherwise go on drawing "..." in the box.
void ControlsPage::StopCapture() {
  capturing_.clear();
  KeyBindings::SetCapturing(false);
  Refresh();
}

void ControlsPage::Close() {
  // Without this, KeyBindings would still believe a capture was running after the page had gone.
  if (IsCapturing()) StopCapture();
  SettingsPage::Close();
}

void ControlsPage::Defaults() {
  if (IsCapturing()) StopCapture();
  KeyBindings::ResetAll();
  Refresh();
}

void ControlsPage::Update() {
  SettingsPage::Update();
  if (!IsCapturing()) return;
  // Gives up after kCaptureSeconds and leaves the binding as it was.
  if (platform::Current().time().unscaledTime - capture_started_ > kCaptureSeconds) {
    StopCapture();
    return;
  }
  // Shift alone does not end the wait, as modifiers are passed over below. Shift held while F goes
  // down binds F with Shift; a gamepad button ignores it.
  const bool shift = platform::input::GetKey(Key::LeftShift) || platform::input::GetKey(Key::RightShift);
  // Takes the first match in the order of the enum if several go down in one frame. Keyboard keys
  // are ignored while a pad button is awaited, and the reverse.
  for (int k = static_cast<int>(Key::None) + 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (IsModifier(key) || KeyBindings::IsPad(key) != capturing_pad_ || !platform::input::GetKeyDown(key))
      continue;
    const std::string id = capturing_;
    if (capturing_pad_)
      KeyBindings::SetPad(id, key);
    else
      KeyBindings::SetKey(id, {key, shift});
    platform::log::Info("[ControlsPage] " + id + " on " +
                        (capturing_pad_ ? KeyBindings::PadLabel(key) : KeyBindings::KeyLabel({key, shift})));
    // Comes after the binding is written, because it clears the id and redraws the row with the
    // new label.
    StopCapture();
    return;
  }
}

// --- AccessPage --------------------------------------------------------------------------------------

void AccessPage::Awake() {
  SettingsPage::Awake();
  if (platform::Slider* s = scaleSlider.Get())
    s->onValueChanged.AddListener([this](float v) {
      // Ignores changes that Refresh itself makes to the slider.
      if (refreshing_) return;
      // The slider counts steps of 5 %: position 24 stores 120, and Refresh turns 120 back into
      // 24. The look speed does the same in steps of 25, so 6 stores 150.
      AccessOptions::Set(AccessOptions::kInterfaceScale, static_cast<int>(std::lround(v)) * 5);
      Refresh();
    });
  if (platform::Slider* s = lookSlider.Get())
    s->onValueChanged.AddListener([this](float v) {
      if (refreshing_) return;
      AccessOptions::Set(AccessOptions::kLookSpeed, static_cast<int>(std::lround(v)) * 25);
      Refresh();
    });
  // Wraps each button's action so that the page is redrawn after it; a missing button is skipped.
  const auto on_click = [this](platform::Handle<platform::Button>& button, std::function<void()> act) {
    if (platform::Button* b = button.Get())
      b->onClick.AddListener([this, act = std::move(act)] {
        act();
        Refresh();
      });
  };
  // Flips the value in force and stores it outright as 0 or 1, as the invert button does.
  on_click(crouchButton,
           [] { AccessOptions::Set(AccessOptions::kHoldCrouch, AccessOptions::HoldCrouch() ? 0 : 1); });
  on_click(invertButton,
           [] { AccessOptions::Set(AccessOptions::kInvertLook, AccessOptions::InvertLook() ? 0 : 1); });
  on_click(subtitlesButton, [] { CycleAutoChoice(AccessOptions::kSubtitles); });
  on_click(captionsButton, [] { CycleAutoChoice(AccessOptions::kCaptions); });
  on_click(defaultsButton, [] { AccessOptions::ResetAll(); });
}

void AccessPage::Refresh() {
  // Stays set until the last widget is written, so the slider listeners cannot store a value or
  // start another Refresh from inside this one.
  refreshing_ = true;
  // The sliders count steps (scale in fives, look speed in twenty-fives), so a drag lands on them.
  if (platform::Slider* s = scaleSlider.Get())
    s->SetValueWithoutNotify(AccessOptions::InterfaceScalePercent() / 5.0f);
  if (platform::Text* t = scaleValue.Get())
    t->text = std::to_string(AccessOptions::InterfaceScalePercent()) + " %";
  const int look = AccessOptions::Get(AccessOptions::kLookSpeed);
  if (platform::Slider* s = lookSlider.Get()) s->SetValueWithoutNotify(look / 25.0f);
  if (platform::Text* t = lookValue.Get()) t->text = std::to_string(look) + " %";
  SetButtonText(crouchButton.Get(), AccessOptions::HoldCrouch() ? "HOLD" : "TOGGLE");
  SetButtonText(invertButton.Get(), AccessOptions::InvertLook() ? "INVERTED" : "NORMAL");
  SetButtonText(subtitlesButton.Get(), AutoChoiceText(AccessOptions::kSubtitles, AccessOptions::Subtitles()));
  SetButtonText(captionsButton.Get(), AutoChoiceText(AccessOptions::kCaptions, AccessOptions::Captions()));
  refreshing_ = false;
}

}  // namespace sneakout
