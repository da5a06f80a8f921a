/*
 * Checks a loaded level as a whole and repairs it in place: a reference that fails is cleared, an
 * entry that cannot work is dropped, and findings go to the ContentProblems list with the pointer
 * of the value. CheckLevel builds one Checker and calls Run, which goes from the level's own
 * fields through zones, props, bomb and cut scene to the waves, then tests distances and floor.
 * Order matters, since later steps read what earlier ones left. Some findings, such as a wrong
 * kill count, are only reported and leave the data as it was.
 */
#include "scenes/content/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <set>

namespace fl::content {

namespace {

// The busiest fight measured (every soldier shooting, the player aiming) costs about 4.4 us a
// soldier at the 90th percentile; 1 % of a 60 Hz frame is 167 us.
constexpr size_t kMaxEnemiesPerWave = 36;
// How far beyond the walkable floor anything of the level may stand (sniper nests, props far
// off): farther out nobody sees or reaches it.
constexpr float kReach = 150;
// A walk target at the very edge of a floor box still counts as on it.
constexpr float kFootSlack = 0.5f;

// Two overloads let PointList treat plain strings (an enemy's path) and SceneRefs (a wave's
// waypoints) with one body. Both return a reference to the argument's own string, so the result
// must not outlive the list element it came from.
const std::string& NameOf(const std::string& name) { return name; }
template <class T>
const std::string& NameOf(const SceneRef<T>& ref) {
    return ref.name;
}

// Any type but Pistol counts as player2, the same two-way split CheckWave makes when it picks an
// index into `shown`.
const char* PlayerName(WeaponType type) {
    return type == WeaponType::Pistol ? "player1 (Pistol)" : "player2 (Sniper)";
}

// Holds references to the level and the problem list, so both must outlive it. The checks share
// the level itself as their state: each one works on whatever the checks before it kept.
class Checker {
public:
    // Gathers names across the kinds of object because a wave's enable and disable lists may name
    // any of them, not one kind as the other references do. A name used twice collapses to one
    // entry.
    Checker(LevelData& level, ContentProblems& problems) : level_(level), problems_(problems) {
        for (const auto& b : level.geometry) any_.insert(b.name);
        for (const auto& p : level.points) any_.insert(p.name);
        for (const auto& z : level.zones) any_.insert(z.name);
        for (const auto& p : level.props) any_.insert(p.name);
        if (level.bomb)
            for (const auto& g : level.bomb->guards) any_.insert(g.name);
        if (level.bossCutScene) any_.insert(level.bossCutScene->name);
        for (const auto& w : level.waves)
            for (const auto& e : w.enemies) any_.insert(e.name);
    }

    // CheckZones must come before CheckBomb, which looks for a CompleteTrigger among the zones
    // kept, and before the waves, which count Help zones as kills. CheckCutScene must come before
    // the waves because hidden enemies are looked up in its filtered list. CheckPlayable comes
    // last, so it measures only what is left in the level.
    void Run() {
        CheckLevelFields();
        CheckZones();
        CheckProps();
        CheckBomb();
        CheckCutScene();
        // Index 0 is player1 and index 1 is player2. The flags live outside the loop and are only
        // ever set, so the waves have to be checked in index order for "shown so far" to be true.
        bool shown[2] = {false, false};
        for (size_t i = 0; i < level_.waves.size(); ++i) CheckWave(level_.waves[i], static_cast<int>(i), shown);
        CheckPlayable();
    }

private:
    void Problem(const std::string& pointer, std::string what) { problems_.Add(level_.file, pointer, std::move(what)); }

