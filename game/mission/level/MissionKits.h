#pragma once
// The director's few calls into the engine kits (camera rig, damage indicator, haptics), kept
// in one place so the director reads as game logic.
#include "engine/core/Ref.h"
#include "engine/kits/Haptics.h"

namespace fl {

class CameraBrain;
class DamageIndicatorManager;
class GameObject;
class VirtualCamera;

namespace mission_kits {

// Makes the controlled player's virtual camera live, blending ease-in-out over `blendSeconds`.
void SwitchCamera(const Ref<CameraBrain>& brain, const Ref<VirtualCamera>& femaleCamera,
                  const Ref<VirtualCamera>& maleCamera, bool pistolControlled, float blendSeconds);
// Points the HUD damage-direction indicator at the controlled player.
void FollowDamageIndicator(const Ref<DamageIndicatorManager>& manager, GameObject* player);
void PlayHaptic(HapticPreset preset);

}  // namespace mission_kits
}  // namespace fl
