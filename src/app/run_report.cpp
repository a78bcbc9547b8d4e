/*
 * Builds a JSON summary of the running game and a 64-bit fingerprint of its state. RunReport
 * gathers fields from singletons and static records, puts a default where one is absent, and
 * finishes with StateHash. That feeds a single Hasher with the object tree, then the records, then
 * the NPCs. The result depends on the order of these calls as much as on the values, so adding,
 * dropping or moving one changes the hash of an otherwise identical game.
 */
#include "app/run_report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/game_manager.h"
#include "core/manager.h"
#include "npc/npc_handle.h"
#include "persistence/firebase_runtime_data.h"
#include "persistence/game_runtime_data.h"
#include "persistence/record_json.h"
#include "persistence/runtime_data.h"
#include "persistence/runtime_storage_data.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/storage.h"
#include "player/player_handle.h"

namespace sneakout {
namespace {

// FNV-1a, 64 bits: small, stable across builds and platforms, and enough to tell two states apart.
class Hasher {
 public:
  // The xor comes before the multiplication, as FNV-1a requires. Overflow is intended: unsigned
  // arithmetic wraps, which keeps the hash modulo 2^64.
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
  }
  void Text(std::string_view text) {
    Whole(static_cast<int64_t>(text.size()));  // so "ab"+"c" and "a"+"bc" differ
    Bytes(text.data(), text.size());
  }
  // The bytes are cut out by shifting, lowest first, and not copied from memory, so the machine's
  // byte order has no effect: 258 gives 2, 1 and six zeros.
  void Whole(int64_t value) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i));
    Bytes(b, sizeof b);
  }
  // Rounded to whole steps; a value beyond what steps can count hashes as one mark.
  void Rounded(double value, double step) {
    // With a step of 0.001, 1.2344 becomes 1234. The range is checked before the cast because
    // converting NaN, infinity or a double beyond int64_t is undefined; 9e18 lies just below 2^63.
    // A negative zero turns into plain 0 in the cast, so both zeros hash alike.
    const double steps = std::round(value / step);
    Whole(std::isfinite(steps) && std::fabs(steps) < 9e18 ? static_cast<int64_t>(steps) : INT64_MIN);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

// Goes depth first, a parent before its children, and includes inactive objects that it reaches.
// The order of siblings counts, so moving one among the others changes the hash.
void HashObject(const platform::Transform& t, Hasher& h) {
  const platform::GameObject& o = *t.gameObject();
  h.Text(o.name());
  h.Whole(o.activeSelf() ? 1 : 0);
  const platform::Vec3 p = t.position();
  h.Rounded(p.x, kHashPositionStep);
  h.Rounded(p.y, kHashPositionStep);
  h.Rounded(p.z, kHashPositionStep);
  // q and -q are the same turn: the one with w >= 0 stands for both.
  platform::Quat q = t.rotation();
  // The sign flips all four components together, so the turn stays the same: (0, -0.7071, 0,
  // -0.7071) is hashed as 0, 7071, 0, 7071.
  const double sign = q.w < 0 ? -1.0 : 1.0;
  h.Rounded(sign * q.x, kHashRotationStep);
  h.Rounded(sign * q.y, kHashRotationStep);
  h.Rounded(sign * q.z, kHashRotationStep);
  h.Rounded(sign * q.w, kHashRotationStep);
  for (const auto& c : o.components()) h.Whole(c->enabled() ? 1 : 0);
  // The count keeps the nesting apart: without it, A holding B and C would feed the same names in
  // the same order as A holding B which holds C.
  h.Whole(static_cast<int64_t>(t.children().size()));
  for (const platform::Transform* child : t.children()) HashObject(*child, h);
}

void HashRecords(platform::GameEngine& engine, Hasher& h) {
  if (const auto& player = RuntimeStorageData::Player) {
    // Works on a copy, so the live record keeps its Id.
    PlayerSerializable copy = *player;
    copy.Id.clear();
    h.Text(RecordToJson(copy));
  } else {
    h.Text("");
  }
  // A missing record still makes one Text call, which keeps the number of entries fixed for
  // whatever follows.
  h.Text(RuntimeStorageData::Sound ? RecordToJson(*RuntimeStorageData::Sound) : std::string());
  // The progress as it would be saved now, also when it has not reached the player record yet.
  h.Text(GameRuntimeData::Existing() ? GameRuntimeData::Existing()->GameDataText() : std::string());
  for (const auto& [key, value] : engine.settings().entries()) {
    h.Text(key);
    h.Whole(value);
  }
}

// The people of the house, hidden ones too, in hierarchy order.
std::vector<NPCHandle*> People(platform::GameEngine& engine) {
  return engine.FindObjectsOfType<NPCHandle>(true);
}

// What the pose does not show: the state, the route and the point reached on it.
void HashPeople(platform::GameEngine& engine, Hasher& h) {
  for (const NPCHandle* npc : People(engine)) {
    h.Text(npc->name());
    // Hashed by number, not by name: reordering the State enum changes the hash although the game
    // plays the same.
    h.Whole(static_cast<int64_t>(npc->_state));
    h.Text(npc->_wayIndex);
    h.Whole(npc->currentPointIndex);
  }
}

// Null when the manager, its player transform or the PlayerHandle component is missing; RunReport
// then writes a null player.
PlayerHandle* Tom() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return nullptr;
  platform::Transform* t = gm->_PlayerTransform.Get();
  return t ? t->gameObject()->GetComponent<PlayerHandle>() : nullptr;
}

