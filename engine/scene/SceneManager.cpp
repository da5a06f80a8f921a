/*
 * Keeps the build list of scenes and switches between them in two steps. LoadScene and
 * LoadSceneAsync only record a request; ProcessPendingLoad later carries it out through LoadNow,
 * which clears the old scene, runs the builder and then announces the result. Code that calls
 * LoadScene therefore keeps running in the old scene until then. Refused requests are logged and
 * raised through loadRefused.
 */
#include "engine/scene/SceneManager.h"

#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

SceneManager& SceneManager::Get() {
    World* w = World::Current();
    if (!w) {
        ReportContractViolation("SceneManager::Get with no World: create a World first", __FILE__, __LINE__);
    }
    return w->scenes();
}

int SceneManager::Register(std::string name, SceneBuilder builder) {
    entries_.push_back({std::move(name), std::move(builder)});
    // The index is the position in registration order, so the third scene gets 2.
    return static_cast<int>(entries_.size()) - 1;
}

int SceneManager::IndexOf(std::string_view name) const {
    // With duplicate names the first registered wins; a later one can be reached only by its
    // index.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<size_t>(buildIndex)].name;
}

Scene SceneManager::GetActiveScene() const {
    const int index = world_.activeSceneIndex();
    return Scene{NameOf(index), index};
}

bool SceneManager::Request(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) {
        Log::Error("LoadScene: build index " + std::to_string(buildIndex) +
                   " is not in the build list (" + std::to_string(entries_.size()) + " scenes)");
        loadRefused.Raise(std::to_string(buildIndex));
        return false;
    }
    requested_ = buildIndex;  // the last request of a frame wins
    // Each accepted operation waits here, even when a later request replaces its scene; the next
    // completed load finishes them all.
    if (op) waiting_.push_back(std::move(op));
    return true;
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "' in the build list");
        loadRefused.Raise(std::string(name));
        return;
    }
    Request(index, nullptr);
}

void SceneManager::LoadScene(int buildIndex) { Request(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    // Created before the name is checked, so the caller gets an object even when the load is
    // refused. Only an accepted request queues it.
    auto op = std::make_shared<AsyncOperation>();
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "' in the build list");
        loadRefused.Raise(std::string(name));
        return op;
    }
    Request(index, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Request(buildIndex, op);
    return op;
}

// Goes through Request, so a world whose active index is not in the list gets a refusal.
void SceneManager::ReloadActiveScene() { Request(world_.activeSceneIndex(), nullptr); }

void SceneManager::ProcessPendingLoad() {
    if (!requested_) return;
    const int index = *requested_;
    // Cleared before loading, so a request made by the builder or a listener survives for the next
    // call.
    requested_.reset();
    LoadNow(index);
}

void SceneManager::LoadNow(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "' in the build list");
        return;
    }
    LoadNow(index);
}

void SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) {
        Log::Error("LoadScene: build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    const Entry& entry = entries_[static_cast<size_t>(buildIndex)];
    World::Scope current(world_);
    // The old objects go before the index changes and the new build opens, so the builder does not
    // add to the old scene's objects.
    world_.DestroySceneObjectsNow();
    world_.SetActiveSceneIndex(buildIndex);
    world_.ResetLevelTime();
    world_.BeginBuild();
    {
        // The build closes even when a fatal contract violation leaves through it.
        struct EndBuild {
            World& world;
            ~EndBuild() { world.EndBuild(); }
        } end{world_};
        if (!GuardedCall(CallSite("building a scene", nullptr, entry.name), [&] { entry.builder(world_); }))
            Log::Error("scene '" + entry.name + "' failed to build; keeping what was built");
    }
    // Runs after the inner block has closed the build. Systems hear of the scene first, then
    // waiting operations are marked done, and listeners come last, so a listener already sees
    // isDone true.
    world_.RunSystems(&WorldSystem::OnSceneLoaded);
    const Scene scene{entry.name, buildIndex};
    for (auto& op : waiting_) {
        op->isDone = true;
        op->progress = 1;
    }
    waiting_.clear();
    GuardedCall(CallSite("a sceneLoaded listener", nullptr, entry.name), [&] { sceneLoaded.Raise(scene); });
}

}  // namespace fl
