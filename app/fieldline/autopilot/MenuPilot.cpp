/*
 * Picks the one menu button to tap next, by stepping a small state machine through the shop
 * families and on to play. NextTap reads the live menu and shop objects, passes over steps with
 * nothing to do and offers a button through Want, which merely notes the step and counter that
 * would follow. Tapped commits those notes, so an offer that isn't tapped leaves step_ as it was
 * and is worked out afresh on the next call. Call Tapped after a NextTap that returned a button
 * and before the next NextTap, which overwrites the notes.
 */
#include "app/fieldline/autopilot/MenuPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/WeaponManager.h"

namespace fl::app {

namespace {

// A visit that has tapped this much has seen all it will; it goes to play.
constexpr int kMaxTapsPerVisit = 40;
// With nothing to tap for this long outside a loading screen, the pilot gives up shopping.
constexpr double kStallSeconds = 10;

// An unset reference counts as hidden, so callers can pass scene objects without checking them
// first.
bool Visible(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

const char* FamilyTab(int family) { return family == 0 ? "Pistols Tab" : "Rifles Tab"; }

}  // namespace

// The manager's existence decides, so this stays true behind the loading screen, while NextTap
// offers nothing.
bool MenuPilot::Active() const { return MainMenuManager::Instance.get() != nullptr; }

// Matches the object's exact name, not its label. A candidate that fails a test is passed over, so
// a later button of the same name under the same screen can still be found. The cover test looks
// at the centre of the rectangle alone.
std::optional<SeenButton> MenuPilot::Named(const Ref<GameObject>& screen, const std::string& name) const {
    if (!Visible(screen)) return std::nullopt;
    for (Button* button : screen->GetComponentsInChildren<Button>()) {
        GameObject& object = button->gameObject();
        if (object.name != name || !button->IsInteractable()) continue;
        auto* rect = dynamic_cast<RectTransform*>(&object.transform());
        if (!rect) continue;
        const Rect r = rect->ScreenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        // A button with no target graphic passes; what rules one out here is a graphic that exists
        // but isn't shown.
        if (const Graphic* face = button->targetGraphic.get(); face && !face->IsShown()) continue;
        SeenButton seen{&object, r, ScreenView::Normalise(name)};
        if (!view_.TopmostAt(seen, r.center())) continue;  // covered by another screen
        return seen;
    }
    return std::nullopt;
}

// An empty button leaves the earlier notes untouched and is handed straight back, so a caller can
// wrap a lookup without checking it. step_ itself must not change here, because the tap may not
// happen.
std::optional<SeenButton> MenuPilot::Want(std::optional<SeenButton> button, Step next, int* counter) {
    if (!button) return std::nullopt;
    pendingStep_ = next;
    pendingCounter_ = counter;
    return button;
}

void MenuPilot::Tapped() {
    // Set before the flags are handled, because finishing a family below replaces it.
    step_ = pendingStep_;
    if (pendingCounter_) *pendingCounter_ += 1;
    if (pendingCounter_ == &stats_.upgrades) forced_ = false;  // an upgrade answers the dialogue
    if (pendingAdOffer_) {
        adTaken_ = true;
        forced_ = false;
    }
    pendingAdOffer_ = false;
    if (pendingBuy_) buyTried_ = true;
    pendingBuy_ = false;
    // The forced dialogue's tap closes the family: from family 0 the count goes to 1 and the shop
    // goes on with the second tab; from 1 it goes to 2 and the pilot leaves.
    if (pendingFamilyDone_) {
        forced_ = false;
        family_ += 1;
        step_ = family_ < 2 ? Step::Family : Step::Leave;
    }
    pendingFamilyDone_ = false;
    pendingCounter_ = nullptr;
    taps_ += 1;
    idleSince_ = world_.time().unscaledTime;
}

// Called again until a tap comes of it; an empty result means wait. The order of the checks
// matters: a new visit resets the state, loading blocks everything, and the upgrade dialogue
// overrides whatever step was under way, even after the tap cap is reached.
std::optional<SeenButton> MenuPilot::NextTap() {
    MainMenuManager* m = MainMenuManager::Instance.get();
    if (!m) return std::nullopt;
    const double now = world_.time().unscaledTime;
    if (visit_.get() != m) {
        visit_ = m;
        step_ = Step::Start;
        family_ = 0;
        forced_ = false;
        adTaken_ = false;
        buyTried_ = false;
        taps_ = 0;
        idleSince_ = now;
    }
    // These flags describe the offer of this call alone. Left set from an untapped offer, they
    // would make Tapped end a family or mark an advert as taken for some other button.
    pendingFamilyDone_ = false;
    pendingAdOffer_ = false;
    pendingBuy_ = false;
    // Moving the idle clock along here keeps a long load from counting as a stall.
    if (Visible(m->loadingScreen)) {
        idleSince_ = now;
        return std::nullopt;
    }
    if (Visible(m->upgradeDialogueScreen)) {
        forced_ = true;
        family_ = 0;
        return Want(Named(m->upgradeDialogueScreen, "Upgrade Now"), Step::Family);
    }
    const bool stalled = now - idleSince_ > kStallSeconds;
    // Leave and Play are exempt, or a visit past its cap would be thrown back to Leave on each
    // call and never settle on Play. Restarting the clock gives the way out its own idle time.
    if ((taps_ >= kMaxTapsPerVisit || stalled) && step_ != Step::Play && step_ != Step::Leave) {
        step_ = Step::Leave;
        idleSince_ = now;
    }
    WeaponManager* shop = WeaponManager::Instance.get();
    const Ref<GameObject> weapons = m->weaponUpgradeScreen;
    // A step with nothing to tap moves on and is judged again in the same call. The longest such
    // run is Equip, Upgrade, Leave, Play, four passes, so the limit of eight is just a backstop
    // against an endless loop.
    for (int guard = 0; guard < 8; ++guard) {
        switch (step_) {
            case Step::Start:
                if (!Visible(m->chapterScreen)) return std::nullopt;
                if (policy_ == ShopPolicy::Buy) return Want(Named(m->footer, "Weapons Tab"), Step::Family);
                step_ = Step::Play;
                continue;
            case Step::Shop:
            case Step::Family:
                if (!Visible(weapons)) return std::nullopt;
                return Want(Named(weapons, FamilyTab(family_)), Step::Equip);
            case Step::Equip: {
                // With Never no gun is chosen, but the Upgrade step still has to run because it
                // holds the answer to a forced dialogue.
                if (!shop || policy_ == ShopPolicy::Never) {
                    step_ = Step::Upgrade;
                    continue;
                }
                // A gun on offer for an advert (unlocked, not owned): asked for once per family
                // and visit, before the best owned one is equipped.
                if (takesAdOffers_ && !buyTried_) {
                    int offer = -1;
                    for (size_t i = 0; i < shop->gunDetails.size() && offer < 0; ++i) {
                        const GunDetails& card = shop->gunDetails[i];
                        const bool panel = card.panelObj && card.panelObj->gameObject().activeInHierarchy();
                        if (panel && !Visible(card.unlockedStatusObj) && !Visible(card.priceObject) &&
                            !Visible(card.equippedObject))
                            offer = static_cast<int>(i);
                    }
                    if (offer >= 0) {
                        // Getting the gun takes two taps. The first selects its card and keeps the
                        // step at Equip, so the next call finds it selected and can offer the
                        // video button. That second tap sets buyTried_ through pendingBuy_, which
                        // ends the search for offers in this family.
                        if (shop->selectedGun == offer && Visible(shop->purchaseWithVideoAdButton)) {
                            if (auto b = Want(Named(weapons, "Get With Video Button"), Step::Equip, &stats_.adOffers)) {
                                pendingBuy_ = true;
                                return b;
                            }
                        }
                        // Card names count from one while the index counts from zero: offer 0 is
                        // "Gun Card 1".
                        return Want(Named(weapons, "Gun Card " + std::to_string(offer + 1)), Step::Equip);
                    }
                }
                // The best gun owned: the last card that shows a price to upgrade or "equipped".
                int best = -1;
                for (size_t i = 0; i < shop->gunDetails.size(); ++i) {
                    const GunDetails& card = shop->gunDetails[i];
                    const bool panel = card.panelObj && card.panelObj->gameObject().activeInHierarchy();
                    if (panel && (Visible(card.priceObject) || Visible(card.equippedObject)))
                        best = static_cast<int>(i);
                }
                // Equipped and chosen: on to its upgrade.
                if (best < 0 || (Visible(shop->gunDetails[static_cast<size_t>(best)].equippedObject) &&
                                 shop->selectedGun == best)) {
                    step_ = Step::Upgrade;
                    continue;
                }
                // The step stays Equip after this tap, so the next call checks that the card
                // really shows as equipped before going on to Upgrade.
                if (shop->selectedGun == best && Visible(shop->equipBtn))
                    return Want(Named(weapons, "Equip Button"), Step::Equip, &stats_.equips);
                return Want(Named(weapons, "Gun Card " + std::to_string(best + 1)), Step::Equip);
            }
            case Step::Upgrade: {
                // Coming back to Upgrade after each tap buys upgrades for as long as the button
                // shows. If it shows but can't be tapped, the empty result waits, and the stall
                // limit ends the wait.
                if (shop && policy_ == ShopPolicy::Buy && Visible(shop->upgradeButton)) {
                    auto b = Want(Named(weapons, "Upgrade Button"), Step::Upgrade, &stats_.upgrades);
                    if (b) pendingFamilyDone_ = false;
                    return b;
                }
                // Tapped turns pendingAdOffer_ into adTaken_, which keeps this branch from running
                // a second time for the family.
                if (shop && takesAdOffers_ && policy_ == ShopPolicy::Buy && !adTaken_ &&
                    Visible(shop->upgradeWithVideoADButton)) {
                    if (auto b = Want(Named(weapons, "Upgrade With Video Button"), Step::Upgrade, &stats_.adOffers)) {
                        pendingAdOffer_ = true;
                        return b;
                    }
                }
                if (shop && forced_) {
                    // The dialogue is answered by the shop's main action, taken once.
                    for (const char* name : {"Upgrade Button", "Upgrade With Video Button", "Get With Video Button"}) {
                        if (auto b = Want(Named(weapons, name), Step::Upgrade)) {
                            pendingFamilyDone_ = true;
                            return b;
                        }
                    }
                }
                // The per-family flags are cleared before moving on, so the second family gets its
                // own advert chances. With Buy, family 0 leads to the tab of family 1; after that,
                // or with Never, the pilot leaves.
                forced_ = false;
                adTaken_ = false;
                buyTried_ = false;
                family_ += 1;
                step_ = family_ < 2 && policy_ == ShopPolicy::Buy ? Step::Family : Step::Leave;
                continue;
            }
            case Step::Leave:
                if (Visible(m->chapterScreen)) {
                    step_ = Step::Play;
                    continue;
                }
                return Want(Named(m->footer, "Play Tab"), Step::Play);
            // The step stays Play after either tap, so Play is offered again until the loading
            // screen shows or the menu goes away.
            case Step::Play:
                if (!Visible(m->chapterScreen)) return Want(Named(m->footer, "Play Tab"), Step::Play);
                return Want(Named(m->chapterScreen, "Play Button"), Step::Play, &stats_.plays);
        }
    }
    return std::nullopt;
}

}  // namespace fl::app
