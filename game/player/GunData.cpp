/*
 * Builds gun records from the catalogue's JSON and keeps the changing state of each gun in a data
 * file of its own. Catalogue text goes through Reader, which gathers errors by place, so a faulty
 * gun is dropped while its neighbours load. A saved file is instead judged as a whole: it is read
 * into a copy of the gun, which replaces the gun only if everything passes, and a refused file is
 * moved aside. The file name comes from authoredName, set during parsing, so a later change of
 * gunName does not lead to another file. Upgrades and resets pass through SetCurrentStats, which
 * refreshes the current values and saves.
 */
#include "game/player/GunData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"
#include "game/mission/GlobalValue.h"

namespace fl {

// A level outside the table is pulled to its nearest end: with five levels, 9 becomes 4 and -1
// becomes 0. The result is also 0 when there are no levels, so it is no proof that an entry
// exists.
int GunData::ClampedLevel() const {
    const int levels = static_cast<int>(gunLevels.size());
    if (levels <= 0) return 0;
    return std::clamp(gunUpgradedLevel, 0, levels - 1);
}

float GunData::At(const std::vector<float>& table, float fallback) const {
    if (table.empty()) return fallback;
    // Tables may be shorter than gunLevels in bad data: clamp into the table itself too.
    const int i = std::clamp(ClampedLevel(), 0, static_cast<int>(table.size()) - 1);
    // At level 4 a table of three entries yields index 2, its last value.
    return table[static_cast<size_t>(i)];
}

namespace {

using nlohmann::json;

// Reports problems as source#pointer and counts the errors, so that ReadRecord can tell whether
// its own record added one. The source is held as a view and must outlive the reader.
class Reader {
public:
    Reader(std::string_view source, std::vector<std::string>* errors) : source_(source), errors_(errors) {}

    void Error(const std::string& pointer, std::string_view what) {
        std::string line = std::string(source_) + "#" + pointer + ": " + std::string(what);
        Log::Error(line);
        if (errors_) errors_->push_back(line);
        ++count_;
    }
    // Not counted and not added to the caller's list, so a record with warnings is still accepted.
    void Warning(const std::string& pointer, std::string_view what) {
        Log::Warning(std::string(source_) + "#" + pointer + ": " + std::string(what));
    }
    int count() const { return count_; }

    // A table of numbers, each checked by `minimum`.
    bool Table(const json& record, const std::string& at, const char* key, float minimum, std::vector<float>& out) {
        // Gives places such as /guns/2/gunDamage; a bad entry adds its index, as in
        // /guns/2/gunDamage/0.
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
            // Goes on after a bad entry so that one load reports them all. The table is then too
            // short, which does no harm because ReadRecord drops a record with any error.
            if (!v.is_number() || !(v.get<double>() >= minimum)) {
                Error(ptr + "/" + std::to_string(i), "expected a number >= " + Format(minimum));
                ok = false;
                continue;
            }
            out.push_back(v.get<float>());
        }
        return ok;
    }

