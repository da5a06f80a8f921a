/*
 * Applies the director's camera and damage-indicator choices to the engine kits, skipping empty
 * references, and forwards haptic presets.
 */
#include "game/mission/level/MissionKits.h"

#include "engine/core/GameObject.h"
#include "engine/kits/CameraBrain.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "engine/kits/VirtualCamera.h"

namespace fl::mission_kits {

void SwitchCamera(const Ref<CameraBrain>& brain, const Ref<VirtualCamera>& femaleCamera,
                  const Ref<VirtualCamera>& maleCamera, bool pistolControlled, float blendSeconds) {
    // Set before the cameras change over, so the new blend is in place for the switch.
    if (brain) brain->defaultBlend = CameraBlendDefinition{CameraBlendStyle::EaseInOut, blendSeconds};
    if (femaleCamera) femaleCamera->gameObject().SetActive(pistolControlled);
    if (maleCamera) maleCamera->gameObject().SetActive(!pistolControlled);
}

// A null player clears the indicator's target instead of leaving the previous one.
void FollowDamageIndicator(const Ref<DamageIndicatorManager>& manager, GameObject* player) {
    if (manager) manager->localPlayer = player ? &player->transform() : nullptr;
}

void PlayHaptic(HapticPreset preset) { Haptics::Play(preset); }

}  // namespace fl::mission_kits
