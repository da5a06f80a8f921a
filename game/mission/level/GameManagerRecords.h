#pragma once
// The mission director's level catalogue: chapters of levels of waves, authored in the
// gameplay scene. GameManager names them as its own nested records (GameManager::Waves...).
// The director writes only Waves::noOfEnemies, which doubles as the remaining-enemy count.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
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
    Quaternion startAngle;
    float minVerticalCameraAngle = 0;
    float maxVerticalCameraAngle = 0;
    float minHorizontalCameraAngle = 0;
    float maxHorizontalCameraAngle = 0;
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
    Ref<Transform> lerpCamTarget;
    Ref<Transform> virtualDollyCam;
    Ref<GameObject> waveObject;
    std::shared_ptr<AudioClip> levelVoiceOver;
    WeaponType voiceOverPlayedBy = WeaponType::Pistol;
    bool walkByDefaultFemale = false;
    std::vector<Ref<Transform>> targetPosFemaleList;
    bool walkByDefaultMale = true;
    std::vector<Ref<Transform>> targetPosMaleList;
    std::vector<Ref<GameObject>> enablesObjectInWave;
    std::vector<Ref<GameObject>> disablesObjectInWave;
    Ref<GameObject> breakableLock;
    Ref<InteractableProps> barrelToExplode;
    std::vector<CameraAnglesForPlayer> cameraAngles;
};

struct Levels {
    Ref<GameObject> levelObject;
    Ref<Transform> startingPosPlayer1;
    Ref<Transform> startingPosPlayer2;
    bool endingDifferent = false;  // the bomb level
    bool showMiniBossTarget = false;
    Ref<GameObject> miniBossObj;
    float defaultFOV = 60;
    std::vector<Waves> waves;
};

struct Chapters {
    std::vector<Levels> levels;  // "CurrentLevel" indexes this
};

}  // namespace mission
}  // namespace fl