    // A missing member is fine and leaves the default in out; a member of the wrong type is an
    // error. Integers must be written as such, so 3.0 is refused where 3 is accepted.
    template <class T>
    bool Optional(const json& record, const std::string& at, const char* key, T& out, const char* expected) {
        auto it = record.find(key);
        if (it == record.end()) return true;
        bool typeOk = false;
        if constexpr (std::is_same_v<T, bool>)
            typeOk = it->is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            typeOk = it->is_string();
        else if constexpr (std::is_integral_v<T>)
            typeOk = it->is_number_integer();
        else
            typeOk = it->is_number();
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

// Names that bring no warning. It includes version, which ReadRecord does not read but ToFileJson
// writes. A new catalogue member has to be added here as well as in ReadRecord.
const char* const kKnownMembers[] = {
    "gunName",       "gunUpgradedLevel", "gunLevels",       "magazineSize",    "accuracyAndZoom", "gunDamage",
    "costToUpgrade", "comingSoon",       "isBought",        "isUnlocked",      "isSelected",      "lockedImg",
    "unlockedImg",   "gunPriceToUnlock", "levelToUnlockAt", "unlockCondition", "version"};

// Checks in stages: types and minimums first, then lengths and ranges across members, then unknown
// names. The result is null if either of the first two stages reported an error.
std::shared_ptr<GunData> ReadRecord(Reader& r, const json& record, const std::string& at) {
    if (!record.is_object()) {
        r.Error(at, "expected an object describing one gun");
        return nullptr;
    }
    // The reader's count runs over the whole family, so just the growth since this point belongs
    // to this gun.
    const int before = r.count();
    auto gun = std::make_shared<GunData>();
    auto name = record.find("gunName");
    if (name == record.end() || !name->is_string() || name->get<std::string>().empty()) {
        r.Error(at + "/gunName", "expected a non-empty string");
    } else {
        gun->gunName = name->get<std::string>();
    }
    r.Table(record, at, "gunLevels", 0, gun->gunLevels);
    // The minimum of 1 refuses a magazine without rounds; the other tables may hold 0.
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
    // Stops before the length checks, since tables with skipped entries would bring misleading
    // messages about their size.
    if (r.count() != before) return nullptr;

    const size_t levels = gun->gunLevels.size();
    // Has to come before the range message below, where levels - 1 is unsigned and would wrap
    // around at 0.
    if (levels == 0) {
        r.Error(at + "/gunLevels", "expected at least one level");
        return nullptr;
    }
    const std::pair<const char*, const std::vector<float>*> tables[] = {{"magazineSize", &gun->magazineSize},
                                                                        {"accuracyAndZoom", &gun->accuracyAndZoom},
                                                                        {"gunDamage", &gun->gunDamage},
                                                                        {"costToUpgrade", &gun->costToUpgrade}};
    for (auto& [key, table] : tables) {
        if (table->size() != levels)
            r.Error(at + "/" + key, "expected " + std::to_string(levels) +
                                        " entries, one per entry of gunLevels, found " + std::to_string(table->size()));
    }
    // With three levels, 0 to 2 pass and 3 is an error. FromFileJson clamps such a level instead
    // of refusing it.
    if (gun->gunUpgradedLevel < 0 || static_cast<size_t>(gun->gunUpgradedLevel) >= levels)
        r.Error(at + "/gunUpgradedLevel", "expected a level from 0 to " + std::to_string(levels - 1));
    if (gun->gunPriceToUnlock < 0) r.Error(at + "/gunPriceToUnlock", "expected a number >= 0");
    if (gun->levelToUnlockAt < 0) r.Error(at + "/levelToUnlockAt", "expected an integer >= 0");
    if (r.count() != before) return nullptr;

    for (const auto& item : record.items()) {
        const std::string& key = item.key();  // a named local: lambdas may not capture bindings before clang 16
        if (std::find_if(std::begin(kKnownMembers), std::end(kKnownMembers), [&](const char* k) { return key == k; }) ==
            std::end(kKnownMembers))
            r.Warning(at + "/" + key, "unknown member, ignored");
    }
    return gun;
}

}  // namespace

// A document of the wrong shape gives an empty list; a bad gun costs only itself. Accepted guns
// keep the order of the file.
GunDataList ParseGunFamily(std::string_view text, std::string_view source, std::vector<std::string>* errors) {
    Reader r(source, errors);
    GunDataList out;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        r.Error("", "not valid JSON");
        return out;
    }
    // The contains test must precede the subscript, which on a non-const object would insert a
    // null member for a missing key.
    if (!doc.is_object() || !doc.contains("guns") || !doc["guns"].is_array()) {
        r.Error("/guns", "expected an array of gun records");
        return out;
    }
    const json& guns = doc["guns"];
    for (size_t i = 0; i < guns.size(); ++i) {
        const std::string at = "/guns/" + std::to_string(i);
        auto gun = ReadRecord(r, guns[i], at);
        if (!gun) continue;
        // The first accepted gun keeps the name and later ones are dropped. Guns already rejected
        // are not in the list and so do not block a name.
        for (const auto& earlier : out) {
            if (earlier->gunName == gun->gunName) {
                // Two guns of one name would share one saved file.
                r.Error(at + "/gunName", "\"" + gun->gunName + "\" is already used by another gun");
                // Cleared after the message has used the name; the break then keeps the loop from
                // comparing through an empty pointer.
                gun = nullptr;
                break;
            }
        }
        if (gun) {
            gun->authoredName = gun->gunName;
            out.push_back(std::move(gun));
        }
    }
    return out;
}

// An unreadable or oversized file gives an empty family and one error, in the same list that the
// parser's errors go to.
GunDataList LoadGunFamily(const std::filesystem::path& file, std::vector<std::string>* errors) {
    std::string why;
    const auto text = ReadBoundedFile(file, JsonLimits::Content().maxBytes, why);
    if (!text) {
        std::string line = file.string() + ": cannot be read";
        Log::Error(line);
        if (errors) errors->push_back(line);
        return {};
    }
    return ParseGunFamily(*text, file.string(), errors);
}

GunCatalog LoadGunCatalog(const std::filesystem::path& folder) {
    GunCatalog catalog;
    catalog.pistols = LoadGunFamily(folder / "pistols.json");
    catalog.snipers = LoadGunFamily(folder / "snipers.json");
    // The family follows from which file a gun stands in; a record cannot set it itself, and such
    // a member would just be reported as unknown.
    for (auto& g : catalog.pistols) g->isPistol = true;
    for (auto& g : catalog.snipers) g->isSniper = true;
    return catalog;
}

// ---------------------------------------------------------------- the saved file

bool IsSafeStem(std::string_view name, std::size_t maxLength) {
    // Dots are allowed inside a name but not in front or in pairs: "Mk.2" passes, while ".Mk2" and
    // "Mk..2" do not.
    if (name.empty() || name.size() > maxLength || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    // Read as unsigned because, where char is signed, the bytes of non-ASCII letters would be
    // negative and fail as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

void KeepDataFileAside(const std::string& name, const std::string& why) {
    DataFiles& files = DataFiles::Active();
    const auto content = files.Read(name);
    std::string aside = name + ".refused";
    // Tries .refused, then .refused-2 and so on, to keep earlier copies. The search ends at
    // .refused-99, which is used even if it exists.
    for (int n = 2; files.Exists(aside) && n < 100; ++n) aside = name + ".refused-" + std::to_string(n);
    // The original is deleted only once its copy has been written, so a failed write leaves it
    // where it was.
    if (content && files.Write(aside, *content)) {
        files.Delete(name);
        Log::Error(name + ": " + why + "; kept aside as " + aside + ", the catalogue's values stand");
    } else {
        Log::Error(name + ": " + why + "; it could not be kept aside, the catalogue's values stand");
    }
}

// Meant for log lines: control characters become question marks, and a name of 70 bytes is cut to
// 64 followed by three dots.
std::string PrintableName(std::string_view name) {
    std::string out;
    for (unsigned char c : name.substr(0, 64)) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    if (name.size() > 64) out += "...";
    return out;
}

// Goes through the shortest text that identifies the float, so 0.1f is saved as 0.1 and not as
// 0.10000000149011612. Values that are not finite become 0, as JSON has no number for them. The
// shortest text of a float fits easily into 32 characters.
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return 0;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double out = 0;
    std::from_chars(text, end, out);
    return out;
}

namespace {

// Starts as an explicit array so that an empty table is written as [] and not as null.
nlohmann::ordered_json Numbers(const std::vector<float>& table) {
    auto out = nlohmann::ordered_json::array();
    for (float v : table) out.push_back(ShortestDouble(v));
    return out;
}

// A table of finite numbers, or false.
bool ReadNumbers(const json& doc, const char* key, std::vector<float>& out, std::string& why) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        why = std::string("\"") + key + "\" is not an array of numbers";
        return false;
    }
    out.clear();
    for (const json& v : *it) {
        // Stops at the first bad entry, as the whole file is refused then. The output may be
        // partly filled at that point, but FromFileJson passes in members of a copy that it
        // discards.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 1e9) {
            why = std::string("\"") + key + "\" holds something other than a number";
            return false;
        }
        out.push_back(v.get<float>());
    }
    return true;
}

