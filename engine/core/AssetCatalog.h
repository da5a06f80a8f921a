#pragma once
// Named assets (sprites, materials, textures, audio clips) with identity: the same name always
// gives the same object, for as long as the World lives. The catalogue is a WorldSystem, so it
// lives outside scenes and survives scene loads.
//
// Content describes assets as one JSON object of name -> {"kind": ..., properties}; a record
// becomes a typed asset on its first typed lookup. A typed asset class T provides
//     static constexpr std::string_view kAssetKind = "sprite";
//     static std::shared_ptr<T> FromRecord(const AssetRecord&, AssetCatalog&);  // null (logged) when invalid
// (the catalogue resolves references to other assets, such as a material's texture).
// An unknown name, or a name of another kind, logs an error and gives a null handle: callers
// test the handle before use.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace fl {

class World;
class AssetCatalog;

// Base of every asset. Assets are shared handles (std::shared_ptr), not scene objects.
class Asset {
public:
    explicit Asset(std::string name = {}) : name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

    std::string name;
};

// One asset as content describes it, before it is turned into a typed asset.
struct AssetRecord {
    std::string name;
    std::string kind;
    std::string where;  // "file#/pointer", for error messages
    std::map<std::string, std::vector<float>, std::less<>> numbers;  // a number or an array of them
    std::map<std::string, std::string, std::less<>> texts;

    bool Has(std::string_view key) const { return numbers.count(key) || texts.count(key); }
    // The number at `key`; `fallback` when absent or not a single number.
    float Number(std::string_view key, float fallback) const;
    // A two-number array; nullopt when absent or of another shape.
    std::optional<Vector2> Pair(std::string_view key) const;
    // [r, g, b] or [r, g, b, a] numbers, or a "#RRGGBB[AA]" text.
    std::optional<Color> ColorOf(std::string_view key) const;
    std::optional<std::string> Text(std::string_view key) const;
    // Logs "<where>/<key>: <what>" as an error, naming the asset.
    void Error(std::string_view key, std::string_view what) const;
};

class AssetCatalog : public WorldSystem {
public:
    explicit AssetCatalog(World& world);

    // The catalogue of the current World (created on first use). Without a World it is a
    // contract violation (create the World first) and the result is null.
    static AssetCatalog* Current();
    // Typed lookup in the current World's catalogue.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        AssetCatalog* c = Current();
        return c ? c->Get<T>(name) : nullptr;
    }

    // ---- filling ----
    // A JSON object of name -> {"kind": string, ...numbers, arrays of numbers, strings}. Bad
    // entries are logged (source, JSON pointer, what was expected) and skipped; the others
    // load. Returns how many records were accepted.
    int LoadJson(std::string_view text, std::string_view source);
    int LoadFile(const std::filesystem::path& path);
    // A record whose name is already taken is refused (logged); the first one stays.
    bool AddRecord(AssetRecord record);
    // Registers an asset made in code under its name; a taken name is refused (logged) and
    // the asset already there is returned instead, so identity holds.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> asset) {
        if (!asset) return nullptr;
        if (Contains(asset->name)) {
            ReportTaken(asset->name);
            return Get<T>(asset->name);
        }
        AddObject(asset, T::kAssetKind);
        return asset;
    }
    // The asset named `name`, made in code when absent (tests, scene builders).
    template <class T>
    std::shared_ptr<T> GetOrCreate(std::string_view name) {
        if (Contains(name)) return Get<T>(name);
        auto made = std::make_shared<T>();
        made->name = std::string(name);
        return Add(made);
    }

    // ---- lookup ----
    // The asset of kind T named `name`; null and a logged error when unknown, of another kind
    // or invalid.
    template <class T>
    std::shared_ptr<T> Get(std::string_view name) {
        Entry* e = Lookup(name, T::kAssetKind);
        if (!e) return nullptr;
        if (!e->object) {
            if (e->failed) return nullptr;  // logged once, when it was first built
            auto made = T::FromRecord(e->record, *this);
            if (!made) {
                e->failed = true;
                return nullptr;
            }
            made->name = e->record.name;
            e->object = made;
            return made;
        }
        return Cast<T>(e->object, name);
    }
    bool Contains(std::string_view name) const { return entries_.count(name) > 0; }
    // The kind of the named asset; empty when unknown.
    std::string KindOf(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string kind;
        AssetRecord record;
        std::shared_ptr<Asset> object;
        bool failed = false;
    };
    Entry* Lookup(std::string_view name, std::string_view kind);
    void AddObject(std::shared_ptr<Asset> asset, std::string_view kind);
    static void ReportTaken(std::string_view name);
    template <class T>
    static std::shared_ptr<T> Cast(const std::shared_ptr<Asset>& object, std::string_view name) {
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) ReportWrongType(name, T::kAssetKind);
        return typed;
    }
    static void ReportWrongType(std::string_view name, std::string_view kind);

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace fl
