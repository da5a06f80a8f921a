/*
 * Turns enemy states and body parts into fixed text, with one switch per enum. The results are
 * string literals, so callers may keep the pointer and must not free it.
 */
#include "game/enemies/BodyParts.h"
#include "game/enemies/State.h"

namespace fl {

const char* ToString(State state) {
    switch (state) {
        case State::Patrolling: return "Patrolling";
        case State::Turning: return "Turning";
        case State::TakingCover: return "TakingCover";
        case State::Cover: return "Cover";
        case State::Shooting: return "Shooting";
        case State::Dead: return "Dead";
        case State::SwitchingCover: return "SwitchingCover";
        case State::Idle: return "Idle";
    }
    // Reached when the value matches no enumerator, which is possible because states are also
    // written as raw numbers: 5 gives "Dead", 8 ends here.
    return "Unknown";
}

const char* ToString(BodyParts part) {
    // No default case, so a compiler that checks enum switches can report a missing part.
    switch (part) {
        case BodyParts::Hips: return "Hips";
        case BodyParts::LeftUpLeg: return "LeftUpLeg";
        case BodyParts::LeftLeg: return "LeftLeg";
        case BodyParts::RightUpLeg: return "RightUpLeg";
        case BodyParts::RightLeg: return "RightLeg";
        case BodyParts::Spine: return "Spine";
        case BodyParts::Head: return "Head";
        case BodyParts::LeftArm: return "LeftArm";
        case BodyParts::LeftForeArm: return "LeftForeArm";
        case BodyParts::RightArm: return "RightArm";
        case BodyParts::RightForeArm: return "RightForeArm";
    }
    return "Unknown";
}

}  // namespace fl
