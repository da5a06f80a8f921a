#pragma once
// One box of the reward-box panel. Opening it shows what it holds at once; its coins fly to
// the counter and are credited when they land, or when the panel closes first. The amount is
// owed in the store from the opening (RewardLedger), so a kill before the credit loses
// nothing: the next run pays it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fl {

class Button;
class Image;
class RectTransform;
class Text;

class RewardBoxButton : public Behaviour {
public:
    Ref<Button> boxClose;
    Ref<GameObject> boxOpen;
    Ref<Text> txtReward;
    Ref<Image> rewardIcon;
    Ref<GameObject> rewardObject;
    Ref<GameObject> coinParent;
    float coinDelayTimer = 1.5f;
    float coinTextDelayTimer = 2.5f;
    std::shared_ptr<AudioClip> coinsHitSound;
    std::shared_ptr<AudioClip> coinsInitSound;
    std::vector<Vector3> InitialPos;
    std::vector<Quaternion> InitialRotation;
    int _counter = 0;

    void OnEnable() override;
    // The coin flight, then the credit of `coinsToAdd` (owed already).
    void StartCoinsAnim(int coinsToAdd, RectTransform* coinPos);
    // Credits what this box still owes; returns it (0 when nothing was owed).
    int64_t Credit();
    int64_t pending() const { return pending_; }
    bool opened = false;

private:
    Routine CoinsRoutine(Ref<RectTransform> coinPos);
    int64_t pending_ = 0;
};

}  // namespace fl
