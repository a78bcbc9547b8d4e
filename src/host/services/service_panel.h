#pragma once
// The full-screen panels the stand-ins draw over the game (the advert, the consent form): ordinary UI
// objects above every canvas of the game, kept across scene loads, so the window host draws them and
// its clicks reach their buttons like any other.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace platform::local_services {

struct PanelButton {
  std::string name;   // the object's name, "Agree", "Close"
  std::string label;
  std::function<void()> onClick;
};

struct Panel {
  GameObject* root = nullptr;
  Text* title = nullptr;
  Text* body = nullptr;
  std::vector<Button*> buttons;
};

Panel MakePanel(Engine& engine, const std::string& name, const std::string& title, const std::string& body,
                std::vector<PanelButton> buttons);

}  // namespace platform::local_services
