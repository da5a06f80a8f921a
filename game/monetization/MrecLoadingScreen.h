#pragma once
// A loading overlay for later scene loads that can show the medium rectangle while it fills.
// On a first load (within 3 s of the run) it ends at once. Ending hides the rectangle it
// showed, raises onLoadingScreenEnded (not on a first load unless invokeScreenEndFirstTime)
// and destroys the overlay's object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/monetization/LoadingBar.h"

namespace fl::MirelowMonetization::AdsManagement {

class MrecLoadingScreen : public Behaviour {
public:
    LoadingBar bar;
    bool showMrec = false;
    bool invokeScreenEndFirstTime = false;
    Event<> onLoadingScreenEnded;

    static bool isLoading();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void EndTheScreen();

    bool mrecShown() const { return _mrecShown; }

private:
    bool _firstTimeLoad = false;
    bool _mrecShown = false;
    bool ended_ = false;
};

}  // namespace fl::MirelowMonetization::AdsManagement
