/*
 * Holds the process-wide pointer behind Get, which falls back to a plain base object, and queues
 * continuations to run later.
 */
#include "core/run_services.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {
namespace {

RunServices g_nothing;
RunServices* g_installed = nullptr;

}  // namespace

void NoOwnerYet(std::string_view caller, std::string_view what) {
  platform::log::Debug(std::string(caller) + " skipped, no owner yet: " + std::string(what));
}

RunServices& RunServices::Get() {
  return g_installed ? *g_installed : g_nothing;
}

void RunServices::RunNext(std::function<void()> next) {
  // Without a current engine there is no queue, and `next` is dropped without running.
  if (!platform::HasCurrent()) return;
  platform::Current().tasks().Enqueue([next = std::move(next)] {
    if (next) next();
  });
}

void RunServices::Install(RunServices* services) {
  g_installed = services;
}

}  // namespace sneakout
