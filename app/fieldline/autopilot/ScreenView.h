#pragma once
// What a person sees on the phone's screen, read from the scene without touching it: the HUD's
// fire and reload buttons, the crosshair and its colour, the enemies in view with their screen
// points and whether anything stands between the camera and them, and the buttons of the
// level-complete and fail screens.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {
class Camera;
class BossAI;
class EnemyAI;
class GameObject;
class GameManager;
class ThirdPersonController;
class World;
}  // namespace fl

namespace fl::app {

// Whom a person aims at: an ordinary enemy, or the stand-alone shotgun boss.
struct Foe {
    Ref<EnemyAI> enemy;
    Ref<BossAI> boss;

    Foe() = default;
    Foe(EnemyAI* e);  // NOLINT: either kind passes as a foe
    Foe(BossAI* b);   // NOLINT
    explicit operator bool() const;
    bool operator==(const Foe& o) const;
    GameObject* object() const;
    bool dead() const;
    // Hit points as its health bar (or its own counter) shows them; -1 when unknown.
    float health() const;
};

struct SeenEnemy {
    Foe enemy;             // empty for a lock
    Ref<GameObject> lock;  // a key lock to shoot, when this is one
    Vector3 point;         // the point aimed at, in the world
    Vector2 screen;        // pixels, origin bottom-left
    float distance = 0;    // from the camera, metres
    float radius = 0;      // how big the part aimed at looks, pixels
    float health = 0;      // what its health bar shows
    bool inSight = false;  // the camera sees the aim point with nothing in between
};

struct SeenButton {
    Ref<GameObject> object;
    Rect rect;
    std::string label;  // its text (or name), lower case, letters and digits only
};

// The parts of a gameplay HUD a person watches, whichever flow's scene shows them.
struct HudParts {
    GameObject* controlsCanvas = nullptr;
    GameObject* shootBtn = nullptr;
    GameObject* reloadBtn = nullptr;
    GameObject* levelComplete = nullptr;
    GameObject* levelFail = nullptr;
    GameObject* progressionPanel = nullptr;
    GameObject* settingsScreen = nullptr;
    ThirdPersonController* player = nullptr;  // the controlled one
};

class ScreenView {
public:
    explicit ScreenView(World& world) : world_(world) {}

    // The gameplay HUD, empty when the scene has none.
    GameManager* Director() const;
    // The HUD of the running gameplay scene, either flow's; empty parts when there is none.
    HudParts Hud() const;
    ThirdPersonController* Player() const { return Hud().player; }
    // The fire button is on screen and pressable (visible, or dimmed while the finger aims).
    bool ControlsShown() const;
    std::optional<Rect> FireButton() const;
    // The reload indicator replaces the fire button.
    bool Reloading() const;

    // The visible reticle's centre, or the middle of the screen when none shows.
    Vector2 CrosshairPoint() const;
    // The visible reticle is green (the aim rests on an enemy).
    bool CrosshairGreen() const;
    bool CrosshairShown() const;

    // Living enemies in front of the camera and inside the screen, nearest first.
    std::vector<SeenEnemy> Enemies(bool aimForHead) const;
    // One enemy as the screen shows it; empty when it is dead or not on screen.
    std::optional<SeenEnemy> See(const Foe& enemy, bool aimForHead) const;
    // A key lock that can still be shot, on screen and in sight; empty when none is.
    std::optional<SeenEnemy> Lock() const;
    // The point a person aims at on this enemy, in the world, and the size of the part there
    // (metres, as seen across).
    static std::optional<Vector3> AimPoint(const Foe& enemy, bool aimForHead, float* radius = nullptr);

    // The button to tap on a result screen: "No thanks" (or next, continue) on the
    // level-complete screen, "Retry" on the fail screen; empty when neither shows one.
    std::optional<SeenButton> ResultButton() const;
    // The doubled-reward button of the level-complete screen, when it shows.
    std::optional<SeenButton> ClaimButton() const;
    // The first shown, pressable button under `screen` whose label (or name) holds one of the
    // words, tried in order; empty when the screen is hidden or has none.
    std::optional<SeenButton> ButtonIn(GameObject* screen, std::initializer_list<const char*> words) const;
    // The topmost UI object at `point` is `button` or lies inside it.
    bool TopmostAt(const SeenButton& button, Vector2 point) const;

    Camera* camera() const;
    Vector2 ScreenSize() const;

    // Lower case, letters and digits only ("No thanks!" -> "nothanks").
    static std::string Normalise(const std::string& text);

private:
    std::optional<SeenEnemy> SeePart(const Foe& enemy, bool aimForHead) const;
    std::vector<SeenButton> ShownButtons(GameObject& screen) const;
    World& world_;
};

}  // namespace fl::app
