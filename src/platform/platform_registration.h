#pragma once
namespace platform {
class Registry;
// Registers the platform's own component types (physics, rendering, audio, UI) with their fields.
void RegisterPlatformTypes(Registry& registry);
}  // namespace platform
