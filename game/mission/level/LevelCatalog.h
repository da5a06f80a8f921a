#pragma once
// Authored level data outside the mission director: the chapter assets the menu and the
// level-complete bar read, the menu's level and chapter widgets, and the sniper-scene flow's
// levels and waves. Designers fill every field; the code only ever writes Wave::noOfEnemies.
// Fields marked "kept for the data" are authored but read by no code.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetCatalog.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/LevelTypes.h"

namespace fl {

class Image;
class Text;
class ParticleSystem;
class InteractableProps;

// One level of a chapter as the menu's chapter panel shows it.
struct LevelDetails {
    std::string levelName;          // kept for the data
    bool isBoss = false;            // kept for the data
    bool showWeaponUpgrate = false; // the menu offers the upgrade dialogue before this level
    std::string levelDetails;       // kept for the data
    WeaponType weaponType = WeaponType::Pistol;  // kept for the data
    AssetRef<Sprite> levelImage;
    int levelReward = 0;
    int totalTarget = 0;

    static design::Table<LevelDetails> Fields();
};

// A chapter asset: its panel texts and one LevelDetails per level, in play order.
class ChapterData : public Asset {
public:
    std::string chapterName;  // kept for the data
    std::string chapterDescription;
    std::string location;
    std::string mission;
    // Global number of the chapter's first level: "CurrentLevel" minus this finds the
    // level's entry in levelDetails and its mark on the progress bar.
    int startingIndexForLevel = 0;
    AssetRef<Sprite> bossImage;
    std::vector<LevelDetails> levelDetails;  // read through their own table

    static design::Table<ChapterData> Fields();
};

// An authored asset with one sprite; declared for the data, read by nothing.
class Chapters : public Asset {
public:
    std::shared_ptr<Sprite> bossImage;
};

// The menu's level button widgets; no code reads them.
struct LevelButtons {
    std::string name;
    Ref<Image> hue;
    Ref<Image> animation;
    Ref<Image> bgPanel;
    Ref<Image> gunType;
    Ref<GameObject> bossMission;
    Ref<Text> missionNumber;
    Ref<ParticleSystem> particleSystem;
};

// The menu's chapter panel widgets.
struct ChaptersItemsForInspector {
    Ref<Text> txtName;
    Ref<Text> txtDescription;
    Ref<Text> txtLocation;
    Ref<Text> txtMission;
    Ref<Text> txtTarget;
    Ref<Text> txtReward;
    Ref<Image> imgChapter;
    Ref<Image> bossImage;
    Ref<Transform> levelProgressParent;
    Prefab levelProgressTemplate;  // one progress-bar mark
};

// A wave of the sniper-scene flow.
struct Wave {
    int adTime = 0;                   // seconds before the advert panel; negative: none
    float minCameraAngle = 0;         // kept for the data
    int CameraAngle = 0;              // kept for the data
    float maxCameraAngle = 0;         // kept for the data
    float verticalCameraAngle = 0;    // kept for the data
    int noOfEnemies = 0;              // counted down during play
    std::string animationToPlay;
    std::string animationToPlayTwo;
    Ref<GameObject> breakableLock;
    Ref<GameObject> objsToDisable;
    Ref<GameObject> objsToEnable;
    Ref<GameObject> objsToEnableTwo;
    Ref<InteractableProps> barrelToExplode;
};

// A level of the sniper-scene flow.
struct Level {
    Ref<Transform> PlayerSpawnPoint;  // kept for the data
    Ref<GameObject> levelObject;
    bool forceGoToMenu = false;
    bool isBossLevel = false;         // kept for the data
    bool showSniperHolster = false;
    bool hasKeys = false;             // kept for the data
    bool showMiniBossTarget = false;
    std::vector<Wave> Waves;
    std::vector<Ref<GameObject>> wavesObject;  // parallel to Waves
};

}  // namespace fl
