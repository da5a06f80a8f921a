/*
 * Builds the main menu: director, music, camera and canvas first, then the header, footer,
 * screens, dialogue and loading screen that hang from that canvas. Each step creates its widgets
 * and stores pointers to them in the director, the weapon shop or the agents' manager, which work
 * the menu afterwards. Click handlers hold a Ref to the director or shop and not to the builder,
 * which is gone once the scene has been built. A separate component on the director's object links
 * the menu to the remote values while it is enabled.
 */
#include "scenes/menu/MenuScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetCatalog.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/analytics/DataValue.h"
#include "game/analytics/RemoteConfigManager.h"
#include "game/analytics/RemoteData.h"
#include "game/menus/CharacterSelectionManager.h"
#include "game/menus/GunRotateWithFinger.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuRemoteValues.h"
#include "game/menus/WeaponManager.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/UiFactory.h"

namespace fl {

namespace {

using ui::At;
using ui::Fill;

// Connects the menu to the remote values while the scene lives: the fetch-complete event is
// passed on to the menu's services, booleans are read from the remote store.
class MenuServicesLink : public Behaviour {
public:
    // Installs the boolean lookup and subscribes to the fetch event. The lookup has three
    // outcomes: true, false, or no value when the store is absent, the key was not fetched or its
    // value is not a boolean. That lets the caller tell a remote false from having no answer.
    void OnEnable() override {
        MenuRemoteValues& remote = World::Current()->GetSystem<MenuRemoteValues>();
        remote.remoteBool = [](std::string_view key) -> std::optional<bool> {
            RemoteData* store = RemoteData::Instance.get();
            if (!store || !store->FetchedData.count(key)) return std::nullopt;
            if (auto v = store->GetValue<BooleanValue>(key)) return v->value;
            return std::nullopt;
        };
        // The handler looks up the current MenuRemoteValues when the event fires instead of
        // capturing `remote`, so an event that arrives when there is none is ignored.
        fetched_ = MirelowMonetization::AdsManagement::RemoteConfigManager::onRemoteFetchComplete().Subscribe([] {
            if (MenuRemoteValues* r = MenuRemoteValues::Current()) r->remoteFetched.Raise();
        });
    }
    // Ends the event link alone. The lookup function stays installed; it captures nothing from
    // this component and finds the store afresh on every call.
    void OnDisable() override { fetched_.Disconnect(); }

private:
    ScopedConnection fetched_;
};

// One-shot assembler that keeps references to the world and both content structs, so they must
// outlive Build(). The three pointers at its end start null and are set along the way, which fixes
// the order of the steps.
class Builder {
public:
    Builder(World& world, const content::GameContent& content, const content::MenuContent& menu)
        : world_(world),
          content_(content),
          menu_(menu),
          assets_(world.GetSystem<AssetCatalog>()),
          ui_(world, assets_) {}

