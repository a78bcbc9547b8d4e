#pragma once
// A cabinet of drawers and wings that open independently: the clicked part (element 1 of the click)
// picks the entry, and each entry keeps its own state, which is also what the outline asks per part.

#include <span>
#include <string>
#include <vector>

#include "items/core/static_item_core.h"
#include "items/furniture/interact_object.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class CabinetObject : public StaticItemCore {
 public:
  enum class CabinetType { None = 0, Drawer = 1, Wings = 2 };
  friend std::span<const platform::EnumEntry<CabinetType>> EnumTable(CabinetType) {
    static constexpr platform::EnumEntry<CabinetType> kTable[] = {
        {CabinetType::None, "None"}, {CabinetType::Drawer, "Drawer"}, {CabinetType::Wings, "Wings"}};
    return kTable;
  }
  using Direction = InteractObject::Direction;

  struct CabinetInfo {
    State _State = State::None;
    CabinetType _Type = CabinetType::None;
    Direction _Direction = Direction::Z;
    platform::Handle<platform::Transform> _Cabinet;  // the clickable part, matched by name
    platform::Handle<platform::Transform> _Handle;   // what moves
    float _Default = 0;  // closed: a wing's yaw, a drawer's local position along _Direction
    float _Target = 0;   // open

    template <class F>
    static void Reflect(F& f) {
      f.Field("_State", &CabinetInfo::_State);
      f.Field("_Type", &CabinetInfo::_Type);
      f.Field("_Direction", &CabinetInfo::_Direction);
      f.Field("_Cabinet", &CabinetInfo::_Cabinet);
      f.Field("_Handle", &CabinetInfo::_Handle);
      f.Field("_Default", &CabinetInfo::_Default);
      f.Field("_Target", &CabinetInfo::_Target);
    }
  };

  std::vector<CabinetInfo> _Infos;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_Infos", &CabinetObject::_Infos);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  State GetState(const std::string& name) const override;

 private:
  CabinetInfo* Find(const std::string& part);
};

}  // namespace sneakout
