#include "scenes/gameplay/SceneBuilder.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/mission/GlobalValue.h"
#include "scenes/GameLayers.h"

namespace fl::gameplay {

namespace {

int Clamp(int value, size_t count) { return count == 0 ? -1 : std::clamp(value, 0, static_cast<int>(count) - 1); }

}  // namespace

SceneBuilder::SceneBuilder(World& world, const content::GameContent& content)
    : world_(world), content_(content), assets_(world.GetSystem<AssetCatalog>()), ui_(world, assets_) {}

GameObject* SceneBuilder::Object(const std::string& name, Transform* parent) {
    return world_.CreateGameObject(name, parent);
}

void SceneBuilder::Build() {
    layers::NameGameLayers();
    // The navmesh is baked when the scene has been built, with these settings.
    world_.GetSystem<NavMeshSystem>().settings().cellSize = content_.gameplay.navmesh.cellSize;
    ChooseLevel();
    // The director comes first: it wakes first and hides the players, the level and its waves
    // before anything under them wakes.
    director_ = Object("GameManager")->AddComponent<GameManager>();
    // A copy of the loaded design, so nothing the director writes in play reaches the content.
    GameManagerDesign& design = *director_;
    design = content_.gameplay.director;
    design::ResolveAssets(design, GameManagerDesign::Fields(), assets_);
    BuildCamera();
    BuildHud();
    BuildControls();
    BuildScreens();
    BuildTutorial();
    VirtualCamera* femaleCamera = nullptr;
    VirtualCamera* maleCamera = nullptr;
    player1_ = BuildPlayer("player1", WeaponType::Pistol, content_.gameplay.player1, femaleCamera);
    player2_ = BuildPlayer("player2", WeaponType::Sniper, content_.gameplay.player2, maleCamera);
    director_->player1 = player1_;
    director_->player2 = player2_;
    director_->femaleCamera = femaleCamera;
    director_->maleCamera = maleCamera;
    BuildCatalogue();
    FillDirector();
}

// The same choice the director makes at creation, so the level built is the one it plays.
void SceneBuilder::ChooseLevel() {
    chapter_ = Clamp(GlobalValue::CurrentChapter(), content_.chapters.size());
    if (chapter_ < 0) {
        Log::Error("scene Vantorq: the content has no chapter; the director has nothing to play");
        return;
    }
    const auto& levels = content_.chapters[static_cast<size_t>(chapter_)].levels;
    level_ = Clamp(GlobalValue::CurrentLevel(), levels.size());
    if (level_ >= 0) levelData_ = &levels[static_cast<size_t>(level_)];
}

void SceneBuilder::BuildCatalogue() {
    for (size_t c = 0; c < content_.chapters.size(); ++c) {
        const content::ChapterContent& chapter = content_.chapters[c];
        mission::Chapters record;
        for (size_t l = 0; l < chapter.levels.size(); ++l) {
            const content::LevelData& data = chapter.levels[l];
            mission::Levels level;
            if (static_cast<int>(c) == chapter_ && static_cast<int>(l) == level_) {
                BuildLevel(data, level, static_cast<int>(l));
            } else {
                // Never shown in this scene: its records keep their values, their names resolve to nothing.
                level = data.record;
                level.levelObject = Object("Level " + std::to_string(l + 1) + " (other)");
                for (const auto& w : data.waves) level.waves.push_back(w.record);
            }
            record.levels.push_back(std::move(level));
        }
        director_->chapters.push_back(std::move(record));

        // The chapter asset with its sprites taken from this World's catalogue.
        auto data = std::make_shared<ChapterData>(*chapter.data);
        design::ResolveAssets(*data, ChapterData::Fields(), assets_);
        for (LevelDetails& details : data->levelDetails)
            design::ResolveAssets(details, LevelDetails::Fields(), assets_);
        director_->chapterData.push_back(std::move(data));
    }
}

void SceneBuilder::FillDirector() {
    GameManager& g = *director_;

    // The director's own source plays the music: the boss cut scene stops it for the boss's
    // music and starts it again afterwards. The level end's one-shots have a source of their
    // own, so they are not held to the music's volume.
    auto* music = g.gameObject().AddComponent<fl::AudioSource>();
    music->clip = g.music;
    music->loop = true;
    g.gameplayAudioSource = music;
    auto* effects = Object("Effects", &g.transform())->AddComponent<fl::AudioSource>();
    effects->playOnAwake = false;
    g.AudioSource = effects;
    auto* voice = Object("Voice Over", &g.transform())->AddComponent<fl::AudioSource>();
    voice->playOnAwake = false;
    g.voiceOverAudioSource = voice;
    for (GameObject* player : {player1_, player2_})
        if (auto* source = player->GetComponent<fl::AudioSource>()) g.sfxSources.push_back(source);
}

GameObject* SceneBuilder::Named(const std::string& name, const std::string& usedBy) {
    if (name.empty()) return nullptr;
    auto it = named_.find(name);
    if (it != named_.end()) return it->second;
    Log::Error("scene Vantorq: " + usedBy + " names \"" + name + "\", which the level does not have; left empty");
    return nullptr;
}

Transform* SceneBuilder::PointNamed(const std::string& name, const std::string& usedBy) {
    GameObject* go = Named(name, usedBy);
    return go ? &go->transform() : nullptr;
}

std::vector<Ref<Transform>> SceneBuilder::PointsNamed(const std::vector<std::string>& names,
                                                      const std::string& usedBy) {
    std::vector<Ref<Transform>> out;
    for (const auto& n : names)
        if (Transform* t = PointNamed(n, usedBy)) out.emplace_back(t);
    return out;
}

}  // namespace fl::gameplay