// The save of the current mode without making one: a report must not change what it reports.
const GameSave* SaveOfMode(const std::string& mode) {
  // The returned pointer leads into the live list of saves, so use it at once and don't keep it
  // across anything that may change that list. The first save with a matching mode wins.
  const GameRuntimeData* data = GameRuntimeData::Existing();
  if (!data || !data->GameData.GameModes) return nullptr;
  for (const GameSave& save : *data->GameData.GameModes)
    if (save.GameMode == mode) return &save;
  return nullptr;
}

// The ending is told by the exact text of the completion message. A completed game with any other
// message is still reported as "running", so a new kind of ending needs its own case here.
const char* Outcome(const GameManager* gm) {
  if (!gm || gm->_GameState != GameState::Complete) return "running";
  if (gm->_completeMessage == "Dead") return "dead";
  if (gm->_completeMessage == "Victory") return "victory";
  return "running";
}

}  // namespace

uint64_t StateHash(platform::GameEngine& engine) {
  Hasher h;
  for (const platform::GameObject* root : engine.Roots()) HashObject(*root->transform(), h);
  HashRecords(engine, h);
  HashPeople(engine, h);
  return h.value();
}

// An ordered_json keeps its keys in the order they are set here, so two reports can be compared as
// text. The key caught_by appears only when DeadBy is filled.
nlohmann::ordered_json RunReport(platform::GameEngine& engine, int frames) {
  using Json = nlohmann::ordered_json;
  Json r = Json::object();
  r["frames"] = frames;
  r["simulated_seconds"] = engine.time().time;
  const Manager* manager = Manager::Existing();
  const std::string mode = manager ? manager->Mode : std::string();
  r["mode"] = mode;
  const GameManager* gm = GameManager::Instance();
  r["game_state"] = gm ? std::string(platform::EnumToString(gm->_GameState)) : std::string("None");
  r["outcome"] = Outcome(gm);
  if (gm && !gm->DeadBy.empty()) r["caught_by"] = gm->DeadBy;

  // Stays null without a player, so the key is present in the report either way.
  Json player = nullptr;
  if (const PlayerHandle* tom = Tom()) {
    const platform::Vec3 p = tom->transform()->position();
    player = Json::object();
    player["position"] = Json::array({p.x, p.y, p.z});
    player["room"] = std::string(platform::EnumToString(tom->_Room));
    player["posture"] = std::string(platform::EnumToString(tom->bodyState));
  }
  r["player"] = player;

  Json npcs = Json::array();
  for (const NPCHandle* npc : People(engine)) {
    const platform::Vec3 p = npc->transform()->position();
    npcs.push_back(Json{{"name", npc->name()},
                        {"state", std::string(platform::EnumToString(npc->_state))},
                        {"route", npc->_wayIndex},
                        {"point", npc->currentPointIndex},
                        {"position", Json::array({p.x, p.y, p.z})}});
  }
  r["npcs"] = npcs;

  Json mission = Json::object();
  const GameSave* save = SaveOfMode(mode);
  mission["group"] = save ? save->_missionNumber : 0;
  mission["position"] = save ? save->_missionPosition : 0;
  r["mission"] = mission;

  Json carried = Json::array();
  if (const RuntimeData* bag = RuntimeData::Existing())
    for (PoolName kind : bag->Implements) carried.push_back(std::string(platform::EnumToString(kind)));
  r["carried"] = carried;

  const FirebaseRuntimeData* counts = FirebaseRuntimeData::Existing();
  r["deaths"] = counts ? counts->numberLose : 0;
  r["days"] = RuntimeStorageData::Player ? RuntimeStorageData::Player->NumberOfDay : 0;

  // Sixteen digits and the terminator. It is written as text because many JSON readers hold
  // numbers as doubles, which lose exactness above 2^53; the zero padding keeps the width
  // constant.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(StateHash(engine)));
  r["state_hash"] = hash;
  return r;
}

bool WriteRunReport(const std::filesystem::path& file, const nlohmann::ordered_json& report,
                    std::string* error) {
  // Empty for a bare file name such as "report.json", where there is no folder to make. A folder
  // that can't be made ends the call before anything is written.
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty() && !platform::EnsureFolder(folder, error)) return false;
  return platform::WriteTextFile(file, report.dump(2) + "\n", error);
}

}  // namespace sneakout
