/*
 * Converts between bone values and their names through one table indexed by the enumeration's
 * value.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace fl {

namespace {
// The order must match HumanBodyBones, since position is the only link: index 1 is Spine in both.
// A name left out would shift the later ones and leave an empty last entry, without a compile
// error.
constexpr std::array<std::string_view, static_cast<size_t>(HumanBodyBones::LastBone)> kNames{
    "Hips",          "Spine",         "Chest",         "UpperChest",   "Neck",
    "Head",          "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm", "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "LeftToes",      "RightUpperLeg", "RightLowerLeg",
    "RightFoot",     "RightToes",     "LeftEye",       "RightEye",     "Jaw",
};
}  // namespace

std::string_view BoneName(HumanBodyBones bone) {
    const auto i = static_cast<size_t>(bone);
    return i < kNames.size() ? kNames[i] : std::string_view("LastBone");
}

std::optional<HumanBodyBones> ParseBone(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

}  // namespace fl