    // What makes a level that loads unplayable: a fight heavier than a frame holds, things out
    // beyond the level where nobody reaches them, and nowhere for the players to walk.
    void CheckPlayable() {
        // Counts the enemies that survived CheckEnemies. 36 pass and 37 are reported: 36 x 4.4 us
        // is 158.4 us, inside the 167 us budget. Nothing is removed from a wave that is too heavy.
        for (size_t i = 0; i < level_.waves.size(); ++i) {
            const size_t n = level_.waves[i].enemies.size();
            if (n > kMaxEnemiesPerWave)
                Problem(level_.waves[i].pointer + "/enemies",
                        std::to_string(n) + " enemies in one wave; a frame holds at most " +
                            std::to_string(kMaxEnemiesPerWave) + " fighting at once within its budget");
        }
        Bounds floor;
        for (const BoxData& b : level_.geometry)
            if (b.nav == NavRole::Walkable) floor.Add(b);
        // Without a floor the bounds are still all zero, so going on would measure everything from
        // the origin and bury the one real problem under false ones.
        if (!floor.any) {
            Problem("/geometry", "no box is walkable (\"nav\": \"walkable\"): the players have no floor to walk on");
            return;
        }
        // Measures against the one box around all walkable boxes, height included, so an object
        // above a gap between two floors still counts as near. What lies too far off is reported
        // but stays in the level.
        auto far = [&](const Vector3& p, const std::string& pointer, const char* what) {
            if (floor.Near(p, kReach)) return;
            Problem(pointer, std::string(what) + " at (" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) +
                                 ") is more than " + Number(kReach) + " m outside the level's walkable floor");
        };
        for (const PointData& p : level_.points) far(p.pose.position, p.pointer + "/position", "the point");
        for (const ZoneData& z : level_.zones) far(z.pose.position, z.pointer + "/position", "the zone");
        for (const PropData& p : level_.props) far(p.pose.position, p.pointer + "/position", "the prop");
        for (const BoxData& b : level_.geometry) far(b.pose.position, b.pointer + "/position", "the box");
        for (const WaveData& w : level_.waves)
            for (const EnemyData& e : w.enemies) far(e.pose.position, e.pointer + "/position", "the enemy");
        // The players stand and walk on the floor itself: a start or a walk target off every
        // walkable box is a spot the agent never reaches.
        auto onFloor = [&](const std::string& name, const std::string& pointer) {
            // A name that finds no point has no position to test, and the earlier passes have
            // already reported a wrong name and cleared or dropped it. A point that is found is
            // tested against the separate footprints, not the box around them all.
            const PointData* point = level_.FindPoint(name);
            if (!point || floor.Under(point->pose.position)) return;
            Problem(pointer, "\"" + name + "\" is not over any walkable box: the player cannot walk there");
        };
        onFloor(level_.record.startingPosPlayer1.name, "/startingPosPlayer1");
        onFloor(level_.record.startingPosPlayer2.name, "/startingPosPlayer2");
        for (const WaveData& w : level_.waves) {
            for (size_t i = 0; i < w.record.targetPosFemaleList.size(); ++i)
                onFloor(w.record.targetPosFemaleList[i].name, w.pointer + "/targetPosFemaleList/" + std::to_string(i));
            for (size_t i = 0; i < w.record.targetPosMaleList.size(); ++i)
                onFloor(w.record.targetPosMaleList[i].name, w.pointer + "/targetPosMaleList/" + std::to_string(i));
        }
    }

