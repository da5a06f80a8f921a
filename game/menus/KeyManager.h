#pragma once
// The reward-box panel: nine closed boxes, each opened with one key for 20 to 49 coins (every
// tenth box of the player's history, the 8th of each ten, shows the sniper rifle instead); a
// rewarded advert grants more keys. Closing it continues the level's completion when the level
// is over, and goes back to the level when it was opened mid-wave.
//
// A box opens only while boxes remain, openings remain and a key is held, so the count of keys
// never goes below 0. The key spent, the box counted and its coins owed are stored in one
// transaction; the coins are credited once, when they land or when the panel closes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"

namespace fl {

class RectTransform;
class RewardBoxButton;
class Text;
class Transform;

class KeyManager : public Behaviour {
public:
    static constexpr int kHeldCap = 3;       // keys beyond three count as three on the panel
    static constexpr int kBoxesInCycle = 9;  // the stored count of boxes opened wraps after this
    static constexpr int kSniperBox = 8;
    static constexpr int kColumns = 3;

    Ref<Transform> keyBoxParent;
    Prefab keyBoxTemplate;  // its root carries a RewardBoxButton
    Ref<Text> txtCoins;
    Ref<RectTransform> coinPos;
    std::shared_ptr<Sprite> coinIcon;
    std::shared_ptr<Sprite> sniperIcon;
    Ref<GameObject> keysObj;
    Ref<GameObject> bottomObj;
    Ref<GameObject> btnContinue;
    int totalRewardBoxes = 9;
    std::vector<Ref<GameObject>> keys;
    int maxCounter = 3;
    int adCounter = 0;  // adverts granted since the panel started
    std::vector<Ref<GameObject>> keyBoxObj;

    void Start() override;
    void LateUpdate() override;

    void OpenBox(int index);
    void OnGetMoreKeysWithAdClick();
    void OnCloseClick();
    void ClaimGun() { OnCloseClick(); }

    // Whether a box can be opened now.
    bool CanOpen() const;
    // The first closed box, or -1.
    int FirstClosedBox() const;

    // What happened on the panel, for whoever watches.
    struct Opened {
        int box = 0;
        int coins = 0;  // 0 for the sniper picture
        bool sniper = false;
        int keysLeft = 0;
    };
    std::vector<Opened> openedLog;
    int keysFromAdverts = 0;

private:
    void ShowBottomBars();
    void ShowKeyIcons(int count);
    void GetMoreKeys(bool userReward);
    RewardBoxButton* Box(int index) const;
};

}  // namespace fl
