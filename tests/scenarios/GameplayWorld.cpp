/*
 * Drives the real gameplay scene from code. An arena level is written as JSON, parsed by the
 * content loader and appended to the shipped content; a world then registers scenes that build
 * from that content, and loading stores the chosen chapter and level before building the scene.
 * After that, callers step the world, inject touches on the fire button and read the state back.
 * Most queries go through the single game manager instance, so they look it up anew on each call
 * because a scene load can replace it.
 */
#include "tests/scenarios/GameplayWorld.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/AssetCatalog.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"
#include "scenes/GameplayScene.h"
#include "tests/scenarios/Touches.h"

namespace fl::scenarios {

namespace {

using nlohmann::json;

constexpr int kRowLength = 10;
// A label for the loader and for the chapter's file list. The level itself comes from
// ArenaDocument and is not read from this path.
constexpr const char* kArenaFile = "bench/arena.json";

json At(float x, float y, float z) { return json::array({x, y, z}); }

// One metre high with its centre at 0.5, so it rests on the ground at y = 0.
json Crate(const std::string& name, float x, float z) {
    return {{"name", name}, {"position", At(x, 0.5f, z)}, {"size", At(2.4f, 1, 0.6f)}, {"nav", "obstacle"},
            {"material", "mat_crate"}};
}

// A yard 40 by 60 m: player1 walks from her start into a cover spot behind a crate; the
// soldiers stand in rows of ten, 20 to 36 m away, each with a crate, a cover spot behind it
// and a two-point patrol.
json ArenaDocument(const ArenaOptions& o) {
    json geometry = json::array();
    // Covers x from -20 to 20 and z from -20 to 40, with its top at y = 0. The walls are 1 thick
    // and centred at 20.5 to each side, so their inner faces meet the edge of the ground.
    geometry.push_back({{"name", "ground"}, {"position", At(0, -0.5f, 10)}, {"size", At(40, 1, 60)},
                        {"nav", "walkable"}, {"material", "mat_ground"}});
    geometry.push_back({{"name", "wall_left"}, {"position", At(-20.5f, 1.5f, 10)}, {"size", At(1, 3, 60)},
                        {"nav", "obstacle"}, {"material", "mat_wall"}});
    geometry.push_back({{"name", "wall_right"}, {"position", At(20.5f, 1.5f, 10)}, {"size", At(1, 3, 60)},
                        {"nav", "obstacle"}, {"material", "mat_wall"}});
    // 1.3 in front of the cover point at z = -6. The soldiers' crates keep the same distance on
    // the side facing her.
    geometry.push_back(Crate("p1_crate", 0, -4.7f));
    json points = json::array({{{"name", "p1_start"}, {"position", At(0, 0, -12)}},
                               {{"name", "p1_cover"}, {"position", At(0, 0, -6)}}});
    json enemies = json::array();
    // Column is i % 10 and row is i / 10: i = 12 gives column 2 and row 1, so "e13" has its cover
    // at x = -7.5, z = 20. Up to 40 enemies fit well, with the last patrol points at z = 34; a
    // fifth row would put them on the ground's edge at 40.
    for (int i = 0; i < o.enemies; ++i) {
        const float x = -13.5f + 3.0f * static_cast<float>(i % kRowLength);
        const float z = 14.0f + 6.0f * static_cast<float>(i / kRowLength);
        std::string name = "e";  // appended: GCC 12 warns falsely on "e" + std::string
        name += std::to_string(i + 1);
        geometry.push_back(Crate(name + "_crate", x, z - 1.3f));
        points.push_back({{"name", name + "_cover"}, {"position", At(x, 0, z)}, {"rotation", At(0, 180, 0)}});
        points.push_back({{"name", name + "_a"}, {"position", At(x + 1, 0, z + 2)}});
        points.push_back({{"name", name + "_b"}, {"position", At(x - 1, 0, z + 2)}});
        // Starts on its own first patrol point, "_a", and refers to its points by name, so these
        // strings must match the ones pushed above.
        json enemy = {{"name", name},
                      {"archetype", "armed"},
                      {"position", At(x + 1, 0, z + 2)},
                      {"rotation", At(0, 180, 0)},
                      {"cover", name + "_cover"},
                      {"path", json::array({name + "_a", name + "_b"})}};
        if (o.keepShooting) enemy["overrides"] = {{"allowCover", false}, {"shootDuration", json::array({60, 60})}};
        enemies.push_back(std::move(enemy));
    }
    json angle = {{"playerType", "Pistol"},          {"shoulderOffset", At(0.5f, -0.4f, 0)},
                  {"lookAtPos", At(0, 0, 10)},        {"startAngle", At(0, 0, 0)},
                  {"verticalCameraAngle", {-20, 20}}, {"horizontalCameraAngle", {-55, 55}}};
    // One-element lists are wrapped in json::array because bare braces round a single value can be
    // taken as the value itself. The enemy count must equal the length of the enemies list, and
    // both come from the same option.
    json wave = {{"playerType", "Pistol"},
                 {"showPlayer", "Pistol"},
                 {"movePlayerInThisWave", "Pistol"},
                 {"noOfEnemies", o.enemies},
                 {"showControls", true},
                 {"targetPosFemaleList", json::array({"p1_cover"})},
                 {"cameraAngles", json::array({angle})},
                 {"enemies", std::move(enemies)}};
    return {{"name", "Bench Arena"},
            {"defaultFOV", 60},
            {"startingPosPlayer1", "p1_start"},
            {"geometry", std::move(geometry)},
            {"points", std::move(points)},
            {"zones", json::array({{{"name", "p1_cover_zone"},
                                    {"tag", "Cover"},
                                    {"position", At(0, 1, -6)},
                                    {"size", At(2, 2, 2)},
                                    {"coverType", "CoverRight"}}})},
            {"waves", json::array({std::move(wave)})}};
}


// Gives the zero point when there is no manager, no button or no RectTransform, so a touch made
// then lands at (0, 0) and not on the button.
Vector2 FireButtonCentre() {
    GameManager* g = GameManager::Instance.get();
    auto* rect = g && g->shootBtn ? dynamic_cast<RectTransform*>(&g->shootBtn->transform()) : nullptr;
    return rect ? rect->ScreenRect().center() : Vector2{};
}

}  // namespace

// The environment variable wins when it is set. Otherwise three steps up from
// tests/scenarios/GameplayWorld.cpp lead to the source root, which depends on the path the
// compiler was given for this file.
std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("FIELDLINE_SOURCE_DIR")) return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