// Unlike Reader::Optional, a missing member is a failure here. On failure the output keeps its
// value and why names the member.
template <class T>
bool ReadValue(const json& doc, const char* key, T& out, std::string& why) {
    auto it = doc.find(key);
    bool ok = it != doc.end();
    if (ok) {
        // Large positive integers are compared as unsigned first: 18446744073709551615 read as a
        // signed 64-bit value would turn into -1 and pass the range test.
        if constexpr (std::is_same_v<T, bool>)
            ok = it->is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            ok = it->is_string();
        else if constexpr (std::is_integral_v<T>)
            ok = it->is_number_unsigned()
                     ? it->get<uint64_t>() <= INT32_MAX
                     : it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX;
        else
            ok = it->is_number() && std::isfinite(it->get<double>()) && std::abs(it->get<double>()) <= 1e9;
    }
    if (!ok) {
        why = std::string("\"") + key + "\" is missing or of the wrong type";
        return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

// Falls back to gunName for a gun without an authored name. An authored name of "Falcon" gives
// "Falcon_GunData.json"; an unusable name gives no file at all, and saving and loading then return
// false.
std::optional<std::string> GunData::FileName() const {
    const std::string& stem = authoredName.empty() ? gunName : authoredName;
    if (!IsSafeStem(stem)) {
        Log::Error("gun \"" + PrintableName(stem) +
                   "\": the name cannot name a data file; the gun is not saved or loaded");
        return std::nullopt;
    }
    return stem + "_GunData.json";
}

// Apart from version, FromFileJson requires all the members written here, so a member added to
// both makes it refuse files saved earlier. Sprite names, family flags and the current values are
// left out; after loading they are those of the gun in memory.
std::string GunData::ToFileJson() const {
    nlohmann::ordered_json doc;
    doc["gunUpgradedLevel"] = gunUpgradedLevel;
    doc["gunName"] = gunName;
    doc["comingSoon"] = comingSoon;
    doc["isBought"] = isBought;
    doc["isUnlocked"] = isUnlocked;
    doc["isSelected"] = isSelected;
    doc["gunLevels"] = Numbers(gunLevels);
    doc["magazineSize"] = Numbers(magazineSize);
    doc["accuracyAndZoom"] = Numbers(accuracyAndZoom);
    doc["gunDamage"] = Numbers(gunDamage);
    doc["costToUpgrade"] = Numbers(costToUpgrade);
    doc["gunPriceToUnlock"] = ShortestDouble(gunPriceToUnlock);
    doc["levelToUnlockAt"] = levelToUnlockAt;
    doc["unlockCondition"] = unlockCondition;
    doc["version"] = 1;
    return doc.dump();
}

std::optional<GunData> GunData::FromFileJson(const GunData& base, std::string_view text, std::string& why) {
    std::string error;
    const auto doc = ParseBoundedJson(text, "gun file", JsonLimits::Settings(), error);
    if (!doc || !doc->is_object()) {
        why = doc ? "not a JSON object" : "not valid JSON";
        return std::nullopt;
    }
    // Works on a copy, so a failure at any later check leaves the caller's gun as it was, and
    // members absent from the file format carry over.
    GunData gun = base;
    // The chain stops at the first failure, so why describes that one.
    if (!ReadValue(*doc, "gunUpgradedLevel", gun.gunUpgradedLevel, why) ||
        !ReadValue(*doc, "gunName", gun.gunName, why) || !ReadValue(*doc, "comingSoon", gun.comingSoon, why) ||
        !ReadValue(*doc, "isBought", gun.isBought, why) || !ReadValue(*doc, "isUnlocked", gun.isUnlocked, why) ||
        !ReadValue(*doc, "isSelected", gun.isSelected, why) || !ReadNumbers(*doc, "gunLevels", gun.gunLevels, why) ||
        !ReadNumbers(*doc, "magazineSize", gun.magazineSize, why) ||
        !ReadNumbers(*doc, "accuracyAndZoom", gun.accuracyAndZoom, why) ||
        !ReadNumbers(*doc, "gunDamage", gun.gunDamage, why) ||
        !ReadNumbers(*doc, "costToUpgrade", gun.costToUpgrade, why) ||
        !ReadValue(*doc, "gunPriceToUnlock", gun.gunPriceToUnlock, why) ||
        !ReadValue(*doc, "levelToUnlockAt", gun.levelToUnlockAt, why) ||
        !ReadValue(*doc, "unlockCondition", gun.unlockCondition, why))
        return std::nullopt;
    const size_t levels = gun.gunLevels.size();
    // Must come before the clamp below, whose upper bound would otherwise be -1, under its lower
    // bound of 0.
    if (levels == 0) {
        why = "\"gunLevels\" is empty";
        return std::nullopt;
    }
    for (const auto* table : {&gun.magazineSize, &gun.accuracyAndZoom, &gun.gunDamage, &gun.costToUpgrade})
        if (table->size() != levels) {
            why = "its per-level tables differ in length";
            return std::nullopt;
        }
    // The display name may change; the file keeps its authored name.
    if (!IsSafeStem(gun.gunName)) {
        why = "its \"gunName\" is not a usable name";
        return std::nullopt;
    }
    // A level past the end is corrected, not refused: 7 becomes 4 when the file has five levels.
    gun.gunUpgradedLevel = std::clamp(gun.gunUpgradedLevel, 0, static_cast<int>(levels) - 1);
    // Taken from the gun in memory and not from the file, so the next save goes to the file that
    // was just read.
    gun.authoredName = base.authoredName.empty() ? base.gunName : base.authoredName;
    return gun;
}

// Needed after a change of level or tables, because the current values are copies and do not
// follow by themselves. It also writes the gun's file on each call.
void GunData::SetCurrentStats() {
    currentMagazineSize = At(magazineSize);
    currentAccuracyAndZoom = At(accuracyAndZoom);
    curentGunDamage = At(gunDamage);
    currentCostToUpgrade = At(costToUpgrade);
    // Can grant the unlock but never takes it away. With levelToUnlockAt 5 the gun unlocks once
    // the current level is 5, unless it is marked as coming soon.
    if (GlobalValue::CurrentLevel() >= levelToUnlockAt && !comingSoon) isUnlocked = true;
    SaveGunDataToFile();
}

// An unusable name gives false without touching the data files; otherwise the result is that of
// the write.
bool GunData::SaveGunDataToFile() const {
    const auto name = FileName();
    return name && DataFiles::Active().Write(*name, ToFileJson());
}

// On false the gun is unchanged, whether it had no usable name, no file or a refused one. On true
// the current values are still the earlier ones until SetCurrentStats runs.
bool GunData::LoadGunDataFromFile() {
    const auto name = FileName();
    if (!name) return false;
    const auto text = DataFiles::Active().Read(*name);
    if (!text) return false;
    std::string why;
    auto loaded = FromFileJson(*this, *text, why);
    // Without moving the refused file aside, the next save would write over it, since it goes to
    // the same name.
    if (!loaded) {
        KeepDataFileAside(*name, why);
        return false;
    }
    *this = std::move(*loaded);
    return true;
}

// The file is deleted but exists again afterwards if the save succeeds, because SetCurrentStats
// writes the cleared state. That call can also unlock the gun again at once when the current level
// is high enough. Tables and prices stay as they are in memory.
void GunData::ResetGunData() {
    if (const auto name = FileName(); name && DataFiles::Active().Exists(*name)) DataFiles::Active().Delete(*name);
    gunUpgradedLevel = 0;
    isBought = isUnlocked = isSelected = false;
    SetCurrentStats();
}

void GunData::UpgradeGun() {
    // Does nothing at the last level. A negative level counts as 0, so -3 goes to 1. The cost is
    // neither checked nor taken here.
    if (gunUpgradedLevel < LevelCount() - 1) {
        gunUpgradedLevel = std::max(gunUpgradedLevel, 0) + 1;
        SetCurrentStats();
        SaveGunDataToFile();
    }
}

// A gun already bought returns early, without another write. The price and isUnlocked are not
// looked at, so the caller has to settle both.
void GunData::BuyGun() {
    if (isBought) return;
    isBought = true;
    SaveGunDataToFile();
}

}  // namespace fl
