#pragma once
// The checks of a level that need the whole file: names resolve to the right kind of thing,
// each wave can end, the players a wave controls are on stage, the bomb level can finish.
// What fails is reported and cleared or dropped, so the scene builder never meets it.
#include "scenes/content/GameContent.h"

namespace fl::content {

void CheckLevel(LevelData& level, ContentProblems& problems);

}  // namespace fl::content
