/*
 * Runs a sliding-tile puzzle in which each tile is a child of a numbered position, so the scene
 * tree itself is the board. The first message opens the close-up view; later ones name a tile,
 * which moves to the free position found by canMove, and CheckingComplete then tests the board.
 * Once isComplete holds, a message outside the view turns the door instead. Skip, which ImportData
 * also uses, puts the tiles home without sliding and reaches CheckingComplete after a delay.
 */
#include "items/puzzles/puzzle_cabinet_handle.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "core/event_bus.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "items/puzzles/puzzle_view.h"
#include "persistence/game_runtime_data.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kCabinetTileSeconds = 0.2f;
constexpr float kCabinetDoorSeconds = 0.2f;
constexpr float kCabinetDoorOpenYaw = 90;
constexpr float kCabinetSkipSeconds = 0.5f;
constexpr float kCabinetViewHeight = 1;

// The number of a position named "<number>.pos"; nullopt for any other name.
std::optional<int> CabinetPositionNumber(const std::string& name) {
  const std::string_view suffix = PuzzleCabinetHandle::kPositionSuffix;
  // A bare ".pos" is refused here, as it has no number in front.
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  int number = 0;
  // Points just past the number, which has to fill everything before the suffix: "12.pos" gives
  // 12, while "1a.pos" stops at the a, short of the end, and gives nullopt.
  const char* end = name.data() + name.size() - suffix.size();
  const auto [ptr, ec] = std::from_chars(name.data(), end, number);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return number;
}

// Any child counts as a tile, so a position must carry no other children if it is ever to be free.
bool CabinetHoldsTile(const platform::Transform& position) {
  return position.childCount() > 0;
}

}  // namespace

void PuzzleCabinetHandle::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::PuzzleCabinet;
  _Mechanism = Mechanism::None;
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
}

void PuzzleCabinetHandle::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void PuzzleCabinetHandle::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  if (_State == State::None) {
    if (isComplete()) {
      ToggleDoor();
    } else {
      SetJustLooksState(std::string(JustLooksWord::Quest));
      AddJustLooksEvent();
      _State = State::Using;
      // Stays off until JustLooksOnExitButton turns it on again; the two calls must remain a pair.
      SetCollider(false);
    }
    CountItemClick("puzzle_cabinet");
    return;
  }
  // Solved but still in the view: the tiles stay put.
  if (isComplete()) return;
  // A message too short to name a part gives an empty name, which is then compared like any other.
  const std::string part = msg.size() > ItemMessage::PartName ? msg[ItemMessage::PartName] : "";
  for (const auto& listen : _ListenMessages) {
    ListenMessage* l = listen.Get();
    platform::Transform* target = nullptr;
    if (!l || l->gameObject()->name() != part || !canMove(*l->transform(), target)) continue;
    platform::Transform* tile = l->transform();
    // The parent changes at once and the slide only catches up with it. canMove and isComplete
    // read parents, so they see the new board before the tween has ended.
    tile->SetParent(target, true);
    platform::tween::LocalMove(tile, platform::Vec3(0), kCabinetTileSeconds);
    CheckingComplete();
  }
}

bool PuzzleCabinetHandle::canMove(const platform::Transform& tile, platform::Transform*& target) const {
  target = nullptr;
  const platform::Transform* at = tile.parent();
  const std::optional<int> a = at ? CabinetPositionNumber(at->gameObject()->name()) : std::nullopt;
  if (!a) return false;
  // No check for the ends of a row: the numbers alone decide.
  const int neighbours[] = {*a - 3, *a + 3, *a - 1, *a + 1};
  // A tile at position 4 looks for 1, 7, 3 or 5. Its own position is passed over because the tile
  // itself fills it.
  for (const auto& handle : _pieces) {
    platform::Transform* position = handle.Get();
    if (!position || CabinetHoldsTile(*position)) continue;
    const std::optional<int> n = CabinetPositionNumber(position->gameObject()->name());
    if (!n) continue;
    for (int neighbour : neighbours)
      if (*n == neighbour) {
        target = position;
        return true;
      }
  }
  return false;
}

bool PuzzleCabinetHandle::isComplete() const {
  for (const auto& handle : _pieces) {
    const platform::Transform* position = handle.Get();
    if (!position) continue;
    // An empty position has nothing to compare, so the free one does not hold up a solve. A tile
    // named "1" matches the start of "1.pos" and is home; in "2.pos" it is not.
    for (int i = 0; i < position->childCount(); ++i) {
      const std::string& tile = position->GetChild(i)->gameObject()->name();
      if (position->gameObject()->name().compare(0, tile.size(), tile) != 0) return false;
    }
  }
  return true;
}

