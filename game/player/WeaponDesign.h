#pragma once
// What designers set on a gun object (pistol or rifle alike): its ray, its pace, its zoom and
// its sounds. Damage and magazine come from the gun catalogue when it is equipped.
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"

namespace fl {

struct WeaponDesign {
    float bulletRange = 100;  // length of the hit ray
    float fireRate = 0;       // minimum seconds between two damaging shots
    float reloadTime = 2;
    float aimFOV = 40;  // field of view while aiming
    AssetRef<AudioClip> shotClip;
    AssetRef<AudioClip> reloadClip;

    static design::Table<WeaponDesign> Fields();
};

}  // namespace fl
