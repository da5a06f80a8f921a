#pragma once
// The progress bar of the first screen after launch. Created within the first 3 s of the run it
// fills and then ends; created later (a scene loaded again) it ends at once. Ending raises
// onSplashScreenEnded (on a first load, or always with invokeSplashScreenEndedOnSceneLoad) and
// destroys the screen's object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/monetization/LoadingBar.h"

namespace fl::MirelowMonetization::AdsManagement {

class SplashScreenManager : public Behaviour {
public:
    LoadingBar bar;
    bool invokeSplashScreenEndedOnSceneLoad = false;
    Event<> onSplashScreenEnded;

    static bool isLoading();
    // Hurries the live splash bar; logs "Splash Screen Instance was not found" without one.
    static void FillImmediately();
    static SplashScreenManager* Live();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void EndTheSplash();

    bool firstTimeLoad() const { return _firstTimeLoad; }

private:
    bool _firstTimeLoad = false;
    bool ended_ = false;
};

}  // namespace fl::MirelowMonetization::AdsManagement