void PuzzleCabinetHandle::CheckingComplete() {
  if (!isComplete()) return;
  // A solve restored from the save opens the door with no view to leave and nothing to say.
  if (IsJustLooksSubscribed()) {
    InGameEvent::OnPlayerSoundMethod("quest complete");
    puzzle_view::ExitCloseUpView();
  }
  // A yaw under 1 degree counts as shut. A door that is already open is left alone when the check
  // runs again.
  if (platform::Transform* door = _rotation.Get(); door && furniture::SignedYaw(door) < 1)
    furniture::TurnYaw(door, kCabinetDoorOpenYaw, kCabinetDoorSeconds);
  // A solve restored from the save comes through here too and writes the same record again.
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {std::string(SavedRecord::Open)}));
}

void PuzzleCabinetHandle::ToggleDoor() {
  platform::Transform* door = _rotation.Get();
  if (!door) return;
  // The angle of the moment decides, so a click during a turn reverses it once the door is a
  // degree or more open.
  furniture::TurnYaw(door, furniture::SignedYaw(door) < 1 ? kCabinetDoorOpenYaw : 0, kCabinetDoorSeconds);
}

void PuzzleCabinetHandle::OnSceneButton(const std::string& msg) {
  DynamicItemCore::OnSceneButton(msg);
  if (msg == SceneButton::Skip) Skip();
}

void PuzzleCabinetHandle::Skip() {
  platform::Transform* door = _rotation.Get();
  platform::Transform* grid = door ? door->Find(kGrid) : nullptr;
  // Without the grid there is nowhere to send the tiles, so nothing moves and no check is
  // scheduled.
  if (!grid) return;
  // Done in two passes: every tile is first taken off its position, and only then are they sent
  // home. Homing them straight away would let this walk meet them again in positions it has not
  // reached yet.
  std::vector<platform::Transform*> moved;
  for (auto it = _pieces.rbegin(); it != _pieces.rend(); ++it) {
    platform::Transform* position = it->Get();
    if (!position) continue;
    // Each SetParent takes one child away, so the loop ends with the position empty.
    while (position->childCount() > 0) {
      platform::Transform* tile = position->GetChild(position->childCount() - 1);
      tile->SetParent(grid, true);
      moved.push_back(tile);
    }
  }
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    // A tile named "5" goes to "5.pos".
    platform::Transform* home = grid->Find((*it)->gameObject()->name() + kPositionSuffix);
    if (!home) continue;  // a tile with no position of its name stays where it is
    (*it)->SetParent(home, true);
    (*it)->SetLocalPosition(platform::Vec3(0));
  }
  // Goes through CheckingComplete so that leaving the view, opening the door and saving happen as
  // after a last slide.
  platform::tween::DelayedCall(kCabinetSkipSeconds, [this] { CheckingComplete(); }).SetTarget(this);
}

void PuzzleCabinetHandle::Update() {
  if (_State == State::None) return;
  platform::Vec3 position;
  // Placed anew on each update while in use, so the cabinet follows the camera.
  if (puzzle_view::InFront(_distanceFromCamera, kCabinetViewHeight, position))
    transform()->SetPosition(position);
  platform::Quat rotation;
  if (puzzle_view::FacingCamera(rotation)) transform()->SetRotation(rotation);
}

void PuzzleCabinetHandle::JustLooksOnExitButton() {
  GlideBack(_initalizedPosition);
  DynamicItemCore::JustLooksOnExitButton();
  SetCollider(true);
}

void PuzzleCabinetHandle::JustLooksOnResetButton() {
  TurnBack(_initalizedRotation);
}

void PuzzleCabinetHandle::SetCollider(bool enabled) {
  if (platform::Collider* c = _collider.Get()) c->SetEnabled(enabled);
}

void PuzzleCabinetHandle::ImportData(const TextList& msg) {
  // Only the solve is saved, not where the tiles stood, so an unsolved cabinet starts again from
  // the scene's own arrangement.
  if (SavedRecord::IsFor(msg, *this) && SavedRecord::At(msg, SavedRecord::State) == SavedRecord::Open) Skip();
}

}  // namespace sneakout
