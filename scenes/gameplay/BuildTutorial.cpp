// The aiming lesson's overlay over the controls (the fire button's highlight, the pointing
// hand, the prompt and the swipe picture) and the sniper hint. Pictures take no touches, so
// the real fire button under the highlight is the one the player presses.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/level/TutorialManager.h"
#include "scenes/gameplay/SceneBuilder.h"

namespace fl::gameplay {

using ui::At;
using ui::Fill;

void SceneBuilder::BuildTutorial() {
    GameObject* canvas = ui_.MakeCanvas("Tutorial Canvas", 1);
    auto* tutorial = canvas->AddComponent<TutorialManager>();
    Transform& root = canvas->transform();
    for (int i = 0; i < 4; ++i)
        tutorial->handAnimation.push_back(assets_.Get<Sprite>("spr_tutorial_hand_" + std::to_string(i)));

    // Over the fire button (anchored as it is, bottom right).
    tutorial->fireBtn =
        &ui_.MakeImage("Fire Highlight", root, At({1, 0}, {-230, 200}, {260, 260}), "spr_tutorial_highlight")
             ->gameObject();
    tutorial->hand =
        &ui_.MakeImage("Hand", root, At({1, 0}, {-330, 120}, {160, 160}), "spr_tutorial_hand_0")->gameObject();
    GameObject* frame =
        &ui_.MakeImage("Instructions", root, At({0.5f, 0.7f}, {0, 0}, {1000, 110}), "spr_panel", Color{0, 0, 0, 0.6f})
             ->gameObject();
    tutorial->instructionsParent = frame;
    tutorial->instructions = ui_.MakeLabel("Prompt", frame->transform(), Fill(), "", 56);
    tutorial->aimTrackpad = &ui_.MakeImage("Aim Trackpad", root, At({0.5f, 0.3f}, {0, 0}, {600, 300}),
                                           "spr_tutorial_trackpad", Color{1, 1, 1, 0.35f})
                                 ->gameObject();
    tutorial->aimRef =
        &ui_.MakeImage("Aim Reference", root, At({0.5f, 0.3f}, {-150, 0}, {128, 128}), "spr_tutorial_aim_ref")
             ->gameObject();
    tutorial->aimHand =
        &ui_.MakeImage("Aim Hand", root, At({0.5f, 0.3f}, {150, -40}, {160, 160}), "spr_tutorial_hand_0")->gameObject();

    // The sniper hint: the screen darkened, a hand on the fire button and its text.
    tutorial->sniperScreenDark =
        &ui_.MakeImage("Sniper Screen Dark", root, Fill(), "spr_tutorial_dark", Color{0, 0, 0, 0.5f})->gameObject();
    GameObject* sniper = ui_.MakeRect("Sniper Tutorial", root, Fill());
    tutorial->sniperTutorial = sniper;
    tutorial->sniperHand =
        &ui_.MakeImage("Sniper Hand", sniper->transform(), At({1, 0}, {-330, 120}, {160, 160}), "spr_tutorial_hand_0")
             ->gameObject();
    tutorial->instructionsSniper =
        ui_.MakeLabel("Sniper Hint", sniper->transform(), At({0.5f, 0.7f}, {0, 0}, {1200, 110}),
                      "HOLD TO LOOK THROUGH THE SCOPE, RELEASE TO SHOOT", 48);
    for (const Ref<GameObject>* o :
         {&tutorial->fireBtn, &tutorial->hand, &tutorial->instructionsParent, &tutorial->aimTrackpad, &tutorial->aimRef,
          &tutorial->aimHand, &tutorial->sniperScreenDark, &tutorial->sniperTutorial})
        (*o)->SetActive(false);
}

}  // namespace fl::gameplay
