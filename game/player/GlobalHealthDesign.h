#pragma once
// The designer's hit points of anything with health (players and enemies).
#include "engine/core/Design.h"

namespace fl {

struct GlobalHealthDesign {
    float health = 100;     // may go below zero and above maxHealth in play
    float maxHealth = 100;  // the value the bar is scaled to

    static design::Table<GlobalHealthDesign> Fields();
};

}  // namespace fl
