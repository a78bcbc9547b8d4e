/*
 * Declares the audio registration, with Registry only forward declared.
 */
#pragma once
namespace platform {
class Registry;
}

namespace sneakout {

void RegisterAudioGameTypes(platform::Registry& registry);

}  // namespace sneakout
