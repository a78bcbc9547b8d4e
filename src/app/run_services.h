#pragma once
// The game's run services for core's managers (core/run_services.h): the storage files, the progress
// save, music and the counters, each reached in the folder that owns it.

namespace sneakout {

// Installs them, once per process; RegisterAllTypes does it.
void InstallRunServices();

}  // namespace sneakout
