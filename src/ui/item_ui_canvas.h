#pragma once
// The item bar: one slot per carried item (its icon and its name), and a tap on a slot shows where the
// item is used (the target marker on the object that needs it). Beside it the gas spray's badge with
// its charges, and two countdown badges for what Tom has set going: a pizza on its way (the father goes
// to the door when it rings) and a bell (the door's or the computer's: the mother goes).
//
// The slots follow the carried list of RuntimeData; the bar keeps only which object is carried for
// each kind, so that a tap can find what needs it. It lives on an object that stays active through the
// close-up view, so a take seen there and a countdown running there are not lost.

#include <memory>
#include <string>
#include <vector>

#include "core/icon_scriptable_object.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "pools/pool_name.h"

namespace sneakout {

class ItemUICanvas : public platform::Component {
 public:
  struct infomation {
    PoolName _id = PoolName::None;
    platform::Handle<platform::GameObject> _object;
  };

  platform::Handle<IconScriptableObject> _dataIco;
  platform::Handle<platform::Transform> _itemPanel;
  // Each slot: a Button on itself, and a first child (the content) holding the icon image and the name.
  std::vector<platform::Handle<platform::Transform>> ItemContents;
  std::vector<infomation> _infomations;
  // Where new slot contents and the gas badge fly in from.
  platform::Handle<platform::RectTransform> _centerPosition;
  platform::Handle<platform::GameObject> pizzaUIObject;
  platform::Handle<platform::Text> pizzaText;
  bool IsPizzaShiping = false;
  float pizzaTimer = 0;
  platform::Handle<platform::GameObject> bellUIObject;
  platform::Handle<platform::Text> bellText;
  bool IsDoorBell = false;
  float doorBellTimer = 0;
  // The first child of the first holder is the gas badge, with children "Image" and "Text (TMP)".
  std::vector<platform::Handle<platform::Transform>> _itemSupportLots;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_dataIco", &ItemUICanvas::_dataIco);
    f.Field("_itemPanel", &ItemUICanvas::_itemPanel);
    f.Field("ItemContents", &ItemUICanvas::ItemContents);
    f.Field("_centerPosition", &ItemUICanvas::_centerPosition);
    f.Field("pizzaUIObject", &ItemUICanvas::pizzaUIObject);
    f.Field("pizzaText", &ItemUICanvas::pizzaText);
    f.Field("bellUIObject", &ItemUICanvas::bellUIObject);
    f.Field("bellText", &ItemUICanvas::bellText);
    f.Field("_itemSupportLots", &ItemUICanvas::_itemSupportLots);
  }

  void OnEnable() override;
  void OnDisable() override;
  // The texts the code writes (the slots' names, the gas badge), again in the new language.
  void OnChangeLanguage();
  void Start() override;
  void Update() override;

  void OnTakeImplement(platform::GameObject* obj, bool isAnimation);
  void OnThrowImplement(PoolName id);
  void Show();
  void Hide();
  // "PizzaCalling", "DoorBell", "ComputerBell"; see RunServices::CreateItemTimer.
  void CreateItemTimer(const std::string& objectId, float timer);
  void AddItemSupport(const std::shared_ptr<platform::Sprite>& sprite, const std::string& str);
  void LoadItemSupport();
  // What a tap on slot `index` does: the target marker on what needs the item, and a punch.
  void OnSlotClick(size_t index);

 private:
  void caculateImplement(bool isAnimation);
  platform::Transform* GasBadge() const;
  // Puts `content` where `_centerPosition` is, twice its size, and plays it back into place.
  void FlyIn(platform::Transform* content);
};

}  // namespace sneakout
