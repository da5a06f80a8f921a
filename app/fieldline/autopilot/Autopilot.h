#pragma once
// Plays the gameplay scene as a person would, through the touch screen only. Each frame it
// looks at what the last frame left on screen (ScreenView) and schedules its finger's events
// for the next frame's input step:
//   - waits out the splash without a touch;
//   - waits until the fire button shows, and through reloads;
//   - picks the nearest enemy it can see and presses the fire button; an enemy far off the
//     crosshair is first brought near it with a drag elsewhere on the screen, and when none is
//     in view it looks around the same way;
//   - slides the finger by the pixels the drag look needs to bring the crosshair onto the
//     enemy: the angle the enemy is off the crosshair (through the camera's field of view)
//     divided by the aim sensitivity times the frame time, as a player learns the feel of it,
//     keeping in mind that the view eases after the finger and that a walking enemy goes on;
//   - lifts the finger to fire once the crosshair turns green, or once it is sure the shot
//     will land; sees on the enemy's health bar whether it did, and learns from it where
//     beside the enemy the crosshair must be (nothing, where the gun fires along the
//     camera's line, as the gameplay scene's does);
//   - while the first level's tutorial prompts, does what they say (TutorialPilot);
//   - taps "No thanks" (or next) on the level-complete screen and "Retry" on the fail screen;
//   - on the after-level screens stops the spinner, opens reward boxes and takes the gun
//     (RewardPilot);
//   - in the menu, taps what the menu pilot names (shop, then Play).
// It never calls the game: everything it does arrives as input events.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "app/host/InputSource.h"

#include "app/fieldline/autopilot/AdPilot.h"
#include "app/fieldline/autopilot/AutopilotSkill.h"
#include "app/fieldline/autopilot/MenuPilot.h"
#include "app/fieldline/autopilot/RewardPilot.h"
#include "app/fieldline/autopilot/ScreenView.h"
#include "app/fieldline/autopilot/SniperPilot.h"
#include "app/fieldline/autopilot/TutorialPilot.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {
class GameObject;
class World;
}  // namespace fl

namespace fl::app {

struct AutopilotStats {
    int presses = 0;     // fire-button presses
    int shots = 0;       // lifts of the aiming finger
    int greenShots = 0;  // of which with the crosshair turned green
    int hits = 0;        // shots the target's health bar showed
    int misses = 0;
    int looks = 0;         // drags over free screen to turn the view
    int taps = 0;          // result-screen buttons
    int tutorialCues = 0;  // tutorial prompts acted on (press, release)
};

class Autopilot : public InputSource {
public:
    Autopilot(World& world, AutopilotSkill skill, uint64_t seed);

    // Call once before each frame is stepped.
    void Act();
    void BeforeFrame() override { Act(); }

    const AutopilotSkill& skill() const { return skill_; }
    const AutopilotStats& stats() const { return stats_; }
    void SetShopPolicy(ShopPolicy policy) { menu_.SetPolicy(policy); }
    const MenuPilotStats& menuStats() const { return menu_.stats(); }
    // How it treats adverts (watch by default).
    void SetAdPolicy(AdPolicy policy);
    const AdPilot& ads() const { return *ads_; }

private:
    enum class Phase { Watching, Tapping, Looking, Aiming, Resting };

    void Watch();
    void Rest(double seconds);
    void TapNow(const SeenButton& button);
    void Schedule(int64_t frameOffset, int kind, Vector2 at);
    void Move(Vector2 to);

    // ---- looking: a drag over free screen, not aiming ----
    void Look(Vector2 degrees);
    void Looking();
    void Scan();

    // ---- aiming: the fire button held ----
    void Press(Vector2 at);
    void Aim();
    // Slides the finger this frame towards the target; returns the error (degrees) the view
    // will have once it has caught up with the finger and `seconds` have passed.
    Vector2 Track(const SeenEnemy& target, double seconds);
    void Commit(bool green);
    void Lift(bool green);
    void CheckLastShot();

