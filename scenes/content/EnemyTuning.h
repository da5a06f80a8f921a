#pragma once
// An enemy as designers describe it: an archetype (armed soldier, sniper, mini-boss, boss
// variant) with the design records of its brain, its health and its agent, and what the scene
// builder makes of it besides; a level's enemy may override any of them field by field.
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgentDesign.h"
#include "engine/render/Material.h"
#include "game/enemies/BaseCustomAIDesign.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyAIDesign.h"
#include "game/player/GlobalHealthDesign.h"

namespace fl::content {

enum class EnemyKind { Armed, Sniper, MiniBoss, Boss };

// One hit collider of the skeleton, in the enemy's local space.
struct BodyPartData {
    BodyParts part = BodyParts::Hips;
    Vector3 center;
    Vector3 size{0.3f, 0.3f, 0.3f};
};

// The scene builder's choices for an enemy, which no component holds as such.
struct EnemyBuild {
    bool visibleBullets = true;  // a bullet template to pool
    bool helmet = false;         // Costumes: worn before level index 12 when set
    bool vest = false;
    bool removeHat = false;
    bool faceRenderer = false;  // a second renderer with skin and face materials
    bool healthBar = true;      // the small canvas over the head
    AssetRef<Material> skinMaterial;

    static design::Table<EnemyBuild> Fields();
};

struct EnemyTuning {
    EnemyKind kind = EnemyKind::Armed;  // read first; an override cannot change it
    BaseCustomAIDesign baseAI;
    EnemyAIDesign ai;
    GlobalHealthDesign health;  // maxHealth follows health unless given
    NavMeshAgentDesign agent{.angularSpeed = 360};
    EnemyBuild build;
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
