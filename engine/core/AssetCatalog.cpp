/*
 * Turns JSON text or single records into catalogue entries keyed by name, and answers lookups on
 * them. LoadFile reads the text, LoadJson checks and converts each member, and AddRecord has the
 * last word on empty and taken names. A loaded entry holds only its record; the typed Get in the
 * header goes through Lookup, builds the object on the first request and keeps it in the entry.
 * Loading failures are logged and show up as false or a smaller count, so one bad asset does not
 * stop the rest.
 */
#include "engine/core/AssetCatalog.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonPointer.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace fl {

namespace {
std::string Escape(std::string_view token) { return JsonPointerToken(token); }
}  // namespace

// ---------------------------------------------------------------- records

float AssetRecord::Number(std::string_view key, float fallback) const {
    auto it = numbers.find(key);
    // LoadJson stores a plain number as a one-element vector, so 5 and [5] both read as 5, while
    // [5, 6] gives the fallback.
    return it != numbers.end() && it->second.size() == 1 ? it->second[0] : fallback;
}

std::optional<Vector2> AssetRecord::Pair(std::string_view key) const {
    auto it = numbers.find(key);
    if (it == numbers.end() || it->second.size() != 2) return std::nullopt;
    return Vector2(it->second[0], it->second[1]);
}

std::optional<Color> AssetRecord::ColorOf(std::string_view key) const {
    // A text under the key decides alone: when it is present the numbers are not consulted,
    // whatever FromHex makes of it.
    if (auto t = texts.find(key); t != texts.end()) return Color::FromHex(t->second);
    auto it = numbers.find(key);
    if (it == numbers.end() || (it->second.size() != 3 && it->second.size() != 4)) return std::nullopt;
    const auto& v = it->second;
    return Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.f);
}

std::optional<std::string> AssetRecord::Text(std::string_view key) const {
    auto it = texts.find(key);
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

void AssetRecord::Error(std::string_view key, std::string_view what) const {
    Log::Error(where + "/" + Escape(key) + ": asset '" + name + "' (" + kind + "): " + std::string(what));
}

// ---------------------------------------------------------------- catalogue

AssetCatalog::AssetCatalog(World&) {}

AssetCatalog* AssetCatalog::Current() {
    World* w = World::Current();
    if (!FL_EXPECT(w, "AssetCatalog: no World exists; create one before looking up assets")) return nullptr;
    return &w->GetSystem<AssetCatalog>();
}

bool AssetCatalog::AddRecord(AssetRecord record) {
    if (record.name.empty()) {
        Log::Error(record.where + ": an asset needs a non-empty name; skipped");
        return false;
    }
    // Tested before the insert because emplace would drop a duplicate silently, and replacing the
    // entry would break the rule that one name gives one object.
    if (Contains(record.name)) {
        Log::Error(record.where + ": asset '" + record.name + "' is already in the catalogue; the first one stays");
        return false;
    }
    Entry e;
    e.kind = record.kind;
    std::string name = record.name;
    e.record = std::move(record);
    entries_.emplace(std::move(name), std::move(e));
    return true;
}

int AssetCatalog::LoadJson(std::string_view text, std::string_view source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers out of range
        Log::Error(std::string(source) + ": not valid JSON (" + e.what() + "); no assets loaded");
        return 0;
    }
    if (!doc.is_object()) {
        Log::Error(std::string(source) + "#: expected an object of asset name -> {\"kind\": ...}; no assets loaded");
        return 0;
    }
    int accepted = 0;
    for (auto& [name, value] : doc.items()) {
        // Escaped as a pointer token, because a raw slash in an asset name would read as one more
        // level in the logged location.
        const std::string where = std::string(source) + "#/" + Escape(name);
        if (!value.is_object()) {
            Log::Error(where + ": expected an object with a \"kind\"; asset '" + name + "' skipped");
            continue;
        }
        auto kind = value.find("kind");
        if (kind == value.end() || !kind->is_string() || kind->get<std::string>().empty()) {
            Log::Error(where + "/kind: expected the asset's kind as a non-empty string; asset '" + name + "' skipped");
            continue;
        }
        AssetRecord r;
        r.name = name;
        r.kind = kind->get<std::string>();
        r.where = where;
        // One unusable property rejects the whole asset, so no record enters the catalogue with
        // part of its data.
        bool ok = true;
        for (auto& [key, v] : value.items()) {
            if (key == "kind") continue;
            if (v.is_number()) {
                r.numbers[key] = {v.get<float>()};
            } else if (v.is_string()) {
                r.texts[key] = v.get<std::string>();
            } else if (v.is_array() && !v.empty() &&
                       std::all_of(v.begin(), v.end(), [](const nlohmann::json& x) { return x.is_number(); })) {
                // The emptiness test above is needed because all_of is true for an empty array; []
                // is therefore rejected below instead of being stored as a property with no
                // numbers.
                std::vector<float> numbers;
                for (auto& x : v) numbers.push_back(x.get<float>());
                r.numbers[key] = std::move(numbers);
            } else {
                Log::Error(where + "/" + Escape(key) +
                           ": expected a number, a string or an array of numbers; asset '" + name + "' skipped");
                ok = false;
                break;
            }
        }
        // The count rises only when AddRecord accepts the record too: of three well-formed entries
        // with one name already taken, two are counted.
        if (ok && AddRecord(std::move(r))) ++accepted;
    }
    return accepted;
}

int AssetCatalog::LoadFile(const std::filesystem::path& path) {
    std::string why;
    const auto text = ReadBoundedFile(path, JsonLimits::Content().maxBytes, why);
    if (!text) {
        Log::Error(path.string() + ": cannot read the asset catalogue; no assets loaded (" + why + ")");
        return 0;
    }
    return LoadJson(*text, path.string());
}

// The kind is compared as well as the name so that the typed Get builds a record only as its own
// kind. The result points into the map, whose nodes stay in place when others are inserted; Get
// relies on this, since it keeps the pointer while FromRecord may use the catalogue.
AssetCatalog::Entry* AssetCatalog::Lookup(std::string_view name, std::string_view kind) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Log::Error("asset '" + std::string(name) + "' (" + std::string(kind) + ") is not in the catalogue");
        return nullptr;
    }
    if (it->second.kind != kind) {
        Log::Error("asset '" + std::string(name) + "' is of kind " + it->second.kind + ", not " + std::string(kind));
        return nullptr;
    }
    return &it->second;
}

// The caller must have ruled out a taken name, as Add does: emplace would keep the existing entry
// and lose the new asset. With the object already set, Get never calls FromRecord for this entry.
void AssetCatalog::AddObject(std::shared_ptr<Asset> asset, std::string_view kind) {
    Entry e;
    e.kind = std::string(kind);
    e.record.name = asset->name;
    e.record.kind = e.kind;
    e.record.where = "code";
    e.object = std::move(asset);
    std::string name = e.record.name;
    entries_.emplace(std::move(name), std::move(e));
}

void AssetCatalog::ReportTaken(std::string_view name) {
    Log::Error("asset '" + std::string(name) + "' is already in the catalogue; the one there is kept");
}

void AssetCatalog::ReportWrongType(std::string_view name, std::string_view kind) {
    Log::Error("asset '" + std::string(name) + "' is not of kind " + std::string(kind));
}

std::string AssetCatalog::KindOf(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? std::string() : it->second.kind;
}

std::vector<std::string> AssetCatalog::Names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    // The map is ordered by key, so the names come out sorted.
    for (auto& [name, e] : entries_) out.push_back(name);
    return out;
}

}  // namespace fl
