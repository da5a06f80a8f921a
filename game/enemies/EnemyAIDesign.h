#pragma once
// What designers set on the ordinary enemy brain itself: its shooting bursts, aim and damage,
// whether it waits in cover, how it dies, and its sounds. Cover spots, paths, the gun and the
// bodies are scene objects the scene wires.
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/math/Vector3.h"

namespace fl {

struct EnemyAIDesign {
    float minShootDuration = 2;  // a burst lasts a random time between these, seconds
    float maxShootDuration = 5;
    float shootInterval = 1;  // between shots within a burst
    float rotateSpeed = 5;    // interpolation factor per second toward the player
    float shootingRange = 50;
    float shootingCooldown = 2;  // after a burst, before cover is taken again
    float gunInaccuracy = 1;     // added per axis to the unit aim direction
    float defaultDamageValue = 5;
    bool allowCover = true;  // crouches and waits in cover before shooting
    float bulletForce = 10;  // impulse of the visible bullet
    bool deathByRagdoll = false;
    Vector3 forceDirection{0, 0, -1};  // the push on the ragdoll
    float forceMagnitude = 500;
    AssetRef<AudioClip> ShootClip;
    AssetRef<AudioClip> oneTimeVoiceover;  // optional, spoken once
    AssetRef<AudioClip> bossTauntOne;      // the boss variant's, as its health falls
    AssetRef<AudioClip> bossTauntTwo;
    AssetRef<AudioClip> bossTauntThree;

    static design::Table<EnemyAIDesign> Fields();
};

}  // namespace fl
