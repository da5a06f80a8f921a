// A level file: geometry, points, zones, props, the bomb set-up and the waves with their
// enemies. Structure and values are read here; LevelChecks.cpp resolves the names.
#include <algorithm>
#include <map>

#include "scenes/GameLayers.h"
#include "scenes/content/AssetRefs.h"
#include "scenes/content/ContentNames.h"
#include "scenes/content/DesignReader.h"
#include "scenes/content/GameContent.h"
#include "scenes/content/LevelChecks.h"
#include "scenes/content/TuningReader.h"

namespace fl::content {

// Looks the kind up by value in the same table the reader parses "kind" with, so a printed kind
// has the spelling of the file. The pointer goes into the table's own text, which therefore has to
// end in a zero as a string literal does. A value without an entry gives "?" rather than null.
const char* ToString(PropKind kind) {
    for (const auto& [name, value] : names::kPropKinds)
        if (value == kind) return name.data();
    return "?";
}

namespace {

// Linear search that returns the first match, or nullptr when no element has the name. The pointer
// goes into the vector itself, so it is valid only until that vector grows or is destroyed.
template <class T>
const T* FindNamed(const std::vector<T>& list, const std::string& name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e.name == name; });
    return it == list.end() ? nullptr : &*it;
}

// Reads one level; an instance must not be reused for a second one, as names_ would carry over.
// Most readers fill a local record and gather in `ok` whether its essential parts were read; a
// record that fails is reported and dropped, so the lists hold complete ones. A problem in a less
// important field is reported without touching `ok`, and the record stays.
class LevelReader {
public:
    LevelReader(LevelData& level, const Archetypes& archetypes, const AssetIndex& assets)
        : level_(level), archetypes_(archetypes), assets_(assets) {}

    // The order of the calls decides which of two equal names is blamed, because the first reader
    // to claim a name keeps it. If a point and an enemy are both called "Gate", the point is read
    // first, so the problem appears at the enemy and quotes the point's pointer. Finish comes
    // last, once the keys of the level have been asked for.
    void Read(JsonNode& root) {
        root.Read("name", level_.name);
        ReadFields(root, level_.record, mission::Levels::Fields(), assets_);
        root.ForEach("geometry", [&](JsonNode& n, size_t) { ReadBox(n); }, false, "an array of boxes");
        root.ForEach("points", [&](JsonNode& n, size_t) { ReadPoint(n); }, false, "an array of named points");
        root.ForEach("zones", [&](JsonNode& n, size_t) { ReadZone(n); }, false, "an array of trigger zones");
        root.ForEach("props", [&](JsonNode& n, size_t) { ReadProp(n); }, false, "an array of props");
        if (auto bomb = root.Child("bomb")) ReadBomb(*bomb);
        if (auto cut = root.Child("bossCutScene")) ReadCutScene(*cut);
        root.ForEach("waves", [&](JsonNode& n, size_t) { ReadWave(n); }, true, "an array of waves");
        root.Finish();
    }

private:
    // Names are how the level refers to its objects, so each one may be used once.
    bool ClaimName(JsonNode& n, std::string& out) {
        if (!n.Read("name", out, true)) return false;
        if (out.empty()) {
            n.Problem("name", "expected a non-empty name");
            return false;
        }
        // emplace leaves an existing entry alone, so on a clash `it` is the first owner and its
        // pointer goes into the message. A name stays claimed even if the rest of its record fails
        // later, so a second use is still reported.
        auto [it, fresh] = names_.emplace(out, n.pointer());
        if (!fresh) {
            n.Problem("name", "\"" + out + "\" is already the name of " + it->second + "; names in a level are unique");
            return false;
        }
        return true;
    }

    static bool ReadPose(JsonNode& n, Pose& pose) {
        // The position alone decides the result. The outcome of the rotation is ignored, so it
        // never costs the object its place in the level.
        const bool ok = n.ReadVector3("position", pose.position, true);
        n.ReadVector3("rotation", pose.rotation);
        return ok;
    }

    static bool PositiveSize(JsonNode& n, const char* key, Vector3& size, bool required) {
        // With no vector read the answer depends on `required`: a mandatory size fails, an
        // optional one passes. A size that was read must be above 0 on all three axes either way,
        // so [2, 0, 1] fails even where the size is optional.
        if (!n.ReadVector3(key, size, required)) return !required;
        if (size.x > 0 && size.y > 0 && size.z > 0) return true;
        n.Problem(key, "expected a size > 0 on every axis");
        return false;
    }