    // The walkable floor's boxes, as footprints on the ground plane (rotations ignored: the
    // footprint is widened to the box's diagonal, so a turned box is never taken for too small).
    struct Bounds {
        // One box's extent on x and z. The footprints are kept apart so that Under can tell a gap
        // between two floors from floor, which the merged extremes cannot.
        struct Foot {
            float minX, maxX, minZ, maxZ;
        };
        std::vector<Foot> feet;
        // False until the first Add; the extremes below mean nothing before that.
        bool any = false;
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0, minY = 0, maxY = 0;
        void Add(const BoxData& b) {
            // Half the diagonal reaches the corners whichever way the box is turned about the
            // vertical. A 4 by 3 box gives 0.5 * sqrt(16 + 9) = 2.5, so its footprint is the
            // centre plus or minus 2.5 on both axes, rather than 2 and 1.5.
            const float r = 0.5f * std::sqrt(b.size.x * b.size.x + b.size.z * b.size.z);
            const Vector3& c = b.pose.position;
            feet.push_back({c.x - r, c.x + r, c.z - r, c.z + r});
            const float top = c.y + 0.5f * b.size.y, bottom = c.y - 0.5f * b.size.y;
            // The first box sets the extremes outright. Merging it with the initial zeros would
            // pull the origin in: a box centred at x = 100 with r = 5 would span 0 to 105 instead
            // of 95 to 105.
            if (!any) {
                minX = c.x - r, maxX = c.x + r, minZ = c.z - r, maxZ = c.z + r, minY = bottom, maxY = top;
                any = true;
                return;
            }
            minX = std::min(minX, c.x - r), maxX = std::max(maxX, c.x + r);
            minZ = std::min(minZ, c.z - r), maxZ = std::max(maxZ, c.z + r);
            minY = std::min(minY, bottom), maxY = std::max(maxY, top);
        }
        // The margin applies to each axis by itself, with the limits included. For a single 20 by
        // 20 floor at the origin r is about 14.14, so with a margin of 150 an x of 164 is near and
        // 165 is not.
        bool Near(const Vector3& p, float margin) const {
            return p.x >= minX - margin && p.x <= maxX + margin && p.z >= minZ - margin && p.z <= maxZ + margin &&
                   p.y >= minY - margin && p.y <= maxY + margin;
        }
        // Looks at x and z only, so a point at any height over a footprint passes. One footprint
        // is enough, and with no footprints the answer is false.
        bool Under(const Vector3& p) const {
            for (const Foot& f : feet)
                if (p.x >= f.minX - kFootSlack && p.x <= f.maxX + kFootSlack && p.z >= f.minZ - kFootSlack &&
                    p.z <= f.maxZ + kFootSlack)
                    return true;
            return false;
        }
    };

    // A stream prints 150 as "150" and 1.5 as "1.5", where std::to_string would pad both to six
    // decimals in the message.
    static std::string Number(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }

    bool IsPoint(const std::string& name) const { return level_.FindPoint(name) != nullptr; }

    // A single reference to a point: cleared when it names none.
    void PointRef(std::string& name, const std::string& pointer, bool required, const char* what) {
        // An empty name is a problem only for a required reference; otherwise it means the field
        // was left out. `name` is a reference into the level, so the clear below turns a wrong
        // name into that same "left out" state for later readers.
        if (name.empty()) {
            if (required) Problem(pointer, std::string("missing; expected the name of a point: ") + what);
            return;
        }
        if (IsPoint(name)) return;
        Problem(pointer, std::string("expected the name of a point (") + what + "); no point is named \"" + name + "\"");
        name.clear();
    }

    // A list of point names: names that resolve to none are dropped. False when any was.
    template <class E>
    bool PointList(std::vector<E>& list, const std::string& pointer, const char* what) {
        // The result speaks of dropped names only: an empty list returns true, which is why
        // CheckEnemies tests for an empty path separately. CheckEnemies gives up the enemy on
        // false, while CheckWave ignores the result and goes on with the shorter list.
        bool ok = true;
        std::vector<E> kept;
        for (size_t i = 0; i < list.size(); ++i) {
            if (IsPoint(NameOf(list[i]))) {
                kept.push_back(list[i]);
                continue;
            }
            // The index is the entry's place in the list as it came in, not in `kept`, so the
            // pointer still leads to the right element after an earlier one was dropped.
            Problem(pointer + "/" + std::to_string(i), std::string("expected the name of a point (") + what +
                                                           "); no point is named \"" + NameOf(list[i]) + "\"");
            ok = false;
        }
        list = std::move(kept);
        return ok;
    }

