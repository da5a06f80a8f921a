/*
 * Translates between layer names, layer numbers and bit masks. The names sit in a per-World system
 * that starts as a copy of the built-in table; lookups read that copy, or the table itself while
 * no World is current. Renaming needs a current World and touches only layers the table leaves
 * empty. GetMask resolves its names through NameToLayer, so both agree on which layer a name
 * means.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

namespace {

constexpr std::array<std::string_view, LayerMask::LayerCount> kBuiltIn = [] {
    std::array<std::string_view, LayerMask::LayerCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}();

// Indexes the table unchecked, so the caller must have tested the range first.
bool IsBuiltIn(int layer) { return !kBuiltIn[layer].empty(); }

// The layer names of one World (project settings live with the run, not the process).
class LayerNames : public WorldSystem {
public:
    explicit LayerNames(World&) {
        for (int i = 0; i < LayerMask::LayerCount; ++i) names[i] = std::string(kBuiltIn[i]);
    }
    std::array<std::string, LayerMask::LayerCount> names;
};

const std::string* NameOf(int layer) {
    if (World* world = World::Current()) return &world->GetSystem<LayerNames>().names[layer];
    return nullptr;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them, such as layer 3.
    if (name.empty()) return -1;
    World* world = World::Current();
    for (int i = 0; i < LayerCount; ++i) {
        const std::string_view layerName = world ? std::string_view(world->GetSystem<LayerNames>().names[i]) : kBuiltIn[i];
        // The lowest number wins when two layers share a name: with layer 6 also called "Water",
        // the result is still 4.
        if (layerName == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    if (const std::string* name = NameOf(layer)) return *name;
    return std::string(kBuiltIn[layer]);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is outside 0..31; name '" + name +
                   "' not set");
        return;
    }
    if (IsBuiltIn(layer)) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is the built-in '" +
                   std::string(kBuiltIn[layer]) + "' and keeps its name; '" + name + "' not set");
        return;
    }
    World* world = World::Current();
    if (!world) {
        Log::Error("LayerMask::SetLayerName: no World is running; name '" + name + "' not set");
        return;
    }
    world->GetSystem<LayerNames>().names[layer] = std::move(name);
}

int LayerMask::GetMask(std::span<const std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer is named '" + std::string(name) + "'; it adds nothing to the mask");
            continue;
        }
        // "Default" and "Water" are layers 0 and 4, so together they give 1 | 16 = 17; a repeated
        // name changes nothing.
        mask |= OfLayer(layer);
    }
    return mask;
}

}  // namespace fl