    void ReadBox(JsonNode& n) {
        if (!n.ExpectObject("a box of geometry")) return;
        BoxData box;
        box.pointer = n.pointer();
        // `&=` does not short-circuit, unlike `&&`: the pose and the size are read even when the
        // name has failed, so one pass reports all the problems of the box.
        bool ok = ClaimName(n, box.name);
        ok &= ReadPose(n, box.pose);
        ok &= PositiveSize(n, "size", box.size, true);
        // An unknown layer is repaired instead of dropping the box: the problem is reported and
        // the box continues on "Default", which keeps an unknown name out of the stored level.
        if (n.Read("layer", box.layer) && layers::GeometryLayer(box.layer) < 0) {
            n.Problem("layer", "expected \"Default\" or \"Props\", not \"" + box.layer + "\"");
            box.layer = "Default";
        }
        n.ReadEnum<NavRole>("nav", box.nav, names::kNavRoles, true);
        n.Read("collider", box.collider);
        ReadAsset(n, "material", box.material, "material", assets_);
        n.Finish();
        if (ok) level_.geometry.push_back(std::move(box));
    }

    void ReadPoint(JsonNode& n) {
        if (!n.ExpectObject("a named point")) return;
        PointData point;
        point.pointer = n.pointer();
        bool ok = ClaimName(n, point.name);
        ok &= ReadPose(n, point.pose);
        n.Finish();
        if (ok) level_.points.push_back(std::move(point));
    }

    void ReadZone(JsonNode& n) {
        if (!n.ExpectObject("a trigger zone")) return;
        ZoneData zone;
        zone.pointer = n.pointer();
        bool ok = ClaimName(n, zone.name);
        if (n.Read("tag", zone.tag, true)) {
            if (std::find(names::kZoneTags.begin(), names::kZoneTags.end(), zone.tag) == names::kZoneTags.end()) {
                // Builds the list of choices for the message. The first tag gets an opening quote
                // and later ones a comma before it, so tags A and B come out as "A", "B".
                std::string list;
                for (auto t : names::kZoneTags) list += (list.empty() ? "\"" : ", \"") + std::string(t) + "\"";
                n.Problem("tag", "expected one of " + list + ", not \"" + zone.tag + "\"");
                ok = false;
            }
        } else {
            ok = false;
        }
        ok &= ReadPose(n, zone.pose);
        const bool hasBox = n.Has("size"), hasSphere = n.Has("radius");
        // Equal flags mean that neither shape is given or that both are, and both cases are
        // errors. With both keys present the two blocks below still check their values, and the
        // shape ends as Sphere, but `ok` is already false and the zone is not stored.
        if (hasBox == hasSphere) {
            n.Problem("expected exactly one shape: \"size\" [x, y, z] for a box or \"radius\" for a sphere");
            ok = false;
        }
        if (hasBox) {
            zone.shape = ZoneShape::Box;
            ok &= PositiveSize(n, "size", zone.size, true);
        } else {
            n.ReadVector3("size", zone.size);  // names the key for Finish
        }
        if (hasSphere) {
            zone.shape = ZoneShape::Sphere;
            ok &= n.Read("radius", zone.radius, Between(0.01, 1000), true);
        } else {
            n.Read("radius", zone.radius);
        }
        // The read stands before the tag test so that the key is consumed whatever the tag is.
        // This rule and the next tie "coverType" to the "Cover" tag in both directions; breaking
        // either is reported, yet the zone is kept.
        if (n.ReadEnum<CoverType>("coverType", zone.coverType, names::kCoverTypes) && zone.tag != "Cover")
            n.Problem("coverType", "only a \"Cover\" zone has a cover type");
        if (zone.tag == "Cover" && !n.Has("coverType"))
            n.Problem("coverType", "missing; expected the pose a \"Cover\" zone asks for");
        n.Read("wave", zone.wave, AtLeast(0));
        n.Read("active", zone.active);
        n.Finish();
        if (ok) level_.zones.push_back(std::move(zone));
    }