    // An empty name passes without a word, as these references are optional. A prop that exists
    // but has the wrong kind is cleared just like an unknown name; only the message differs, so
    // the designer learns which of the two happened.
    void PropRef(std::string& name, const std::string& pointer, std::initializer_list<PropKind> kinds, const char* what) {
        if (name.empty()) return;
        const PropData* prop = level_.FindProp(name);
        if (prop && std::find(kinds.begin(), kinds.end(), prop->kind) != kinds.end()) return;
        Problem(pointer, std::string("expected the name of ") + what +
                             (prop ? std::string("; \"") + name + "\" is a " + ToString(prop->kind)
                                   : std::string("; no prop is named \"") + name + "\""));
        name.clear();
    }

    void CheckLevelFields() {
        if (level_.waves.empty()) Problem("/waves", "expected at least one wave: a level without waves cannot start");
        // A start position is required only if some wave shows its player. If wave 0 shows player1
        // and no wave shows player2, a missing startingPosPlayer2 is fine, but a wrong name there
        // is still reported and cleared.
        bool needs1 = false, needs2 = false;
        for (const auto& w : level_.waves) {
            needs1 |= IncludesPistolPlayer(w.record.showPlayer);
            needs2 |= IncludesSniperPlayer(w.record.showPlayer);
        }
        mission::Levels& record = level_.record;
        PointRef(record.startingPosPlayer1.name, "/startingPosPlayer1", needs1, "where player1 appears");
        PointRef(record.startingPosPlayer2.name, "/startingPosPlayer2", needs2, "where player2 appears");
        std::string& miniBoss = record.miniBossObj.name;
        if (!miniBoss.empty()) {
            const EnemyData* e = level_.FindEnemy(miniBoss);
            // The null test must stay first, since the kind can be read only from an enemy that
            // was found. The message below tells the two cases apart by the same pointer.
            if (!e || e->tuning.kind != EnemyKind::MiniBoss) {
                Problem("/miniBoss", "expected the name of a mini-boss enemy of this level; \"" + miniBoss +
                                         (e ? "\" is not a mini-boss" : "\" names no enemy"));
                miniBoss.clear();
            }
        }
        // The flag and the bomb set-up must come together. Either one alone is reported, and
        // neither is changed, so CheckBomb still goes through a set-up the flag does not ask for.
        if (record.endingDifferent && !level_.bomb)
            Problem("/bomb", "missing; a level with endingDifferent needs its bomb set-up (rope, fire, guards, playerEnd)");
        if (!record.endingDifferent && level_.bomb)
            Problem("/bomb", "a bomb set-up on a level without endingDifferent is never used");
    }

    void CheckZones() {
        std::vector<ZoneData> kept;
        for (auto& z : level_.zones) {
            // The cast keeps the comparison signed. Compared with an unsigned size, the -1 of a
            // level-wide zone would become a huge number and the zone would be dropped. With 3
            // waves, -1 to 2 pass and 3 is dropped.
            if (z.wave >= static_cast<int>(level_.waves.size())) {
                Problem(z.pointer + "/wave", "expected the index of a wave of this level (0 to " +
                                                 std::to_string(level_.waves.size()) + " - 1)");
                continue;
            }
            if (z.tag == "Help" && z.wave < 0) {
                // The help zone reports a kill, and the count it reports to must be known.
                Problem(z.pointer + "/wave", "missing; a \"Help\" zone counts as a kill of its wave: name the wave");
                continue;
            }
            // The zone is moved out, so its pointer and tag must be read before this point. The
            // old list, now partly emptied, is replaced as a whole after the loop.
            kept.push_back(std::move(z));
        }
        level_.zones = std::move(kept);
    }

