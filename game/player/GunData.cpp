/*
 * Turns the gun catalogue's JSON into shared GunData records and looks up per-level values in
 * them. LoadGunCatalog loads two files through LoadGunFamily, which hands the text to
 * ParseGunFamily, which runs ReadRecord on each array entry. One Reader serves a whole parse and
 * counts its errors; ReadRecord compares that count before and after its checks to decide whether
 * the record survives. Bad input thus costs one record, or a whole family when the file itself is
 * unusable.
 */
#include "game/player/GunData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace fl {

// With 3 levels, a stored level of 7 gives 2 and -1 gives 0. The empty case returns first, because
// std::clamp is undefined when its upper bound, which would be -1, lies below the lower one.
int GunData::ClampedLevel() const {
    const int levels = static_cast<int>(gunLevels.size());
    if (levels <= 0) return 0;
    return std::clamp(gunUpgradedLevel, 0, levels - 1);
}

// With five gunLevels, gunUpgradedLevel 4 and a table of two entries, the level stays 4 but the
// index becomes 1, so the table's last entry is returned.
float GunData::At(const std::vector<float>& table, float fallback) const {
    if (table.empty()) return fallback;
    // Tables may be shorter than gunLevels in bad data: clamp into the table itself too.
    const int i = std::clamp(ClampedLevel(), 0, static_cast<int>(table.size()) - 1);
    return table[static_cast<size_t>(i)];
}

namespace {

using nlohmann::json;

// Reports the problems of one parse. It keeps only a view of the source name and a pointer to the
// caller's list, so both must outlive it; the list may be null.
class Reader {
public:
    Reader(std::string_view source, std::vector<std::string>* errors) : source_(source), errors_(errors) {}

    void Error(const std::string& pointer, std::string_view what) {
        std::string line = std::string(source_) + "#" + pointer + ": " + std::string(what);
        Log::Error(line);
        if (errors_) errors_->push_back(line);
        ++count_;
    }
    // Warnings do not raise the count, so they never cost a record.
    void Warning(const std::string& pointer, std::string_view what) {
        Log::Warning(std::string(source_) + "#" + pointer + ": " + std::string(what));
    }
    int count() const { return count_; }

    // A table of numbers, each checked by `minimum`.
    bool Table(const json& record, const std::string& at, const char* key, float minimum,
               std::vector<float>& out) {
        const std::string ptr = at + "/" + key;
        auto it = record.find(key);
        if (it == record.end()) {
            Error(ptr, "missing; expected an array of numbers, one per level");
            return false;
        }
        if (!it->is_array()) {
            Error(ptr, "expected an array of numbers, one per level");
            return false;
        }
        out.clear();
        bool ok = true;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& v = (*it)[i];
            // A bad element is left out, so `out` can end up shorter than the JSON array. The
            // raised error count makes ReadRecord drop the gun before it compares table lengths.
            if (!v.is_number() || !(v.get<double>() >= minimum)) {
                Error(ptr + "/" + std::to_string(i), "expected a number >= " + Format(minimum));
                ok = false;
                continue;
            }
            out.push_back(v.get<float>());
        }
        return ok;
    }

    // An absent member is fine and leaves `out` at its default. A present one must be of the right
    // JSON kind: null is an error, and 3.0 is refused where an integer is expected.
    template <class T>
    bool Optional(const json& record, const std::string& at, const char* key, T& out, const char* expected) {
        auto it = record.find(key);
        if (it == record.end()) return true;
        bool typeOk = false;
        if constexpr (std::is_same_v<T, bool>) typeOk = it->is_boolean();
        else if constexpr (std::is_same_v<T, std::string>) typeOk = it->is_string();
        else if constexpr (std::is_integral_v<T>) typeOk = it->is_number_integer();
        else typeOk = it->is_number();
        if (!typeOk) {
            Error(at + "/" + key, std::string("expected ") + expected);
            return false;
        }
        out = it->get<T>();
        return true;
    }

