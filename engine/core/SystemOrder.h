#pragma once
// Where each world system runs within a frame step, in one place so the order can be read
// (and changed) as a whole. Systems are called in ascending order; equal values keep the
// order of creation.

namespace fl::order {

inline constexpr int kInput = -1000;     // the frame's input state, first of all
inline constexpr int kAudio = -900;      // sources advance before any Update reads them
inline constexpr int kUi = -800;         // pointer routing, right after the input state
inline constexpr int kNavigation = 100;  // agents move before physics syncs the colliders
inline constexpr int kTweens = 100;
inline constexpr int kPhysics = 150;
inline constexpr int kCameraRig = 200;
inline constexpr int kRender = 300;
inline constexpr int kServices = 1'000'000;  // last of the input step, before the dispatcher drains

}  // namespace fl::order
