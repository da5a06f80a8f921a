#pragma once
// The reward multiplier bar of the level-complete screen: a needle sweeps a bar of
// multipliers; on the claim it finishes its sweep, glides to a segment chosen in advance by
// weighted chance, and the level's reward is multiplied by that segment's value.
//
// The reward is multiplied once per level result: a spin after that only animates (the
// director refuses a second multiplication).
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace fl {

class Button;
class RectTransform;
class Text;

class Spinner : public Behaviour {
public:
    static constexpr std::array<float, 6> kWeights = {0.30f, 0.25f, 0.15f, 0.15f, 0.10f, 0.05f};

    Ref<RectTransform> needleTransform;
    Ref<RectTransform> barTransform;
    float spinDuration = 3;
    float smoothTime = 1.5f;
    Ref<Button> spinButton;
    Ref<Button> claimButton;
    Ref<Text> resultText;
    float needleSpeed = 3;
    bool isSpinning = false;
    bool shouldStopSpinning = false;
    std::vector<float> multipliers = {1.5f, 2, 3, 5, 3, 2, 1.5f};
    float chosenMultiplier = 0;
    float leftLimit = 0;
    float rightLimit = 0;

    void Start() override;
    void Spin();
    void ClaimReward();
    float GetChosenMultiplier() const { return chosenMultiplier; }

    // The needle x of a weighted target for a draw r in [0, 1].
    float TargetFor(float r) const;
    // The multiplier under needle x.
    float MultiplierAt(float x) const;

    // Spins finished, and whether the last one changed the reward (for whoever watches).
    int spinsDone = 0;
    bool lastSpinPaid = false;
    int lastReward = 0;

private:
    Routine SpinRoutine();
    float NeedleX() const;
    void NeedleX(float x);
};

}  // namespace fl