    // The director comes first because the steps below store their widgets in it, and the canvas
    // precedes the header because the UI is parented to it. The loading screen is made last and so
    // ends up as the last child of the canvas.
    void Build() {
        GameObject* root = world_.CreateGameObject("Menu Manager");
        root->AddComponent<MenuServicesLink>();
        director_ = root->AddComponent<MainMenuManager>();
        MainMenuManager& d = *director_;
        d.loadingFillAmount = menu_.loadingFillAmount;
        d.directinGame = menu_.directinGame;
        d.openingWait = menu_.openingWait;
        d.sceneLoadWait = menu_.sceneLoadWait;
        d.rewardedCoins = menu_.rewardedCoins;
        d.pistols = content_.guns.pistols;
        d.snipers = content_.guns.snipers;
        d.characters = menu_.characters;
        for (const auto& chapter : content_.chapters) {
            // A chapter without data is left out and the rest close up: if the second of three has
            // none, the third lands at index 1 of the director's list.
            if (!chapter.data) continue;
            // Works on a copy, because resolving assets writes into the data and the loaded
            // content is to stay as it is for another build of the scene.
            auto data = std::make_shared<ChapterData>(*chapter.data);
            design::ResolveAssets(*data, ChapterData::Fields(), assets_);
            // The levels have their own field table, so each one is resolved separately from the
            // chapter that holds it.
            for (LevelDetails& details : data->levelDetails)
                design::ResolveAssets(details, LevelDetails::Fields(), assets_);
            d.chapters.push_back(std::move(data));
        }
        auto* music = root->AddComponent<AudioSource>();
        music->clip = Asset<AudioClip>(menu_.music);
        music->loop = true;
        music->playOnAwake = false;
        d.bgmMusic = music;

        BuildCamera();
        canvas_ = ui_.MakeCanvas("Menu Canvas", 0);
        BuildHeader();
        BuildFooter();
        BuildChapterScreen();
        BuildWeaponsScreen();
        BuildAgentsScreen();
        BuildSettingsScreen();
        BuildDialogues();
        BuildLoadingScreen();
    }

private:
    template <class T>
    std::shared_ptr<T> Asset(const std::string& name) {
        // An empty name means no asset and gives null without asking the catalogue, so a clip left
        // blank in the content makes a source without a clip.
        return name.empty() ? nullptr : assets_.Get<T>(name);
    }
    Transform& Canvas() { return canvas_->transform(); }
    // A full-canvas panel with an opaque colour, used for settings and loading. The weapons and
    // agents screens use bare rectangles instead, which leave the 3D models behind the canvas
    // visible.
    GameObject* Screen(const std::string& name, bool active) {
        GameObject* s = &ui_.MakeImage(name, Canvas(), Fill(), "", Color{0.08f, 0.1f, 0.12f, 1})->gameObject();
        s->SetActive(active);
        return s;
    }
    // `anchor` picks a point of the parent from 0 to 1 each way, and `at` shifts the button from
    // there: {1, 1} with {-100, -100} is 100 left of and below the top right corner.
    Button* Tap(const std::string& name, Transform& parent, Vector2 anchor, Vector2 at, Vector2 size,
                const std::string& caption, std::function<void()> click, const std::string& sprite = "spr_button") {
        Button* b = ui_.MakeButton(name, parent, At(anchor, at, size), caption, sprite);
        b->onClick.AddListener(std::move(click));
        return b;
    }
    // Calls `fn` on the director while it lives.
    std::function<void()> OnDirector(void (MainMenuManager::*fn)()) {
        // The director is captured when the handler is made, not when it is clicked, so director_
        // has to be set before any call to this. If the director is gone by the time of the click,
        // nothing happens.
        Ref<MainMenuManager> d(director_);
        return [d, fn] {
            if (MainMenuManager* m = d.get()) (m->*fn)();
        };
    }
    // The shop's counterpart of OnDirector. It takes a function instead of a method pointer
    // because some shop calls need an argument, such as a gun family or a card number. shop_ must
    // be set before the first call.
    std::function<void()> OnShop(std::function<void(WeaponManager&)> fn) {
        Ref<WeaponManager> s(shop_);
        return [s, fn] {
            if (WeaponManager* w = s.get()) fn(*w);
        };
    }

    void BuildCamera() {
        GameObject* cam = world_.CreateGameObject("Menu Camera");
        cam->tag = "MainCamera";
        // With no rotation the camera looks towards larger z: the gun stand at z -3 is 3 units
        // ahead of it and the agents at z 0 are 6 ahead.
        cam->transform().SetPositionAndRotation({0, 1.5f, -6}, Quaternion::identity);
        cam->AddComponent<Camera>();
        cam->AddComponent<AudioListener>();
    }

    void BuildHeader() {
        MainMenuManager& d = *director_;
        // Anchored from the top left to the top right corner with its pivot on the top edge, so it
        // spans the full width and hangs 140 down. The footer mirrors this from the bottom edge
        // with 150.
        GameObject* header = ui_.MakeRect("Header", Canvas(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 140}});
        d.header = header;
        ui_.MakeImage("Coin Icon", header->transform(), At({1, 0.5f}, {-420, 0}, {70, 70}), "spr_coin");
        d.coins = ui_.MakeLabel("Coins", header->transform(), At({1, 0.5f}, {-250, 0}, {260, 80}), "0", 44,
                                TextAnchor::MiddleLeft);
        // The key icons sit at x 120, 200 and 280 from the left edge and are added to the
        // director's list in that order, so index 0 is the leftmost.
        for (int i = 0; i < 3; ++i) {
            Image* key = ui_.MakeImage("Key " + std::to_string(i + 1), header->transform(),
                                       At({0, 0.5f}, {120.f + 80.f * static_cast<float>(i), 0}, {64, 64}), "spr_key");
            d.keys.emplace_back(&key->gameObject());
        }
        Tap("Key Button", header->transform(), {0, 0.5f}, {420, 0}, {180, 90}, "BOXES",
            OnDirector(&MainMenuManager::OnKeyButtonClick));
        Tap("Free Coins Button", header->transform(), {0.5f, 0.5f}, {0, 0}, {300, 90}, "+1000",
            OnDirector(&MainMenuManager::ShowRewardedAd));
        // Above the footer on the right, clear of the tabs and their highlight.
        d.versionNumber = ui_.MakeLabel("Version", Canvas(), At({1, 0}, {-170, 170}, {300, 30}), "", 22);
        // Parented to the canvas and not to the header, so it is centred on the whole screen and
        // does not depend on the header being shown.
        GameObject* notice =
            &ui_.MakeImage("Find More Keys", Canvas(), At({0.5f, 0.5f}, {0, 0}, {700, 200}), "spr_panel")->gameObject();
        ui_.MakeLabel("Find More Keys Text", notice->transform(), Fill(), "Collect 3 keys to open a box", 36);
        notice->SetActive(false);
        d.findMoreKeyPanel = notice;
    }