    void CheckProps() {
        for (auto& p : level_.props) {
            std::vector<std::string> kept;
            for (size_t i = 0; i < p.chain.size(); ++i) {
                const PropData* other = level_.FindProp(p.chain[i]);
                // A chain may link only to barrels and security cameras, and not to the prop
                // itself, which is recognised by name. In a chain of another barrel, a door and
                // the prop's own name, the first stays and the other two are reported and dropped.
                if (other && (other->kind == PropKind::Barrel || other->kind == PropKind::SecurityCamera) &&
                    other->name != p.name) {
                    kept.push_back(p.chain[i]);
                    continue;
                }
                Problem(p.pointer + "/chain/" + std::to_string(i),
                        "expected the name of another barrel or security camera; \"" + p.chain[i] + "\" is " +
                            (other ? (other->name == p.name ? "this prop" : std::string("a ") + ToString(other->kind))
                                   : "no prop"));
            }
            p.chain = std::move(kept);
        }
    }

    void CheckBomb() {
        if (!level_.bomb) return;
        BombData& b = *level_.bomb;
        // Rope and fire may be left empty, but playerEnd is required. A failed reference here is
        // cleared and the rest of the bomb set-up stays.
        PropRef(b.design.rope.name, b.pointer + "/rope", {PropKind::Rope}, "a rope prop");
        PropRef(b.design.fireParticles.name, b.pointer + "/fire", {PropKind::Fire}, "a fire prop");
        PointRef(b.design.targetPosFemalePos.name, b.pointer + "/playerEnd", true, "where player1 walks at the bomb ending");
        std::vector<GuardData> guards;
        for (auto& g : b.guards) {
            // A guard exists to run to its target, so one without a valid target is dropped whole
            // instead of having the name cleared.
            if (!IsPoint(g.target)) {
                Problem(g.pointer + "/target", "expected the name of a point (where the guard runs); no point is named \"" +
                                                   g.target + "\"");
                continue;
            }
            guards.push_back(std::move(g));
        }
        b.guards = std::move(guards);
        // Reads the zones CheckZones kept, so a CompleteTrigger dropped for a wrong wave index
        // counts as missing here too.
        if (level_.record.endingDifferent &&
            std::none_of(level_.zones.begin(), level_.zones.end(), [](const ZoneData& z) { return z.tag == "CompleteTrigger"; }))
            Problem("/zones", "a bomb level is won when player1 walks into a \"CompleteTrigger\" zone; this level has none");
    }

    void CheckCutScene() {
        if (!level_.bossCutScene) return;
        BossCutSceneData& cut = *level_.bossCutScene;
        // A wave of -1 passes: the trigger then belongs to the level. An index past the last wave
        // removes the whole cut scene, after which `cut` refers to a destroyed object, hence the
        // report before the reset and the return right after it.
        if (cut.wave >= static_cast<int>(level_.waves.size())) {
            Problem(cut.pointer + "/wave", "expected the index of a wave of this level");
            level_.bossCutScene.reset();
            return;
        }
        // A wrong boss name is cleared but the cut scene stays, so its camera and enemy list are
        // still checked and BroughtInByCutScene can still use the list.
        if (!level_.FindEnemy(cut.boss)) {
            Problem(cut.pointer + "/boss", "expected the name of an enemy of this level; \"" + cut.boss + "\" names none");
            cut.boss.clear();
        }
        PointRef(cut.camera, cut.pointer + "/camera", true, "where the cut-scene camera stands");
        std::vector<std::string> kept;
        for (size_t i = 0; i < cut.enemiesToEnable.size(); ++i) {
            if (level_.FindEnemy(cut.enemiesToEnable[i])) {
                kept.push_back(cut.enemiesToEnable[i]);
                continue;
            }
            Problem(cut.pointer + "/enemiesToEnable/" + std::to_string(i),
                    "expected the name of an enemy of this level; \"" + cut.enemiesToEnable[i] + "\" names none");
        }
        cut.enemiesToEnable = std::move(kept);
    }

    // Relies on CheckCutScene having run. If that removed the cut scene, the answer is false for
    // every enemy, and those that start hidden are then reported.
    bool BroughtInByCutScene(const std::string& enemy) const {
        if (!level_.bossCutScene) return false;
        const auto& list = level_.bossCutScene->enemiesToEnable;
        return std::find(list.begin(), list.end(), enemy) != list.end();
    }

