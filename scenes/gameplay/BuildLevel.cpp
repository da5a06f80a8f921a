// The level built in full: ground and walls (navmesh sources), named points, trigger zones on
// their own layers, props with their shot bindings, the bomb set-up, and the waves.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/kits/TweenAnimation.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/level/BossCutScene.h"
#include "game/mission/level/CarAlarm.h"
#include "game/mission/level/DoorOpening.h"
#include "game/mission/level/EnemiesToEnable.h"
#include "game/mission/level/InteractableProps.h"
#include "game/mission/level/KeyDestroy.h"
#include "game/mission/level/ShotHitBinding.h"
#include "game/mission/level/VirtualCameraManager.h"
#include "game/player/CoverHandler.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/CameraSequence.h"
#include "scenes/gameplay/GeometryBox.h"
#include "scenes/gameplay/SceneBuilder.h"

namespace fl::gameplay {

namespace {

// Level data stores rotations as Euler angles, and this is where they turn into the quaternion the
// transform needs.
void Place(GameObject& go, const content::Pose& pose) {
    go.transform().SetPositionAndRotation(pose.position, Quaternion::Euler(pose.rotation));
}

// Kinds without a case, such as the security camera and the fire, fall through to concrete, so a
// new kind gets a valid material name even before it has its own.
const char* MaterialOf(content::PropKind kind) {
    switch (kind) {
        case content::PropKind::Barrel: return "mat_barrel";
        case content::PropKind::Car: return "mat_car";
        case content::PropKind::Door: return "mat_door";
        case content::PropKind::Lock: return "mat_lock";
        case content::PropKind::Rope: return "mat_rope";
        default: return "mat_concrete";
    }
}

// The effect is made ahead of time and left inactive, so its owner has just to switch the object
// on. The duration and loop settings are in place before that happens.
GameObject* Effect(World& world, const std::string& name, Transform& parent, float seconds, bool loop) {
    GameObject* go = world.CreateGameObject(name, &parent);
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->main.duration = seconds;
    particles->main.loop = loop;
    go->SetActive(false);
    return go;
}

}  // namespace

// The order of steps matters, because later steps look up objects by the names earlier ones
// registered. Points, level zones and props come before the bomb, whose guards need points;
// enemies come before the cut scene, which looks up the boss. The names in the record are resolved
// last, when everything is there to be found. BuildCamera and BuildScreens must already have run
// if the level has a cut scene.
void SceneBuilder::BuildLevel(const content::LevelData& level, mission::Levels& record, int index) {
    const std::string number = std::to_string(index + 1);
    // Pads to two digits: index 0 gives "Level 01", index 11 gives "Level 12", and index 99 gives
    // "Level 100" with no padding.
    const std::string title = "Level " + std::string(number.size() < 2 ? "0" : "") + number;
    // Beside the level object, so the navmesh baked right after the build sees them.
    GameObject* geometry = Object(title + " Geometry");
    BuildGeometry(level, geometry->transform());

    GameObject* root = Object(title + (level.name.empty() ? "" : " " + level.name));
    // The director plays a copy of the loaded records: what it writes in play stays in this scene.
    record = level.record;
    // Must follow the copy above, which replaces the whole record and would wipe this field.
    record.levelObject = root;
    Transform& r = root->transform();
    BuildPoints(level, r);
    GameObject* zones = Object("Zones", &r);
    // A negative wave number means the zone belongs to the whole level. The others are built in
    // the wave loop below under their wave's object, so they appear and vanish with it. A zone
    // whose number matches no wave is built by neither loop.
    for (const auto& zone : level.zones)
        if (zone.wave < 0) BuildZone(zone, zones->transform());
    BuildProps(level, r);
    BuildBomb(level, r);

    std::vector<GameObject*> waveObjects;
    // The waves are walked twice. This pass creates the objects, counting from 1 in their names
    // but from 0 in waveObjects; the later pass fills the records, when names from any wave can be
    // resolved.
    for (size_t w = 0; w < level.waves.size(); ++w) {
        GameObject* wave = Object("Wave " + std::to_string(w + 1), &r);
        waveObjects.push_back(wave);
        for (const auto& enemy : level.waves[w].enemies) BuildEnemy(enemy, wave->transform());
        for (const auto& zone : level.zones)
            if (zone.wave == static_cast<int>(w)) BuildZone(zone, wave->transform());
    }

    BuildCutScene(level, r, waveObjects);

    ResolveNames(record, mission::Levels::Fields(), level.file);
    for (size_t w = 0; w < level.waves.size(); ++w) {
        // The level data is const, so each wave record is copied before it is filled. waveObject
        // has to be set before FillWave, which hangs the dolly camera on it.
        mission::Waves wave = level.waves[w].record;
        wave.waveObject = waveObjects[w];
        FillWave(level.waves[w], wave, static_cast<int>(w));
        record.waves.push_back(std::move(wave));
    }
}

void SceneBuilder::BuildGeometry(const content::LevelData& level, Transform& root) {
    for (const auto& box : level.geometry) Register(box.name, BuildGeometryBox(world_, assets_, box, root));
}

// Points are empty objects that carry a pose. Registering them is what lets guards, cut scenes and
// wave cameras refer to them by name.
void SceneBuilder::BuildPoints(const content::LevelData& level, Transform& root) {
    GameObject* points = Object("Points", &root);
    for (const auto& point : level.points) {
        GameObject* go = Object(point.name, &points->transform());
        Place(*go, point.pose);
        Register(point.name, go);
    }
}

void SceneBuilder::BuildZone(const content::ZoneData& zone, Transform& parent) {
    GameObject* go = Object(zone.name, &parent);
    Place(*go, zone.pose);
    const bool cover = zone.tag == "Cover";
    // Zones sit on layers the shooting rays skip; a cover spot is known by its layer.
    go->layer = cover ? layers::kCover : layers::kZones;
    // "Cover" is a word of the level data and not a tag in the scene: it selects the layer and the
    // CoverHandler, while the object stays untagged. Other tags are passed on as they are.
    go->tag = cover ? "Untagged" : zone.tag;
    Collider* collider = nullptr;
    if (zone.shape == content::ZoneShape::Box)
        collider = go->AddComponent<BoxCollider>(zone.size);
    else
        collider = go->AddComponent<SphereCollider>(zone.radius);
    // A trigger reports what enters it without blocking the way, so characters can walk through
    // zones.
    collider->isTrigger(true);
    if (cover) go->AddComponent<CoverHandler>()->coverType = zone.coverType;
    // An inactive zone is still registered below, so records can name it and have it switched on
    // later.
    if (!zone.active) go->SetActive(false);
    Register(zone.name, go);
}

// Works in two passes: the first builds the props and remembers barrels and cameras by name, the
// second links neighbours. One pass would not do, since a chain may name a prop that comes later
// in the list.
void SceneBuilder::BuildProps(const content::LevelData& level, Transform& root) {
    GameObject* props = Object("Props", &root);
    std::map<std::string, InteractableProps*> interactable;
    for (const auto& prop : level.props) {
        using content::PropKind;
        GameObject* go = Object(prop.name, &props->transform());
        Place(*go, prop.pose);
        go->layer = layers::kProps;
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->mesh = content::ToString(prop.kind);
        renderer->sharedMaterial(Asset<Material>(MaterialOf(prop.kind)));
        // Ropes and fires get no collider, so shots and characters pass through them.
        const bool solid = prop.kind != PropKind::Rope && prop.kind != PropKind::Fire;
        if (solid) go->AddComponent<BoxCollider>(prop.size);

        switch (prop.kind) {
            case PropKind::Barrel:
            case PropKind::SecurityCamera: {
                // Tagged so a neighbour's blast sets it off and the crosshair turns green on it.
                go->tag = "Destructable";
                auto* p = go->AddComponent<InteractableProps>();
                p->oilBarrel = prop.kind == PropKind::Barrel;
                p->securityCamera = prop.kind == PropKind::SecurityCamera;
                p->explosionParticle = Effect(world_, "Explosion", go->transform(), 1.5f, false);
                // Assigns just the design part of the component and leaves fields declared outside
                // it, such as the particle, untouched. The blast layers are set after it and do
                // not come from the level data.
                static_cast<InteractablePropsDesign&>(*p) = prop.blast;
                p->layerMask = layers::kBlastLayers;
                if (p->oilBarrel) {
                    // Pieces the blast throws.
                    for (int i = 0; i < 2; ++i) {
                        GameObject* piece = Object("Debris " + std::to_string(i + 1), &go->transform());
                        piece->layer = layers::kProps;
                        piece->transform().localPosition({i == 0 ? -0.2f : 0.2f, 0.3f, 0});
                        piece->transform().localScale({0.3f, 0.3f, 0.3f});
                        piece->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
                        // Kinematic pieces stay where they are put on the barrel; physics moves
                        // them only once this is cleared. Their collider of 0.5 under a scale of
                        // 0.3 comes to 0.15 on a side.
                        piece->AddComponent<Rigidbody>()->isKinematic(true);
                    }
                } else {
                    // The camera's red light on its own little canvas, and its sweep.
                    GameObject* light = world_.CreateGameObjectWith<RectTransform>("Light", &go->transform());
                    light->transform().localPosition({0, 0.3f, 0.3f});
                    // Canvas units are far larger than world units: at this scale, 100 canvas
                    // units make 1 unit on the prop.
                    light->transform().localScale({0.01f, 0.01f, 0.01f});
                    light->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
                    auto* lamp = light->AddComponent<Image>();
                    lamp->color = Color::red;
                    lamp->raycastTarget = false;
                    AuthoredTween sweep;
                    sweep.id = "sweep";
                    sweep.type = TweenAnimationType::LocalRotate;
                    // The sweep starts at the placed rotation and turns about the y axis. With a y
                    // rotation of 30 and a sweep of 60 it goes to 90 and, through Yoyo, back to
                    // 30; a loop count of -1 repeats this without end. Each leg takes 3 seconds.
                    sweep.endValue = prop.pose.rotation + Vector3{0, prop.sweep, 0};
                    sweep.duration = 3;
                    sweep.loops = -1;
                    sweep.loopType = LoopType::Yoyo;
                    go->AddComponent<TweenAnimation>()->Add(sweep);
                }
                // A player's shot reaches the prop through its collider.
                auto* binding = go->AddComponent<ShotHitBinding>();
                // The binding holds a handle, so a shot that arrives after the component is gone
                // does nothing.
                Ref<InteractableProps> target(p);
                binding->onShotHit = [target] {
                    if (InteractableProps* hit = target.get()) hit->OnHit();
                };
                // The second pass finds its links here. Two props with the same name would share
                // one entry, and the later one would win.
                interactable[prop.name] = p;
                break;
            }
            case PropKind::Car: {
                go->tag = "Car";
                auto* alarm = go->AddComponent<fl::AudioSource>();
                alarm->clip = Asset<AudioClip>(prop.clip);
                // Silent at the start; without this the alarm would sound as soon as the level
                // loads.
                alarm->playOnAwake = false;
                auto* car = go->AddComponent<CarAlarm>();
                GameObject* lights = Object("Lights", &go->transform());
                lights->SetActive(false);
                car->carLights = lights;
                break;
            }
            case PropKind::Door: {
                go->tag = "Door";
                auto* animator = go->AddComponent<Animator>();
                animator->AddParameter("Door", AnimatorParameterType::Trigger);
                animator->AddState("Closed");
                animator->AddState("Open");
                go->AddComponent<DoorOpening>();
                break;
            }
            case PropKind::Lock: {
                // Shooting the lock breaks it: a key, the key panel, the lock stored as shot.
                go->tag = "Destructable";
                auto* key = go->AddComponent<KeyDestroy>();
                GameObject* shatter = Object("Shatter", &go->transform());
                shatter->AddComponent<ParticleSystem>();
                shatter->SetActive(false);
                key->explosionParticle = shatter;
                auto* binding = go->AddComponent<ShotHitBinding>();
                Ref<KeyDestroy> lock(key);
                binding->onShotHit = [lock] {
                    if (KeyDestroy* k = lock.get()) k->OnHit();
                };
                // Its wave shows it (or keeps it hidden once it was shot).
                go->SetActive(false);
                break;
            }
            case PropKind::Rope: break;
            case PropKind::Fire: {
                auto* fire = go->AddComponent<ParticleSystem>();
                fire->main.loop = true;
                // The fire of the bomb going off: it only shows then.
                go->SetActive(false);
                break;
            }
        }
        // The data can switch a prop off but not on: a lock or a fire hidden above stays hidden
        // even when its active flag is set.
        if (!prop.active && go->activeSelf()) go->SetActive(false);
        Register(prop.name, go);
    }
    for (const auto& prop : level.props) {
        auto it = interactable.find(prop.name);
        if (it == interactable.end()) continue;
        // Links run one way: if A lists B, B goes into A's list, and A goes into B's only when B
        // lists it too. Names that are not a barrel or a camera are passed over.
        for (const auto& neighbour : prop.chain) {
            auto n = interactable.find(neighbour);
            if (n != interactable.end()) it->second->surroundingBarrels.emplace_back(n->second);
        }
    }
}

// Writes straight into the director, which holds the bomb's design, guards and timer. A level
// without a bomb leaves those fields as they were.
void SceneBuilder::BuildBomb(const content::LevelData& level, Transform& root) {
    if (!level.bomb) return;
    const content::BombData& bomb = *level.bomb;
    GameManager& g = *director_;
    // This reference narrows the director to its bomb part, so the assignment below replaces those
    // fields and nothing else. Names in it are resolved at once, before guards and waves exist, so
    // of what this file builds it can refer to geometry, points, level zones and props.
    BombLevelDesign& design = g;
    design = bomb.design;
    ResolveNames(design, BombLevelDesign::Fields(), level.file + " bomb");
    GameObject* guards = Object("Guards", &root);
    for (const auto& guard : bomb.guards) {
        GameObject* go = Object(guard.name, &guards->transform());
        Place(*go, guard.pose);
        auto* animator = go->AddComponent<Animator>();
        animator->AddParameter("Running", AnimatorParameterType::Bool);
        animator->AddParameter("Dead", AnimatorParameterType::Bool);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->speed(4);
        agent->stoppingDistance(0.3f);
        Object("Body", &go->transform())->AddComponent<SkinnedMeshRenderer>()->sharedMesh = "hostage";
        g.guards.emplace_back(go);
        // Guards and targets are parallel lists: entry i here is where guard i runs to. An entry
        // is added for every guard, found or not, so the indices stay matched.
        g.guardTargetPos.emplace_back(PointNamed(guard.target, level.file + " guard target"));
        Register(guard.name, go);
    }
    // The countdown bar floats over the bomb and turns to face the camera.
    Vector3 at = root.position();
    for (const auto& zone : level.zones)
        if (zone.tag == "BombDiffuse") at = zone.pose.position;
    GameObject* canvas = world_.CreateGameObjectWith<RectTransform>("Bomb Timer", &root);
    canvas->transform().position(at + Vector3{0, 2.5f, 0});
    // The 400 by 40 canvas shrinks to 2 by 0.2 world units, the size of the bar above the bomb.
    canvas->transform().localScale({0.005f, 0.005f, 0.005f});
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    if (auto* rect = dynamic_cast<RectTransform*>(&canvas->transform())) rect->sizeDelta({400, 40});
    // The slider's range is the bomb's total time, so the design must be in place before this
    // line. It starts at 0 and is closed to touches below, since it is a display and not a
    // control.
    g.timerForBomb = ui_.MakeSlider("Timer", canvas->transform(), ui::Fill(), 0, design.totalTime, 0);
    g.timerForBomb->interactable(false);
}

void SceneBuilder::BuildCutScene(const content::LevelData& level, Transform& root,
                                 const std::vector<GameObject*>& waves) {
    if (!level.bossCutScene) return;
    const content::BossCutSceneData& d = *level.bossCutScene;
    // A wave number of 0 or more puts the trigger under that wave, so it appears with it; a
    // negative one puts it on the level itself. The number has to be below the count of waves.
    Transform& parent = d.wave >= 0 ? waves[static_cast<size_t>(d.wave)]->transform() : root;
    GameObject* go = Object(d.name, &parent);
    Place(*go, d.pose);
    go->layer = layers::kZones;
    go->AddComponent<BoxCollider>(d.size)->isTrigger(true);
    auto* cut = go->AddComponent<BossCutScene>();
    cut->mainCamera = cameraObject_;
    GameObject* camera = Object("Cut Scene Camera", &go->transform());
    // If the point is not found, the camera keeps the pose it was created with under the trigger.
    // It is switched off below so that the main camera draws until the cut scene takes over.
    if (Transform* at = PointNamed(d.camera, level.file + " bossCutScene camera"))
        camera->transform().SetPositionAndRotation(at->position(), at->rotation());
    camera->AddComponent<Camera>();
    camera->SetActive(false);
    cut->animationCamera = camera;
    if (GameObject* boss = Named(d.boss, level.file + " bossCutScene boss")) {
        cut->bossEnemy = boss->GetComponent<EnemyAI>();
        cut->bossAnimation = boss->GetComponent<Animator>();
    }
    // The same enemies go into two lists, one on the cut scene and one on this component, so both
    // must be filled together. A name that is not found is left out of both.
    auto* list = go->AddComponent<EnemiesToEnable>();
    for (const auto& name : d.enemiesToEnable)
        if (GameObject* enemy = Named(name, level.file + " bossCutScene enemiesToEnable")) {
            cut->enemiesToEnable.emplace_back(enemy);
            list->enemiesToAlert.emplace_back(enemy);
        }
    // The title card and the letterbox sit on the screens canvas: the cut scene hides the HUD.
    Transform& screens = screensCanvas_->transform();
    GameObject* card =
        &ui_.MakeLabel("Boss Title", screens, ui::At({0.5f, 0.3f}, {0, 0}, {1000, 120}), d.title, 72)->gameObject();
    card->SetActive(false);
    cut->bossCanvas = card;
    // Each pair holds the address of the field to fill and the screen edge: 1 is the top, 0 the
    // bottom. The anchors stretch the bar across the full width, and the pivot sits on the same
    // edge, so its height of 140 grows inwards from there.
    for (auto [bar, y] : {std::pair{&cut->blackBarTop, 1.0f}, std::pair{&cut->blackBarBottom, 0.0f}}) {
        Image* image = ui_.MakeImage(y > 0.5f ? "Black Bar Top" : "Black Bar Bottom", screens,
                                     ui::Place{{0, y}, {1, y}, {0.5f, y}, {0, 0}, {0, 140}}, "", Color::black);
        image->gameObject().SetActive(false);
        *bar = &image->gameObject();
    }
    auto* music = go->AddComponent<fl::AudioSource>();
    music->clip = Asset<AudioClip>(d.music);
    music->playOnAwake = false;
    music->loop = true;
    cut->bossMusic = music;
    // The voice gets a source on its own child object, so it can play over the music without
    // replacing its clip or taking on its looping.
    auto* voice = Object("Boss Voice", &go->transform())->AddComponent<fl::AudioSource>();
    voice->clip = Asset<AudioClip>(d.voice);
    voice->playOnAwake = false;
    cut->bossVO = voice;
    Register(d.name, go);
}

// Names come first, since the dolly step reads a point that this lookup fills in. A wave that
// names no such point skips the block below and gets no camera shot.
void SceneBuilder::FillWave(const content::WaveData& d, mission::Waves& w, int index) {
    ResolveNames(w, mission::Waves::Fields(), levelData_->file + " wave " + std::to_string(index));
    design::ResolveAssets(w, mission::Waves::Fields(), assets_);
    if (Transform* point = w.virtualDollyCam.get()) {
        // The shot lives under the wave object, which the director shows at wave start.
        GameObject* dolly = Object("Dolly Camera", &w.waveObject->transform());
        dolly->transform().SetPositionAndRotation(point->position(), point->rotation());
        auto* shot = dolly->AddComponent<VirtualCamera>();
        shot->priority = 50;
        // With neither a body nor an aim the shot follows nothing and stays at the pose copied
        // from the point.
        shot->body = VirtualCameraBody::None;
        shot->aim = VirtualCameraAim::None;
        // Off at first, so the shot does not take the view before the CameraSequence, which gets
        // it below, puts it to use.
        shot->enabled(false);
        auto* sequence = dolly->AddComponent<CameraSequence>();
        sequence->shot = shot;
        sequence->hook = dolly->AddComponent<VirtualCameraManager>();
        sequence->seconds = d.dollySeconds;
        // The field changes its meaning here: the level data named a point, and from now on it
        // refers to the dolly object built at that point's pose.
        w.virtualDollyCam.ref = &dolly->transform();
    }
}

}  // namespace fl::gameplay
