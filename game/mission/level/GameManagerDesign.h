#pragma once
// The director's designer values, each with its default, and their field table: content's
// "director" section of the gameplay scene is read through it. GameManager inherits it.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace fl {

struct GameManagerDesign {
    float alertRadius = 20;  // around the controlled player
    float coinDelayTimer = 1.5f;
    float coinTextDelayTimer = 2.5f;
    float totalTime = 10;  // a bomb level's seconds; its level sets it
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

    // The director section's keys (totalTime comes with a level's bomb set-up instead).
    static design::Table<GameManagerDesign> Fields();
};

}  // namespace fl
