#pragma once
// The chosen one of a row of choices (the modes on the home screen and in the Difficulty popup) is
// told by its caption as well as by its green: "» EASY «", so a player who cannot tell green from
// white still sees which is chosen.

#include "platform/object.h"

namespace sneakout {

// Marks or unmarks the caption of `button` (its child "Label"); the caption keeps its own words.
void ShowChosen(platform::GameObject& button, bool chosen);

}  // namespace sneakout
