#pragma once
// An enemy as designers describe it: an archetype (armed soldier, sniper, mini-boss, boss
// variant) with every designer value of the brain, its health and its body, which a level's
// enemy may override field by field.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/enemies/BodyParts.h"

namespace fl::content {

enum class EnemyKind { Armed, Sniper, MiniBoss, Boss };

// One hit collider of the skeleton, in the enemy's local space.
struct BodyPartData {
    BodyParts part = BodyParts::Hips;
    Vector3 center;
    Vector3 size{0.3f, 0.3f, 0.3f};
};

struct EnemyTuning {
    EnemyKind kind = EnemyKind::Armed;
    float health = 100;
    float maxHealth = 100;  // follows health unless given
    float killReward = 100;
    int healthAddOn = 0;
    float alertRadius = 70;
    bool isStopable = false;
    bool isAlerted = false;
    bool allowCover = true;
    bool deathByRagdoll = false;
    float minShootDuration = 2;
    float maxShootDuration = 5;
    float shootInterval = 1;
    float rotateSpeed = 5;
    float shootingRange = 50;
    float shootingCooldown = 2;
    float gunInaccuracy = 1;
    float defaultDamageValue = 5;
    float bulletForce = 10;
    float forceMagnitude = 500;
    bool visibleBullets = true;  // a bullet template to pool
    // The navigation agent.
    float speed = 3.5f;
    float stoppingDistance = 0.3f;
    // Looks.
    bool helmet = false;  // Costumes: worn before level index 12 when set
    bool vest = false;
    bool removeHat = false;
    bool faceRenderer = false;  // a second renderer with skin and face materials
    bool healthBar = true;      // the small canvas over the head
    std::string skinMaterial;
    std::string deadMat;
    std::string deadFaceMat;
    // Sounds (asset names).
    std::string shootClip;
    std::vector<std::string> deadClips;
    std::vector<std::string> hitClips;
    std::string oneTimeVoiceover;
    std::string bossTauntOne, bossTauntTwo, bossTauntThree;
    std::vector<BodyPartData> bodyParts;

    // How many kills this enemy reports to the director: one death, plus one per run for a
    // mini-boss (a run for every path point after the first).
    int KillsReported(size_t pathPoints) const {
        if (kind != EnemyKind::MiniBoss) return 1;
        return 1 + (pathPoints > 1 ? static_cast<int>(pathPoints) - 1 : 0);
    }
};

const char* ToString(EnemyKind kind);

}  // namespace fl::content
