// The after-level panels: the multiplier spinner on the level-complete screen, the reward-box
// panel the key locks open, and the gun-progression panel (which the second flow opens).
#include <string>

#include "engine/core/AssetCatalog.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/GunProgressionManager.h"
#include "game/menus/KeyManager.h"
#include "game/menus/RewardBoxButton.h"
#include "game/menus/Spinner.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/SceneBuilder.h"

namespace fl::gameplay {

using ui::At;
using ui::Fill;

namespace {

// The coin offsets in RewardBoxPrefab are centred for exactly this count: 12 * i - 24 gives -24,
// -12, 0, 12, 24. Another count needs another starting offset.
constexpr int kBoxCoins = 5;

// One reward box: the closed box is a button; the open box shows the amount and its picture;
// its coins fly from the box to the panel's coin counter.
Prefab RewardBoxPrefab() {
    // The closure captures nothing and makes its own factory from the world it is given, so the
    // prefab can be used after the scene builder is gone.
    return Prefab("Reward Box", [](World& world) -> GameObject* {
        ui::Factory factory(world, world.GetSystem<AssetCatalog>());
        GameObject* root = world.CreateGameObjectWith<RectTransform>("Reward Box");
        root->layer = layers::kUI;
        if (auto* rect = dynamic_cast<RectTransform*>(&root->transform())) rect->sizeDelta({220, 220});
        auto* box = root->AddComponent<RewardBoxButton>();
        Transform& t = root->transform();
        box->boxClose = factory.MakeButton("Closed Box", t, Fill(), "OPEN", "spr_box_closed");
        // The amount, the icon and the coin reward are children of this image, so switching it on
        // or off shows or hides them together. It starts hidden, with the closed box in view.
        Image* open = factory.MakeImage("Open Box", t, Fill(), "spr_box_open");
        open->gameObject().SetActive(false);
        box->boxOpen = &open->gameObject();
        box->txtReward = factory.MakeLabel("Reward", open->transform(), At({0.5f, 0.2f}, {0, 0}, {200, 60}), "", 40);
        box->rewardIcon =
            factory.MakeImage("Reward Icon", open->transform(), At({0.5f, 0.6f}, {0, 0}, {90, 90}), "spr_coin");
        box->rewardObject = factory.MakeRect("Coin Reward", open->transform(), At({0.5f, 0.2f}, {0, 0}, {200, 60}));
        // The coins hang from the box's root, not from the open image, so their visibility does
        // not depend on it. They start at zero scale under an inactive parent: activating the
        // parent alone shows nothing until something scales them up.
        GameObject* coins = factory.MakeRect("Coins", t, At({0.5f, 0.5f}, {0, 0}, {100, 100}));
        for (int i = 0; i < kBoxCoins; ++i) {
            Image* coin = factory.MakeImage("Coin " + std::to_string(i + 1), coins->transform(),
                                            At({0.5f, 0.5f}, {12.0f * i - 24, 0}, {40, 40}), "spr_coin");
            coin->raycastTarget = false;
            coin->transform().localScale(Vector3::zero);
        }
        coins->SetActive(false);
        box->coinParent = coins;
        return root;
    });
}

}  // namespace

void SceneBuilder::BuildSpinner(Transform& complete) {
    // The bar with its two buttons either side, the result under it: clear of the claim
    // button below and the level progress above.
    GameObject* root = ui_.MakeRect("Lucky Spinner", complete, At({0.5f, 0.32f}, {0, 0}, {1500, 150}));
    auto* spinner = root->AddComponent<Spinner>();
    Image* bar =
        ui_.MakeImage("Multiplier Bar", root->transform(), At({0.5f, 1}, {0, -40}, {840, 60}), "spr_spinner_bar");
    spinner->barTransform = dynamic_cast<RectTransform*>(&bar->transform());
    const int n = static_cast<int>(spinner->multipliers.size());
    for (int i = 0; i < n; ++i) {
        // The labels split the bar's 840 units evenly, each centred in its share and measured from
        // the left edge. With 4 multipliers w is 210 and the centres lie at 105, 315, 525 and 735.
        // The 840 must match the bar's width above, or the labels drift off its picture.
        const float w = 840.0f / static_cast<float>(n);
        std::string label = std::to_string(spinner->multipliers[i]);
        // to_string writes a float with six decimals: 1.5 gives "1.500000", cut to "1.5"; 2 gives
        // "2.000000", cut to "2." and then, without the point, to "2", shown as "2x".
        label.erase(label.find_last_not_of('0') + 1);
        if (!label.empty() && label.back() == '.') label.pop_back();
        ui_.MakeLabel("Segment " + std::to_string(i + 1), bar->transform(), At({0, 0.5f}, {w * (i + 0.5f), 0}, {w, 60}),
                      label + "x", 32);
    }
    // A child of the root, not of the bar, but with the bar's anchor and offset, so both share a
    // centre. At 90 high it stands out 15 above and below the 60 high bar.
    Image* needle = ui_.MakeImage("Needle", root->transform(), At({0.5f, 1}, {0, -40}, {12, 90}), "spr_spinner_needle");
    needle->raycastTarget = false;
    spinner->needleTransform = dynamic_cast<RectTransform*>(&needle->transform());
    // The buttons are centred 570 out and are 260 wide, so their inner edges lie at 440, leaving
    // 20 units to the bar's end at 420.
    spinner->claimButton =
        ui_.MakeButton("Spin Claim Button", root->transform(), At({0.5f, 1}, {-570, -40}, {260, 70}), "CLAIM");
    spinner->spinButton =
        ui_.MakeButton("Spin Button", root->transform(), At({0.5f, 1}, {570, -40}, {260, 70}), "SPIN");
    spinner->resultText = ui_.MakeLabel("Spin Result", root->transform(), At({0.5f, 0}, {0, 45}, {600, 50}), "", 36);
}

void SceneBuilder::BuildKeyPanel(GameObject& panel) {
    GameManager& g = *director_;
    Image* back = panel.AddComponent<Image>();
    back->sprite = assets_.Get<Sprite>("spr_panel");
    back->color = Color{0, 0, 0, 0.9f};
    // The backdrop takes the pointer itself, so clicks beside the panel's buttons do not reach
    // what lies behind it.
    back->raycastTarget = true;
    Transform& p = panel.transform();
    auto* keys = panel.AddComponent<KeyManager>();
    ui_.MakeLabel("Title", p, At({0.5f, 0.9f}, {0, 0}, {900, 100}), "REWARD BOXES", 70);
    keys->txtCoins = ui_.MakeLabel("Coins", p, At({1, 1}, {-120, -50}, {200, 60}), "0", 40, TextAnchor::MiddleLeft);
    Image* counter = ui_.MakeImage("Coin Counter", p, At({1, 1}, {-260, -50}, {56, 56}), "spr_coin");
    keys->coinPos = dynamic_cast<RectTransform*>(&counter->transform());
    keys->coinIcon = assets_.Get<Sprite>("spr_coin");
    keys->sniperIcon = assets_.Get<Sprite>("spr_sniper_reward");
    GameObject* grid = ui_.MakeRect("Boxes", p, At({0.5f, 0.5f}, {0, 0}, {720, 720}));
    keys->keyBoxParent = &grid->transform();
    keys->keyBoxTemplate = RewardBoxPrefab();
    // The boxes' places: three rows of three, laid out as they are made.
    GameObject* row = ui_.MakeRect("Keys", p, At({0.5f, 0.12f}, {0, 0}, {600, 90}));
    keys->keysObj = row;
    // One picture for each key that can be held, in order from the left: offsets -90, 0, 90 for
    // the first three, which centres the row when the cap is 3.
    for (int i = 0; i < KeyManager::kHeldCap; ++i)
        keys->keys.emplace_back(&ui_.MakeImage("Key " + std::to_string(i + 1), row->transform(),
                                               At({0.5f, 0.5f}, {-90.0f + 90.0f * i, 0}, {70, 70}), "spr_key")
                                     ->gameObject());
    // Has the same anchor and size as the Keys row, and the Continue button sits at the same spot,
    // so these overlap whenever more than one is active.
    GameObject* more = ui_.MakeRect("More Keys", p, At({0.5f, 0.12f}, {0, 0}, {600, 90}));
    Button* advert = ui_.MakeButton("More Keys Button", more->transform(), Fill(), "GET 3 KEYS");
    // The listeners hold this Ref and test it before calling, so a click after the manager is gone
    // does nothing.
    Ref<KeyManager> target(keys);
    advert->onClick.AddPersistentListener(
        [target] {
            if (target) target->OnGetMoreKeysWithAdClick();
        },
        keys, "OnGetMoreKeysWithAdClick");
    keys->bottomObj = more;
    Button* close = ui_.MakeButton("Close Button", p, At({1, 0}, {-140, 100}, {200, 90}), "CLOSE");
    close->onClick.AddPersistentListener(
        [target] {
            if (target) target->OnCloseClick();
        },
        keys, "OnCloseClick");
    // Ends the panel through the same OnCloseClick as the Close button. It starts hidden, and the
    // manager gets its object to switch it on.
    Button* proceed = ui_.MakeButton("Continue Button", p, At({0.5f, 0.12f}, {0, 0}, {400, 100}), "CONTINUE");
    proceed->onClick.AddPersistentListener(
        [target] {
            if (target) target->OnCloseClick();
        },
        keys, "OnCloseClick");
    proceed->gameObject().SetActive(false);
    keys->btnContinue = &proceed->gameObject();
    (void)g;
}

void SceneBuilder::BuildProgressionPanel(GameObject& panel) {
    Image* back = panel.AddComponent<Image>();
    back->sprite = assets_.Get<Sprite>("spr_panel");
    back->color = Color{0, 0, 0, 0.9f};
    back->raycastTarget = true;
    Transform& p = panel.transform();
    auto* progression = panel.AddComponent<GunProgressionManager>();
    // Pistols go in first, then snipers, and this order fixes each gun's index. Code that keeps a
    // gun's index depends on it.
    for (const auto& gun : content_.guns.pistols) progression->guns.push_back(gun);
    for (const auto& gun : content_.guns.snipers) progression->guns.push_back(gun);
    // The guns' pictures where the catalogue has them (the shop's cards name the same ones).
    auto picture = [&](const std::string& name) {
        return assets_.Contains(name) ? assets_.Get<Sprite>(name) : nullptr;
    };
    // Runs after the guns are in, since the picture lists run parallel to guns: entry i of each
    // belongs to guns[i]. A gun without a picture gets a null entry rather than none, or the later
    // guns would show their neighbour's picture.
    for (const auto& gun : progression->guns) {
        progression->gunSilhouetteImg.push_back(picture(gun->lockedImg));
        progression->gunFillImg.push_back(picture(gun->unlockedImg));
    }
    progression->gunTitle = ui_.MakeLabel("Gun Title", p, At({0.5f, 0.85f}, {0, 0}, {900, 100}), "", 64);
    progression->gunBg = ui_.MakeImage("Gun Silhouette", p, At({0.5f, 0.6f}, {0, 0}, {600, 300}), "");
    // Lies exactly over the silhouette and is uncovered horizontally as fillAmount grows. It
    // starts at 0 to agree with the "0%" label below.
    Image* fill = ui_.MakeImage("Gun Fill", p, At({0.5f, 0.6f}, {0, 0}, {600, 300}), "");
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount(0);
    progression->gunFill = fill;
    progression->percentageText = ui_.MakeLabel("Percentage", p, At({0.5f, 0.42f}, {0, 0}, {300, 80}), "0%", 56);
    Ref<GunProgressionManager> target(progression);
    // Makes a hidden button that calls the given member function on the manager, if that still
    // exists, and returns its object, which the manager's fields keep. The method's name is passed
    // beside the pointer and must be kept in step with it by hand.
    auto button = [&](const std::string& name, Vector2 at, const std::string& caption,
                      void (GunProgressionManager::*call)(), const char* method) {
        Button* b = ui_.MakeButton(name, p, At({0.5f, 0.2f}, at, {360, 100}), caption);
        b->onClick.AddPersistentListener(
            [target, call] {
                if (GunProgressionManager* m = target.get()) (m->*call)();
            },
            progression, method);
        b->gameObject().SetActive(false);
        return &b->gameObject();
    };
    progression->rewardedBtn =
        button("Get Gun Button", {0, 60}, "GET IT NOW", &GunProgressionManager::GetGunAdButton, "GetGunAdButton");
    // Shop and Lose are 360 wide at -220 and 220, which leaves 80 units between them; the rewarded
    // button is centred above, 20 units clear of both.
    progression->shopBtn = button("To Shop Button", {-220, -60}, "SHOP", &GunProgressionManager::ToShop, "ToShop");
    progression->lostItBtn =
        button("Lose Gun Button", {220, -60}, "No thanks", &GunProgressionManager::LoseGun, "LoseGun");
    // Centred at {0, 0}, this button overlaps the other three, so it is not meant to be visible
    // along with them.
    progression->claimSniper =
        button("Claim Gun Button", {0, 0}, "CLAIM", &GunProgressionManager::OnClaimClick, "OnClaimClick");
    // Covers the whole panel but stays inactive until the manager, which holds it as
    // particleEffects, needs it.
    GameObject* effects = ui_.MakeRect("Celebration", p, Fill());
    effects->SetActive(false);
    progression->particleEffects = effects;
}

}  // namespace fl::gameplay
