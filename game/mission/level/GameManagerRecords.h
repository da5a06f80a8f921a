#pragma once
// The mission director's level catalogue: chapters of levels of waves. Content is read straight
// into these records through their field tables; their scene-object references are names until
// the level's objects exist. GameManager names them as its own nested records
// (GameManager::Waves...). The director writes only Waves::noOfEnemies, which doubles as the
// remaining-enemy count, on its own copy: every scene load copies the records afresh.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/mission/level/LevelTypes.h"

namespace fl {

class InteractableProps;

namespace mission {

// One player's camera set-up for a wave; the first entry of the controlled player's type wins.
struct CameraAnglesForPlayer {
    WeaponType playerType = WeaponType::Pistol;
    Vector3 shoulderOffset;
    Vector3 lookAtPos;
    Quaternion startAngle;  // content gives Euler degrees
    float minVerticalCameraAngle = 0;
    float maxVerticalCameraAngle = 0;
    float minHorizontalCameraAngle = 0;
    float maxHorizontalCameraAngle = 0;

    static design::Table<CameraAnglesForPlayer> Fields();
};

struct Waves {
    int adTime = 0;  // kept for the data
    WeaponType playerType = WeaponType::Pistol;                            // who is controlled
    PlayerMovementType showPlayer = PlayerMovementType::Both;              // who is shown
    PlayerMovementType movePlayerInThisWave = PlayerMovementType::Sniper;  // who walks
    bool shotAtPlayerPistolOnStart = false;
    int noOfEnemies = 0;  // kills that end the wave; counted down during play
    float nextWaveDelayTime = 1.5f;
    bool askingForHelp = false;
    bool inCoverByDefault = false;
    bool showControls = false;
    bool useOnlyLerp = false;
    SceneRef<Transform> lerpCamTarget;
    SceneRef<Transform> virtualDollyCam;  // content names the point the scene's dolly shot stands at
    Ref<GameObject> waveObject;           // the scene's own, one per wave
    AssetRef<AudioClip> levelVoiceOver;
    WeaponType voiceOverPlayedBy = WeaponType::Pistol;
    bool walkByDefaultFemale = false;
    std::vector<SceneRef<Transform>> targetPosFemaleList;
    bool walkByDefaultMale = true;
    std::vector<SceneRef<Transform>> targetPosMaleList;
    std::vector<SceneRef<GameObject>> enablesObjectInWave;
    std::vector<SceneRef<GameObject>> disablesObjectInWave;
    SceneRef<GameObject> breakableLock;
    SceneRef<InteractableProps> barrelToExplode;
    std::vector<CameraAnglesForPlayer> cameraAngles;  // read through their own table

    static design::Table<Waves> Fields();
};

struct Levels {
    Ref<GameObject> levelObject;  // the scene's own
    SceneRef<Transform> startingPosPlayer1;
    SceneRef<Transform> startingPosPlayer2;
    bool endingDifferent = false;  // the bomb level
    bool showMiniBossTarget = false;
    SceneRef<GameObject> miniBossObj;  // content: "miniBoss"
    float defaultFOV = 60;
    std::vector<Waves> waves;

    static design::Table<Levels> Fields();
};

struct Chapters {
    std::vector<Levels> levels;  // "CurrentLevel" indexes this
};

}  // namespace mission
}  // namespace fl
