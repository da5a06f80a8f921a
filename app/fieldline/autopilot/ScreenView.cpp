/*
 * Reads from the live scene what a player could see: the fire controls, the reticle, enemies and
 * key locks, and the buttons on screen. Hud gathers its parts from the gameplay scene or else the
 * sniper scene, and the control and result queries build on it. Enemy queries choose a point on
 * the body, project it through the main camera, drop it when it falls off the screen, and cast a
 * ray to learn whether something stands in front. Nothing is kept between calls, so two answers
 * agree just as long as the scene hasn't changed between them.
 */
#include "app/fieldline/autopilot/ScreenView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/BossAI.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/KeyDestroy.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/player/CrosshairController.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/sniper/SniperDirector.h"

namespace fl::app {

namespace {

bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// The order of the list is the priority: when several reticles show at once the first one wins,
// the sniper dot ahead of the rest. Position and colour both come from this choice, so they
// describe the same reticle.
const Graphic* VisibleReticle() {
    CrosshairController* crosshair = CrosshairController::Instance.get();
    if (!crosshair) return nullptr;
    for (const Ref<Image>* image : {&crosshair->sniperDot, &crosshair->aimingCrosshair, &crosshair->shootingCrosshair,
                                    &crosshair->idleCrosshair, &crosshair->movingCrosshair})
        if (Image* i = image->get(); i && i->IsShown()) return i;
    return nullptr;
}

// Gives nothing for an object without a RectTransform or with an empty rectangle, so a returned
// rectangle has an area to tap.
std::optional<Rect> ScreenRectOf(const GameObject& object) {
    auto* rect = dynamic_cast<RectTransform*>(&object.transform());
    if (!rect) return std::nullopt;
    const Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return r;
}

}  // namespace

// Keeps letters and digits, in lower case, so labels compare without regard to spacing or
// punctuation: "No, Thanks!" becomes "nothanks". The unsigned char matters, as isalnum and tolower
// are undefined for negative values.
std::string ScreenView::Normalise(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        if (std::isalnum(c)) out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

GameManager* ScreenView::Director() const { return GameManager::Instance.get(); }

// A GameManager takes precedence over the sniper scene. With neither scene up the parts come back
// as they were initialised, so callers check each part before using it.
HudParts ScreenView::Hud() const {
    HudParts h;
    if (GameManager* gm = Director()) {
        h.controlsCanvas = gm->controlsCanvas.get();
        h.shootBtn = gm->shootBtn.get();
        h.reloadBtn = gm->reloadBtn.get();
        h.levelComplete = gm->levelComplete.get();
        h.levelFail = gm->levelFail.get();
        h.progressionPanel = gm->progressionPanel.get();
        h.settingsScreen = gm->settingsScreen.get();
        h.player = gm->ActivePlayerTPC();
        return h;
    }
    // The sniper scene: its flow holds the screens, its mission director the fire control.
    VQ::EnemyManager* flow = VQ::EnemyManager::Instance.get();
    auto* director = dynamic_cast<VQ::SniperDirector*>(MissionDirector::Instance.get());
    // Both are needed, as the screens come from one and the fire control from the other; a mission
    // director of another type fails the cast and counts as none.
    if (!flow || !director) return h;
    h.controlsCanvas = flow->cf2Canvas.get();
    h.shootBtn = director->shootBtn.get();
    h.reloadBtn = director->reloadBtn.get();
    h.levelComplete = flow->levelComplete.get();
    h.levelFail = flow->levelFail.get();
    h.progressionPanel = flow->progressionPanel.get();
    h.settingsScreen = flow->settingsScreen.get();
    if (GameObject* player = director->player.get()) h.player = player->GetComponent<ThirdPersonController>();
    return h;
}

Camera* ScreenView::camera() const { return Camera::main(); }

Vector2 ScreenView::ScreenSize() const {
    const DeviceProfile& device = world_.application().device;
    return {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}

// The canvas is tested as well as the button, so hiding either one hides the control.
std::optional<Rect> ScreenView::FireButton() const {
    const HudParts h = Hud();
    if (!Shown(h.controlsCanvas) || !Shown(h.shootBtn)) return std::nullopt;
    return ScreenRectOf(*h.shootBtn);
}

bool ScreenView::ControlsShown() const {
    const HudParts h = Hud();
    if (!h.shootBtn || !FireButton()) return false;
    // The director dims the button while a finger aims; otherwise a transparent button is
    // not there for a person.
    if (auto* image = h.shootBtn->GetComponent<Image>())
        if (image->displayedColor().a <= 0.01f) return h.player && h.player->shootPressed;
    return true;
}

bool ScreenView::Reloading() const { return Shown(Hud().reloadBtn); }

bool ScreenView::CrosshairShown() const { return VisibleReticle() != nullptr; }

// Falls back to the middle of the screen when no reticle shows or it has no usable rectangle: on a
// 1080 by 1920 screen that is (540, 960).
Vector2 ScreenView::CrosshairPoint() const {
    if (const Graphic* reticle = VisibleReticle())
        if (auto r = ScreenRectOf(reticle->gameObject())) return r->center();
    const Vector2 size = ScreenSize();
    return {size.x / 2, size.y / 2};
}

bool ScreenView::CrosshairGreen() const {
    const Graphic* reticle = VisibleReticle();
    if (!reticle) return false;
    const Color c = reticle->displayedColor();
    // Red and blue must be low as well as green high: pure green (0, 1, 0) passes, while white (1,
    // 1, 1) and yellow (1, 1, 0) fail on red.
    return c.g > 0.6f && c.r < 0.4f && c.b < 0.4f;
}

Foe::Foe(EnemyAI* e) : enemy(e) {}
Foe::Foe(BossAI* b) : boss(b) {}
Foe::operator bool() const { return enemy || boss; }
// Compares both references, so two empty foes are equal.
bool Foe::operator==(const Foe& o) const { return enemy.get() == o.enemy.get() && boss.get() == o.boss.get(); }

GameObject* Foe::object() const {
    if (enemy) return &enemy->gameObject();
    return boss ? &boss->gameObject() : nullptr;
}

// An empty foe counts as dead, so code that holds no target needs no separate test.
bool Foe::dead() const {
    if (enemy) return enemy->isDead;
    return !boss || boss->currentState == BossAI::AIState::Dead;
}

// A result of -1 means the health isn't known, which is different from a health of 0.
float Foe::health() const {
    if (enemy) return enemy->health ? enemy->health->health : -1.f;
    return boss ? static_cast<float>(boss->currentHealth) : -1.f;
}

namespace {

// The boss has no body parts: its hit colliders are the colliders under it; the head is the
// highest of them.
std::optional<Vector3> BossAimPoint(const BossAI& boss, bool aimForHead, float* radius) {
    const Collider* pick = nullptr;
    float best = 0;
    for (Collider* c : boss.gameObject().GetComponentsInChildren<Collider>()) {
        const float y = c->transform().TransformPoint(c->center()).y;
        // Compares the world heights of the collider centres. Without aimForHead the lowest wins:
        // of centres at 0.9 and 1.7 it takes 0.9, and with aimForHead 1.7. On a tie the first one
        // found stays.
        const bool better = !pick || (aimForHead ? y > best : y < best);
        if (better) {
            pick = c;
            best = y;
        }
    }
    if (!pick) return std::nullopt;
    if (radius) {
        *radius = 0.2f;
        if (auto* sphere = dynamic_cast<const SphereCollider*>(pick)) *radius = sphere->radius();
        if (auto* box = dynamic_cast<const BoxCollider*>(pick)) {
            const Vector3 size = box->size();
            *radius = std::min({size.x, size.y, size.z}) / 2;
        }
    }
    return pick->transform().TransformPoint(pick->center());
}

}  // namespace

// Falls back from the wanted part to the other one, then to whichever part came first, and gives
// nullopt for a body with no parts. The radius pointer may be null, and it is written after a part
// has been found, so on nullopt the caller's value is unchanged.
std::optional<Vector3> ScreenView::AimPoint(const Foe& foe, bool aimForHead, float* radius) {
    if (!foe.enemy) return foe.boss ? BossAimPoint(*foe.boss, aimForHead, radius) : std::nullopt;
    const EnemyAI& enemy = *foe.enemy;
    const BodyPartHit* chest = nullptr;
    const BodyPartHit* head = nullptr;
    const BodyPartHit* any = nullptr;
    for (BodyPartHit* part : enemy.gameObject().GetComponentsInChildren<BodyPartHit>()) {
        if (!any) any = part;
        if (part->bodyPart == BodyParts::Head) head = part;
        if (part->bodyPart == BodyParts::Spine && !chest) chest = part;
    }
    const BodyPartHit* pick = aimForHead ? (head ? head : chest) : (chest ? chest : head);
    if (!pick) pick = any;
    if (!pick) return std::nullopt;
    const Vector3 scale = pick->transform().lossyScale();
    // Spheres and capsules grow by the largest axis of the scale: a radius of 0.1 under a scale of
    // (1, 2, 1) counts as 0.2.
    const float grow = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (radius) {
        *radius = 0.2f;
        if (auto* sphere = pick->GetComponent<SphereCollider>()) *radius = sphere->radius() * grow;
        if (auto* capsule = pick->GetComponent<CapsuleCollider>()) *radius = capsule->radius() * grow;
        // A box is scaled axis by axis before the shortest side is halved: size (1, 1, 1) under
        // scale (0.4, 2, 1) gives 0.2.
        if (auto* box = pick->GetComponent<BoxCollider>()) {
            const Vector3 size = box->size();
            *radius =
                std::min({size.x * std::abs(scale.x), size.y * std::abs(scale.y), size.z * std::abs(scale.z)}) / 2;
        }
    }
    // The middle of the part's collider, where a person looks.
    if (auto* collider = pick->GetComponent<Collider>()) return pick->transform().TransformPoint(collider->center());
    // A part without a collider is aimed at by its own position.
    return pick->transform().position();
}

std::optional<SeenEnemy> ScreenView::See(const Foe& enemy, bool aimForHead) const {
    // A person aims at what shows: the other part when a crate hides the one preferred.
    auto seen = SeePart(enemy, aimForHead);
    // The other part replaces the preferred one just when it is in sight itself. With both hidden
    // the preferred part is returned with inSight false, and when the preferred part is off the
    // screen the result is empty without trying the other.
    if (seen && !seen->inSight)
        if (auto other = SeePart(enemy, !aimForHead); other && other->inSight) return other;
    return seen;
}

// Being on screen and being in sight are separate answers: an enemy behind cover still comes back,
// with inSight false, while a dead, inactive or off-screen one gives nullopt.
std::optional<SeenEnemy> ScreenView::SeePart(const Foe& enemy, bool aimForHead) const {
    Camera* cam = camera();
    GameObject* body = enemy.object();
    if (!cam || !body || enemy.dead() || !body->activeInHierarchy()) return std::nullopt;
    const Vector2 size = ScreenSize();
    float radius = 0;
    const auto aim = AimPoint(enemy, aimForHead, &radius);
    if (!aim) return std::nullopt;
    const Vector3 screen = cam->WorldToScreenPoint(*aim);
    // The depth test is needed besides the bounds, because a point behind the camera can still
    // project to coordinates inside the screen. The upper bounds are exclusive: a width of 1080
    // accepts x from 0 to just under 1080.
    if (screen.z <= cam->nearClipPlane || screen.x < 0 || screen.y < 0 || screen.x >= size.x || screen.y >= size.y)
        return std::nullopt;
    SeenEnemy seen;
    seen.enemy = enemy;
    seen.point = *aim;
    seen.screen = {screen.x, screen.y};
    const Vector3 eye = cam->transform().position();
    const Vector3 toAim = *aim - eye;
    seen.distance = toAim.magnitude();
    // Pixels per unit of size at a depth of one. With a height of 1000 and a 90 degree field of
    // view it is 500 / tan(45) = 500, so a radius of 0.2 at depth 10 shows as 10 pixels.
    const float focal = (size.y / 2) / std::tan(cam->fieldOfView * Mathf::Deg2Rad / 2);
    seen.radius = focal * radius / std::max(screen.z, cam->nearClipPlane);
    // Unknown health, -1, is clamped to 0 here, so a reader of SeenEnemy can't tell it from an
    // empty bar.
    seen.health = std::max(0.f, enemy.health());
    // What the camera's line meets first, looking past the players' own bodies (the camera
    // sits over a shoulder) and invisible trigger volumes.
    for (const RaycastHit& hit :
         Physics::RaycastAll(eye, toAim, seen.distance + 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
        GameObject* object = hit.gameObject();
        if (!object || object->GetComponentInParent<ThirdPersonController>(true)) continue;
        // The first hit that isn't skipped settles the matter, so this depends on the hits being
        // ordered nearest first. Looking up the parents lets a hit on a limb count for the enemy
        // that owns it.
        seen.inSight = enemy.enemy ? object->GetComponentInParent<EnemyAI>(true) == enemy.enemy.get()
                                   : object->GetComponentInParent<BossAI>(true) == enemy.boss.get();
        break;
    }
    return seen;
}

// Gives the first shootable key lock that is on screen and in sight, in the order the world lists
// them and not by distance. Unlike enemies, a lock behind cover is passed over.
std::optional<SeenEnemy> ScreenView::Lock() const {
    Camera* cam = camera();
    if (!cam) return std::nullopt;
    const Vector2 size = ScreenSize();
    for (KeyDestroy* key : world_.FindObjectsOfType<KeyDestroy>()) {
        if (!key->isShootable || !key->gameObject().activeInHierarchy()) continue;
        auto* box = key->gameObject().GetComponent<BoxCollider>();
        const Vector3 at = box ? key->transform().TransformPoint(box->center()) : key->transform().position();
        const Vector3 screen = cam->WorldToScreenPoint(at);
        if (screen.z <= cam->nearClipPlane || screen.x < 0 || screen.y < 0 || screen.x >= size.x || screen.y >= size.y)
            continue;
        SeenEnemy seen;
        seen.lock = &key->gameObject();
        seen.point = at;
        seen.screen = {screen.x, screen.y};
        const Vector3 eye = cam->transform().position();
        const Vector3 toAim = at - eye;
        seen.distance = toAim.magnitude();
        const float focal = (size.y / 2) / std::tan(cam->fieldOfView * Mathf::Deg2Rad / 2);
        // The smaller of the box's width and height is halved; depth is left out, and a lock
        // without a box counts as 0.2.
        const float half = box ? std::min(box->size().x, box->size().y) / 2 : 0.2f;
        seen.radius = focal * half / std::max(screen.z, cam->nearClipPlane);
        for (const RaycastHit& hit : Physics::RaycastAll(eye, toAim, seen.distance + 0.5f, Physics::AllLayers,
                                                         QueryTriggerInteraction::Ignore)) {
            GameObject* object = hit.gameObject();
            if (!object || object->GetComponentInParent<ThirdPersonController>(true)) continue;
            // The ray has to meet the lock's own object; a hit on another object, even a child of
            // it, counts as cover.
            seen.inSight = object == &key->gameObject();
            break;
        }
        if (seen.inSight) return seen;
    }
    return std::nullopt;
}

std::vector<SeenEnemy> ScreenView::Enemies(bool aimForHead) const {
    std::vector<SeenEnemy> out;
    if (!camera()) return out;
    for (EnemyAI* enemy : world_.FindObjectsOfType<EnemyAI>())
        if (auto seen = See(enemy, aimForHead)) out.push_back(*seen);
    for (BossAI* boss : world_.FindObjectsOfType<BossAI>())
        if (auto seen = See(boss, aimForHead)) out.push_back(*seen);
    // Nearest first, so a caller can take the front of the list. The sort is stable, which keeps
    // the order found, enemies before bosses, at equal distances. Entries behind cover are
    // included, so inSight still has to be checked.
    std::stable_sort(out.begin(), out.end(),
                     [](const SeenEnemy& a, const SeenEnemy& b) { return a.distance < b.distance; });
    return out;
}

std::vector<SeenButton> ScreenView::ShownButtons(GameObject& screen) const {
    std::vector<SeenButton> out;
    for (Button* button : screen.GetComponentsInChildren<Button>()) {
        if (!button->IsInteractable()) continue;
        GameObject& object = button->gameObject();
        const auto rect = ScreenRectOf(object);
        if (!rect) continue;
        const Graphic* face = button->targetGraphic.get();
        // The button's own graphic stands in when no target graphic is set. A button with neither
        // is still listed.
        if (!face) face = object.GetComponent<Graphic>();
        if (face && (!face->IsShown() || face->displayedColor().a <= 0.01f)) continue;
        std::string label;
        for (Text* text : object.GetComponentsInChildren<Text>())
            if (text->IsShown()) label += text->text;
        // A button whose texts hold no letter or digit, such as one with just an icon, goes by its
        // object name. Otherwise the shown texts are joined, so "No" and "Thanks" in two texts
        // make "nothanks".
        if (Normalise(label).empty()) label = object.name;
        out.push_back(SeenButton{&object, *rect, Normalise(label)});
    }
    return out;
}

std::optional<SeenButton> ScreenView::ResultButton() const {
    const HudParts h = Hud();
    auto pick = [&](GameObject* screen, std::initializer_list<const char*> wanted) -> std::optional<SeenButton> {
        if (!Shown(screen)) return std::nullopt;
        const auto buttons = ShownButtons(*screen);
        // The words are in order of preference and form the outer loop, so "nothanks" wins over
        // "next" even if the next button is listed first. A word may match part of a label, as
        // "next" does in "nextlevel".
        for (const char* word : wanted)
            for (const SeenButton& b : buttons)
                if (b.label.find(word) != std::string::npos) return b;
        return std::nullopt;
    };
    // The level-complete screen is asked first, then the progression panel, then the fail screen;
    // a screen that is hidden or has no matching button lets the next one answer.
    if (auto b = pick(h.levelComplete, {"nothanks", "next", "continue"})) return b;
    if (auto b = pick(h.progressionPanel, {"continue", "next", "nothanks"})) return b;
    return pick(h.levelFail, {"retry", "tryagain", "restart"});
}

// Follows the same word order as ResultButton on a screen of the caller's choice. Words must be in
// normalised form: "no thanks" with its space matches nothing.
std::optional<SeenButton> ScreenView::ButtonIn(GameObject* screen, std::initializer_list<const char*> words) const {
    if (!Shown(screen)) return std::nullopt;
    const auto buttons = ShownButtons(*screen);
    for (const char* word : words)
        for (const SeenButton& b : buttons)
            if (b.label.find(word) != std::string::npos) return b;
    return std::nullopt;
}

// Looks through the GameManager's level-complete screen alone, so without a GameManager there is
// no claim button to find.
std::optional<SeenButton> ScreenView::ClaimButton() const {
    GameManager* gm = Director();
    if (!gm || !Shown(gm->levelComplete)) return std::nullopt;
    for (const SeenButton& b : ShownButtons(*gm->levelComplete))
        if (b.label.find("claim") != std::string::npos) return b;
    return std::nullopt;
}

bool ScreenView::TopmostAt(const SeenButton& button, Vector2 point) const {
    UISystem* ui = UISystem::Current();
    if (!ui || !button.object) return false;
    // Walks up from the topmost element at the point, so a hit on a label or icon inside the
    // button counts as the button. An element of another screen lying over it has no such parent,
    // and the walk ends in false.
    for (GameObject* hit = ui->Raycast(point); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit == button.object.get()) return true;
    return false;
}

}  // namespace fl::app
