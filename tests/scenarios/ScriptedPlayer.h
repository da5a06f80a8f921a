#pragma once
// A player made of touches: it presses the fire button, slides the same finger until the aim
// rests on an enemy (or on a prop it was asked to shoot), and lifts it to fire. It reads the
// scene only to decide where to slide; everything it does goes through scripted input.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {
class Collider;
class GameObject;
class GameManager;
class ThirdPersonController;
}

namespace fl::scenarios {

enum class Outcome { Running, Won, Lost };
const char* ToString(Outcome outcome);

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(World& world) : world_(world) {}

    // Props (by object name) to shoot whenever they are in sight, before any enemy.
    std::vector<std::string> propsToShoot;
    // Stand still instead of fighting (the losing runs).
    bool idle = false;

    // Plays frame by frame until the level is won or lost or `seconds` of game time pass.
    Outcome Play(double seconds);
    Outcome Status() const;

    // Taps a UI element (a screen's button) by its screen rectangle: down one frame, up the next.
    // False when the element is not on screen.
    bool Tap(const GameObject* element);

    int shotsFired() const { return shots_; }
    const std::vector<std::string>& log() const { return log_; }

private:
    struct Aim {
        Ref<Collider> target;  // the collider the shot must meet
        float yaw = 0, pitch = 0;
    };
    void Tick();
    bool ChooseTarget(ThirdPersonController& controller, Aim& aim);
    bool AimAt(ThirdPersonController& controller, const Collider& collider, Aim& aim) const;
    bool Visible(ThirdPersonController& controller, const Collider& collider, Vector3 point) const;
    Vector2 FireButtonCentre() const;
    void Touch(int kind, Vector2 at);

    enum class Phase { Ready, Pressed, Holding, Released };
    World& world_;
    Phase phase_ = Phase::Ready;
    Aim aim_;
    Vector2 finger_;
    int held_ = 0;
    int waited_ = 0;
    int shots_ = 0;
    std::vector<std::string> log_;
};

}  // namespace fl::scenarios