    void CheckEnemies(WaveData& wave) {
        std::vector<EnemyData> kept;
        for (auto& e : wave.enemies) {
            // One failure is enough to drop the enemy, but the checks run on to the end so that
            // the designer sees all its problems in one pass.
            bool ok = true;
            if (e.path.empty()) {
                Problem(e.pointer + "/path", "missing; expected at least one point: enemies start by walking to the first");
                ok = false;
            }
            // The call stands on the right of &= so that it runs even when `ok` is already false;
            // a short-circuiting && would skip the rest of the names.
            ok &= PointList(e.path, e.pointer + "/path", "a patrol point");
            if (e.cover.empty()) {
                Problem(e.pointer + "/cover", "missing; expected the name of the point where the enemy takes cover");
                ok = false;
            } else if (!IsPoint(e.cover)) {
                Problem(e.pointer + "/cover", "expected the name of a point; no point is named \"" + e.cover + "\"");
                ok = false;
            }
            if (e.tuning.kind == EnemyKind::MiniBoss) {
                ok &= PointList(e.covers, e.pointer + "/covers", "a mini-boss cover");
                // Covers pair with run points by index, so the lists must match in length. Both
                // are compared after unknown names were dropped: three run points and three
                // covers, one of them misspelt, compare as 3 against 2, and the enemy goes.
                if (e.covers.size() != e.path.size()) {
                    Problem(e.pointer + "/covers", "expected one cover per run point of path (" +
                                                       std::to_string(e.path.size()) + "), found " +
                                                       std::to_string(e.covers.size()));
                    ok = false;
                }
            } else if (!e.covers.empty()) {
                // A surplus field does no harm, so it is reported without touching `ok` and the
                // enemy stays. The same holds for a second cover on an enemy that is not the boss
                // variant.
                Problem(e.pointer + "/covers", "only a mini-boss has covers per run point");
            }
            if (e.tuning.kind == EnemyKind::Boss) {
                if (e.secondCover.empty() || !IsPoint(e.secondCover)) {
                    Problem(e.pointer + "/secondCover",
                            "expected the name of a point: the boss variant switches to it as its health falls");
                    ok = false;
                }
            } else if (!e.secondCover.empty()) {
                Problem(e.pointer + "/secondCover", "only the boss variant switches to a second cover");
            }
            // Nothing else shows an enemy that starts hidden: without the cut scene it never comes,
            // and its wave never ends.
            if (!e.active && !BroughtInByCutScene(e.name))
                Problem(e.pointer + "/active", "an enemy that starts inactive must be one the boss cut scene brings in "
                                               "(enemiesToEnable)");
            // The enemy is moved, so everything that reads its name or pointer has to come
            // earlier. What is dropped here no longer counts in the wave's kills.
            if (ok) kept.push_back(std::move(e));
        }
        wave.enemies = std::move(kept);
    }

