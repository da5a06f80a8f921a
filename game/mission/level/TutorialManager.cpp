/*
 * Runs two tutorial steps, an aiming lesson and a sniper hint, as a small state machine polled
 * every frame. Begin picks the step from stored progress and the current level, and Update acts on
 * the resulting flags, with the aiming lesson taking precedence. The lesson reads the player's
 * state through the crosshair and stores its own completion on the first shot. The hand animations
 * run beside this as endless routines, so the onlyOnce flags must allow each to start just once.
 */
#include "game/mission/level/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"
#include "game/player/CrosshairController.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/ThirdPersonOrbitCam.h"

namespace fl {

namespace {

// An empty reference is skipped, so a scene may leave out any of the widgets.
void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->SetActive(on);
}

void Show(const Ref<Text>& label, bool on) {
    if (Text* t = label.get()) t->gameObject().SetActive(on);
}

void ShowCanvases(bool mainCanvas, bool controlsCanvas) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    Show(gm->mainCanvas, mainCanvas);
    Show(gm->controlsCanvas, controlsCanvas);
}

// What the player is doing, as the crosshair sees it.
struct PlayerActions {
    bool aiming = false;
    bool onEnemy = false;
    bool firing = false;
};

PlayerActions Actions() {
    PlayerActions a;
    CrosshairController* crosshair = CrosshairController::Instance.get();
    // Without a crosshair all three stay false, which the lesson treats as a player who is not
    // aiming yet.
    if (!crosshair) return a;
    a.firing = crosshair->isShooting;
    ThirdPersonController* player = crosshair->target.get();
    a.aiming = player && player->IsAiming;
    // The orbit camera's own test when the scene frames the player with one; otherwise the
    // player's aim ray, which runs along the camera's centre line under the reticle.
    if (ThirdPersonOrbitCam* orbit = crosshair->_thirdPersonCamera.get())
        a.onEnemy = orbit->isGotEnemy;
    else
        a.onEnemy = player && player->IsGotEnemy;
    return a;
}

}  // namespace

void TutorialManager::Start() { Begin(false); }

void TutorialManager::StartTwo() { Begin(true); }

void TutorialManager::Begin(bool fromStartTwo) {
    const bool lessonDone = prefs::Get(prefs::kTutorialFirstStep) == 1;
    // This case must come before the plain lessonDone one below, which would switch the whole
    // object off and leave no Update to show the hint.
    if (lessonDone && GlobalValue::CurrentLevel() == kSniperHintLevel) {
        tutorialSecondStep = true;
        Show(sniperTutorial, true);
        ShowCanvases(false, true);
        if (fromStartTwo) {
            tutorialFirstStep = false;
            // SniperHint tests the same flag, so whichever gets there first starts the hand and
            // the other leaves it alone.
            if (!onlyOnceTwo) {
                onlyOnceTwo = true;
                StartRoutine(HandAnimation(sniperHand));
            }
        }
        return;
    }
    if (lessonDone) {
        tutorialFirstStep = tutorialSecondStep = false;
        ShowCanvases(true, true);
        Show(sniperTutorial, false);
        gameObject().SetActive(false);
        return;
    }
    tutorialFirstStep = true;
    if (fromStartTwo) tutorialSecondStep = false;
}

void TutorialManager::Update() {
    if (tutorialFirstStep) {
        AimingLesson();
        return;
    }
    // The stored second-step mark is only read in this class; until it becomes 1 the hint is shown
    // again each frame, and after that everything is hidden.
    if (tutorialSecondStep && prefs::Get(prefs::kTutorialSecondStep) != 1) {
        SniperHint();
        return;
    }
    HideAll();
}

void TutorialManager::AimingLesson() {
    Show(fireBtn, true);
    Show(instructionsParent, true);
    const PlayerActions now = Actions();
    auto prompt = [&](std::string_view text) {
        if (Text* t = instructions.get(); t && t->text != text) t->text.assign(text);
    };
    if (!now.aiming) {
        prompt(kPressPrompt);
        Show(hand, true);
        // Update comes through here every frame, and HandAnimation never returns; without the flag
        // each frame would add another loop driving the same image.
        if (!onlyOnceOne) {
            onlyOnceOne = true;
            StartRoutine(HandAnimation(hand));
        }
        Show(aimTrackpad, false);
        Show(aimRef, false);
        Show(aimHand, false);
    }
    if (now.aiming) {
        prompt(kSwipePrompt);
        Show(hand, false);
        Show(aimHand, true);
        Show(aimRef, true);
        Show(aimTrackpad, true);
    }
    // Refines the aiming block above, so it must run after it: the release prompt replaces the
    // swipe one, and the pressing hand replaces the aiming hand and its reference.
    if (now.aiming && now.onEnemy) {
        prompt(kReleasePrompt);
        Show(hand, true);
        Show(aimHand, false);
        Show(aimRef, false);
        Show(aimTrackpad, true);
    }
    // Any shot ends the lesson, whether or not an enemy was under the reticle. The stored 1 is
    // what makes Begin see the lesson as done from then on.
    if (now.firing) {
        prefs::Set(prefs::kTutorialFirstStep, 1);
        ShowCanvases(true, true);
        tutorialFirstStep = false;
        gameObject().SetActive(false);
    }
}

void TutorialManager::SniperHint() {
    Log::Info("Entering the first step.", this);
    Show(fireBtn, false);
    Show(instructionsParent, false);
    Show(sniperTutorial, true);
    Show(hand, false);
    if (!onlyOnceTwo) {
        onlyOnceTwo = true;
        Log::Info("Entering the second step.", this);
        StartRoutine(HandAnimation(sniperHand));
    }
    Show(instructionsSniper, true);
    Show(aimTrackpad, false);
    Show(aimRef, false);
    Show(aimHand, false);
}

void TutorialManager::HideAll() {
    for (const Ref<GameObject>* o :
         {&fireBtn, &instructionsParent, &sniperTutorial, &hand, &aimTrackpad, &aimRef, &aimHand, &sniperScreenDark})
        Show(*o, false);
    Show(instructionsSniper, false);
}

// The reference is taken by value so the routine owns its copy across the waits. Hiding the target
// does not end the loop, and a destroyed target merely leaves the frames undrawn.
Routine TutorialManager::HandAnimation(Ref<GameObject> target) {
    while (true) {
        for (const auto& frame : handAnimation) {
            if (GameObject* o = target.get())
                if (auto* image = o->GetComponent<Image>()) image->sprite = frame;
            // Frames advance in real time, so the hand keeps moving while the game is slowed; the
            // rest between rounds follows game time.
            co_await WaitForSecondsRealtime{kFrameSeconds};
        }
        // This wait is also what suspends the loop when handAnimation is empty; without it the
        // routine would spin forever.
        co_await WaitForSeconds{kRestSeconds};
    }
}

}  // namespace fl
