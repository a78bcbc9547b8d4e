#pragma once
// Counters of this process for analytics: clicks by id and the run results. Memory only.

#include <map>
#include <string>

#include "core/mono_singleton.h"

namespace sneakout {

class FirebaseRuntimeData : public MonoSingletonGlobal<FirebaseRuntimeData> {
 public:
  int numberWin = 0;
  int numberLose = 0;
  int numberCreate = 0;

  // Items and HUD buttons count in the same table: each returns the new count of `id`, 1 the first time.
  int AddItemClick(const std::string& id) { return ++data[id]; }
  int AddButtonClick(const std::string& id) { return ++data[id]; }

 private:
  std::map<std::string, int> data;
};

}  // namespace sneakout
