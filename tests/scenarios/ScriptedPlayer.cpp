#include "tests/scenarios/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/level/GameManager.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"
#include "tests/scenarios/Touches.h"

namespace fl::scenarios {

namespace {

// Yaw and pitch, in degrees, of a direction in the camera target's parent space, as the drag
// look composes them (pitch about x, then yaw about y).
void Angles(const Vector3& d, float& yaw, float& pitch) {
    yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
}

// Euler angles come back in [0, 360); the look's limits are around 0.
float SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// On the way somewhere. IsMoving alone is not it: a walk cut short by a zone (the bomb) keeps
// the flag while the agent stands still.

Vector3 WorldCentre(const Collider& collider) { return collider.transform().TransformPoint(collider.center()); }

}  // namespace

const char* ToString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Running: return "still running";
        case Outcome::Won: return "won";
        case Outcome::Lost: return "lost";
    }
    return "?";
}

Outcome ScriptedPlayer::Status() const {
    GameManager* g = GameManager::Instance.get();
    if (!g) return Outcome::Running;
    if (g->levelFail && g->levelFail->activeSelf()) return Outcome::Lost;
    if (g->levelComplete && g->levelComplete->activeSelf()) return Outcome::Won;
    return Outcome::Running;
}

Outcome ScriptedPlayer::Play(double seconds) {
    const int64_t frames = static_cast<int64_t>(seconds * 60);
    for (int64_t i = 0; i < frames; ++i) {
        // A shot lock opens the reward boxes over the level: close them and play on.
        if (GameManager* g = GameManager::Instance.get(); g && g->keyPanel && g->keyPanel->activeInHierarchy())
            for (Button* button : g->keyPanel->GetComponentsInChildren<Button>())
                if (button->gameObject().name == "Close Button") Tap(&button->gameObject());
        Tick();
        world_.Step();
        const Outcome now = Status();
        if (now != Outcome::Running) return now;
    }
    return Outcome::Running;
}

void ScriptedPlayer::Touch(int kind, Vector2 at) {
    world_.input().Inject({0, static_cast<InputEventKind>(kind), kFinger, at});
}

bool ScriptedPlayer::Tap(const GameObject* element) {
    auto* rect =
        element && element->activeInHierarchy() ? dynamic_cast<RectTransform*>(&element->transform()) : nullptr;
    if (!rect) return false;
    const Vector2 at = rect->ScreenRect().center();
    Touch(static_cast<int>(InputEventKind::TouchDown), at);
    world_.Step();
    Touch(static_cast<int>(InputEventKind::TouchUp), at);
    world_.Step();
    return true;
}

Vector2 ScriptedPlayer::FireButtonCentre() const {
    GameManager* g = GameManager::Instance.get();
    auto* rect = g && g->shootBtn ? dynamic_cast<RectTransform*>(&g->shootBtn->transform()) : nullptr;
    return rect ? rect->ScreenRect().center() : Vector2{};
}

bool ScriptedPlayer::Visible(ThirdPersonController& c, const Collider& collider, Vector3 point) const {
    const Weapon* weapon = c.currentWeapon.get();
    if (!weapon || !c.shootOrigin) return false;
    const Vector3 origin = c.shootOrigin->position();
    const Vector3 to = point - origin;
    RaycastHit hit;
    if (!Physics::Raycast(origin, to, hit, weapon->bulletRange, LayerMask::EverythingExcept(weapon->ignoreLayer)))
        return false;
    return hit.collider == &collider;
}

// The drag angles that point the shot at the collider's centre, if they are within the
// look's limits and nothing stands in the way.
bool ScriptedPlayer::AimAt(ThirdPersonController& c, const Collider& collider, Aim& aim) const {
    Transform* target = c.cameraTarget ? &c.cameraTarget->transform() : nullptr;
    if (!target || !target->parent()) return false;
    const Vector3 point = WorldCentre(collider);
    if (!Visible(c, collider, point)) return false;
    // The shot leaves along the camera's line, which turns with the camera target but not
    // about the same point: turn the target by the angle between that line and the point.
    const Transform& frame = *target->parent();
    float yawNow = 0, pitchNow = 0, yawTo = 0, pitchTo = 0;
    Angles(frame.InverseTransformDirection(c.shootOrigin->forward()), yawNow, pitchNow);
    Angles(frame.InverseTransformDirection(point - c.shootOrigin->position()), yawTo, pitchTo);
    const Vector3 euler = target->localRotation().eulerAngles();
    aim.yaw = SignedAngle(euler.y) + (yawTo - yawNow);
    aim.pitch = SignedAngle(euler.x) + (pitchTo - pitchNow);
    if (aim.yaw < c.minHorizontalAngle || aim.yaw > c.maxHorizontalAngle) return false;
    if (aim.pitch < c.minVerticalAngle || aim.pitch > c.maxVerticalAngle) return false;
    aim.target = const_cast<Collider*>(&collider);
    return true;
}

