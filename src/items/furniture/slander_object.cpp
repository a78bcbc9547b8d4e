/*
 * Toggles a board between two depths on each click that carries a message, with _State as the
 * memory of where it is: None for in, Using for out.
 */
#include "items/furniture/slander_object.h"

#include "core/vector_extensions.h"
#include "items/core/furniture_moves.h"

namespace sneakout {
namespace {

constexpr float kSlanderSlideSeconds = 0.5f;
constexpr float kOutZ = -0.11f;
constexpr float kInZ = -0.001f;

}  // namespace

void SlanderObject::OnCreate() {
  _ObjectID = PoolName::Slander;
}

void SlanderObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void SlanderObject::OnListenMessage(const TextList& msg) {
  platform::Transform* slide = _slander.Get();
  if (msg.empty() || !slide) return;
  const bool out = _State == State::None;
  _State = out ? State::Using : State::None;
  // Only z gets a new value, -0.11 out and -0.001 in. _State has already changed, so a click
  // during the slide sends the board back.
  furniture::MoveLocal(slide, VectorExtensions::WithZ(slide->localPosition(), out ? kOutZ : kInZ),
                       kSlanderSlideSeconds);
}

}  // namespace sneakout
