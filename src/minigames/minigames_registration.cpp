/*
 * Enters the chore scene's components in the platform registry, each under its class name as a
 * string. The names must stay unique and be changed together with whatever refers to them.
 */
#include "minigames/minigames_registration.h"

#include "minigames/mini_game1.h"
#include "minigames/mini_game2.h"
#include "minigames/mini_game3.h"
#include "minigames/mini_game4.h"
#include "minigames/mini_game5.h"
#include "minigames/mini_game_listen.h"
#include "minigames/mini_game_system.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterMiniGameTypes(platform::Registry& r) {
  r.Add<MiniGameSystem>("MiniGameSystem");
  r.Add<MiniGameListen>("MiniGameListen");
  // The common base MiniGameChore is not added: it is abstract, so only its subclasses can be
  // created.
  r.Add<MiniGame1>("MiniGame1");
  r.Add<MiniGame2>("MiniGame2");
  r.Add<MiniGame3>("MiniGame3");
  r.Add<MiniGame4>("MiniGame4");
  r.Add<MiniGame5>("MiniGame5");
}

}  // namespace sneakout