    static std::string Format(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

private:
    std::string_view source_;
    std::vector<std::string>* errors_;
    int count_ = 0;
};

const char* const kKnownMembers[] = {
    "gunName", "gunUpgradedLevel", "gunLevels", "magazineSize", "accuracyAndZoom", "gunDamage",
    "costToUpgrade", "comingSoon", "isBought", "isUnlocked", "isSelected", "lockedImg",
    "unlockedImg", "gunPriceToUnlock", "levelToUnlockAt", "unlockCondition", "version"};

// Works in two passes: first the presence and type of each member, then the rules that tie members
// together. An error in either pass makes the result null.
std::shared_ptr<GunData> ReadRecord(Reader& r, const json& record, const std::string& at) {
    if (!record.is_object()) {
        r.Error(at, "expected an object describing one gun");
        return nullptr;
    }
    const int before = r.count();
    auto gun = std::make_shared<GunData>();
    auto name = record.find("gunName");
    if (name == record.end() || !name->is_string() || name->get<std::string>().empty()) {
        r.Error(at + "/gunName", "expected a non-empty string");
    } else {
        gun->gunName = name->get<std::string>();
    }
    r.Table(record, at, "gunLevels", 0, gun->gunLevels);
    r.Table(record, at, "magazineSize", 1, gun->magazineSize);
    r.Table(record, at, "accuracyAndZoom", 0, gun->accuracyAndZoom);
    r.Table(record, at, "gunDamage", 0, gun->gunDamage);
    r.Table(record, at, "costToUpgrade", 0, gun->costToUpgrade);
    r.Optional(record, at, "gunUpgradedLevel", gun->gunUpgradedLevel, "an integer");
    r.Optional(record, at, "comingSoon", gun->comingSoon, "true or false");
    r.Optional(record, at, "isBought", gun->isBought, "true or false");
    r.Optional(record, at, "isUnlocked", gun->isUnlocked, "true or false");
    r.Optional(record, at, "isSelected", gun->isSelected, "true or false");
    r.Optional(record, at, "lockedImg", gun->lockedImg, "a sprite name");
    r.Optional(record, at, "unlockedImg", gun->unlockedImg, "a sprite name");
    r.Optional(record, at, "gunPriceToUnlock", gun->gunPriceToUnlock, "a number");
    r.Optional(record, at, "levelToUnlockAt", gun->levelToUnlockAt, "an integer");
    r.Optional(record, at, "unlockCondition", gun->unlockCondition, "a string");
    // The checks below need well-typed values and complete tables. Stopping here, not at the first
    // error, lets one load report all of the record's type mistakes.
    if (r.count() != before) return nullptr;

    const size_t levels = gun->gunLevels.size();
    // Refused before the range check below, where levels - 1 would wrap around for zero levels.
    if (levels == 0) {
        r.Error(at + "/gunLevels", "expected at least one level");
        return nullptr;
    }
    const std::pair<const char*, const std::vector<float>*> tables[] = {
        {"magazineSize", &gun->magazineSize},
        {"accuracyAndZoom", &gun->accuracyAndZoom},
        {"gunDamage", &gun->gunDamage},
        {"costToUpgrade", &gun->costToUpgrade}};
    for (auto& [key, table] : tables) {
        if (table->size() != levels)
            r.Error(at + "/" + key, "expected " + std::to_string(levels) +
                                        " entries, one per entry of gunLevels, found " +
                                        std::to_string(table->size()));
    }
    // With three levels, 0 to 2 are accepted. Loading is strict about this, while ClampedLevel
    // covers a level that changes later.
    if (gun->gunUpgradedLevel < 0 || static_cast<size_t>(gun->gunUpgradedLevel) >= levels)
        r.Error(at + "/gunUpgradedLevel",
                "expected a level from 0 to " + std::to_string(levels - 1));
    if (gun->gunPriceToUnlock < 0) r.Error(at + "/gunPriceToUnlock", "expected a number >= 0");
    if (gun->levelToUnlockAt < 0) r.Error(at + "/levelToUnlockAt", "expected an integer >= 0");
    if (r.count() != before) return nullptr;

    // A misspelt optional member only warns, and the gun keeps that member's default. "version" is
    // a known name, so it passes silently although its value is not stored.
    for (const auto& item : record.items()) {
        const std::string& key = item.key();  // a named local: lambdas may not capture bindings before clang 16
        if (std::find_if(std::begin(kKnownMembers), std::end(kKnownMembers),
                         [&](const char* k) { return key == k; }) == std::end(kKnownMembers))
            r.Warning(at + "/" + key, "unknown member, ignored");
    }
    return gun;
}

}  // namespace

GunDataList ParseGunFamily(std::string_view text, std::string_view source, std::vector<std::string>* errors) {
    Reader r(source, errors);
    GunDataList out;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which is tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        r.Error("", "not valid JSON");
        return out;
    }
    if (!doc.is_object() || !doc.contains("guns") || !doc["guns"].is_array()) {
        r.Error("/guns", "expected an array of gun records");
        return out;
    }
    const json& guns = doc["guns"];
    for (size_t i = 0; i < guns.size(); ++i) {
        // The index is the position in the file's array, so messages stay right after a skipped
        // record. The returned list has no gaps: if record 1 is dropped, record 2 lands at index
        // 1.
        const std::string at = "/guns/" + std::to_string(i);
        auto gun = ReadRecord(r, guns[i], at);
        if (!gun) continue;
        // Only accepted guns are compared, so the first valid gun keeps the name and a rejected
        // record does not reserve its own.
        for (const auto& earlier : out) {
            if (earlier->gunName == gun->gunName) {
                // Two guns of one name would share one saved file.
                r.Error(at + "/gunName", "\"" + gun->gunName + "\" is already used by another gun");
                gun = nullptr;
                // The loop must end here, since the next comparison would dereference the null
                // gun.
                break;
            }
        }
        if (gun) out.push_back(std::move(gun));
    }
    return out;
}

GunDataList LoadGunFamily(const std::filesystem::path& file, std::vector<std::string>* errors) {
    std::string why;
    const auto text = ReadBoundedFile(file, JsonLimits::Content().maxBytes, why);
    if (!text) {
        std::string line = file.string() + ": cannot be read";
        Log::Error(line);
        if (errors) errors->push_back(line);
        return {};
    }
    // The temporary string from file.string() lives until the call returns, which is long enough
    // for the view the Reader holds.
    return ParseGunFamily(*text, file.string(), errors);
}

// The family flags come from the file a gun was found in, not from its record, so calling
// LoadGunFamily directly leaves both false. If one file cannot be read, its list is empty and the
// other family still loads.
GunCatalog LoadGunCatalog(const std::filesystem::path& folder) {
    GunCatalog catalog;
    catalog.pistols = LoadGunFamily(folder / "pistols.json");
    catalog.snipers = LoadGunFamily(folder / "snipers.json");
    for (auto& g : catalog.pistols) g->isPistol = true;
    for (auto& g : catalog.snipers) g->isSniper = true;
    return catalog;
}

}  // namespace fl
