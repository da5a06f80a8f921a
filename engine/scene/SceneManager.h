#pragma once
// The build list of scenes and scene loading. Loads are deferred: code after LoadScene still
// runs in the old scene, and the switch happens at the start of the next frame. A load
// destroys every object not marked to survive loads, builds the new scene with all objects
// and references wired, then activates it, so every Awake sees complete references.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace fl {

class World;

using SceneBuilder = std::function<void(World&)>;

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// Progress of a LoadSceneAsync: done once the scene was built and activated.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    // The current World's scene manager.
    static SceneManager& Get();

    // Appends a scene to the build list and returns its build index.
    int Register(std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(entries_.size()); }
    int IndexOf(std::string_view name) const;  // -1 when not in the build list
    std::string NameOf(int buildIndex) const;

    Scene GetActiveScene() const;

    // Unknown names and indexes are refused with a logged error.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    void ReloadActiveScene();
    bool IsLoadRequested() const { return requested_.has_value(); }

    // Loads at once, outside the frame (start-up and tests).
    void LoadNow(int buildIndex);
    void LoadNow(std::string_view name);

    Event<const Scene&> sceneLoaded;
    // A load of a scene that is not in the build list (its name, or its index as text) was
    // refused; the request is logged as an error too.
    Event<const std::string&> loadRefused;

    // Frame steps 1 and 9.
    void ProcessPendingLoad();
    void QueueRequested() {}

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    bool Request(int buildIndex, std::shared_ptr<AsyncOperation> op);

    World& world_;
    std::vector<Entry> entries_;
    std::optional<int> requested_;
    std::vector<std::shared_ptr<AsyncOperation>> waiting_;
};

}  // namespace fl
