/*
 * Reads a placement from text and applies it to the player's transform. Parsing takes the whole
 * text or nothing; placing changes nothing unless the game is in play.
 */
#include "app/tom_spot.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "platform/physics.h"

namespace sneakout {

std::optional<TomSpot> ParseTomSpot(std::string_view text) {
  float v[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
    // from_chars skips no leading spaces, so "1,2,3,90" passes and "1, 2,3,90" fails. It does
    // accept "inf" and "nan", hence the test for finite values.
    const auto [next, ec] = std::from_chars(p, end, v[i]);
    if (ec != std::errc() || !std::isfinite(v[i])) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return TomSpot{{v[0], v[1], v[2]}, v[3]};
}

bool PlaceTom(const TomSpot& spot) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->_GameState != GameState::InGame) return false;
  platform::Transform* tom = gm->_PlayerTransform.Get();
  if (!tom) return false;
  tom->SetPosition(spot.at);
  tom->SetEulerAngles({0, spot.yaw, 0});
  // Whatever speed he had would carry him off the spot in the next step.
  if (auto* body = tom->gameObject()->GetComponent<platform::Rigidbody>()) body->SetVelocity({0, 0, 0});
  return true;
}

}  // namespace sneakout
