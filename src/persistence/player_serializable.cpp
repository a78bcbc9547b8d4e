/*
 * Builds a new player record; without a running engine the device id stays empty.
 */
#include "persistence/player_serializable.h"

#include "platform/engine.h"

namespace sneakout {

PlayerSerializable PlayerSerializable::Fresh() {
  PlayerSerializable record;
  if (platform::HasCurrent()) record.Id = platform::Current().deviceId();
  return record;
}

}  // namespace sneakout
