#pragma once
// What designers set on the player's health beyond its hit points: the exposure alert meter.
#include "engine/core/Design.h"

namespace fl {

struct PlayerHealthDesign {
    bool resetAlertTimeAfterExposed = true;  // the meter restarts when the player stops aiming
    float damageAfterCover = 5;              // exposure seconds that fill the meter

    static design::Table<PlayerHealthDesign> Fields();
};

}  // namespace fl