    void ReadProp(JsonNode& n) {
        if (!n.ExpectObject("a prop")) return;
        PropData prop;
        prop.pointer = n.pointer();
        bool ok = ClaimName(n, prop.name);
        // A prop without a valid kind is dropped, since the rules below for chain and clip depend
        // on the kind. It has to be read before them.
        ok &= n.ReadEnum<PropKind>("kind", prop.kind, names::kPropKinds, true);
        ok &= ReadPose(n, prop.pose);
        ok &= PositiveSize(n, "size", prop.size, false);
        n.Read("active", prop.active);
        const bool interactable = prop.kind == PropKind::Barrel || prop.kind == PropKind::SecurityCamera;
        if (n.ReadStrings("chain", prop.chain) && !interactable)
            n.Problem("chain", "only barrels and security cameras set off their neighbours");
        // The blast values lie directly in the prop's object, not in a child, and are read for
        // props of any kind.
        ReadFields(n, prop.blast, InteractablePropsDesign::Fields(), assets_);
        // Clip and car are checked both ways: a clip on another kind is a problem, and so is a car
        // without one. Neither drops the prop.
        if (ReadAsset(n, "clip", prop.clip, "audioClip", assets_) && prop.kind != PropKind::Car)
            n.Problem("clip", "only a car has a clip (its alarm)");
        if (prop.kind == PropKind::Car && !n.Has("clip"))
            n.Problem("clip", "missing; expected the car's alarm clip (the alarm lasts as long as it)");
        n.Read("sweep", prop.sweep, Between(0, 180));
        n.Finish();
        if (ok) level_.props.push_back(std::move(prop));
    }

    // There is no `ok` for the bomb as a whole: once the node is an object the set-up is stored,
    // whatever its fields reported. Guards are judged one by one, and a faulty one is left out
    // while the others stay. Their names are claimed in the same set as those of props and
    // enemies.
    void ReadBomb(JsonNode& n) {
        if (!n.ExpectObject("the bomb set-up")) return;
        BombData bomb;
        bomb.pointer = n.pointer();
        ReadFields(n, bomb.design, BombLevelDesign::Fields(), assets_);
        n.ForEach("guards", [&](JsonNode& g, size_t) {
            if (!g.ExpectObject("a guard")) return;
            GuardData guard;
            guard.pointer = g.pointer();
            bool ok = ClaimName(g, guard.name);
            ok &= ReadPose(g, guard.pose);
            ok &= g.Read("target", guard.target, true);
            g.Finish();
            if (ok) bomb.guards.push_back(std::move(guard));
        }, false, "an array of guards");
        n.Finish();
        level_.bomb = std::move(bomb);
    }

    // Name, position, size, boss and camera are essential, and without one of them bossCutScene
    // stays unset. Wave, music, voice, title and enemiesToEnable may fail without losing the
    // scene.
    void ReadCutScene(JsonNode& n) {
        if (!n.ExpectObject("the boss cut scene")) return;
        BossCutSceneData cut;
        cut.pointer = n.pointer();
        bool ok = ClaimName(n, cut.name);
        ok &= ReadPose(n, cut.pose);
        ok &= PositiveSize(n, "size", cut.size, true);
        n.Read("wave", cut.wave, AtLeast(0));
        ok &= n.Read("boss", cut.boss, true);
        n.ReadStrings("enemiesToEnable", cut.enemiesToEnable);
        ok &= n.Read("camera", cut.camera, true);
        ReadAsset(n, "music", cut.music, "audioClip", assets_);
        ReadAsset(n, "voice", cut.voice, "audioClip", assets_);
        n.Read("title", cut.title);
        n.Finish();
        if (ok) level_.bossCutScene = std::move(cut);
    }

    void ReadCameraAngle(JsonNode& n, mission::Waves& wave) {
        if (!n.ExpectObject("a camera set-up")) return;
        mission::CameraAnglesForPlayer c;
        const bool ok = ReadFields(n, c, mission::CameraAnglesForPlayer::Fields(), assets_);
        n.Finish();
        if (ok) wave.cameraAngles.push_back(c);
    }