ContentPaths ShippedContent() { return ContentPaths::At(SourceDir() / "content"); }

// Works on content loaded anew for each call, so its changes do not reach other worlds. On failure
// the returned content is null and problems says why; problems can also be filled when the arena
// did load, so check both.
ArenaContent LoadArena(const ArenaOptions& options) {
    auto content = std::make_shared<content::GameContent>(content::LoadContent(ShippedContent()));
    ArenaContent out;
    ContentProblems problems;
    std::unique_ptr<content::LevelData> arena =
        content::ParseLevel(ArenaDocument(options), kArenaFile, content->archetypes, content->assets, problems);
    for (const ContentProblem& p : problems.list()) out.problems.push_back(p.ToString());
    if (!arena || content->chapters.empty()) {
        out.problems.push_back("the arena could not be added to the shipped content");
        return out;
    }
    // Floats near one million are 0.0625 apart, so a hit of 4 is subtracted exactly. At one
    // billion the step would be 64 and the hit would vanish.
    if (options.invinciblePlayers)
        for (content::PlayerContent* p : {&content->gameplay.player1, &content->gameplay.player2})
            p->health.health = p->health.maxHealth = 1e6f;  // small enough that a hit of 4 still shows in a float

    // Appended after the shipped levels: its index is past the first level, whose soldiers do
    // no damage, so every hit on the player takes the full path.
    content::ChapterContent& chapter = content->chapters.front();
    // A copy of the first level's details serves as a template, so the fields not set below have
    // usable values and the first level keeps its own. The details, file and level lists each grow
    // by one entry, which keeps the arena at the same index in all three.
    LevelDetails details = chapter.data->levelDetails.front();
    // Read before the level is moved into the chapter below, after which its name may be empty.
    details.levelName = arena->name;
    details.totalTarget = options.enemies;
    chapter.data->levelDetails.push_back(details);
    chapter.levelFiles.push_back(kArenaFile);
    chapter.levels.push_back(std::move(*arena));
    out.level = static_cast<int>(chapter.levels.size()) - 1;
    out.content = std::move(content);
    return out;
}

