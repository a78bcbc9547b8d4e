#pragma once
// The dog's bowl in the drying room. It is never picked up: the player mixes the medicine into it,
// and the mother, carrying the bowl to the dog, puts the dog to sleep when `_isMedicine` is set.

#include "items/core/dynamic_item_core.h"

namespace sneakout {

class DogFoodObject : public DynamicItemCore {
 public:
  bool _isMedicine = false;

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // "true" (any case): the medicine was mixed in.
  void ImportData(const TextList& msg) override;

 private:
  // The food (the second child of the first child) turns grey, on a material of its own.
  void TintFood();
};

}  // namespace sneakout
