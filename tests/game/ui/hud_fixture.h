#pragma once
// The real house started as on a phone, with the ways the HUD tests look at the screen's objects and
// press them: a finger on the middle of the button and lifted.

#include <gtest/gtest.h>

#include <string>

#include "game/npc/npc_fixture.h"
#include "platform/ui.h"

namespace hud_testing {

class HudFixture : public npc_testing::NpcTest {
 protected:
  platform::GameObject* Object(const std::string& path) {
    platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  bool Shown(const std::string& path) {
    const platform::GameObject* object = Object(path);
    return object && object->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    const platform::GameObject* object = Object(path);
    return object ? object->GetComponent<platform::Text>()->text : "";
  }
  void Press(const std::string& path) {
    platform::GameObject* button = Object(path);
    ASSERT_NE(button, nullptr);
    Press(button);
  }
  void Press(platform::GameObject* button) {
    ASSERT_TRUE(button->activeInHierarchy()) << button->name() << " is not on the screen";
    const platform::Rect rect = button->GetComponent<platform::RectTransform>()->ScreenRect();
    journal_.Tap(Now(), rect.center());
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }
};

}  // namespace hud_testing
