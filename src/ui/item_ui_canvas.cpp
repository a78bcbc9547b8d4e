/*
 * Draws the carried items into a fixed row of slots and runs the badges beside them. Take, throw
 * and language events all end in caculateImplement, which redraws the whole row from the carried
 * list rather than patching single slots. The bar's own list of objects is used only when a slot
 * is tapped, to get from the item's kind to the object that needs it. The two countdowns are
 * started by CreateItemTimer and run down in Update, which rings and sends the parent's event when
 * the time is up.
 */
#include "ui/item_ui_canvas.h"

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "core/static_timer_helper.h"
#include "core/static_variable.h"
#include "items/core/dynamic_item_core.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "pools/object_core.h"
#include "ui/marker_ui.h"
#include "ui/tutorial_system.h"
#include "world/direction_system.h"
#include "world/language_localization_data.h"
#include "core/format_with_value.h"

namespace sneakout {
namespace {

// The wait comes before the flight, so new content settles in its place one second after it
// appears.
constexpr float kItemBarFlyWait = 0.5f;
constexpr float kItemBarFlySeconds = 0.5f;
constexpr float kItemBarFlyScale = 2.0f;
constexpr float kItemBarPunchSeconds = 0.2f;
constexpr float kItemBarPizzaSecondRing = 1.0f;

// Gives null for a missing parent or too few children, and ItemBarComponent passes null on.
// Lookups can therefore be chained, and a slot that lacks its icon or label just skips that part.
platform::Transform* ItemBarChild(platform::Transform* t, int index) {
  return t && t->childCount() > index ? t->GetChild(index) : nullptr;
}

template <class T>
T* ItemBarComponent(platform::Transform* t) {
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

void PlayRing(Sound id) {
  // The ring is the front door's, heard wherever Tom is: not placed at the bar, which is no place in
  // the house.
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(id, 1);
}

}  // namespace

void ItemUICanvas::OnEnable() {
  InGameEvent::OnGameTakeObject.Add(this, &ItemUICanvas::OnTakeImplement);
  InGameEvent::OnGameThrowObject.Add(this, &ItemUICanvas::OnThrowImplement);
  GameEvent::OnChangeLanguage.Add(this, &ItemUICanvas::OnChangeLanguage);
}

void ItemUICanvas::OnDisable() {
  InGameEvent::OnGameTakeObject.Remove(this, &ItemUICanvas::OnTakeImplement);
  InGameEvent::OnGameThrowObject.Remove(this, &ItemUICanvas::OnThrowImplement);
  GameEvent::OnChangeLanguage.Remove(this, &ItemUICanvas::OnChangeLanguage);
}

void ItemUICanvas::OnChangeLanguage() {
  // The slots' names and the gas badge are written by code: again, in the new language.
  caculateImplement(false);
  // Refreshed only while showing, so a change of language does not bring up a badge that was
  // hidden.
  if (platform::Transform* badge = GasBadge(); badge && badge->gameObject()->activeSelf()) LoadItemSupport();
}

void ItemUICanvas::Start() {
  // Every slot's content hides, but for what a restore may already have put in the hands before the
  // bar's first frame.
  caculateImplement(false);
}

void ItemUICanvas::OnTakeImplement(platform::GameObject* obj, bool isAnimation) {
  const ObjectCore* core = obj ? obj->GetComponent<ObjectCore>() : nullptr;
  // The redraw below takes its slots from RuntimeData, not from this entry, so the item must be in
  // the carried list before the event arrives for its slot to appear.
  _infomations.push_back({core ? core->_ObjectID : PoolName::None, obj});
  caculateImplement(isAnimation);
}

void ItemUICanvas::OnThrowImplement(PoolName id) {
  std::erase_if(_infomations, [id](const infomation& i) { return i._id == id; });
  caculateImplement(false);
}

void ItemUICanvas::Show() {
  StaticVariable::Show(_itemPanel.Get());
}
void ItemUICanvas::Hide() {
  StaticVariable::Hide(_itemPanel.Get());
}

void ItemUICanvas::caculateImplement(bool isAnimation) {
  const RuntimeData* carried = RuntimeData::Existing();
  const std::vector<PoolName> none;
  // Without runtime data the empty list stands in, and the loop then hides the slots' contents.
  const std::vector<PoolName>& implements = carried ? carried->Implements : none;
  // Runs over the slots, not the items: with four slots and five items the fifth is not drawn.
  for (size_t i = 0; i < ItemContents.size(); ++i) {
    platform::Transform* slot = ItemContents[i].Get();
    if (!slot) continue;
    platform::Transform* content = ItemBarChild(slot, 0);
    auto* button = ItemBarComponent<platform::Button>(slot);
    // Redraws repeat on the same buttons. Without this each one would add another listener and a
    // single tap would run OnSlotClick several times; a slot now empty also loses its tap.
    if (button) button->onClick.RemoveAllListeners();
    if (i >= implements.size()) {
      StaticVariable::Hide(content);
      continue;
    }
    const PoolName kind = implements[i];
    const std::string name(platform::EnumToString(kind));
    slot->gameObject()->SetName(name);
    if (const IconScriptableObject* icons = _dataIco.Get())
      if (const Ico* ico = icons->FindIco(static_cast<int>(kind)))
        if (auto* image = ItemBarComponent<platform::Image>(ItemBarChild(content, 0)))
          image->sprite = ico->_ico;
    // The spaced form of the kind's name is the key for the translation, so renaming a kind
    // changes the key its text is looked up under.
    if (auto* label = ItemBarComponent<platform::Text>(ItemBarChild(content, 1)))
      label->text = LanguageLocalizationData::Localize(StaticVariable::AddSpaceBeforeUppercase(name));
    StaticVariable::Show(content);
    // Captures the index, not the kind; OnSlotClick reads the carried list again and checks the
    // index against it.
    if (button) button->onClick.AddListener([this, i] { OnSlotClick(i); });
    // Only the last carried item flies in, as the newest: with three items that is index 2.
    if (isAnimation && i + 1 == implements.size()) FlyIn(content);
  }
}

// Callers show the content first, so an early return here leaves it visible in the bar, only
// without the flight.
void ItemUICanvas::FlyIn(platform::Transform* content) {
  auto* rect = ItemBarComponent<platform::RectTransform>(content);
  const platform::RectTransform* from = _centerPosition.Get();
  const platform::RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!rect || !from || !parent) return;
  platform::tween::Kill(content);
  // The offset from the content's resting place to the centre, in the parent's units.
  rect->anchoredPosition = platform::Vec2(0, 0);
  content->SetLocalScale(platform::Vec3(1, 1, 1));
  // Measured only after the position and scale are reset, or an unfinished flight would be taken
  // for the resting place.
  const platform::Vec2 rest = rect->ComputePlacement().origin;
  const platform::Vec2 scale = parent->ComputePlacement().scale;
  const platform::Vec2 centre = from->ScreenRect().center();
  // A parent scaled to zero would make the division below meaningless; the content then stays at
  // rest.
  if (scale.x == 0 || scale.y == 0) return;
  // Screen distance divided by the parent's scale gives local units: centre (960, 540), rest (160,
  // 940) and scale 2 give (400, -200).
  rect->anchoredPosition = (centre - rest) / scale;
  content->SetLocalScale(platform::Vec3(kItemBarFlyScale, kItemBarFlyScale, kItemBarFlyScale));
  // The content stays large at the centre during the wait; then the move and the shrink, joined,
  // run side by side.
  platform::tween::NewSequence()
      .AppendInterval(kItemBarFlyWait)
      .Append(platform::ui::AnchorMove(rect, platform::Vec2(0, 0), kItemBarFlySeconds)
                  .SetEase(platform::Ease::Linear))
      .Join(platform::tween::Scale(content, 1.0f, kItemBarFlySeconds).SetEase(platform::Ease::InOutBack))
      .SetTarget(content->gameObject());
}

void ItemUICanvas::OnSlotClick(size_t index) {
  const RuntimeData* carried = RuntimeData::Existing();
  if (!carried || index >= carried->Implements.size() || index >= ItemContents.size()) return;
  const PoolName kind = carried->Implements[index];
  platform::GameObject* object = nullptr;
  for (const infomation& i : _infomations)
    if (i._id == kind) {
      object = i._object.Get();
      break;
    }
  const DynamicItemCore* item = object ? object->GetComponent<DynamicItemCore>() : nullptr;
  platform::GameObject* user = item ? item->_requireOf.Get() : nullptr;
  // An item that nothing needs, or whose object is gone, gives no marker and no punch.
  if (!user) return;
  const DirectionSystem* guidance = DirectionSystem::Existing();
  platform::GameObject* marker = guidance ? guidance->_PointerTargetObject.Get() : nullptr;
  // A missing marker skips only this step; the tutorial is still hidden and the slot still
  // punches.
  if (TargetUI* target = marker ? marker->GetComponent<TargetUI>() : nullptr)
    target->TargetObject(user->transform());
  if (TutorialSystem* tutorial = TutorialSystem::Existing()) {
    tutorial->ResetTouch();
    tutorial->HideTutorial();
  }
  platform::Transform* content = ItemBarChild(ItemContents[index].Get(), 0);
  if (!content) return;
  // The punch starts from size 1 even when a quick second tap finds the content in the middle of
  // an earlier one.
  content->SetLocalScale(platform::Vec3(1, 1, 1));
  platform::tween::Kill(content);
  platform::tween::PunchScale(content, platform::Vec3(1.2f, 1.2f, 1.2f), kItemBarPunchSeconds, 10, 1);
}

platform::Transform* ItemUICanvas::GasBadge() const {
  return _itemSupportLots.empty() ? nullptr : ItemBarChild(_itemSupportLots[0].Get(), 0);
}

void ItemUICanvas::AddItemSupport(const std::shared_ptr<platform::Sprite>& sprite, const std::string& str) {
  platform::Transform* badge = GasBadge();
  if (!badge) return;
  // A null sprite keeps the picture the badge already has, while the text is still replaced.
  if (auto* image = ItemBarComponent<platform::Image>(StaticVariable::FindChildByParent(badge, "Image"));
      image && sprite)
    image->sprite = sprite;
  if (auto* label = ItemBarComponent<platform::Text>(StaticVariable::FindChildByParent(badge, "Text (TMP)")))
    label->text = str;
  StaticVariable::Show(badge);
  FlyIn(badge);
}

void ItemUICanvas::LoadItemSupport() {
  platform::Transform* badge = GasBadge();
  const GameRuntimeData* progress = GameRuntimeData::Instance();
  const int gas = progress ? progress->NumberOfGas : 0;
  // No progress data counts as no gas, so the badge hides in that case too.
  if (gas <= 0) {
    StaticVariable::Hide(badge);
    return;
  }
  if (auto* label = ItemBarComponent<platform::Text>(StaticVariable::FindChildByParent(badge, "Text (TMP)")))
    label->text = FormatWithValue(LanguageLocalizationData::Localize("Gas x{0}"), gas);
  StaticVariable::Show(badge);
}

void ItemUICanvas::CreateItemTimer(const std::string& objectId, float timer) {
  if (objectId == "PizzaCalling") {
    // A countdown already running is kept: a call with 30 seconds while 10 are left changes
    // nothing.
    if (IsPizzaShiping) return;
    IsPizzaShiping = true;
    if (platform::Text* label = pizzaText.Get()) label->text = StaticTimerHelper::FormatTimeLeft(timer);
    pizzaTimer = timer;
    StaticVariable::Show(pizzaUIObject.Get());
  } else if (objectId == "DoorBell" || objectId == "ComputerBell") {
    // Door and computer share this flag, so either bell is ignored while the other is counting.
    if (IsDoorBell) return;
    IsDoorBell = true;
    if (platform::Text* label = bellText.Get()) label->text = StaticTimerHelper::FormatTimeLeft(timer);
    doorBellTimer = timer;
    StaticVariable::Show(bellUIObject.Get());
  }
}

void ItemUICanvas::Update() {
  const float dt = platform::Current().time().deltaTime;
  if (IsPizzaShiping) {
    pizzaTimer -= dt;
    if (platform::Text* label = pizzaText.Get()) label->text = StaticTimerHelper::FormatTimeLeft(pizzaTimer);
    if (pizzaTimer <= 0) {
      // Clearing the flag ends the countdown, so the ring and the father's event go out once and
      // not on each later frame.
      IsPizzaShiping = false;
      PlayRing(Sound::DoorRing);
      // The delayed ring captures nothing from the bar, so it does not depend on the bar still
      // existing a second later.
      platform::tween::DelayedCall(kItemBarPizzaSecondRing, [] { PlayRing(Sound::PizzaRing); });
      if (GameManager* gm = GameManager::Instance()) gm->OnNPCEventMethod("npc_father|pizza");
      StaticVariable::Hide(pizzaUIObject.Get());
    }
  }
  if (IsDoorBell) {
    doorBellTimer -= dt;
    if (platform::Text* label = bellText.Get())
      label->text = StaticTimerHelper::FormatTimeLeft(doorBellTimer);
    if (doorBellTimer <= 0) {
      IsDoorBell = false;
      PlayRing(Sound::DoorRing);
      if (GameManager* gm = GameManager::Instance()) gm->OnNPCEventMethod("npc_mother|pizza");
      StaticVariable::Hide(bellUIObject.Get());
    }
  }
}

}  // namespace sneakout
