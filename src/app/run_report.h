#pragma once
// What a run ended in, as one JSON object: for bots, soak runs and bug reports, and for comparing two
// runs of the same seed and input without looking inside either. Later systems add their state to it.
//
// The state hash covers every live object (name, active flag, world pose, which components are enabled)
// in hierarchy order, every saved record, and each NPC's state, route and point on it. Poses are rounded first (kHashPositionStep, kHashRotationStep)
// so that two builds whose floating point differs in the last bits still agree; the device id is left out,
// since it names the installation and not the run.

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class GameEngine;
}

namespace sneakout {

inline constexpr double kHashPositionStep = 1e-3;  // metres: a millimetre
inline constexpr double kHashRotationStep = 1e-4;  // of each unit-quaternion component

uint64_t StateHash(platform::GameEngine& engine);

// frames, simulated_seconds, mode, game_state, outcome ("running", "dead" or "victory"), player
// {position, room, posture}, npcs [{name, state, route, point, position}], mission {group, position},
// carried, deaths, days, state_hash (16 hex digits).
nlohmann::ordered_json RunReport(platform::GameEngine& engine, int frames);

// Written whole or not at all; false with the reason in `error`.
bool WriteRunReport(const std::filesystem::path& file, const nlohmann::ordered_json& report,
                    std::string* error);

}  // namespace sneakout
