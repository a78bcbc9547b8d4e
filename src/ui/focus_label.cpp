/*
 * Compares the focused object with the last one drawn each frame and, only on a change, rewrites
 * the label's words and switches label and plate together.
 */
#include "ui/focus_label.h"

#include <string>

#include "core/game_manager.h"
#include "core/static_variable.h"

namespace sneakout {

void FocusLabel::LateUpdate() {
  const GameManager* gm = GameManager::Instance();
  // Any state but InGame counts as no focus, so pausing clears the label.
  const PoolName focus = gm && gm->_GameState == GameState::InGame ? gm->_ObjectId : PoolName::None;
  if (focus == shown_) return;
  shown_ = focus;
  if (platform::Text* text = label.Get())
    text->text = focus == PoolName::None ? std::string()
                                         : StaticVariable::AddSpaceBeforeUppercase(platform::EnumToString(focus));
  const bool shown = focus != PoolName::None;
  if (platform::GameObject* o = plate.Get()) o->SetActive(shown);
  if (platform::Text* text = label.Get()) text->gameObject()->SetActive(shown);
}

}  // namespace sneakout
