#pragma once
// The director's designer values, each with its default, and their field tables: content's
// "director" section of the gameplay scene is read through the first, a bomb level's "bomb"
// object through the second. GameManager inherits both.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneRef.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace fl {

struct GameManagerDesign {
    float alertRadius = 20;  // around the controlled player
    float coinDelayTimer = 1.5f;
    float coinTextDelayTimer = 2.5f;
    std::vector<AssetRef<Material>> maleMaterial;    // by "CurrentMale"
    std::vector<AssetRef<Material>> femaleMaterial;  // by "CurrentFemale"
    std::vector<AssetRef<Texture>> textures;         // enemy body skins
    std::vector<AssetRef<Texture>> textureForFace;   // face skins, parallel to textures
    AssetRef<Sprite> enemyImage;
    AssetRef<Sprite> miniBossImage;
    AssetRef<AudioClip> music;  // what gameplayAudioSource plays
    AssetRef<AudioClip> HeadShotClip;
    AssetRef<AudioClip> rewardCoinsClip;
    AssetRef<AudioClip> MissionCompleteClip;
    AssetRef<AudioClip> MissionFailClip;
    AssetRef<AudioClip> coinsHitSound;
    AssetRef<AudioClip> levelProgressBarSound;

    static design::Table<GameManagerDesign> Fields();
};

// A bomb level's set-up (Levels::endingDifferent); its scene references are names until the
// level is built.
struct BombLevelDesign {
    float totalTime = 10;                    // seconds on the bomb timer
    SceneRef<GameObject> rope;               // the rope holding the hostages
    SceneRef<GameObject> fireParticles;      // content: "fire"
    SceneRef<Transform> targetPosFemalePos;  // content: "playerEnd", where player1 walks at the ending

    static design::Table<BombLevelDesign> Fields();
};

}  // namespace fl
