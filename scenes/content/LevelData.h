#pragma once
// A level as its content file describes it: the director's Levels and Waves records, and what
// the scene builder makes of the rest: boxes of geometry, named points, trigger zones, props,
// the bomb set-up and the waves' enemies. Scene objects are named here and resolved by name
// when the scene is built; the validator checks that every name resolves.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/mission/level/GameManagerDesign.h"
#include "game/mission/level/GameManagerRecords.h"
#include "game/mission/level/InteractableProps.h"
#include "game/mission/level/LevelTypes.h"
#include "game/player/CoverType.h"
#include "scenes/content/EnemyTuning.h"

namespace fl::content {

// Position and rotation (Euler angles in degrees) in the level's space.
struct Pose {
    Vector3 position;
    Vector3 rotation;
};

// What a box of geometry is for the navmesh.
enum class NavRole { None, Walkable, Obstacle };

struct BoxData {
    std::string name;
    Pose pose;
    Vector3 size{1, 1, 1};
    std::string layer = "Default";
    NavRole nav = NavRole::Obstacle;
    bool collider = true;
    std::string material;  // asset name, optional
    std::string pointer;
};

// A named transform: waypoints, starts, cover spots, patrol paths, run points, camera targets.
struct PointData {
    std::string name;
    Pose pose;
    std::string pointer;
};

enum class ZoneShape { Box, Sphere };

// A trigger volume. The tag "Cover" makes a cover spot (on the cover layer, with a
// CoverHandler); the other tags are the object tags the player and enemies react to.
struct ZoneData {
    std::string name;
    std::string tag;
    ZoneShape shape = ZoneShape::Box;
    Vector3 size{2, 2, 2};
    float radius = 1;
    Pose pose;
    CoverType coverType = CoverType::CoverRight;
    int wave = -1;  // -1: part of the level; otherwise lives under that wave's object
    bool active = true;
    std::string pointer;
};

enum class PropKind { Barrel, SecurityCamera, Car, Door, Lock, Rope, Fire };

struct PropData {
    std::string name;
    PropKind kind = PropKind::Barrel;
    Pose pose;
    Vector3 size{1, 1, 1};
    bool active = true;
    // Barrels and security cameras.
    std::vector<std::string> chain;  // surroundingBarrels
    InteractablePropsDesign blast;
    // Cars: the alarm.
    std::string clip;
    // Security cameras: the sweep, degrees each side of the rest pose.
    float sweep = 30;
    std::string pointer;
};

struct GuardData {
    std::string name;
    Pose pose;
    std::string target;  // a point name: where the guard runs at the bomb ending
    std::string pointer;
};

// The bomb level's set-up (Levels.endingDifferent): the director's values, and the guards the
// scene builds.
struct BombData {
    BombLevelDesign design;
    std::vector<GuardData> guards;
    std::string pointer;
};

// The boss introduction: a trigger volume the player walks into, which plays a letterboxed
// cut scene from its own camera, then releases the boss and the enemies it brings.
struct BossCutSceneData {
    std::string name;
    Pose pose;
    Vector3 size{3, 2, 3};
    int wave = -1;  // -1: part of the level; otherwise lives under that wave's object
    std::string boss;                          // an enemy name
    std::vector<std::string> enemiesToEnable;  // enemy names (they start inactive)
    std::string camera;                        // a point: where the cut-scene camera stands
    std::string music;                         // asset names
    std::string voice;
    std::string title;  // the boss's title card
    std::string pointer;
};

struct EnemyData {
    std::string name;
    std::string archetype;
    Pose pose;
    std::string cover;        // coverPoint
    std::string secondCover;  // boss variant
    std::vector<std::string> path;    // pathPoints (a mini-boss's run points)
    std::vector<std::string> covers;  // miniBossCovers, by run index
    EnemyTuning tuning;               // the archetype with this enemy's overrides
    bool active = true;               // false: a cut scene brings it in
    std::string pointer;
};

// A wave: the director's record, read straight from the file through its tables (its scene
// references are names until the scene is built), and what the scene builds for it.
struct WaveData {
    mission::Waves record;
    float dollySeconds = 2;  // how long the dolly camera holds before the HUD comes on
    std::vector<EnemyData> enemies;
    std::string pointer;
};

struct LevelData {
    std::string file;  // relative to the content root
    std::string name;
    mission::Levels record;  // its waves are those of `waves`, added when the scene is built
    std::vector<BoxData> geometry;
    std::vector<PointData> points;
    std::vector<ZoneData> zones;
    std::vector<PropData> props;
    std::optional<BombData> bomb;
    std::optional<BossCutSceneData> bossCutScene;
    std::vector<WaveData> waves;

    const PointData* FindPoint(const std::string& name) const;
    const PropData* FindProp(const std::string& name) const;
    const ZoneData* FindZone(const std::string& name) const;
    const EnemyData* FindEnemy(const std::string& name) const;
};

const char* ToString(PropKind kind);

}  // namespace fl::content