    // ---- what a player learns ----
    // Degrees of yaw (right) and pitch (up) between the crosshair and a screen point.
    Vector2 AngleOff(Vector2 screenError) const;
    // Drag pixels per degree of turn for the controller's current sensitivity.
    float PixelsPerDegree() const;
    // Pixels from the enemy's aim point to where the crosshair must be for the shot to land.
    Vector2 GunOffset(const SeenEnemy& target, Vector2 cross, float convergence) const;
    float Convergence() const;
    // Keeps up with the target's walk, as the eye does.
    void Follow();
    // The target's screen point `seconds` from now, at its present pace.
    Vector2 Ahead(const SeenEnemy& target, double seconds) const;
    // Whether this press aims at the head (the aim option; mixed alternates shot by shot).
    bool AimForHead() const;
    std::optional<SeenEnemy> PickTarget(const std::vector<SeenEnemy>& seen) const;
    std::optional<SeenEnemy> LockInSight();
    bool Unreachable(const Foe& enemy) const;
    double Now() const;

    World& world_;
    ScreenView view_;
    TutorialPilot tutorial_;
    MenuPilot menu_;
    RewardPilot rewards_;  // the after-level screens
    SniperPilot sniperPilot_;
    AutopilotSkill skill_;
    Random random_;
    AutopilotStats stats_;
    std::unique_ptr<AdPilot> ads_;

    Phase phase_ = Phase::Watching;
    double noticedAt_ = -1;  // when what it reacts to first showed
    double restUntil_ = 0;
    int64_t tapDoneFrame_ = 0;
    Ref<GameObject> lastTap_;
    double lastTapAt_ = -1;

    // The finger and the view.
    Vector2 finger_;
    Vector2 slideLeft_;  // pixels of a free drag still to go
    // Turn (degrees) the finger has asked for that the view has not shown yet: the view eases
    // after the finger by a share of what is left each frame.
    Vector2 pending_;
    float easing_ = 0.2f;  // that share, learnt by watching the view settle after a drag
    Quaternion lastView_;
    float lastViewSpeed_ = 0;
    double lookSettledSince_ = 0;
    int64_t downFrame_ = 0;  // the frame the finger went down
    int steadyFrames_ = 0;

    // Looking around.
    double nothingSince_ = -1;
    int64_t nextGlanceFrame_ = 0;
    int scanStep_ = 0;

    // The press under way.
    Foe target_;
    Ref<GameObject> lock_;  // or the key lock aimed at
    Ref<GameObject> lockTried_;
    int lockTries_ = 0;
    double aimStarted_ = 0;
    double liftAt_ = -1;  // committed: the finger lifts then
    bool liftGreen_ = false;
    bool sawWhite_ = false;
    Vector2 noise_;  // the hand's error, pixels, drawn anew every reaction time
    double noiseAt_ = -1;
    Vector2 aimOffset_;
    float closest_ = 0;       // the smallest error of this press, degrees
    bool mixedHead_ = false;  // with the mixed aim: this shot goes for the head

    // Where the gun's line crosses the crosshair's, metres ahead: learnt from hits (0: not yet).
    float convergence_ = 0;
    int tryConvergence_ = 0;  // which guess is being tried (0: the learnt one, if any)
    int missesInRow_ = 0;
    struct ShotCheck {
        Foe enemy;
        float health = -1;
        double at = 0;
        float convergence = 0;
        bool pending = false;
        Ref<GameObject> lock;
    };
    ShotCheck check_;
    struct Motion {
        Foe enemy;
        Vector3 position;
        double seenAt = 0;
        Vector3 velocity;
    };
    Motion motion_;
    struct Avoid {
        Foe enemy;
        double until = 0;
    };
    std::vector<Avoid> unreachable_;
    // The last look at a far-off enemy, and the view when it began.
    struct LastLook {
        Foe enemy;
        Quaternion view;
    };
    LastLook lastLook_;
};

}  // namespace fl::app
