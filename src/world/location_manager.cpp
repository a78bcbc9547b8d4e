/*
 * Picks a route for each parent by looking at the game phase and, for the father's phase route,
 * the mode. Routes are children of two parent transforms and are taken by name, by index or at
 * random; a phase without a case gives null. The pizza routes ignore phase and mode. Asking for
 * the mother's route can change state, since her first request in phase 4 uses up a one-time flag.
 */
#include "world/location_manager.h"

#include <algorithm>
#include <string_view>

#include "core/game_manager.h"
#include "core/manager.h"
#include "core/static_variable.h"
#include "platform/engine.h"

namespace sneakout {
namespace {

int GamePhase() {
  const GameManager* game = GameManager::Instance();
  return game ? game->_gamePhase : 0;
}

// A scene started on its own has no Manager; the mode is then the one a fresh process starts with.
bool IsNormalMode() {
  const Manager* manager = Manager::Existing();
  return manager && manager->Mode == "Normal";
}

platform::Transform* RouteAt(const platform::Handle<platform::Transform>& routes, int index) {
  const platform::Transform* parent = routes.Get();
  if (!parent || index < 0 || index >= parent->childCount()) return nullptr;
  return parent->GetChild(index);
}

platform::Transform* RouteNamed(const platform::Handle<platform::Transform>& routes, std::string_view name) {
  return StaticVariable::FindChildByParent(routes.Get(), name);
}

// A route drawn uniformly among indices 0..last, kept within the routes there are; none when there
// are none to draw from.
platform::Transform* RandomRoute(const platform::Handle<platform::Transform>& routes, int last) {
  const platform::Transform* parent = routes.Get();
  if (!parent) return nullptr;
  // Clamped so the draw stays on existing children: last = 4 with three routes gives count 3, so
  // indices 0 to 2.
  const int count = std::min(last + 1, parent->childCount());
  if (count <= 0) return nullptr;
  return parent->GetChild(platform::Current().random().Range(0, count));
}

}  // namespace

platform::Transform* LocationManager::getFatherWay() const {
  if (IsNormalMode()) return nullptr;
  switch (GamePhase()) {
    case 3:
      return RouteNamed(FatherWay, "2");
    case 4:
      // By position, unlike the lookup by name above: reordering the children changes this route
      // but not that one.
      return RouteAt(FatherWay, 2);
    default:
      return nullptr;
  }
}

platform::Transform* LocationManager::getFatherWayPizza() const {
  return RouteNamed(FatherWay, "5-Pizza");
}

platform::Transform* LocationManager::getMotherWay() {
  switch (GamePhase()) {
    case 2:
      return RouteNamed(MotherWay, "4");
    case 3:
      return RandomRoute(MotherWay, 4);
    case 4:
      if (!_isMotherMoveToDog) {
        // Set before the lookup, so the one-time turn is spent even if no child is named "7". Call
        // this only when she is really about to leave.
        _isMotherMoveToDog = true;
        return RouteNamed(MotherWay, "7");
      }
      // Minus 2 turns the count into the last index and drops one more: nine routes give last = 7,
      // so index 8 is never drawn. With one route or none the draw returns null.
      return RandomRoute(MotherWay, getMotherNumberWay() - 2);
    default:
      return nullptr;
  }
}

platform::Transform* LocationManager::getMotherPizzaWay() const {
  return RouteNamed(MotherWay, "8-Pizza");
}

int LocationManager::getMotherNumberWay() const {
  return MotherWay ? MotherWay->childCount() : 0;
}

}  // namespace sneakout
