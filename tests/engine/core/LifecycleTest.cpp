/*
 * Pins down the order in which behaviours get their callbacks, by attaching Recorders to small
 * scenes and comparing the shared log with an expected list. Control runs from a scene builder or
 * a direct call into the world, through Awake and OnEnable at once, then Start, Update and
 * LateUpdate on each step, with removals after the late pass. Hooks on the Recorders change the
 * world from inside callbacks. Take empties the log, so each comparison covers only what happened
 * since the one before.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Recorder.h"

namespace fl::test {
namespace {

using Lines = std::vector<std::string>;

// Broken contracts throw in every test binary (tests/support/ContractsEnvironment.cpp).
class Lifecycle : public ::testing::Test {};

// The whole callback log of a small scene over a few frames: creation, enable, start,
// update, routine resume, late update, activation inside a callback, instantiation inside
// an update, destruction during an update pass, and a scene load requested mid-frame.
TEST_F(Lifecycle, CallbackLogOfASmallScene) {
    CallLog log;  // outlives the world, whose teardown still reports
    World world;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
    GameObject* hidden = nullptr;
    Prefab spawnPrefab("Spawn", [&](World& w) {
        GameObject* go = w.CreateGameObject("spawn");
        go->AddComponent<Recorder>(log, "S");
        return go;
    });

    // Registering only stores the builder. The pointers a, b and hidden stay null until LoadNow
    // runs it.
    world.scenes().Register("First", [&](World& w) {
        GameObject* goA = w.CreateGameObject("a");
        a = goA->AddComponent<Recorder>(log, "A");
        GameObject* goB = w.CreateGameObject("b");
        b = goB->AddComponent<Recorder>(log, "B");
        hidden = w.CreateGameObject("hidden");
        // Deactivated before the component is added, so H isn't woken with the scene and is
        // missing from the first log.
        hidden->SetActive(false);
        hidden->AddComponent<Recorder>(log, "H");
        // A sees B already wired in Awake: the scene is complete before anything wakes.
        a->onAwake = [&log, &b] { log.Add(b ? "A sees B" : "A misses B"); };
    });
    world.scenes().Register("Second", [&](World& w) {
        w.CreateGameObject("c")->AddComponent<Recorder>(log, "C");
    });

    world.scenes().LoadNow("First");
    // Each object gets Awake and OnEnable together before the next one wakes, in order of
    // creation.
    EXPECT_EQ(log.Take(), (Lines{"A.Awake", "A sees B", "A.OnEnable", "B.Awake", "B.OnEnable"}));

    // Frame 1: A activates the hidden object in its Start; B instantiates in its Update.
    a->onStart = [&] { hidden->SetActive(true); };
    // Makes the spawn happen once; B is updated each frame and would otherwise add another S every
    // time.
    bool spawned = false;
    b->onUpdate = [&] {
        if (!spawned) {
            spawned = true;
            Instantiate(spawnPrefab);
        }
    };
    struct Waiter : Behaviour {
        CallLog* log;
        Routine Run() {
            log->Add("R.begin");
            co_await NextFrame{};
            log->Add("R.resumed");
        }
    };
    auto* waiter = a->gameObject().AddComponent<Waiter>();
    // Must be set before the routine starts, because its first segment runs inside StartRoutine
    // and already writes to the log.
    waiter->log = &log;
    waiter->StartRoutine(waiter->Run());
    EXPECT_EQ(log.Take(), (Lines{"R.begin"}));

    world.Step();
    // SetActive and Instantiate wake their objects on the spot, so H.Awake falls inside A's Start
    // and S.Awake inside B's Update. H then joins the running Start pass after B and is updated in
    // the same frame. S gets neither Update nor LateUpdate until it has had its Start in frame 2.
    EXPECT_EQ(log.Take(), (Lines{"A.Start", "H.Awake", "H.OnEnable", "B.Start", "H.Start",  //
                                 "A.Update", "B.Update", "S.Awake", "S.OnEnable", "H.Update",  //
                                 "R.resumed", "A.LateUpdate", "B.LateUpdate", "H.LateUpdate"}))
        << "H starts in the Start pass it was activated in; S, made during Update, waits a frame";

    // Frame 2: the routine resumes after Update; A destroys B during the pass: B is skipped.
    a->onUpdate = [&] { Destroy(&b->gameObject()); };
    // Taken before the step, because b itself points at a destroyed component afterwards.
    Ref<Recorder> bRef = b;
    world.Step();
    // B loses its Update and LateUpdate as soon as it is marked, but its OnDisable and OnDestroy
    // wait until the late pass is over.
    EXPECT_EQ(log.Take(), (Lines{"S.Start", "A.Update", "H.Update", "S.Update",  //
                                 "A.LateUpdate", "H.LateUpdate", "S.LateUpdate",              //
                                 "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(bRef);

    // Frame 3: a load requested mid-frame: the rest of the frame runs in the old scene.
    a->onUpdate = [&] { world.scenes().LoadScene("Second"); log.Add("after LoadScene"); };
    world.Step();
    EXPECT_EQ(log.Take(), (Lines{"A.Update", "after LoadScene", "H.Update", "S.Update",  //
                                 "A.LateUpdate", "H.LateUpdate", "S.LateUpdate"}));
    world.Step();
    // The switch comes first in the next frame. The old objects go one by one, each with OnDisable
    // and then OnDestroy, before the new scene is built; C is then started and updated within that
    // same frame. A's hook, which would ask for the load again, is gone with A.
    EXPECT_EQ(log.Take(), (Lines{"A.OnDisable", "A.OnDestroy", "H.OnDisable", "H.OnDestroy", "S.OnDisable",
                                 "S.OnDestroy", "C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Second");
    // Build indexes follow the order of registration: "First" is 0 and "Second" is 1.
    EXPECT_EQ(world.scenes().GetActiveScene().buildIndex, 1);
}

TEST_F(Lifecycle, ActivationRunsAwakeOnceAndEnableDisableEachTime) {
    CallLog log;  // outlives the world, whose teardown still reports
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    // The child is active in itself; only its parent holds it back, and that is enough to delay
    // Awake.
    auto* r = child->AddComponent<Recorder>(log, "C");
    EXPECT_TRUE(log.Take().empty()) << "no Awake under an inactive parent";

    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    // Three switches give three enable or disable calls, but Awake comes just with the first.
    EXPECT_EQ(log.Take(), (Lines{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"}));

    r->enabled(false);
    // Setting the value it already has changes nothing, so one OnDisable is logged and not two.
    r->enabled(false);
    r->enabled(true);
    EXPECT_EQ(log.Take(), (Lines{"C.OnDisable", "C.OnEnable"}));

    // Disabled components are not started and not updated; Start comes when enabled.
    r->enabled(false);
    // This frame adds no line at all: Start isn't lost while the component is disabled, only put
    // off.
    world.Step();
    r->enabled(true);
    world.Step();
    EXPECT_EQ(log.Take(), (Lines{"C.OnDisable", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingItselfInAwakeSkipsOnEnable) {
    CallLog log;  // outlives the world, whose teardown still reports
    World world;
    // Waking is held back until EndBuild, which leaves time to set onAwake on the component just
    // added.
    world.BeginBuild();
    GameObject* go = world.CreateGameObject("self-hiding");
    auto* r = go->AddComponent<Recorder>(log, "R");
    r->onAwake = [go] { go->SetActive(false); };
    world.EndBuild();
    EXPECT_EQ(log.Take(), (Lines{"R.Awake"}));
    // Awake is already spent, so this activation brings only the OnEnable that was skipped.
    go->SetActive(true);
    EXPECT_EQ(log.Take(), (Lines{"R.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredIdempotentAndTakesChildren) {
    CallLog log;  // outlives the world, whose teardown still reports
    World world;
    GameObject* root = world.CreateGameObject("root");
    root->AddComponent<Recorder>(log, "P");
    GameObject* child = world.CreateGameObject("child", &root->transform());
    child->AddComponent<Recorder>(log, "K");
    Ref<GameObject> rootRef = root, childRef = child;
    // Drops the lines from creation, so the next comparison shows the destruction alone.
    log.Take();

    Destroy(root);
    Destroy(root);  // idempotent
    EXPECT_TRUE(rootRef) << "the object answers until the end of the frame";
    EXPECT_EQ(root->name, "root");
    world.Step();
    // Within one tree the OnDisable calls run first, parent before child, and the OnDestroy calls
    // follow. A scene change instead finishes each root object before it turns to the next. The
    // second Destroy adds no lines.
    EXPECT_EQ(log.Take(), (Lines{"P.OnDisable", "K.OnDisable", "P.OnDestroy", "K.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);

    // A delayed destroy counts scaled time.
    GameObject* timed = world.CreateGameObject("timed");
    Ref<GameObject> timedRef = timed;
    Destroy(timed, 0.5f);
    // 0.4 s of the 0.5 s pass here. The held second counts for nothing, and the last 0.2 s bring
    // the total to 0.6 s.
    world.StepSeconds(0.4);
    EXPECT_TRUE(timedRef);
    world.time().timeScale = 0;
    world.StepSeconds(1.0);
    EXPECT_TRUE(timedRef) << "time scale 0 holds a delayed destroy";
    world.time().timeScale = 1;
    world.StepSeconds(0.2);
    EXPECT_FALSE(timedRef);
}

TEST_F(Lifecycle, ContractViolationsSayWhatToDoInstead) {
    CallLog log;
    World world;
    GameObject* go = world.CreateGameObject("gone");
    // No step follows, so the object is still in memory and only marked. The call below must be
    // refused for the mark alone.
    Destroy(go);
    try {
        go->AddComponent<Recorder>(log, "X");
        FAIL() << "adding a component to a destroyed object must be refused";
    } catch (const ContractViolation& e) {
        EXPECT_NE(std::string(e.what()).find("add components before Destroy"), std::string::npos);
    }
    Ref<GameObject> empty;
    // Reaching through an empty Ref throws instead of reading through a null pointer.
    EXPECT_THROW((void)empty->name, ContractViolation);
}

TEST_F(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    CallLog log;  // outlives the world, whose teardown still reports
    World world;
    // Created before the good one, so its exception comes earlier in the same Update pass and
    // would cut the other off if it weren't caught for each call.
    auto* bad = world.CreateGameObject("bad")->AddComponent<Recorder>(log, "Bad");
    world.CreateGameObject("good")->AddComponent<Recorder>(log, "Good");
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    LogCapture capture;
    world.Step();
    EXPECT_TRUE(capture.Contains("exception in Update of bad [Recorder]: boom"));
    const auto lines = log.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Good.Update"), lines.end());
    // The behaviour that threw isn't switched off either: it still gets its later callbacks.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Bad.LateUpdate"), lines.end());
}

TEST_F(Lifecycle, ApplicationNotificationsReachEveryBehaviour) {
    CallLog log;  // outlives the world, whose teardown still reports
    World world;
    world.CreateGameObject("a")->AddComponent<Recorder>(log, "A");
    GameObject* off = world.CreateGameObject("off");
    // The component is disabled but its object stays active. Update would skip it, while
    // application notifications must not.
    off->AddComponent<Recorder>(log, "B")->enabled(false);
    int lowMemoryHeard = 0;
    auto connection = world.lowMemory.Subscribe([&] { ++lowMemoryHeard; });
    log.Take();
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);
    world.NotifyLowMemory();
    world.NotifyApplicationQuit();
    // Each notification goes round to both behaviours before the next one starts.
    EXPECT_EQ(log.Take(), (Lines{"A.Pause(true)", "B.Pause(true)", "A.Pause(false)", "B.Pause(false)",
                                 "A.LowMemory", "B.LowMemory", "A.Quit", "B.Quit"}));
    // The world's own event is raised once per notification, not once per behaviour.
    EXPECT_EQ(lowMemoryHeard, 1);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(Lifecycle, SurvivorsKeepTheirStateAcrossLoads) {
    CallLog log;  // outlives the world, whose teardown still reports
    World world;
    int builds = 0;
    world.scenes().Register("Level", [&](World& w) {
        ++builds;
        w.CreateGameObject("scenery");
    });
    // Loading by index: 0 is the first scene registered, here "Level".
    world.scenes().LoadNow(0);
    GameObject* keeper = world.CreateGameObject("keeper");
    keeper->AddComponent<Recorder>(log, "K");
    // The keeper was created while "Level" was active and would be removed with it without this
    // call.
    DontDestroyOnLoad(*keeper);
    Ref<GameObject> keeperRef = keeper;
    Ref<GameObject> scenery = world.Find("scenery");
    // Only a request: the old scene stands until the step below, which unloads it and runs the
    // builder a second time.
    world.scenes().ReloadActiveScene();
    world.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(scenery) << "the old scene's objects are gone";
    EXPECT_NE(world.Find("scenery"), nullptr) << "and the reload built them anew";
    // The reload happens at the start of the step and resets this clock, so the one frame after it
    // is all that counts.
    EXPECT_NEAR(world.time().timeSinceLevelLoad, 1.0 / 60, 1e-6);
}

TEST_F(Lifecycle, UnknownScenesAreRefusedWithALog) {
    World world;
    world.scenes().Register("Only", [](World&) {});
    LogCapture capture;
    std::vector<std::string> refused;
    // The refusal arrives as text even for an index, so the request for 5 is heard as "5".
    auto heard = world.scenes().loadRefused.Subscribe([&](const std::string& s) { refused.push_back(s); });
    world.scenes().LoadScene("Nowhere");
    world.scenes().LoadScene(5);
    world.scenes().LoadSceneAsync("Menu");
    // A refused request leaves nothing pending, so the next frame stays in the current scene.
    EXPECT_FALSE(world.scenes().IsLoadRequested());
    EXPECT_EQ(refused, (std::vector<std::string>{"Nowhere", "5", "Menu"}));
    EXPECT_TRUE(capture.Contains("no scene named 'Nowhere'"));
    EXPECT_TRUE(capture.Contains("build index 5 is not in the build list"));
}

}  // namespace
}  // namespace fl::test
