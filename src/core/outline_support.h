#pragma once
// An outline switch that animations call.

#include "platform/object.h"

namespace sneakout {

class OutlineSupport : public platform::Component {
 public:
  void AddOutline();
  void RemoveOutline();
};

}  // namespace sneakout
