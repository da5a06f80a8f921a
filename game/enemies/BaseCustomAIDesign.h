#pragma once
// What designers set on every ordinary enemy brain: whether it starts alerted or halts on its
// path, how far its alert spreads, its coin reward and extra health, how it looks once dead and
// its cries. The enemy's kind (sniper, mini-boss, boss variant) is the scene's choice.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace fl {

struct BaseCustomAIDesign {
    bool isAlerted = false;         // may also be set by the boss cut scene
    bool isStopable = false;        // halts, idle, at its first patrol point
    AssetRef<Material> deadMat;     // grey body
    AssetRef<Texture> deadFaceMat;  // grey face texture
    float killReward = 100;
    std::vector<AssetRef<AudioClip>> DeadClip;         // one at random at death
    std::vector<AssetRef<AudioClip>> GetMeleeHitClip;  // one at random per hit
    int healthAddOn = 0;                               // added to the remote health by ChangeHealth
    float alertRadius = 70;

    static design::Table<BaseCustomAIDesign> Fields();
};

}  // namespace fl
