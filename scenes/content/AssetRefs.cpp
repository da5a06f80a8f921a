/*
 * Builds the index of asset names and kinds, and checks content fields against it. ParseAssetIndex
 * runs first; its result is then handed to ReadAsset and ReadAssets, which look names up by both
 * name and kind. The loaded flag tells an index that was read from one that never was, and lookups
 * are enforced only for the former.
 */
#include "scenes/content/AssetRefs.h"

#include <array>

namespace fl::content {

namespace {

constexpr std::array<std::string_view, 4> kKinds{"sprite", "material", "texture", "audioClip"};

bool KnownKind(std::string_view kind) {
    for (auto k : kKinds)
        if (k == kind) return true;
    return false;
}

// Words the problem for a lookup that has already failed: either the name is unknown, or it exists
// with another kind, which is then named.
std::string Missing(std::string_view name, std::string_view kind, const AssetIndex& assets) {
    auto it = assets.kinds.find(name);
    if (it == assets.kinds.end())
        return "expected the name of a " + std::string(kind) + " in assets.json; \"" + std::string(name) +
               "\" is not there";
    return "expected a " + std::string(kind) + "; \"" + std::string(name) + "\" is a " + it->second;
}

}  // namespace

bool AssetIndex::Has(std::string_view name, std::string_view kind) const {
    auto it = kinds.find(name);
    return it != kinds.end() && it->second == kind;
}

// If Read returns false, out keeps its earlier value. A reference that fails the lookup clears it
// instead.
bool ReadAsset(JsonNode& node, std::string_view key, std::string& out, std::string_view kind,
               const AssetIndex& assets) {
    std::string name;
    if (!node.Read(key, name)) return false;
    if (name.empty()) {  // an explicit "" means none
        out.clear();
        return true;
    }
    // Without a loaded index names are taken as they are; otherwise one unreadable assets.json
    // would turn every reference into a problem.
    if (assets.loaded && !assets.Has(name, kind)) {
        node.Problem(key, Missing(name, kind, assets));
        out.clear();
        return false;
    }
    out = name;
    return true;
}

// Bad entries are dropped one by one and the result is still true. From ["a", "b", "c"] with "b"
// unknown, out becomes a, c and the problem points at index 1. An empty name gets no exemption
// here, unlike in ReadAsset.
bool ReadAssets(JsonNode& node, std::string_view key, std::vector<std::string>& out, std::string_view kind,
                const AssetIndex& assets) {
    std::vector<std::string> names;
    if (!node.ReadStrings(key, names)) return false;
    out.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        if (assets.loaded && !assets.Has(names[i], kind)) {
            node.problems().Add(node.file(), node.PointerOf(key) + "/" + std::to_string(i),
                                Missing(names[i], kind, assets));
            continue;
        }
        out.push_back(names[i]);
    }
    return true;
}

// assets.json: an object of name -> {"kind": ..., properties}. Only what content refers to is
// checked here (kinds and the references between assets); the catalogue checks the rest of
// each record when the game loads it.
AssetIndex ParseAssetIndex(const nlohmann::json& doc, const std::string& file, ContentProblems& problems) {
    AssetIndex index;
    JsonNode root(doc, file, "", problems);
    if (!root.ExpectObject("an object of asset name -> {\"kind\": ...}")) return index;
    // Set before the records are looked at, so references are checked even if some or all records
    // turn out bad.
    index.loaded = true;
    // Every key is an asset name here (the catalogue has no notes), so no key is skipped.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        JsonNode entry(it.value(), file, "/" + PointerToken(it.key()), problems);
        if (!entry.ExpectObject("an asset record")) continue;
        std::string kind;
        if (!entry.Read("kind", kind, true)) continue;
        if (!KnownKind(kind)) {
            entry.Problem("kind", "expected \"sprite\", \"material\", \"texture\" or \"audioClip\", not \"" + kind + "\"");
            continue;
        }
        index.kinds[it.key()] = kind;
    }
    // References between assets, once every name is known.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Skips records the first pass rejected; it also keeps the [] below from inserting them.
        if (!index.kinds.count(it.key())) continue;
        const std::string& kind = index.kinds[it.key()];
        const std::string at = "/" + PointerToken(it.key());
        const char* refKey = kind == "material" ? "mainTexture" : kind == "sprite" ? "texture" : nullptr;
        if (refKey) {
            auto ref = it.value().find(refKey);
            if (ref != it.value().end()) {
                // The type test must come first, since get<std::string> throws on a value that is
                // not a string. The asset stays indexed even when its reference is bad.
                if (!ref->is_string() || !index.Has(ref->get<std::string>(), "texture"))
                    problems.Add(file, at + "/" + refKey, "expected the name of a texture in this file");
            }
        }
        if (kind == "audioClip") {
            auto length = it.value().find("length");
            if (length == it.value().end() || !length->is_number() || !(length->get<double>() >= 0))
                problems.Add(file, at + "/length", "expected the clip's length in seconds, a number >= 0");
        }
    }
    return index;
}

}  // namespace fl::content
