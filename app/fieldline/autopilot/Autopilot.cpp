#include "app/fieldline/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/KeyDestroy.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"
#include "scenes/splash/SplashScene.h"

namespace fl::app {

namespace {

constexpr int kFinger = 0;
// Give up on one press after this long.
constexpr double kAimTimeoutSeconds = 8;
// A target the crosshair has not come near after this long is out of the look's reach.
constexpr double kReachSeconds = 3;
constexpr double kUnreachableSeconds = 4;
// With the target gone from sight, the finger stays down this long in case it steps out again.
constexpr double kLostTargetSeconds = 1.5;
// After a tap, the screen it hit needs a moment to go; the same button is not tapped again
// this soon.
constexpr double kAfterTapSeconds = 0.5;
constexpr double kSameButtonSeconds = 4;
// An enemy further off the crosshair than this is first brought near with a free drag.
constexpr float kCoarseDegrees = 8;
// A look at a far-off enemy that turned the view less than this got nowhere.
constexpr float kLookGotNowhereDegrees = 0.5f;
// A free drag has settled once the view turns less than this per frame.
constexpr float kLookSettledDegrees = 0.05f;
constexpr int kSettledFrames = 3;
constexpr double kLookSettleSeconds = 1.0;
// With no enemy in sight for this long (after the reaction), look around.
constexpr double kScanAfterSeconds = 0.4;
constexpr float kScanDegrees = 35;
// Frames between two sweeps of the eye over the scene while nothing is being aimed at.
constexpr int64_t kGlanceFrames = 6;
// The finger keeps this far from the screen's edges.
constexpr float kMargin = 24;
// A hit shows on the enemy's health bar within this time.
constexpr double kHitShowsSeconds = 0.2;
// Share of the body's half size on screen within which a shot is sure to land.
constexpr float kSureShare = 0.7f;
// Where shots leave the character rather than the camera, they cross the crosshair's line
// somewhere ahead: near and far enemies need the crosshair a little beside them. Until a hit
// shows where, these are the crossing distances a player tries, one shot each. (Along the
// camera's line every guess gives the same, zero, offset.)
constexpr float kConvergence[] = {12, 9, 16, 7, 22, 30, 50, 1000};
// Shots at one key lock before the autopilot leaves it be.
constexpr int kLockTries = 4;

InputEventKind Kind(int k) { return static_cast<InputEventKind>(k); }
constexpr int kDown = static_cast<int>(InputEventKind::TouchDown);
constexpr int kMove = static_cast<int>(InputEventKind::TouchMove);
constexpr int kUp = static_cast<int>(InputEventKind::TouchUp);

// The character is on its way somewhere (a walk cut short by a zone keeps IsMoving while it
// stands).
bool Walking(const ThirdPersonController& c) {
    const NavMeshAgent* agent = c.agent.get();
    return c.IsMoving && agent && agent->isActiveAndEnabled() && agent->velocity().magnitude() > 0.05f;
}

}  // namespace

Autopilot::Autopilot(World& world, AutopilotSkill skill, uint64_t seed)
    : world_(world),
      view_(world),
      tutorial_(world),
      menu_(world, view_),
      rewards_(world),
      sniperPilot_(world, view_),
      skill_(std::move(skill)),
      random_(seed ^ 0xa170'9170'0000'0001ull),
      ads_(std::make_unique<AdPilot>(world, AdPolicy::Watch, seed)) {}

void Autopilot::SetAdPolicy(AdPolicy policy) {
    ads_->SetPolicy(policy);
    // A player who closes every advert early has no use for the shop's advert offers.
    menu_.SetTakesAdOffers(policy != AdPolicy::Skip);
    // The after-level panels' adverts (more keys, the gun now) follow the same policy.
    rewards_.policy().watchRewarded = policy != AdPolicy::Skip;
}

double Autopilot::Now() const { return world_.time().unscaledTime; }

void Autopilot::Schedule(int64_t frameOffset, int kind, Vector2 at) {
    world_.input().Scripted().Push(InputEvent{world_.frame() + frameOffset, Kind(kind), kFinger, at});
}

void Autopilot::Act() {
    // The splash is watched, never touched: a tap there would be a tap no player makes.
    if (world_.scenes().GetActiveScene().name == kSplashSceneName) return;
    // The frame just stepped eased the view by its share of the turn still to show (not on the
    // frame the finger went down, nor once it is up).
    if ((phase_ == Phase::Looking || phase_ == Phase::Aiming) && world_.frame() > downFrame_)
        pending_ = pending_ * (1 - easing_);
    // A full-screen advert covers the game: the person deals with it first.
    if (ads_->Act()) return;
    CheckLastShot();
    Follow();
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

void Autopilot::TapNow(const SeenButton& button) {
    const Vector2 at = button.rect.center();
    Schedule(1, kDown, at);
    Schedule(3, kUp, at);
    tapDoneFrame_ = world_.frame() + 3;
    phase_ = Phase::Tapping;
    stats_.taps += 1;
    noticedAt_ = -1;
}

void Autopilot::Rest(double seconds) {
    phase_ = Phase::Resting;
    restUntil_ = Now() + seconds;
    noticedAt_ = -1;
}

void Autopilot::Move(Vector2 to) {
    if (const float perDegree = PixelsPerDegree(); perDegree > 0) pending_ = pending_ + (to - finger_) / perDegree;
    finger_ = to;
    Schedule(1, kMove, to);
}

bool Autopilot::Unreachable(const Foe& enemy) const {
    return std::any_of(unreachable_.begin(), unreachable_.end(), [&](const Avoid& a) { return a.enemy == enemy; });
}

std::optional<SeenEnemy> Autopilot::PickTarget(const std::vector<SeenEnemy>& seen) const {
    for (const SeenEnemy& s : seen)  // nearest first
        if (s.inSight && !Unreachable(s.enemy)) return s;
    return std::nullopt;
}

// ---------------------------------------------------------------- what a player learns

Vector2 Autopilot::AngleOff(Vector2 screenError) const {
    Camera* cam = view_.camera();
    if (!cam) return Vector2::zero;
    const float focal = (view_.ScreenSize().y / 2) / std::tan(cam->fieldOfView * Mathf::Deg2Rad / 2);
    return {std::atan2(screenError.x, focal) * Mathf::Rad2Deg, std::atan2(screenError.y, focal) * Mathf::Rad2Deg};
}

float Autopilot::PixelsPerDegree() const {
    ThirdPersonController* player = view_.Player();
    if (!player) return 0;
    // The drag look turns sensitivity x pixels x frame time degrees, with the aim sensitivity
    // while aiming.
    const float sensitivity = player->IsAiming ? player->aimDragSensitivitySpeed : player->dragSensitivitySpeed;
    const float dt = world_.time().deltaTime > 0 ? world_.time().deltaTime : 1.0f / 60;
    const float degreesPerPixel = sensitivity * dt;
    return degreesPerPixel > 0 ? 1 / degreesPerPixel : 0;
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
    ThirdPersonController* player = view_.Player();
    if (!cam || !player || !player->shootOrigin || (!target.enemy && !target.lock)) return Vector2::zero;
    const Vector3 aim = target.point;
    // The gun's line: from the character through the crosshair's line at the crossing
    // distance; where it reaches the enemy's distance is where the shot lands.
    const Vector3 gun = player->shootOrigin->position();
    const Vector3 crossing = cam->ScreenPointToRay(cross).GetPoint(convergence);
    const Vector3 line = crossing - gun;
    if (line.sqrMagnitude() < 1e-6f) return Vector2::zero;
    const Vector3 lands = gun + line.normalized() * (aim - gun).magnitude();
    const Vector3 onScreen = cam->WorldToScreenPoint(lands);
    if (onScreen.z <= 0) return Vector2::zero;
    return cross - Vector2(onScreen.x, onScreen.y);
}

void Autopilot::Follow() {
    const auto at = target_ && !target_.dead() ? ScreenView::AimPoint(target_, AimForHead()) : std::nullopt;
    const double now = Now();
    if (!at || !(motion_.enemy == target_)) {
        motion_ = Motion{target_, at.value_or(Vector3::zero), now, Vector3::zero};
        return;
    }
    const double dt = now - motion_.seenAt;
    if (dt <= 0) return;
    const Vector3 step = (*at - motion_.position) / static_cast<float>(dt);
    motion_.velocity = Vector3::Lerp(motion_.velocity, step, 0.3f);
    motion_.position = *at;
    motion_.seenAt = now;
}

Vector2 Autopilot::Ahead(const SeenEnemy& target, double seconds) const {
    Camera* cam = view_.camera();
    if (!cam || !target.enemy || !(motion_.enemy == target.enemy)) return target.screen;
    const Vector3 screen = cam->WorldToScreenPoint(motion_.position + motion_.velocity * static_cast<float>(seconds));
    return screen.z > 0 ? Vector2(screen.x, screen.y) : target.screen;
}

void Autopilot::CheckLastShot() {
    if (!check_.pending || Now() - check_.at < kHitShowsSeconds) return;
    check_.pending = false;
    if (check_.lock || lock_) {
        // A lock breaks or it does not; it teaches nothing about the gun's line.
        const KeyDestroy* key = check_.lock ? check_.lock->GetComponent<KeyDestroy>() : nullptr;
        if (!key || !key->isShootable)
            stats_.hits += 1;
        else
            stats_.misses += 1;
        return;
    }
    const Foe& enemy = check_.enemy;
    const float now = enemy ? enemy.health() : -1.f;
    const bool hit = !enemy || enemy.dead() || (now >= 0 && check_.health >= 0 && now < check_.health);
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

std::optional<SeenEnemy> Autopilot::LockInSight() {
    auto lock = view_.Lock();
    if (!lock) return std::nullopt;
    if (lock->lock != lockTried_) {
        lockTried_ = lock->lock;
        lockTries_ = 0;
    }
    if (lockTries_ >= kLockTries) return std::nullopt;
    return lock;
}

// ---------------------------------------------------------------- watching

void Autopilot::Watch() {
    const double now = Now();
    const RewardPilot::Decision reward = rewards_.Decide();
    if (reward.hold && !reward.tap) {
        noticedAt_ = -1;
        return;
    }
    auto button = reward.tap ? reward.tap : view_.ResultButton();
    // Once per won level the doubled reward is worth an advert.
    GameObject* claimOn = nullptr;
    if (GameManager* gm = view_.Director();
        !reward.tap && button && gm && gm->levelComplete && ads_->WantsClaim(gm->levelComplete.get()))
        if (auto claim = view_.ClaimButton()) {
            button = claim;
            claimOn = gm->levelComplete.get();
        }
    // In the menu the screen is the menu pilot's: it names the button, the finger taps it.
    const bool inMenu = !button && !view_.Director() && menu_.Active();
    if (inMenu) {
        button = menu_.NextTap();
        if (!button) {
            noticedAt_ = -1;
            return;
        }
    }
    if (button) {
        if (noticedAt_ < 0) noticedAt_ = now;
        if (now - noticedAt_ < skill_.reactionSeconds) return;
        if (button->object == lastTap_ && now - lastTapAt_ < kSameButtonSeconds) return;
        const Vector2 at = button->rect.center();
        if (!view_.TopmostAt(*button, at)) return;  // something still covers it
        if (inMenu) menu_.Tapped();
        lastTap_ = button->object;
        lastTapAt_ = now;
        Schedule(1, kDown, at);
        Schedule(3, kUp, at);
        tapDoneFrame_ = world_.frame() + 3;
        phase_ = Phase::Tapping;
        stats_.taps += 1;
        noticedAt_ = -1;
        if (claimOn) ads_->Claimed(claimOn);
        return;
    }
    // The sniper scene's settings visits and medkit (SniperPilot) take the free finger first.
    if (sniperPilot_.Act(now, [this](const SeenButton& b) { TapNow(b); })) return;
    ThirdPersonController* player = view_.Player();
    if (!view_.ControlsShown() || view_.Reloading() || !player || Walking(*player)) {
        noticedAt_ = -1;
        nothingSince_ = -1;
        return;
    }
    // The eye sweeps the scene a few times a second, not every frame.
    if (world_.frame() < nextGlanceFrame_) return;
    nextGlanceFrame_ = world_.frame() + kGlanceFrames;
    const auto seen = view_.Enemies(AimForHead());
    // A key lock in sight is worth a shot first (a few tries each): it holds a key.
    auto target = LockInSight();
    if (!target) {
        target = PickTarget(seen);
        // The eye stays with the enemy it was turning to, so two enemies on either side do not
        // take turns at the view until the level ends.
        for (const SeenEnemy& s : seen)
            if (target && s.enemy && s.enemy == target_ && s.inSight && !Unreachable(s.enemy)) target = s;
    }
    const auto fire = view_.FireButton();
    if (!target) {
        noticedAt_ = -1;
        // Look around, unless an enemy in sight is only out of reach for now.
        const bool waiting = std::any_of(seen.begin(), seen.end(), [](const SeenEnemy& s) { return s.inSight; });
        if (nothingSince_ < 0 || waiting) nothingSince_ = now;
        if (now - nothingSince_ >= skill_.reactionSeconds + kScanAfterSeconds) Scan();
        return;
    }
    nothingSince_ = -1;
    scanStep_ = 0;
    if (!fire) return;
    if (noticedAt_ < 0) noticedAt_ = now;
    if (now - noticedAt_ < skill_.reactionSeconds) return;
    target_ = target->enemy;
    lock_ = target->lock;
    // Told to press: press, and let the aim's slide bring the crosshair over.
    if (tutorial_.Shown() == TutorialPrompt::Press) {
        stats_.tutorialCues += 1;
        Press(fire->center());
        return;
    }
    const Vector2 off = AngleOff(target->screen - view_.CrosshairPoint());
    if (std::max(std::abs(off.x), std::abs(off.y)) > kCoarseDegrees) {
        // A look that did not turn the view has met the view's limits: leave the enemy it
        // was for a while rather than drag at the limit until the level ends.
        Camera* cam = view_.camera();
        if (lastLook_.enemy && cam &&
            Quaternion::Angle(cam->transform().rotation(), lastLook_.view) < kLookGotNowhereDegrees) {
            unreachable_.push_back(Avoid{lastLook_.enemy, now + kUnreachableSeconds});
            lastLook_ = {};
            if (Unreachable(target->enemy)) return;
        }
        if (cam) lastLook_ = {target->enemy, cam->transform().rotation()};
        Look(off);
        return;
    }
    lastLook_ = {};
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
    Vector2 drag = degrees * perDegree - pending_ * perDegree;
    // One stroke has to fit on the screen; a longer turn takes more strokes.
    const float scale = std::min({1.f, (size.x - 2 * kMargin) / std::max(std::abs(drag.x), 1.f),
                                  (size.y - 2 * kMargin) / std::max(std::abs(drag.y), 1.f)});
    drag = drag * scale;
    // Start where the whole stroke fits, over no UI.
    Vector2 start(Mathf::Clamp(size.x / 2 - drag.x / 2, kMargin, size.x - kMargin),
                  Mathf::Clamp(size.y / 2 - drag.y / 2, kMargin, size.y - kMargin));
    UISystem* ui = UISystem::Current();
    for (int tries = 0; ui && ui->Raycast(start) && tries < 8; ++tries)
        start.y = Mathf::Clamp(start.y + 60, kMargin, size.y - kMargin);
    Schedule(1, kDown, start);
    downFrame_ = world_.frame() + 1;
    finger_ = start;
    slideLeft_ = drag;
    phase_ = Phase::Looking;
    lastView_ = cam->transform().rotation();
    lastViewSpeed_ = 0;
    lookSettledSince_ = Now();
    steadyFrames_ = 0;
    noticedAt_ = -1;
    stats_.looks += 1;
}

void Autopilot::Looking() {
    if (!view_.ControlsShown()) {
        Schedule(1, kUp, finger_);
        Rest(0);
        return;
    }
    Camera* cam = view_.camera();
    const Quaternion now = cam ? cam->transform().rotation() : lastView_;
    const float speed = Quaternion::Angle(now, lastView_);
    lastView_ = now;
    if (slideLeft_.sqrMagnitude() > 0) {
        Vector2 step = slideLeft_;
        const float length = step.magnitude();
        if (length > skill_.slidePixelsPerFrame) step = step * (skill_.slidePixelsPerFrame / length);
        slideLeft_ = slideLeft_ - step;
        if (slideLeft_.magnitude() < 0.01f) slideLeft_ = Vector2::zero;
        Move(finger_ + step);
        lookSettledSince_ = Now();
        lastViewSpeed_ = 0;
        return;
    }
    // The view eases towards the drag only while the finger stays down: hold until it rests,
    // and learn from its slowing how quickly it follows the finger.
    if (lastViewSpeed_ > 0.2f && speed > 0.02f && Now() - lookSettledSince_ > 2.5 / 60) {
        const float share = 1 - speed / lastViewSpeed_;
        if (share > 0.02f && share < 0.9f) easing_ = Mathf::Lerp(easing_, share, 0.3f);
    }
    lastViewSpeed_ = speed;
    steadyFrames_ = speed < kLookSettledDegrees ? steadyFrames_ + 1 : 0;
    if (steadyFrames_ >= kSettledFrames || Now() - lookSettledSince_ > kLookSettleSeconds) {
        Schedule(1, kUp, finger_);
        Rest(0.05);
    }
}

// ---------------------------------------------------------------- aiming

bool Autopilot::AimForHead() const {
    switch (skill_.aim) {
        case AutopilotSkill::Aim::Head: return true;
        case AutopilotSkill::Aim::Mixed: return mixedHead_;
        case AutopilotSkill::Aim::Chest: break;
    }
    return false;
}

void Autopilot::Press(Vector2 at) {
    Schedule(1, kDown, at);
    downFrame_ = world_.frame() + 1;
    finger_ = at;
    phase_ = Phase::Aiming;
    stats_.presses += 1;
    noticedAt_ = -1;
    aimStarted_ = Now();
    liftAt_ = -1;
    liftGreen_ = false;
    sawWhite_ = false;
    noiseAt_ = -1;
    closest_ = 1e9f;
}

Vector2 Autopilot::Track(const SeenEnemy& target, double seconds) {
    const double now = Now();
    const Vector2 cross = view_.CrosshairPoint();
    aimOffset_ = GunOffset(target, cross, Convergence());
    if (noiseAt_ < 0 || now - noiseAt_ >= std::max(skill_.reactionSeconds, 0.05f)) {
        noise_ = random_.insideUnitCircle() * skill_.aimErrorPixels;
        noiseAt_ = now;
    }
    const float perDegree = PixelsPerDegree();
    // The view trails the finger by about 1/easing frames: the finger leads the enemy by as
    // much, and asks only for the turn the view has not been asked for yet.
    const double lag = (1 / std::max(easing_, 0.05f) - 1) / 60;
    const Vector2 still = AngleOff(Ahead(target, lag) + aimOffset_ + noise_ - cross) - pending_;
    if (perDegree > 0) {
        Vector2 drag = still * perDegree;
        const float length = drag.magnitude();
        if (length > skill_.slidePixelsPerFrame) drag = drag * (skill_.slidePixelsPerFrame / length);
        const Vector2 size = view_.ScreenSize();
        const Vector2 to(Mathf::Clamp(finger_.x + drag.x, 1.0f, size.x - 1),
                         Mathf::Clamp(finger_.y + drag.y, 1.0f, size.y - 1));
        if ((to - finger_).magnitude() > 0.01f) Move(to);
    }
    // Where the crosshair will stand against the enemy `seconds` from now.
    const float frames = static_cast<float>(seconds * 60);
    const Vector2 shown = pending_ * (1 - std::pow(1 - easing_, frames));
    return AngleOff(Ahead(target, seconds) + aimOffset_ + noise_ - cross) - shown;
}

void Autopilot::Commit(bool green) {
    liftAt_ = Now() + skill_.reactionSeconds;
    liftGreen_ = green;
    if (skill_.reactionSeconds <= 0) Lift(green);
}

void Autopilot::Aim() {
    const double now = Now();
    if (!view_.ControlsShown()) {  // the wave or the level ended under the finger
        Lift(false);
        return;
    }
    const bool green = view_.CrosshairGreen();
    if (!green) sawWhite_ = true;

    // The eye stays on the target; it looks for another only when that one is gone.
    std::optional<SeenEnemy> target;
    if (target_)
        target = view_.See(target_, AimForHead());
    else if (lock_)
        target = LockInSight();
    if (!target || !target->inSight) {
        target = PickTarget(view_.Enemies(AimForHead()));
        if (target) {
            target_ = target->enemy;
            lock_ = {};
            closest_ = 1e9f;
        }
    }
    if (liftAt_ >= 0) {  // committed: the hand follows on until the finger lifts
        if (target) Track(*target, 0);
        if (now >= liftAt_) Lift(liftGreen_);
        return;
    }
    if (now - aimStarted_ > kAimTimeoutSeconds) {
        Lift(green && sawWhite_);
        return;
    }
    if (!target) {
        if (now - aimStarted_ > kLostTargetSeconds) Lift(false);
        return;
    }

    const Vector2 error = Track(*target, skill_.reactionSeconds);
    // While the tutorial prompts, it says when to let go: keep sliding until it says release.
    switch (tutorial_.Shown()) {
        case TutorialPrompt::Release:
            stats_.tutorialCues += 1;
            Commit(view_.CrosshairGreen());
            return;
        case TutorialPrompt::Swipe:
        case TutorialPrompt::Press: return;
        case TutorialPrompt::None: break;
    }
    // Sure to land within most of the body's half size; never finer than a hair.
    const float sure = std::max(0.05f, AngleOff({target->radius * kSureShare, 0}).x);
    closest_ = std::min(closest_, error.magnitude());
    // Only a turn to green counts: the crosshair keeps its colour while the aim points at
    // nothing, so green from before the press says nothing.
    if (green && sawWhite_) {
        Commit(true);
        return;
    }
    if (std::abs(error.x) < sure && std::abs(error.y) < sure && pending_.magnitude() < 2 * sure) {
        Commit(false);
        return;
    }
    if (now - aimStarted_ > kReachSeconds && closest_ > 4 * sure) {
        if (lock_) lockTries_ = kLockTries;
        unreachable_.push_back(Avoid{target_, now + kUnreachableSeconds});
        Lift(false);
    }
}

void Autopilot::Lift(bool green) {
    Schedule(1, kUp, finger_);
    mixedHead_ = !mixedHead_;  // chest, then head, shot by shot
    stats_.shots += 1;
    if (green) stats_.greenShots += 1;
    // Whether it hit shows on the enemy's health bar a moment later.
    check_ = ShotCheck{target_, -1, Now(), Convergence(), true, lock_};
    if (lock_) lockTries_ += 1;
    if (target_) check_.health = target_.health();
    // A player soon learns that a shot inside the gun's fire-rate cooldown is wasted.
    double wait = 0.25;
    if (ThirdPersonController* player = view_.Player())
        if (Weapon* weapon = player->currentWeapon.get()) wait = std::max<double>(wait, weapon->fireRate + 0.05);
    liftAt_ = -1;
    Rest(wait);
}

}  // namespace fl::app