bool ScriptedPlayer::ChooseTarget(ThirdPersonController& c, Aim& aim) {
    // Props first, by name, while they stand: a prop that was set off gives up its
    // "Destructable" tag.
    for (const std::string& name : propsToShoot) {
        GameObject* prop = world_.Find(name);
        if (!prop || !prop->CompareTag("Destructable")) continue;
        if (Collider* collider = prop->GetComponent<Collider>();
            collider && collider->enabled() && AimAt(c, *collider, aim))
            return true;
    }
    // Then the enemy that needs the smallest turn, aiming at its chest.
    float best = std::numeric_limits<float>::infinity();
    Aim chosen;
    for (EnemyAI* enemy : world_.FindObjectsOfType<EnemyAI>()) {
        if (enemy->isDead || !enemy->enabled()) continue;
        for (BodyPartHit* part : enemy->gameObject().GetComponentsInChildren<BodyPartHit>()) {
            if (part->bodyPart != BodyParts::Spine && part->bodyPart != BodyParts::Head) continue;
            Collider* collider = part->gameObject().GetComponent<Collider>();
            Aim candidate;
            if (!collider || !collider->enabled() || !AimAt(c, *collider, candidate)) continue;
            const float turn = std::abs(candidate.yaw - c.currentHorizontalAngle) +
                               std::abs(candidate.pitch - c.currentVerticalAngle) +
                               (part->bodyPart == BodyParts::Head ? 1.0f : 0.0f);  // the chest is the bigger mark
            if (turn < best) {
                best = turn;
                chosen = candidate;
            }
        }
    }
    if (!chosen.target) return false;
    aim = chosen;
    return true;
}

void ScriptedPlayer::Tick() {
    GameManager* g = GameManager::Instance.get();
    if (!g || idle) return;
    ThirdPersonController* c = g->ActivePlayerTPC();
    const bool buttonLive = g->shootBtn && g->shootBtn->activeInHierarchy();
    switch (phase_) {
        case Phase::Ready: {
            if (!c || !c->canControl || !buttonLive || Walking(*c) || c->IsReloading || !c->currentWeapon) return;
            if (++waited_ < 10) return;  // a short beat between shots, as a person's thumb has
            if (!ChooseTarget(*c, aim_)) return;
            finger_ = FireButtonCentre();
            Touch(static_cast<int>(InputEventKind::TouchDown), finger_);
            phase_ = Phase::Pressed;
            held_ = 0;
            return;
        }
        case Phase::Pressed:
            if (!c || !c->shootPressed) {
                // The press did not raise the weapon (another drag was under way): lift and retry.
                Touch(static_cast<int>(InputEventKind::TouchUp), finger_);
                phase_ = Phase::Released;
                return;
            }
            phase_ = Phase::Holding;
            [[fallthrough]];
        case Phase::Holding: {
            ++held_;
            Collider* target = aim_.target.get();
            Aim now;
            const bool stillThere =
                target && target->enabled() && target->gameObject().activeInHierarchy() && AimAt(*c, *target, now);
            if (!stillThere && !ChooseTarget(*c, now)) {
                if (held_ > 90) {  // nothing left to aim at: lower the weapon
                    Touch(static_cast<int>(InputEventKind::TouchUp), finger_);
                    phase_ = Phase::Released;
                }
                return;
            }
            aim_ = now;
            // Slide the finger by what the drag look turns per pixel this frame.
            const float dt = Time::deltaTime() > 0 ? Time::deltaTime() : 1.0f / 60;
            const float perPixel = c->aimDragSensitivitySpeed * dt;
            const float dYaw = aim_.yaw - c->currentHorizontalAngle;
            const float dPitch = aim_.pitch - c->currentVerticalAngle;
            if (std::abs(dYaw) > 0.02f || std::abs(dPitch) > 0.02f) {
                Vector2 next = finger_ + Vector2{dYaw / perPixel, -dPitch / perPixel};
                next.x = std::clamp(next.x, 1.0f, static_cast<float>(Screen::width() - 1));
                next.y = std::clamp(next.y, 1.0f, static_cast<float>(Screen::height() - 1));
                if (next.x != finger_.x || next.y != finger_.y) {
                    finger_ = next;
                    Touch(static_cast<int>(InputEventKind::TouchMove), finger_);
                    return;
                }
            }
            // Lift once the shot's ray would meet the target and the gun is ready to fire.
            const Weapon* weapon = c->currentWeapon.get();
            RaycastHit hit;
            const bool onTarget =
                c->shootOrigin &&
                Physics::Raycast(c->shootOrigin->position(), c->shootOrigin->forward(), hit, weapon->bulletRange,
                                 LayerMask::EverythingExcept(weapon->ignoreLayer)) &&
                hit.collider == aim_.target.get();
            const bool ready = Time::time() >= weapon->nextTimeToFire;
            if ((onTarget && ready && held_ >= 4) || held_ > 150) {
                Touch(static_cast<int>(InputEventKind::TouchUp), finger_);
                ++shots_;
                phase_ = Phase::Released;
            }
            return;
        }
        case Phase::Released:
            phase_ = Phase::Ready;
            waited_ = 0;
            return;
    }
}

}  // namespace fl::scenarios
