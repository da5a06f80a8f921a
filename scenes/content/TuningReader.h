#pragma once
// Reads the enemy fields present in an object, through the tables of its records, over what
// `into` already holds: an archetype starts from the records' defaults, a level's enemy from
// its archetype.
#include "scenes/content/GameContent.h"
#include "scenes/content/JsonNode.h"

namespace fl::content {

// The kind is not among the fields: an archetype reads it first, an override cannot change it.
// Calls Finish on `node`.
void ReadTuning(JsonNode& node, EnemyTuning& into, const AssetIndex& assets);

// The rules between fields the brain relies on (an agent that stops short of its cover never
// arrives there); reported at `node`'s fields.
void CheckTuning(JsonNode& node, const EnemyTuning& tuning);

}  // namespace fl::content
