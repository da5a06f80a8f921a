// The two loading screens. Only one of each is live at a time (the last created); its state
// belongs to the World through the live-screen handles below.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/monetization/GameLog.h"
#include "game/monetization/MrecLoadingScreen.h"
#include "game/monetization/SplashScreenManager.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl::MirelowMonetization::AdsManagement {

namespace {

Ref<SplashScreenManager> liveSplash;
Ref<MrecLoadingScreen> liveMrecScreen;

// A screen made this early belongs to the launch.
bool FirstTimeLoad() { return Time::time() < 3.f; }

}  // namespace

// ---------------------------------------------------------------- splash

bool SplashScreenManager::isLoading() { return static_cast<bool>(liveSplash); }

SplashScreenManager* SplashScreenManager::Live() { return liveSplash.get(); }

void SplashScreenManager::FillImmediately() {
    if (SplashScreenManager* s = liveSplash.get())
        s->bar._fillImmediately = true;
    else
        Debugger::GameLog::LogError("Splash Screen Instance was not found");
}

void SplashScreenManager::Awake() {
    bar.Begin();
    liveSplash = this;
    _firstTimeLoad = FirstTimeLoad();
}

void SplashScreenManager::Start() {
    if (!_firstTimeLoad) {
        EndTheSplash();
        return;
    }
    transform().SetAsLastSibling();  // on top of the rest of its canvas
}

void SplashScreenManager::Update() {
    if (ended_ || liveSplash.get() != this) return;
    if (bar.Step(Time::deltaTime())) EndTheSplash();
}

void SplashScreenManager::EndTheSplash() {
    if (ended_) return;
    ended_ = true;
    if (liveSplash.get() == this) liveSplash.Reset();
    if (_firstTimeLoad || invokeSplashScreenEndedOnSceneLoad) onSplashScreenEnded.Raise();
    Destroy(&gameObject());
}

void SplashScreenManager::OnDestroy() {
    if (liveSplash.get() == this) liveSplash.Reset();
}

// ---------------------------------------------------------------- loading screen with MREC

bool MrecLoadingScreen::isLoading() { return static_cast<bool>(liveMrecScreen); }

void MrecLoadingScreen::Awake() {
    bar.Begin();
    liveMrecScreen = this;
    _firstTimeLoad = FirstTimeLoad();
}

void MrecLoadingScreen::Start() {
    _mrecShown = false;
    if (_firstTimeLoad) {
        EndTheScreen();
        return;
    }
    transform().SetAsLastSibling();
    if (showMrec) {
        if (IAdsManager* ads = IAdsManager::Instance()) {
            _mrecShown = true;
            ads->ShowMrec(AdCallLocation::LoadingScreen);  // shows only once its interval has run out
        }
    }
}

void MrecLoadingScreen::Update() {
    if (ended_ || liveMrecScreen.get() != this) return;
    if (bar.Step(Time::deltaTime())) EndTheScreen();
}

void MrecLoadingScreen::EndTheScreen() {
    if (ended_) return;
    ended_ = true;
    if (liveMrecScreen.get() == this) liveMrecScreen.Reset();
    if (!_firstTimeLoad || invokeScreenEndFirstTime) onLoadingScreenEnded.Raise();
    if (_mrecShown)
        if (IAdsManager* ads = IAdsManager::Instance()) ads->HideMrec();
    Destroy(&gameObject());
}

void MrecLoadingScreen::OnDestroy() {
    if (liveMrecScreen.get() == this) liveMrecScreen.Reset();
}

}  // namespace fl::MirelowMonetization::AdsManagement
