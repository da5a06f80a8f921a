#pragma once
// The humanoid skeleton's named bones. A scene builder binds the ones a model has; the game
// asks for them by name (the spine is the point enemies aim at, the head carries the HUD).
#include <optional>
#include <string_view>

namespace fl {

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    LastBone
};

std::string_view BoneName(HumanBodyBones bone);
// Exact, case-sensitive names as in the enumeration ("Spine", "LeftHand").
std::optional<HumanBodyBones> ParseBone(std::string_view name);

}  // namespace fl