    void BuildFooter() {
        MainMenuManager& d = *director_;
        GameObject* footer = ui_.MakeRect("Footer", Canvas(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}});
        d.footer = footer;
        // Each row ties a tab to the director's method to call and to the director's field that
        // receives the highlight. Both are pointers to members, so adding a tab takes a new row
        // and no change to the loop.
        struct TabSpec {
            const char* name;
            const char* caption;
            float x;
            void (MainMenuManager::*fn)();
            Ref<GameObject> MainMenuManager::*highlight;
        } tabs[] = {
            {"Play Tab", "MISSION", -600, &MainMenuManager::PlayScreen, &MainMenuManager::playScreenHighlight},
            {"Weapons Tab", "WEAPONS", -200, &MainMenuManager::WeaponUpgradeScreen,
             &MainMenuManager::weaponScreenHighlight},
            {"Agents Tab", "AGENTS", 200, &MainMenuManager::AgentUpgradeScreen, &MainMenuManager::agentScreenHighlight},
            {"Settings Tab", "SETTINGS", 600, &MainMenuManager::SettingsScreen, &MainMenuManager::shopHighlighter},
        };
        for (const TabSpec& t : tabs) {
            Button* b =
                Tap(t.name, footer->transform(), {0.5f, 0.5f}, {t.x, 0}, {340, 110}, t.caption, OnDirector(t.fn));
            Image* glow = ui_.MakeImage(std::string(t.name) + " Highlight", b->transform(),
                                        At({0.5f, 0}, {0, 6}, {300, 10}), "spr_tab_glow", Color{1, 0.8f, 0.2f, 1});
            glow->gameObject().SetActive(false);
            // Writes through the row's member pointer: for the Weapons row this sets
            // d.weaponScreenHighlight.
            d.*(t.highlight) = &glow->gameObject();
        }
    }