    void CheckWave(WaveData& data, int index, bool shown[2]) {
        const std::string& at = data.pointer;
        mission::Waves& w = data.record;
        // These four references are cleaned without condition: a wave with fewer waypoints or no
        // camera target is kept.
        PointList(w.targetPosFemaleList, at + "/targetPosFemaleList", "a waypoint of player1");
        PointList(w.targetPosMaleList, at + "/targetPosMaleList", "a waypoint of player2");
        PointRef(w.lerpCamTarget.name, at + "/lerpCamTarget", false, "the wave's camera target");
        PointRef(w.virtualDollyCam.name, at + "/virtualDollyCam", false, "the dolly camera of the wave");
        // Both lists get the same treatment, and the address of the list decides which key the
        // problem names.
        for (auto* list : {&w.enablesObjectInWave, &w.disablesObjectInWave}) {
            const char* key = list == &w.enablesObjectInWave ? "/enablesObjectInWave/" : "/disablesObjectInWave/";
            std::vector<SceneRef<GameObject>> kept;
            for (size_t i = 0; i < list->size(); ++i) {
                if (any_.count((*list)[i].name)) {
                    kept.push_back((*list)[i]);
                    continue;
                }
                Problem(at + key + std::to_string(i), "expected the name of an object of this level; nothing is named \"" +
                                                          (*list)[i].name + "\"");
            }
            *list = std::move(kept);
        }
        PropRef(w.breakableLock.name, at + "/breakableLock", {PropKind::Lock}, "a lock prop");
        PropRef(w.barrelToExplode.name, at + "/barrelToExplode", {PropKind::Barrel, PropKind::SecurityCamera},
                "a barrel or security camera");

        // insert returns false in `second` when the type was already there, so the first set-up
        // for a player passes and each later one is reported. The entries themselves stay in the
        // list.
        std::set<WeaponType> seen;
        for (size_t i = 0; i < w.cameraAngles.size(); ++i) {
            if (!seen.insert(w.cameraAngles[i].playerType).second)
                Problem(at + "/cameraAngles/" + std::to_string(i),
                        std::string("a second set-up for ") + PlayerName(w.cameraAngles[i].playerType) +
                            " is never applied: the first one wins");
        }

        // Players stay on stage once shown, so what counts is every wave up to this one.
        shown[0] |= IncludesPistolPlayer(w.showPlayer);
        // The flags are raised before the tests below, so a wave may show a player and control or
        // move it at once. If wave 0 shows only player1 and wave 1 adds player2, wave 0 may not
        // control player2 but wave 1 may.
        shown[1] |= IncludesSniperPlayer(w.showPlayer);
        const int controlled = w.playerType == WeaponType::Pistol ? 0 : 1;
        if (!shown[controlled])
            Problem(at + "/playerType", std::string(PlayerName(w.playerType)) +
                                            " is controlled, but no wave up to this one shows it (showPlayer)");
        if ((IncludesPistolPlayer(w.movePlayerInThisWave) && !shown[0]) ||
            (IncludesSniperPlayer(w.movePlayerInThisWave) && !shown[1]))
            Problem(at + "/movePlayerInThisWave", "names a player that no wave up to this one shows");

        // Must run before the count below, which uses the enemies that remain and the filtered
        // length of their paths. Dropping one enemy can therefore also make noOfEnemies disagree.
        CheckEnemies(data);
        // The wave ends when its count of kills runs out: it must be exactly what it can report.
        int kills = 0;
        for (const auto& e : data.enemies) kills += e.tuning.KillsReported(e.path.size());
        for (const auto& z : level_.zones)
            if (z.tag == "Help" && z.wave == index) ++kills;
        // Zero is handled apart because matching noOfEnemies to it would not help: such a wave
        // cannot end whatever the number says.
        if (kills == 0) {
            Problem(at + "/enemies", "the wave has no enemy and no Help zone: nothing reports a kill, so it never ends");
        } else if (w.noOfEnemies != kills) {
            std::string what = "the wave reports " + std::to_string(kills) +
                               " kill(s) (one per enemy, one per mini-boss run, one per Help zone), but noOfEnemies is " +
                               std::to_string(w.noOfEnemies);
            // With 5 kills to report, a noOfEnemies of 6 leaves one that never comes, while 4 ends
            // the wave early and leaves one over. The number is reported, not corrected.
            what += w.noOfEnemies > kills ? ": the wave could never end" : ": the rest would count against the next wave";
            Problem(at + "/noOfEnemies", what);
        }
    }

    // Not const: the checks clear names and replace lists in the caller's own level.
    LevelData& level_;
    ContentProblems& problems_;
    std::set<std::string> any_;
};

}  // namespace

// The Checker lives for this one call. The caller gets the outcome through its own two arguments:
// the cleaned level and the problems added to the list.
void CheckLevel(LevelData& level, ContentProblems& problems) { Checker(level, problems).Run(); }

}  // namespace fl::content
