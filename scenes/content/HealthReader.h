#pragma once
// Reads hit points through GlobalHealthDesign's table, with the content rule that maxHealth
// follows health unless it is given (valid) too: "health": 200 alone means a full bar of 200.
#include "game/player/GlobalHealthDesign.h"
#include "scenes/content/GameContent.h"
#include "scenes/content/JsonNode.h"

namespace fl::content {

void ReadHealth(JsonNode& node, GlobalHealthDesign& into, const AssetIndex& assets);

}  // namespace fl::content