    void BuildChapterScreen() {
        MainMenuManager& d = *director_;
        GameObject* screen =
            ui_.MakeRect("Chapter Screen", Canvas(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -290}});
        screen->SetActive(false);
        d.chapterScreen = screen;
        // Covers the same area as the screen, but the pictures and labels below are children of
        // the screen itself, so switching this object off does not hide them.
        d.levelSelection = ui_.MakeRect("Level Selection", screen->transform(), Fill());
        Transform& s = screen->transform();
        ChaptersItemsForInspector& w = d.chaptersItemsForInspector;
        w.imgChapter = ui_.MakeImage("Level Picture", s, At({0.25f, 0.6f}, {0, 0}, {640, 360}), "");
        w.bossImage = ui_.MakeImage("Boss Picture", s, At({0.75f, 0.6f}, {0, 0}, {360, 360}), "");
        w.txtName = ui_.MakeLabel("Level Name", s, At({0.5f, 1}, {0, -40}, {800, 70}), "", 56);
        // Bottom up, nothing overlapping: Play, the progress cells, the facts row, the
        // description, the pictures.
        w.txtDescription = ui_.MakeLabel("Description", s, At({0.5f, 0.32f}, {0, 0}, {1400, 60}), "", 30);
        w.txtLocation = ui_.MakeLabel("Location", s, At({0.25f, 0.25f}, {0, 0}, {500, 50}), "", 30);
        w.txtMission = ui_.MakeLabel("Mission", s, At({0.5f, 0.25f}, {0, 0}, {500, 50}), "", 30);
        // Targets and reward share one anchor and are told apart by their shift: each is 160 wide
        // and moved 80 to its side, so they meet at the anchor without overlapping.
        w.txtTarget = ui_.MakeLabel("Targets", s, At({0.75f, 0.25f}, {-80, 0}, {160, 50}), "", 30);
        w.txtReward = ui_.MakeLabel("Reward", s, At({0.75f, 0.25f}, {80, 0}, {160, 50}), "", 30);
        GameObject* bar = ui_.MakeRect("Level Progress", s, At({0.5f, 0.185f}, {0, 0}, {1400, 50}));
        w.levelProgressParent = &bar->transform();
        // The cell recipe below may run after this builder is gone, so it captures a plain pointer
        // to the catalogue by value and not `this`. The world to build in is passed to it on each
        // call.
        AssetCatalog* assets = &assets_;
        w.levelProgressTemplate = Prefab("Level Cell", [assets](World& world) {
            ui::Factory f(world, *assets);
            // The cell is made without a parent; levelProgressParent, set above, is the row meant
            // to hold such cells.
            GameObject* cell = world.CreateGameObjectWith<RectTransform>("Level Cell");
            cell->layer = layers::kUI;
            if (auto* rect = dynamic_cast<RectTransform*>(&cell->transform()))
                rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 50});
            auto* back = cell->AddComponent<Image>();
            back->sprite = assets->Get<Sprite>("spr_progress_cell");
            // Keeps the cell's background from catching clicks.
            back->raycastTarget = false;
            // The done mark shows only on finished levels; the menu turns it on.
            f.MakeImage("Done", cell->transform(), Fill(), "spr_progress_done")->gameObject().SetActive(false);
            f.MakeImage("Marker", cell->transform(), Fill(), "spr_progress_marker");
            return cell;
        });
        // Cells are 90 wide, so a spacing of 110 leaves gaps of 20. Twelve cells take 1300 of the
        // row's 1400, and a thirteenth would need 1410.
        d.levelProgressSpacing = 110;
        Tap("Play Button", s, {0.5f, 0}, {0, 50}, {420, 100}, "PLAY", OnDirector(&MainMenuManager::PlayGame));
    }

    void BuildWeaponsScreen() {
        MainMenuManager& d = *director_;
        // Stretched over the canvas with a size delta of -290, the sum of the header's 140 and the
        // footer's 150. On a canvas 1080 high this leaves 790, inset by 145 at the top and bottom.
        GameObject* screen =
            ui_.MakeRect("Weapons Screen", Canvas(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -290}});
        d.weaponUpgradeScreen = screen;
        Transform& s = screen->transform();
        // Set before any handler below is made, because OnShop captures the pointer at that
        // moment.
        shop_ = screen->AddComponent<WeaponManager>();
        WeaponManager& w = *shop_;
        w.pistols = content_.guns.pistols;
        w.snipers = content_.guns.snipers;
        AssetCatalog* assets = &assets_;
        // Asks whether the catalogue has the name before fetching it, so an empty or unknown name
        // gives null and the shop can cope with guns that have no picture. It holds the
        // catalogue's pointer because it is called after the builder is gone.
        w.spriteNamed = [assets](const std::string& name) -> std::shared_ptr<Sprite> {
            return name.empty() || !assets->Contains(name) ? nullptr : assets->Get<Sprite>(name);
        };
        w.lockedBG = Asset<Sprite>("spr_card_locked");
        w.unlockedBG = Asset<Sprite>("spr_card_unlocked");
        w.selectedHeader = Asset<Sprite>("spr_tab_selected");
        w.unSelectedHeader = Asset<Sprite>("spr_tab_unselected");
        for (const auto& frame : menu_.handAnimation) w.handAnimation.push_back(Asset<Sprite>(frame));

        // The pistols tab starts with the selected sprite and the rifles tab with the unselected
        // one, matching pistols as the first family shown.
        Button* pistolTab = Tap("Pistols Tab", s, {0.2f, 1}, {-120, -50}, {220, 80}, "PISTOLS",
                                OnShop([](WeaponManager& m) { m.SwitchGunTypes("Pistol"); }), "spr_tab_selected");
        Button* sniperTab = Tap("Rifles Tab", s, {0.2f, 1}, {120, -50}, {220, 80}, "RIFLES",
                                OnShop([](WeaponManager& m) { m.SwitchGunTypes("Sniper"); }), "spr_tab_unselected");
        w.pistolHeader = pistolTab->GetComponent<Image>();
        w.sniperHeader = sniperTab->GetComponent<Image>();

        // The cards, as many as the longer family.
        const size_t cards = std::max(content_.guns.pistols.size(), content_.guns.snipers.size());
        for (size_t i = 0; i < cards; ++i) {
            const std::string n = "Gun Card " + std::to_string(i + 1);
            // With the default layout the first three cards are centred at y 220, 10 and -200.
            // Cards 190 high at a step of 210 leave a gap of 20.
            const Vector2 at{menu_.firstCardX, menu_.firstCardY + menu_.cardStepY * static_cast<float>(i)};
            // Copied into the card's handler, so each card keeps its own number after the loop has
            // moved on.
            const int index = static_cast<int>(i);
            Button* card = Tap(n, s, {0.5f, 0.5f}, at, {menu_.cardWidth, menu_.cardHeight}, "",
                               OnShop([index](WeaponManager& m) { m.UpdateUI(index); }), "spr_card_locked");
            Transform& c = card->transform();
            GunDetails g;
            g.panelObj = card->GetComponent<Image>();
            g.gunType = ui_.MakeImage(n + " Picture", c, At({0.5f, 0.6f}, {0, 0}, {240, 120}), "");
            // The status strip, the unlock text and the price share the same spot at the foot of
            // the card, since a card is meant to show one of these texts at a time.
            g.statusBG = ui_.MakeImage(n + " Status", c, At({0.5f, 0.15f}, {0, 0}, {380, 50}), "spr_status",
                                       Color{0, 0, 0, 0.6f});
            GameObject* status = ui_.MakeRect(n + " Unlock", c, At({0.5f, 0.15f}, {0, 0}, {380, 50}));
            g.unlockConditionText = ui_.MakeLabel(n + " Unlock Text", status->transform(), Fill(), "", 26);
            g.unlockedStatusObj = status;
            GameObject* price = ui_.MakeRect(n + " Price", c, At({0.5f, 0.15f}, {0, 0}, {380, 50}));
            g.gunPriceText = ui_.MakeLabel(n + " Price Text", c, At({0.5f, 0.15f}, {0, 0}, {380, 50}), "", 28);
            g.priceObject = price;
            g.equippedObject =
                &ui_.MakeLabel(n + " Equipped", c, At({0.5f, 0.9f}, {0, 0}, {380, 40}), "EQUIPPED", 26)->gameObject();
            // Added in the order of the cards, so gunDetails[i] holds the widgets of the card
            // whose click passes i.
            w.gunDetails.push_back(g);
        }

        // The details of the chosen gun.
        GameObject* details = ui_.MakeRect("Gun Details", s, At({0.62f, 0.5f}, {0, 0}, {900, 700}));
        Transform& t = details->transform();
        w.gunTitleText = ui_.MakeLabel("Gun Title", t, At({0.5f, 1}, {0, -40}, {800, 70}), "", 54);
        w.gunLevelText = ui_.MakeLabel("Gun Level", t, At({0.5f, 1}, {0, -100}, {400, 50}), "", 32);
        // Each row names a stat and the two shop fields that receive its bar and its value label,
        // so the loop below can wire all four alike.
        const struct {
            const char* name;
            const char* caption;
            Ref<Image> WeaponManager::*fill;
            Ref<Text> WeaponManager::*label;
        } stats[] = {{"Damage", "DAMAGE", &WeaponManager::damageFill, &WeaponManager::damageText},
                     {"Ammo", "MAGAZINE", &WeaponManager::ammoFill, &WeaponManager::ammoText},
                     {"Accuracy", "", &WeaponManager::fireRateFill, &WeaponManager::fireRateText},
                     {"Level", "LEVEL", &WeaponManager::levelFill, &WeaponManager::levelText}};
        // Rows are 60 apart, at y -40, -100, -160 and -220, and the labels are 44 high.
        float y = -40;
        for (const auto& stat : stats) {
            Text* caption = ui_.MakeLabel(std::string(stat.name) + " Caption", t, At({0, 0.5f}, {150, y}, {280, 44}),
                                          stat.caption, 28, TextAnchor::MiddleLeft);
            // This row's caption starts blank and is handed to the shop, which can word it to suit
            // the gun family. The comparison goes through std::string because comparing two char
            // pointers would compare addresses.
            if (std::string(stat.name) == "Accuracy") w.accuracyOrZoom = caption;
            Image* back = ui_.MakeImage(std::string(stat.name) + " Bar", t, At({0.5f, 0.5f}, {60, y}, {360, 26}),
                                        "spr_stat_bar", Color{0.2f, 0.2f, 0.2f, 1});
            Image* fill = ui_.MakeImage(std::string(stat.name) + " Fill", back->transform(), Fill(), "spr_stat_bar",
                                        Color{1, 0.7f, 0.1f, 1});
            // Lies exactly over its dark background; the filled type lets the shop show a share of
            // the bar without resizing it.
            fill->type = Image::Type::Filled;
            w.*(stat.fill) = fill;
            w.*(stat.label) =
                ui_.MakeLabel(std::string(stat.name) + " Value", t, At({1, 0.5f}, {-110, y}, {160, 44}), "", 28);
            y -= 60;
        }
        const Vector2 main{0, -300};
        // The buttons made here all occupy the same spot and start hidden, so the shop should have
        // no more than one switched on at a time. The lambda captures locals by reference and is
        // called just within this method; the click functions passed to it outlive the method.
        auto action = [&](const char* name, const char* caption, std::function<void()> fn) {
            Button* b = Tap(name, t, {0.5f, 0.5f}, main, {420, 110}, caption, std::move(fn));
            b->gameObject().SetActive(false);
            return &b->gameObject();
        };
        w.equipBtn = action("Equip Button", "EQUIP", OnShop([](WeaponManager& m) { m.EquipGun(); }));
        // Shows a state and has nothing to do when pressed, hence the empty handler.
        w.gunMaxedBtn = action("Maxed Button", "MAXED", [] {});
        w.upgradeButton = action("Upgrade Button", "", OnShop([](WeaponManager& m) { m.UpgradeGun(); }));
        // The button's own caption is blank, and these two labels take its place: the action above
        // and the price below.
        w.upgradeOrBuyText = ui_.MakeLabel("Upgrade Caption", w.upgradeButton->transform(),
                                           At({0.5f, 0.65f}, {0, 0}, {400, 50}), "UPGRADE", 36);
        w.gunPriceOnBtn =
            ui_.MakeLabel("Upgrade Price", w.upgradeButton->transform(), At({0.5f, 0.25f}, {0, 0}, {400, 40}), "", 28);
        // Both video buttons call the same UpgradeGun as the plain upgrade button, so telling the
        // cases apart is left to the shop.
        w.upgradeWithVideoADButton =
            action("Upgrade With Video Button", "UPGRADE (AD)", OnShop([](WeaponManager& m) { m.UpgradeGun(); }));
        w.purchaseWithVideoAdButton =
            action("Get With Video Button", "GET (AD)", OnShop([](WeaponManager& m) { m.UpgradeGun(); }));
        // Fills the whole details panel and is made after the buttons, which places it later among
        // the panel's children.
        GameObject* soon = &ui_.MakeImage("Coming Soon", t, Fill(), "spr_panel", Color{0, 0, 0, 0.8f})->gameObject();
        ui_.MakeLabel("Coming Soon Text", soon->transform(), Fill(), "COMING SOON", 60);
        soon->SetActive(false);
        w.comingSoon = soon;
        // Its centre is over the lower right part of the action button, which reaches 210 to the
        // right and down to y -355.
        Image* hand = ui_.MakeImage("Upgrade Hint", t, At({0.5f, 0.5f}, {160, -340}, {120, 120}), "spr_hand_0");
        hand->gameObject().SetActive(false);
        w.tutorialHand = hand;
        // Every sound gets an object and source of its own under the screen, so the two clips do
        // not replace each other.
        auto clip = [&](const char* name, const std::string& asset) {
            auto* src = world_.CreateGameObject(name, &s)->AddComponent<AudioSource>();
            src->clip = Asset<AudioClip>(asset);
            src->playOnAwake = false;
            return src;
        };
        w.gunSelectedClip = clip("Gun Selected Sound", menu_.gunSelectedClip);
        w.comingSoonClip = clip("Coming Soon Sound", menu_.comingSoonClip);
        // Lists the shop's two effect sources; the music source is kept apart in bgmMusic.
        d.audioSources = {w.gunSelectedClip, w.comingSoonClip};

        // The 3D models, one per gun, in front of the camera; the shop shows the chosen one.
        GameObject* stand = world_.CreateGameObject("Gun Stand", &s);
        // As a child of the screen the stand is hidden along with it, but it is placed by world
        // position, so that the canvas layout does not decide where the models stand.
        stand->transform().position({1.2f, 1.6f, -3});
        // Models are added in the order of the family, so the same index finds a gun and its
        // model. They start hidden.
        auto models = [&](const GunDataList& family, std::vector<Ref<GameObject>>& out) {
            for (const auto& gun : family) {
                GameObject* model = world_.CreateGameObject(gun->gunName + " Model", &stand->transform());
                model->AddComponent<MeshRenderer>();
                model->AddComponent<GunRotateWithFinger>();
                model->SetActive(false);
                out.emplace_back(model);
            }
        };
        models(content_.guns.pistols, w.pistolGunModels);
        models(content_.guns.snipers, w.sniperGunModels);
        // Built inactive: the shop refreshes when its screen opens.
        screen->SetActive(false);
    }

    void BuildAgentsScreen() {
        MainMenuManager& d = *director_;
        GameObject* screen = ui_.MakeRect("Agents Screen", Canvas(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -290}});
        d.agentScreen = screen;
        Transform& s = screen->transform();
        auto* agents = screen->AddComponent<CharacterSelectionManager>();
        agents->characterType = CharacterType::Texture;
        for (const auto& m : content_.gameplay.director.maleMaterial)
            agents->maleMaterial.push_back(Asset<Material>(m.name));
        for (const auto& m : content_.gameplay.director.femaleMaterial)
            agents->femaleMaterial.push_back(Asset<Material>(m.name));
        // Entries that gave no material are removed, so the manager's lists hold no nulls. They
        // can then be shorter than the content's lists, and an index in one need not match the
        // other.
        std::erase(agents->maleMaterial, nullptr);
        std::erase(agents->femaleMaterial, nullptr);
        // Makes a root with the skinned body as its child and returns the body's renderer through
        // `mesh`. The root has no parent, so switching off the agents screen does not hide the
        // models; that has to be done on the models themselves.
        auto model = [&](const char* name, float x, Ref<SkinnedMeshRenderer>& mesh) {
            GameObject* m = world_.CreateGameObject(name);
            m->transform().position({x, 0, 0});
            mesh = world_.CreateGameObject(std::string(name) + " Body", &m->transform())
                       ->AddComponent<SkinnedMeshRenderer>();
            m->SetActive(false);
            return m;
        };
        agents->maleModel = model("Male Agent", -1.2f, agents->maleMesh);
        agents->femaleModel = model("Female Agent", 1.2f, agents->femaleMesh);
        // Tap requires a handler, so these four buttons get empty ours here and are reached by the
        // manager through its fields.
        agents->leftButton = Tap("Previous Look", s, {0.5f, 0.5f}, {-760, 0}, {140, 140}, "<", [] {});
        agents->rightButton = Tap("Next Look", s, {0.5f, 0.5f}, {760, 0}, {140, 140}, ">", [] {});
        agents->selectMaleButton = Tap("Select Male", s, {0.3f, 0}, {0, 80}, {340, 110}, "SELECT", [] {});
        agents->selectFemaleButton = Tap("Select Female", s, {0.7f, 0}, {0, 80}, {340, 110}, "SELECT", [] {});
        agents->maleSelectionBorder =
            ui_.MakeImage("Male Border", s, At({0.3f, 0.55f}, {0, 0}, {460, 640}), "spr_border");
        agents->femaleSelectionBorder =
            ui_.MakeImage("Female Border", s, At({0.7f, 0.55f}, {0, 0}, {460, 640}), "spr_border");
        screen->SetActive(false);
    }

    void BuildSettingsScreen() {
        MainMenuManager& d = *director_;
        GameObject* screen = Screen("Settings Screen", false);
        d.settingsScreen = screen;
        Transform& s = screen->transform();
        ui_.MakeLabel("Settings Title", s, At({0.5f, 1}, {0, -80}, {600, 80}), "SETTINGS", 60);
        ui_.MakeLabel("Music Caption", s, At({0.5f, 0.7f}, {-400, 0}, {300, 60}), "MUSIC", 36);
        d.soundSlider = ui_.MakeSlider("Music Slider", s, At({0.5f, 0.7f}, {100, 0}, {600, 50}), 0, 1, 0.25f);
        ui_.MakeLabel("Effects Caption", s, At({0.5f, 0.58f}, {-400, 0}, {300, 60}), "EFFECTS", 36);
        d.sfxSlider = ui_.MakeSlider("Effects Slider", s, At({0.5f, 0.58f}, {100, 0}, {600, 50}), 0, 1, 0.35f);
        Ref<MainMenuManager> dir(director_);
        // The listener is added after the slider has been made with its starting value, so that
        // first value does not reach the director through it. The new value is not passed on; the
        // director has the slider itself in soundSlider.
        d.soundSlider->onValueChanged.AddListener([dir](float) {
            if (dir) dir->ChangeSoundSettings();
        });
        d.sfxSlider->onValueChanged.AddListener([dir](float) {
            if (dir) dir->ChangeSfxSettings();
        });
        // The haptics toggle: the face shown is the one to press next.
        Button* on = Tap("Haptics On", s, {0.5f, 0.45f}, {0, 0}, {340, 100}, "HAPTICS: OFF", [dir] {
            if (dir) dir->ToggleHaptics(1);
        });
        Button* off = Tap("Haptics Off", s, {0.5f, 0.45f}, {0, 0}, {340, 100}, "HAPTICS: ON", [dir] {
            if (dir) dir->ToggleHaptics(0);
        });
        // The two buttons share one spot, so one of them should be hidden at any time. The scene
        // starts with the face "HAPTICS: ON", whose press sends 0.
        on->gameObject().SetActive(false);
        d.hapticActiveON = &on->gameObject();
        d.hapticActiveOff = &off->gameObject();
        const char* qualities[] = {"LOW", "MEDIUM", "HIGH"};
        // The index sent to the director follows the order of the names: 0 for LOW, 1 for MEDIUM
        // and 2 for HIGH, at x -400, 0 and 400. `q` is copied, so each button keeps its own.
        for (int q = 0; q < 3; ++q)
            Tap(std::string("Quality ") + qualities[q], s, {0.5f, 0.3f}, {-400.f + 400.f * static_cast<float>(q), 0},
                {300, 90}, qualities[q], [dir, q] {
                    if (dir) dir->ChangeQualitySettings(q);
                });
        Tap("Close Settings", s, {1, 1}, {-100, -100}, {120, 120}, "X",
            OnDirector(&MainMenuManager::CloseSettingsScreen));
    }

    void BuildDialogues() {
        MainMenuManager& d = *director_;
        GameObject* dialogue = &ui_.MakeImage("Upgrade Dialogue", Canvas(), At({0.5f, 0.5f}, {0, 0}, {1000, 560}),
                                              "spr_panel", Color{0.1f, 0.12f, 0.16f, 0.97f})
                                    ->gameObject();
        Transform& t = dialogue->transform();
        ui_.MakeLabel("Upgrade Dialogue Text", t, At({0.5f, 0.7f}, {0, 0}, {900, 160}),
                      "The next mission is tough. Upgrade your gun first.", 38);
        // Takes the player to the same place as the Weapons tab, by way of the same director
        // method.
        Tap("Upgrade Now", t, {0.5f, 0.2f}, {0, 0}, {420, 120}, "UPGRADE",
            OnDirector(&MainMenuManager::WeaponUpgradeScreen));
        dialogue->SetActive(false);
        d.upgradeDialogueScreen = dialogue;
    }

    void BuildLoadingScreen() {
        MainMenuManager& d = *director_;
        GameObject* screen = Screen("Loading Screen", false);
        ui_.MakeLabel("Loading Text", screen->transform(), At({0.5f, 0.3f}, {0, 60}, {600, 70}), "LOADING...", 44);
        Image* back = ui_.MakeImage("Loading Bar", screen->transform(), At({0.5f, 0.3f}, {0, 0}, {1000, 30}),
                                    "spr_stat_bar", Color{0.2f, 0.2f, 0.2f, 1});
        Image* fill = ui_.MakeImage("Loading Fill", back->transform(), Fill(), "spr_stat_bar", Color{1, 0.7f, 0.1f, 1});
        fill->type = Image::Type::Filled;
        // Starts the bar empty, so that it does not appear full before loading has made progress.
        fill->fillAmount(0);
        d.loadingFillBar = fill;
        d.loadingScreen = screen;
    }

    World& world_;
    const content::GameContent& content_;
    const content::MenuContent& menu_;
    // Must stay declared before ui_: members are initialised in the order of declaration, and ui_
    // is constructed from this reference.
    AssetCatalog& assets_;
    ui::Factory ui_;
    GameObject* canvas_ = nullptr;
    MainMenuManager* director_ = nullptr;
    WeaponManager* shop_ = nullptr;
};

}  // namespace

void BuildMenuScene(World& world, const content::GameContent& content, const content::MenuContent& menu) {
    // Ties EndBuild to the end of the scope, so it also runs if building throws. The builder is a
    // temporary that is destroyed at the end of its statement, before EndBuild is called.
    struct Build {
        World& w;
        explicit Build(World& world) : w(world) { w.BeginBuild(); }
        ~Build() { w.EndBuild(); }
    } build(world);
    Builder(world, content, menu).Build();
}

}  // namespace fl
