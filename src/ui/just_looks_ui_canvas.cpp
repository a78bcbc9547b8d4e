/*
 * Passes the presses of the close-up view on to whoever handles them. Exit, reset, change and skip
 * go out as scene button events, while claim, drop and behaviour go directly to the item being
 * viewed. In the other direction, SetImplementState takes a list of words and decides which of the
 * panels can be seen.
 */
#include "ui/just_looks_ui_canvas.h"

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "items/core/dynamic_item_core.h"
#include "persistence/firebase_runtime_data.h"
#include "platform/log.h"

namespace sneakout {
namespace {

// Raises the stored count for this button and reports the new total with the event; without the
// counters nothing is reported.
void CountClick(const std::string& id) {
  FirebaseRuntimeData* counters = FirebaseRuntimeData::Instance();
  if (!counters) return;
  const int count = counters->AddButtonClick(id);
  RunServices::Get().EventClickItem(id, std::to_string(count));
}

}  // namespace

void JustLooksUICanvas::OnExitButton() {
  CountClick("exit");
  InGameEvent::OnSceneButtonMethod("Exit");
  if (GameManager* gm = GameManager::Instance()) gm->_GameState = GameState::InGame;
}

void JustLooksUICanvas::OnResetButton() {
  CountClick("reset");
  InGameEvent::OnSceneButtonMethod("Reset");
}

void JustLooksUICanvas::OnChangeButton(const std::string& msg) {
  InGameEvent::OnSceneButtonMethod(msg);
}

void JustLooksUICanvas::OnQuestCanvas(const std::string& msg) {
  if (msg != "Skip_Ad") return;
  // An advert not watched grants nothing.
  RunServices::Get().ShowRewardedAd([] { InGameEvent::OnSceneButtonMethod("Skip"); });
}

void JustLooksUICanvas::OnClaimButton() {
  // The viewed item is asked for at each press, so no pointer to an earlier one is kept, and a
  // press with nothing in view does nothing.
  if (DynamicItemCore* held = DynamicItemCore::Viewed()) held->JustLooksOnClaimButton();
}

void JustLooksUICanvas::OnDropButton() {
  if (DynamicItemCore* held = DynamicItemCore::Viewed()) held->JustLooksOnDropButton();
}

void JustLooksUICanvas::OnBehaviorButton(const std::string& msg) {
  if (DynamicItemCore* held = DynamicItemCore::Viewed()) held->onBehavierCanvas(msg);
}

void JustLooksUICanvas::SetImplementState(const std::vector<std::string>& msg) {
  // All the panels are hidden before any is shown, so the list describes the whole state: an empty
  // list leaves none visible, and a panel from the last call stays only if it is named again.
  StaticVariable::Hide(_changeCanvas.Get());
  StaticVariable::Hide(_questCanvas.Get());
  const std::pair<const char*, platform::Transform*> own[] = {
      {"Claim", _claimCanvas.Get()}, {"Use", _useCanvas.Get()}, {"Merge", _mergeCanvas.Get()}, {"UnMerge", _unMergeCanvas.Get()}};
  for (const auto& [word, panel] : own) StaticVariable::Hide(panel);
  std::string list;
  for (const std::string& s : msg) list += (list.empty() ? "" : ", ") + s;
  platform::log::Info("[JustLooksUICanvas] " + list);
  for (const std::string& s : msg) {
    if (s == "Pendulum Clock") {
      platform::log::Info("Show Canvas: " + s);
      StaticVariable::Show(_changeCanvas.Get());
    } else if (s == "Quest") {
      platform::log::Info("Show Canvas: " + s);
      StaticVariable::Show(_questCanvas.Get());
    }
    // Whole words are compared, so "UnMerge" does not also open the "Merge" panel. A list of
    // "Claim" and "Use" shows both, in whatever order they come.
    for (const auto& [word, panel] : own)
      if (s == word) StaticVariable::Show(panel);
  }
}

}  // namespace sneakout
