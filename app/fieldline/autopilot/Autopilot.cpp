#include "app/fieldline/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/level/GameManager.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"

namespace fl::app {

namespace {

constexpr int kFinger = 0;
// The finger is "on" the enemy when the point it aims at is this close to the crosshair.
constexpr float kOnTargetPixels = 4;
// The view has settled once the aim point moves less than this between frames...
constexpr float kSettledPixels = 0.75f;
constexpr int kSettledFrames = 3;
// ...or this long after the last slide ended.
constexpr double kSettleSeconds = 0.6;
// Give up on one press after this long.
constexpr double kAimTimeoutSeconds = 8;
// A target whose error stops shrinking is out of the look's reach for a while.
constexpr int kPlansWithoutProgress = 3;
constexpr double kUnreachableSeconds = 4;
// After a tap, the screen it hit needs a moment to go.
constexpr double kAfterTapSeconds = 0.5;
// The same result button is not tapped again this soon.
constexpr double kSameButtonSeconds = 4;
// An enemy further off the crosshair than this is first brought near with a free drag.
constexpr float kCoarseDegrees = 8;
// A free drag has settled once the view turns less than this per frame.
constexpr float kLookSettledDegrees = 0.05f;
constexpr double kLookSettleSeconds = 1.0;
// With no enemy in sight for this long (after the reaction), look around.
constexpr double kScanAfterSeconds = 0.4;
constexpr float kScanDegrees = 35;
// The finger keeps this far from the screen's edges.
constexpr float kMargin = 24;
// On the body without a green crosshair this long, the aim moves to the next spot.
constexpr double kHoldForGreenSeconds = 0.1;
// A hit shows on the enemy's health bar within this time.
constexpr double kHitShowsSeconds = 0.2;
// The shots leave the character, not the camera, and cross the crosshair's line somewhere
// ahead: near and far enemies need the crosshair a little beside them. Until a hit shows where,
// these are the crossing distances a player tries, one shot each.
constexpr float kConvergence[] = {12, 9, 16, 7, 22, 30, 50, 1000};

InputEventKind Kind(int k) { return static_cast<InputEventKind>(k); }

}  // namespace

Autopilot::Autopilot(World& world, AutopilotSkill skill, uint64_t seed)
    : world_(world), view_(world), skill_(std::move(skill)), random_(seed ^ 0xa170'9170'0000'0001ull) {}

double Autopilot::Now() const { return world_.time().unscaledTime; }

void Autopilot::Schedule(int64_t frameOffset, int kind, Vector2 at) {
    world_.input().Scripted().Push(InputEvent{world_.frame() + frameOffset, Kind(kind), kFinger, at});
}

void Autopilot::Act() {
    CheckLastShot();
    std::erase_if(unreachable_, [&](const Avoid& a) { return !a.enemy || a.until <= Now(); });
    switch (phase_) {
        case Phase::Watching: Watch(); break;
        case Phase::Tapping:
            if (world_.frame() >= tapDoneFrame_) Rest(kAfterTapSeconds);
            break;
        case Phase::Looking: Looking(); break;
        case Phase::Aiming: Aim(); break;
        case Phase::Resting:
            if (Now() >= restUntil_) phase_ = Phase::Watching;
            break;
    }
}

void Autopilot::Rest(double seconds) {
    phase_ = Phase::Resting;
    restUntil_ = Now() + seconds;
    noticedAt_ = -1;
}

bool Autopilot::Unreachable(const EnemyAI* enemy) const {
    return std::any_of(unreachable_.begin(), unreachable_.end(), [&](const Avoid& a) { return a.enemy.get() == enemy; });
}

std::optional<SeenEnemy> Autopilot::Find(const std::vector<SeenEnemy>& seen, const EnemyAI* which) const {
    for (const SeenEnemy& s : seen)
        if (s.enemy.get() == which) return s;
    return std::nullopt;
}

std::optional<SeenEnemy> Autopilot::PickTarget(const std::vector<SeenEnemy>& seen) const {
    for (const SeenEnemy& s : seen)  // nearest first
        if (s.inSight && !Unreachable(s.enemy.get())) return s;
    return std::nullopt;
}

Vector2 Autopilot::AngleOff(Vector2 screenError) const {
    Camera* cam = view_.camera();
    if (!cam) return Vector2::zero;
    const float focal = (view_.ScreenSize().y / 2) / std::tan(cam->fieldOfView * Mathf::Deg2Rad / 2);
    return {std::atan2(screenError.x, focal) * Mathf::Rad2Deg, std::atan2(screenError.y, focal) * Mathf::Rad2Deg};
}

float Autopilot::PixelsPerDegree() const {
    GameManager* gm = view_.Director();
    ThirdPersonController* player = gm ? gm->ActivePlayerTPC() : nullptr;
    if (!player) return 0;
    // The drag look turns sensitivity x pixels x frame time degrees, with the aim sensitivity
    // while aiming.
    const float sensitivity = player->IsAiming ? player->aimDragSensitivitySpeed : player->dragSensitivitySpeed;
    const float dt = world_.time().deltaTime > 0 ? world_.time().deltaTime : 1.0f / 60;
    const float degreesPerPixel = sensitivity * dt;
    return degreesPerPixel > 0 ? 1 / degreesPerPixel : 0;
}

// ---------------------------------------------------------------- watching

void Autopilot::Watch() {
    const double now = Now();
    if (auto button = view_.ResultButton()) {
        if (noticedAt_ < 0) noticedAt_ = now;
        if (now - noticedAt_ < skill_.reactionSeconds) return;
        // A button just tapped is given time to take its screen away.
        if (button->object == lastTap_ && now - lastTapAt_ < kSameButtonSeconds) return;
        const Vector2 at = button->rect.center();
        if (!view_.TopmostAt(*button, at)) return;  // something still covers it
        lastTap_ = button->object;
        lastTapAt_ = now;
        Schedule(1, static_cast<int>(InputEventKind::TouchDown), at);
        Schedule(3, static_cast<int>(InputEventKind::TouchUp), at);
        tapDoneFrame_ = world_.frame() + 3;
        phase_ = Phase::Tapping;
        stats_.taps += 1;
        noticedAt_ = -1;
        return;
    }
    GameManager* gm = view_.Director();
    ThirdPersonController* player = gm ? gm->ActivePlayerTPC() : nullptr;
    if (!view_.ControlsShown() || view_.Reloading() || !player || player->IsMoving) {
        noticedAt_ = -1;
        nothingSince_ = -1;
        return;
    }
    const auto target = PickTarget(view_.Enemies(skill_.aimForHead));
    const auto fire = view_.FireButton();
    if (!target) {
        noticedAt_ = -1;
        if (nothingSince_ < 0) nothingSince_ = now;
        if (now - nothingSince_ >= skill_.reactionSeconds + kScanAfterSeconds) Scan();
        return;
    }
    nothingSince_ = -1;
    scanStep_ = 0;
    if (!fire) return;
    if (noticedAt_ < 0) noticedAt_ = now;
    if (now - noticedAt_ < skill_.reactionSeconds) return;
    target_ = target->enemy;
    const Vector2 off = AngleOff(target->screen - view_.CrosshairPoint());
    if (std::max(std::abs(off.x), std::abs(off.y)) > kCoarseDegrees) {
        Look(off);
        return;
    }
    Press(fire->center());
}

// Sweeps right, then left twice as far, and so on, levelling the view on the way.
void Autopilot::Scan() {
    Camera* cam = view_.camera();
    if (!cam) return;
    const int step = scanStep_++;
    const float sweep = kScanDegrees * static_cast<float>(step + 1) * (step % 2 == 0 ? 1.f : -1.f);
    const Vector3 forward = cam->transform().forward();
    const float elevation = std::atan2(forward.y, std::hypot(forward.x, forward.z)) * Mathf::Rad2Deg;
    nothingSince_ = -1;
    Look({sweep, -elevation});
}

// ---------------------------------------------------------------- looking

void Autopilot::Look(Vector2 degrees) {
    const float perDegree = PixelsPerDegree();
    Camera* cam = view_.camera();
    if (perDegree <= 0 || !cam) return;
    const Vector2 size = view_.ScreenSize();
    Vector2 drag = degrees * perDegree;
    // One stroke has to fit on the screen; a longer turn takes more strokes.
    const float scale = std::min({1.f, (size.x - 2 * kMargin) / std::max(std::abs(drag.x), 1.f),
                                  (size.y - 2 * kMargin) / std::max(std::abs(drag.y), 1.f)});
    drag = drag * scale;
    // Start where the whole stroke fits, over no UI.
    Vector2 start(Mathf::Clamp(size.x / 2 - drag.x / 2, kMargin, size.x - kMargin),
                  Mathf::Clamp(size.y / 2 - drag.y / 2, kMargin, size.y - kMargin));
    UISystem* ui = UISystem::Current();
    for (int tries = 0; ui && ui->Raycast(start) && tries < 8; ++tries) start.y = Mathf::Clamp(start.y + 60, kMargin, size.y - kMargin);
    Schedule(1, static_cast<int>(InputEventKind::TouchDown), start);
    finger_ = start;
    slideLeft_ = drag;
    phase_ = Phase::Looking;
    lastView_ = cam->transform().rotation();
    lookSettledSince_ = Now();
    steadyFrames_ = 0;
    noticedAt_ = -1;
    stats_.looks += 1;
}

void Autopilot::Looking() {
    if (!view_.ControlsShown()) {
        Schedule(1, static_cast<int>(InputEventKind::TouchUp), finger_);
        Rest(0);
        return;
    }
    if (slideLeft_.sqrMagnitude() > 0) {
        Vector2 step = slideLeft_;
        const float length = step.magnitude();
        if (length > skill_.slidePixelsPerFrame) step = step * (skill_.slidePixelsPerFrame / length);
        slideLeft_ = slideLeft_ - step;
        if (slideLeft_.magnitude() < 0.01f) slideLeft_ = Vector2::zero;
        Move(finger_ + step);
        lookSettledSince_ = Now();
        return;
    }
    // The view eases towards the drag only while the finger stays down: hold until it rests.
    Camera* cam = view_.camera();
    const Quaternion now = cam ? cam->transform().rotation() : lastView_;
    if (Quaternion::Angle(now, lastView_) < kLookSettledDegrees)
        steadyFrames_ += 1;
    else
        steadyFrames_ = 0;
    lastView_ = now;
    if (steadyFrames_ >= kSettledFrames || Now() - lookSettledSince_ > kLookSettleSeconds) {
        Schedule(1, static_cast<int>(InputEventKind::TouchUp), finger_);
        Rest(0.05);
    }
}

// ---------------------------------------------------------------- aiming

void Autopilot::Press(Vector2 at) {
    Schedule(1, static_cast<int>(InputEventKind::TouchDown), at);
    finger_ = at;
    phase_ = Phase::Aiming;
    stats_.presses += 1;
    noticedAt_ = -1;
    slideLeft_ = Vector2::zero;
    noise_ = Vector2::zero;
    lastError_.reset();
    steadyFrames_ = 0;
    aimStarted_ = Now();
    lastPlan_ = -1;
    onTargetSince_ = -1;
    greenSince_ = -1;
    settledSince_ = Now();
    plans_ = 0;
    bestError_ = 0;
    plansWithoutProgress_ = 0;
    sawWhite_ = false;
}

void Autopilot::Move(Vector2 to) {
    finger_ = to;
    Schedule(1, static_cast<int>(InputEventKind::TouchMove), to);
}

void Autopilot::Lift(bool green) {
    Schedule(1, static_cast<int>(InputEventKind::TouchUp), finger_);
    stats_.shots += 1;
    if (green) stats_.greenShots += 1;
    // Whether it hit shows on the enemy's health bar a moment later.
    check_ = ShotCheck{target_, -1, Now(), Convergence(), true};
    if (EnemyAI* enemy = target_.get())
        if (EnemyHealth* bar = enemy->health.get()) check_.health = bar->health;
    // A player soon learns that a shot inside the gun's fire-rate cooldown is wasted.
    double wait = 0.25;
    if (GameManager* gm = view_.Director())
        if (ThirdPersonController* player = gm->ActivePlayerTPC())
            if (Weapon* weapon = player->currentWeapon.get()) wait = std::max<double>(wait, weapon->fireRate + 0.05);
    Rest(wait);
}

void Autopilot::CheckLastShot() {
    if (!check_.pending || Now() - check_.at < kHitShowsSeconds) return;
    check_.pending = false;
    EnemyAI* enemy = check_.enemy.get();
    EnemyHealth* bar = enemy ? enemy->health.get() : nullptr;
    const bool hit = !enemy || enemy->isDead || (bar && check_.health >= 0 && bar->health < check_.health);
    if (hit) {
        stats_.hits += 1;
        convergence_ = check_.convergence;  // where the gun's line really crosses
        missesInRow_ = 0;
        tryConvergence_ = 0;
        return;
    }
    stats_.misses += 1;
    // One miss can be the enemy stepping aside; two in a row, the crossing was not right
    // after all: try around it, then anywhere.
    if (convergence_ > 0 && ++missesInRow_ < 2) return;
    tryConvergence_ += 1;
}

float Autopilot::Convergence() const {
    if (tryConvergence_ == 0 && convergence_ > 0) return convergence_;
    if (convergence_ > 0) {
        constexpr float kAround[] = {0.8f, 1.25f, 0.65f, 1.6f};
        const size_t i = static_cast<size_t>(tryConvergence_ - 1);
        if (i < std::size(kAround)) return convergence_ * kAround[i];
        return kConvergence[(i - std::size(kAround)) % std::size(kConvergence)];
    }
    return kConvergence[static_cast<size_t>(tryConvergence_) % std::size(kConvergence)];
}

Vector2 Autopilot::GunOffset(const SeenEnemy& target, Vector2 cross, float convergence) const {
    Camera* cam = view_.camera();
    GameManager* gm = view_.Director();
    ThirdPersonController* player = gm ? gm->ActivePlayerTPC() : nullptr;
    EnemyAI* enemy = target.enemy.get();
    if (!cam || !player || !player->shootOrigin || !enemy) return Vector2::zero;
    const auto aim = ScreenView::AimPoint(*enemy, skill_.aimForHead);
    if (!aim) return Vector2::zero;
    // The gun's line: from the character through the crosshair's line at the crossing
    // distance; where it reaches the enemy's distance is where the shot lands.
    const Vector3 gun = player->shootOrigin->position();
    const Vector3 crossing = cam->ScreenPointToRay(cross).GetPoint(convergence);
    const Vector3 line = crossing - gun;
    if (line.sqrMagnitude() < 1e-6f) return Vector2::zero;
    const Vector3 lands = gun + line.normalized() * (*aim - gun).magnitude();
    const Vector3 onScreen = cam->WorldToScreenPoint(lands);
    if (onScreen.z <= 0) return Vector2::zero;
    return cross - Vector2(onScreen.x, onScreen.y);
}

void Autopilot::Aim() {
    const double now = Now();
    if (!view_.ControlsShown()) {  // the wave or the level ended under the finger
        Lift(false);
        return;
    }
    if (slideLeft_.sqrMagnitude() > 0) {
        Vector2 step = slideLeft_;
        const float length = step.magnitude();
        if (length > skill_.slidePixelsPerFrame) step = step * (skill_.slidePixelsPerFrame / length);
        slideLeft_ = slideLeft_ - step;
        if (slideLeft_.magnitude() < 0.01f) slideLeft_ = Vector2::zero;
        Move(finger_ + step);
        if (slideLeft_.sqrMagnitude() == 0) settledSince_ = now;
        lastError_.reset();
        steadyFrames_ = 0;
        return;
    }
    const bool green = view_.CrosshairGreen();
    if (!green) sawWhite_ = true;
    if (now - aimStarted_ > kAimTimeoutSeconds) {
        Lift(green);
        return;
    }
    // A person commits to the shot the moment the crosshair turns green.
    if (greenSince_ >= 0) {
        if (now - greenSince_ >= skill_.reactionSeconds) Lift(true);
        return;
    }
    // Only a turn to green counts: the crosshair keeps its colour while the aim points at
    // nothing, so green from before the press says nothing.
    if (green && sawWhite_) {
        greenSince_ = now;
        if (skill_.reactionSeconds <= 0) Lift(true);
        return;
    }

    const auto seen = view_.Enemies(skill_.aimForHead);
    auto target = Find(seen, target_.get());
    if (!target || !target->inSight) {
        target = PickTarget(seen);
        if (target) {
            target_ = target->enemy;
            plans_ = 0;
            plansWithoutProgress_ = 0;
        }
    }
    if (!target) {
        // Nothing to shoot at: hold a while in case it steps out again, then let go.
        if (onTargetSince_ < 0) onTargetSince_ = now;
        if (now - onTargetSince_ > skill_.patienceSeconds) Lift(false);
        return;
    }

    // Where to bring the crosshair: beside the enemy by what the gun's offset from the camera
    // makes at its distance, plus the hand's own error.
    const Vector2 cross = view_.CrosshairPoint();
    aimOffset_ = GunOffset(*target, cross, Convergence());
    const Vector2 error = target->screen + aimOffset_ + noise_ - cross;
    if (lastError_ && (error - *lastError_).magnitude() < kSettledPixels)
        steadyFrames_ += 1;
    else
        steadyFrames_ = 0;
    lastError_ = error;
    if (steadyFrames_ < kSettledFrames && now - settledSince_ < kSettleSeconds) return;

    if (error.magnitude() <= kOnTargetPixels) {
        // On the spot: a crosshair that turns green is taken at once (above); otherwise wait
        // a moment for it, then shoot and see on the health bar whether it was the spot.
        if (onTargetSince_ < 0) onTargetSince_ = now;
        if (now - onTargetSince_ >= std::min<double>(kHoldForGreenSeconds, skill_.patienceSeconds)) Lift(false);
        return;
    }
    onTargetSince_ = -1;
    const double pause = plans_ == 0 ? skill_.reactionSeconds : skill_.reactionSeconds / 2;
    if (lastPlan_ >= 0 && now - lastPlan_ < pause) return;

    // Plan the next slide from what is on screen now.
    const Vector2 trueError = target->screen + aimOffset_ - cross;
    if (plans_ > 0 && trueError.magnitude() > std::max(0.8f * bestError_, 3 * std::max(3.f, target->radius))) {
        if (++plansWithoutProgress_ >= kPlansWithoutProgress) {
            unreachable_.push_back(Avoid{target_, now + kUnreachableSeconds});
            Lift(false);
            return;
        }
    } else {
        plansWithoutProgress_ = 0;
    }
    bestError_ = plans_ == 0 ? trueError.magnitude() : std::min(bestError_, trueError.magnitude());
    noise_ = random_.insideUnitCircle() * skill_.aimErrorPixels;
    // A finger moving right turns the view right; moving up turns it up.
    const Vector2 drag = AngleOff(trueError + noise_) * PixelsPerDegree();
    const Vector2 size = view_.ScreenSize();
    const Vector2 end(Mathf::Clamp(finger_.x + drag.x, 1.0f, size.x - 1), Mathf::Clamp(finger_.y + drag.y, 1.0f, size.y - 1));
    slideLeft_ = end - finger_;
    lastPlan_ = now;
    plans_ += 1;
    stats_.slides += 1;
    if (slideLeft_.magnitude() < 0.5f) {  // the finger is at the screen's edge: let go and grip anew
        slideLeft_ = Vector2::zero;
        Lift(green);
    }
}

}  // namespace fl::app