// Registers the scenes but loads none. Call Load before using director or levelData.
GameplayWorld::GameplayWorld(std::shared_ptr<const content::GameContent> c) : content(std::move(c)) {
    // What RegisterGameScenes does, from content already in memory. "Menu" is an empty
    // stand-in so the exits that leave for it have somewhere to go.
    world.GetSystem<AssetCatalog>().LoadFile(ShippedContent().assets());
    // The scene callback holds its own shared pointer, so the content stays alive for as long as
    // the scene can be built.
    auto shared = content;
    world.scenes().Register(kGameplaySceneName, [shared](World& w) { BuildGameplayScene(w, *shared); });
    world.scenes().Register("Menu", [](World&) {});
}

// Takes the level first and the chapter second, the reverse of Load and of the other loading
// constructor.
GameplayWorld::GameplayWorld(int level, int chapter, const ContentPaths& paths) {
    content = RegisterGameScenes(world, paths);
    Load(chapter, level);
}

// Needs a loaded gameplay scene, because the instance is dereferenced without a check. Player
// gives null in that case instead.
GameManager& GameplayWorld::director() const { return *GameManager::Instance; }

// Follows the manager's current numbers, so it changes when the game moves on to another level. An
// index outside the content throws from at().
const content::LevelData& GameplayWorld::levelData() const {
    const GameManager& g = director();
    return content->chapters.at(static_cast<size_t>(g.currentChapter)).levels.at(static_cast<size_t>(g.currentLevel));
}

int GameplayWorld::levelCount() const {
    return content->chapters.empty() ? 0 : static_cast<int>(content->chapters.front().levels.size());
}

GameplayWorld::GameplayWorld(std::shared_ptr<const content::GameContent> c, int chapter, int level)
    : GameplayWorld(std::move(c)) {
    Load(chapter, level);
}

// The progress is stored first, so that it is already in place when LoadNow builds the scene.
void GameplayWorld::Load(int chapter, int level) {
    GlobalValue::CurrentChapter(chapter);
    GlobalValue::CurrentLevel(level);
    world.scenes().LoadNow(kGameplaySceneName);
}


ThirdPersonController* GameplayWorld::Player() const {
    GameManager* g = GameManager::Instance.get();
    return g ? g->ActivePlayerTPC() : nullptr;
}

// The condition fetches the manager and player again before every step, since either may change
// during one. StepUntil counts 60 steps to a second, so a limit of 2 allows 120 steps and one last
// check.
bool GameplayWorld::WaitForControl(double seconds) {
    return StepUntil(
        [] {
            GameManager* g = GameManager::Instance.get();
            ThirdPersonController* c = g ? g->ActivePlayerTPC() : nullptr;
            return c && c->canControl && g->shootBtn && g->shootBtn->activeInHierarchy() && !Walking(*c) &&
                   c->currentWeapon;
        },
        seconds);
}

// A snapshot: an enemy in the list may die in the next step, so ask again after stepping.
std::vector<EnemyAI*> GameplayWorld::Enemies() const {
    std::vector<EnemyAI*> out;
    for (EnemyAI* e : world.FindObjectsOfType<EnemyAI>())
        if (!e->isDead && e->enabled()) out.push_back(e);
    return out;
}

int GameplayWorld::ShootingEnemies() const {
    int n = 0;
    // The comparison adds 1 when true and 0 when false.
    for (EnemyAI* e : Enemies()) n += e->currentState == State::Shooting;
    return n;
}

// The position is worked out at the moment of the call, so wait until the button is on screen. The
// flag lets ReleaseFire know that a touch is open.
void GameplayWorld::PressFire() {
    world.input().Inject({0, InputEventKind::TouchDown, kFinger, FireButtonCentre()});
    fingerDown_ = true;
}

void GameplayWorld::ReleaseFire() {
    // Without a finger down there is nothing to lift, so calling this twice or before any press
    // sends no stray event.
    if (!fingerDown_) return;
    // Uses the same finger id as the press, so the two events form one touch.
    world.input().Inject({0, InputEventKind::TouchUp, kFinger, FireButtonCentre()});
    fingerDown_ = false;
}

// Needs both the held button and the aiming state, so it is still false just after a press if the
// character has not yet begun to aim.
bool GameplayWorld::Aiming() const {
    const ThirdPersonController* c = Player();
    return c && c->shootPressed && c->IsAiming;
}

bool GameplayWorld::LevelOver() const {
    GameManager* g = GameManager::Instance.get();
    if (!g) return false;
    // Checks each panel's own flag and not that of its parents. Without a manager the answer is
    // false, so a scene that has been left does not count as a finished level.
    return (g->levelFail && g->levelFail->activeSelf()) || (g->levelComplete && g->levelComplete->activeSelf());
}

}  // namespace fl::scenarios
