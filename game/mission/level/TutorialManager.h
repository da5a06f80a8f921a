#pragma once
// The first level's lesson in aiming and firing (press to aim, swipe to aim, release to
// shoot), prompted by what the player is doing, with the HUD held back until the first shot;
// once the player has fired it is stored as done and never shown again. Level 7 (0-based
// "CurrentLevel") shows the sniper-rifle hint instead, once the lesson is done.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace fl {

class Text;

class TutorialManager : public Behaviour {
public:
    inline static Ref<TutorialManager> Instance;  // declared for the scenes; never set here

    std::vector<std::shared_ptr<Sprite>> handAnimation;
    Ref<Text> instructions;
    Ref<Text> instructionsSniper;
    Ref<GameObject> aimTrackpad;
    Ref<GameObject> aimRef;
    Ref<GameObject> aimHand;
    Ref<GameObject> hand;        // with an Image
    Ref<GameObject> sniperHand;  // with an Image
    Ref<GameObject> sniperTutorial;
    Ref<GameObject> instructionsParent;
    Ref<GameObject> fireBtn;
    Ref<GameObject> sniperScreenDark;
    bool tutorialFirstStep = false;
    bool tutorialSecondStep = false;
    bool onlyOnceOne = false;
    bool onlyOnceTwo = false;

    static constexpr std::string_view kPressPrompt = "PRESS THE BUTTON TO AIM";
    static constexpr std::string_view kSwipePrompt = "SWIPE TO AIM";
    static constexpr std::string_view kReleasePrompt = "RELEASE TO SHOOT";
    static constexpr int kSniperHintLevel = 7;
    static constexpr float kFrameSeconds = 0.025f;  // real time, so it keeps its pace in a pause
    static constexpr float kRestSeconds = 1;        // game time between loops

    // The sniper flow's entry at its hint level.
    void StartTwo();

    void Start() override;
    void Update() override;

private:
    void Begin(bool fromStartTwo);
    void AimingLesson();
    void SniperHint();
    void HideAll();
    Routine HandAnimation(Ref<GameObject> target);
};

}  // namespace fl