    void ReadEnemy(JsonNode& n, WaveData& wave) {
        if (!n.ExpectObject("an enemy")) return;
        EnemyData enemy;
        enemy.pointer = n.pointer();
        bool ok = ClaimName(n, enemy.name);
        ok &= ReadPose(n, enemy.pose);
        if (n.Read("archetype", enemy.archetype, true)) {
            auto it = archetypes_.find(enemy.archetype);
            if (it == archetypes_.end()) {
                std::string list;
                for (const auto& [name, t] : archetypes_) list += (list.empty() ? "\"" : ", \"") + name + "\"";
                n.Problem("archetype", "expected an archetype of enemies/archetypes.json (" + list + "), not \"" +
                                           enemy.archetype + "\"");
                ok = false;
            } else {
                // Copies the whole tuning, so the overrides below change this enemy and not the
                // shared archetype. The copy must come before them, or it would wipe them out.
                enemy.tuning = it->second;
            }
        } else {
            ok = false;
        }
        n.Read("cover", enemy.cover);
        n.Read("secondCover", enemy.secondCover);
        n.ReadStrings("path", enemy.path);
        n.ReadStrings("covers", enemy.covers);
        n.Read("active", enemy.active);
        // Child is called even when `ok` is false, so the key is still asked for before Finish.
        // The values are applied only to a sound enemy: without an archetype they would be checked
        // against plain defaults and give misleading problems.
        if (auto overrides = n.Child("overrides"); overrides && ok) {
            if (overrides->ExpectObject("the enemy's own values over its archetype")) {
                // The check runs on the merged values, because an override can be fine alone and
                // still break a rule together with a field that came from the archetype.
                // ReadTuning has already called Finish on this node.
                ReadTuning(*overrides, enemy.tuning, assets_);
                CheckTuning(*overrides, enemy.tuning);
            }
        }
        n.Finish();
        if (ok) wave.enemies.push_back(std::move(enemy));
    }

    void ReadWave(JsonNode& n) {
        WaveData wave;
        wave.pointer = n.pointer();
        // A wave is stored in every case, unlike the other list entries. If the second of three
        // entries is a plain number, an empty wave takes index 1 and the third keeps index 2.
        if (!n.ExpectObject("a wave")) {
            level_.waves.push_back(std::move(wave));  // keeps the wave numbers of the file
            return;
        }
        ReadFields(n, wave.record, mission::Waves::Fields(), assets_);
        n.Read("dollySeconds", wave.dollySeconds, Between(0, 60));
        n.ForEach("cameraAngles", [&](JsonNode& c, size_t) { ReadCameraAngle(c, wave.record); }, false,
                  "an array of camera set-ups");
        n.ForEach("enemies", [&](JsonNode& e, size_t) { ReadEnemy(e, wave); }, false, "an array of enemies");
        n.Finish();
        level_.waves.push_back(std::move(wave));
    }

    LevelData& level_;
    const Archetypes& archetypes_;
    const AssetIndex& assets_;
    std::map<std::string, std::string> names_;  // name -> pointer of its owner
};

}  // namespace

const PointData* LevelData::FindPoint(const std::string& n) const { return FindNamed(points, n); }
const PropData* LevelData::FindProp(const std::string& n) const { return FindNamed(props, n); }
const ZoneData* LevelData::FindZone(const std::string& n) const { return FindNamed(zones, n); }
// Goes through the waves in file order. ClaimName keeps names unique within a level, so a loaded
// one has at most one match. The guards of the bomb are not searched here.
const EnemyData* LevelData::FindEnemy(const std::string& n) const {
    for (const auto& wave : waves)
        if (const EnemyData* e = FindNamed(wave.enemies, n)) return e;
    return nullptr;
}

// Returns nullptr only when the document is not an object. Any other level comes back even if it
// has faults, so a non-null result does not mean a sound level: the caller has to look at
// `problems`.
std::unique_ptr<LevelData> ParseLevel(const nlohmann::json& doc, const std::string& file,
                                      const Archetypes& archetypes, const AssetIndex& assets,
                                      ContentProblems& problems) {
    JsonNode root(doc, file, "", problems);
    if (!root.ExpectObject("a level")) return nullptr;
    auto level = std::make_unique<LevelData>();
    level->file = file;
    LevelReader(*level, archetypes, assets).Read(root);
    // Must wait until the whole level is read, because names can point forward: the cut scene
    // lists its enemiesToEnable before any wave has been read.
    CheckLevel(*level, problems);
    return level;
}

}  // namespace fl::content
