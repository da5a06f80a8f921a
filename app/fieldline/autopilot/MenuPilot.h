#pragma once
// The autopilot in the menu scene, a person at the phone: it waits out the loading screen,
// and on the chapter screen taps Play. With the shop policy "buy" it first opens the weapons
// screen once per visit and, in each family, equips the best gun it owns and upgrades it for
// coins while it can afford to; when its advert policy watches adverts it also asks, once per
// family and visit, for a gun on offer and for an advert upgrade when coins fall short. It answers the forced-upgrade
// dialogue by opening the shop and taking its main action once (with "never" that is all the shopping it does). It only
// decides which button to tap; the autopilot taps it.
#include <optional>
#include <string>

#include "app/fieldline/autopilot/ScreenView.h"
#include "engine/core/Ref.h"

namespace fl {
class MainMenuManager;
class World;
}  // namespace fl

namespace fl::app {

enum class ShopPolicy { Buy, Never };

struct MenuPilotStats {
    int upgrades = 0;  // coin upgrades tapped
    int equips = 0;
    int plays = 0;
    int adOffers = 0;  // advert upgrades and purchases tapped
};

class MenuPilot {
public:
    MenuPilot(World& world, const ScreenView& view) : world_(world), view_(view) {}

    void SetPolicy(ShopPolicy policy) { policy_ = policy; }
    // Takes the shop's advert offers (a gun, an upgrade when coins fall short) once per family
    // and visit; the advert pilot then watches or closes the advert.
    void SetTakesAdOffers(bool takes) { takesAdOffers_ = takes; }
    ShopPolicy policy() const { return policy_; }

    // True while the menu scene is up (the autopilot leaves the screen to this then).
    bool Active() const;
    // The button to tap next; empty while there is nothing to do (loading, a screen changing).
    std::optional<SeenButton> NextTap();
    // The autopilot tapped what NextTap gave.
    void Tapped();

    const MenuPilotStats& stats() const { return stats_; }

private:
    enum class Step { Start, Shop, Family, Equip, Upgrade, Leave, Play };
    std::optional<SeenButton> Named(const Ref<GameObject>& screen, const std::string& name) const;
    std::optional<SeenButton> Want(std::optional<SeenButton> button, Step next, int* counter = nullptr);

    World& world_;
    const ScreenView& view_;
    ShopPolicy policy_ = ShopPolicy::Buy;
    bool takesAdOffers_ = false;
    bool adTaken_ = false;  // this family's advert offer, this visit
    MenuPilotStats stats_;

    Ref<MainMenuManager> visit_;  // the menu of this visit
    Step step_ = Step::Start;
    int family_ = 0;       // 0 pistols, 1 rifles
    bool forced_ = false;  // this visit answers the upgrade dialogue
    int taps_ = 0;         // this visit's taps, capped so a visit always ends
    // What NextTap offered, committed by Tapped.
    Step pendingStep_ = Step::Start;
    int* pendingCounter_ = nullptr;
    bool pendingFamilyDone_ = false;  // the tap answers the dialogue and ends this family
    bool pendingAdOffer_ = false;
    bool pendingBuy_ = false;
    bool buyTried_ = false;  // this family's gun on offer, this visit
    double idleSince_ = 0;   // the last tap, or the last loading screen
};

}  // namespace fl::app
