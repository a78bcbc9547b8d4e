#pragma once
// A fresh engine per test, with the platform's component types registered and a way to run frames.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/platform_registration.h"
#include "platform/registry.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine_(std::make_unique<platform::Engine>(7)) {
    platform::RegisterPlatformTypes(engine_->registry());
  }
  platform::Engine& engine() { return *engine_; }
  void RunFrames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }

 private:
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
