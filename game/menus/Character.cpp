/*
 * Builds, validates, upgrades and stores agent records as JSON. Records start in ParseCharacters,
 * which completes each catalogue entry with defaults and passes it through FromFileJson, the same
 * reader that later takes saved progress, so both sources meet the same checks. ToFileJson is the
 * writing half and must keep producing the keys that reader requires. FileName ties a record to
 * its file, SetCurrentStats turns the upgrade level into the current values and writes the record,
 * and the numbered file of SaveCharacter and LoadCharacter is kept apart from that one.
 */
#include "game/menus/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"
#include "game/mission/GlobalValue.h"
#include "game/player/GunData.h"

namespace fl {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Starting from an explicit array makes an empty table come out as [] rather than null, which the
// reader would refuse as not being an array.
ordered_json Numbers(const std::vector<float>& table) {
    auto out = ordered_json::array();
    for (float v : table) out.push_back(ShortestDouble(v));
    return out;
}

// The type test comes first because get<double> throws on a string. The bound of 1e9 lets the
// later narrowing to float stay in range: 1e300 is a finite double but does not fit a float.
bool Finite(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= 1e9;
}

// Unsigned values are tested first, since a huge one read as int64_t could turn negative and pass:
// 18446744073709551615 would become -1. A value such as 3000000000 is refused here, before the
// narrowing to int, and 2.0 is refused because it is not an integer.
bool IntIn(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= INT32_MAX;
    return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

// Reads `key` of `doc` into `out`; false with `why` naming the key.
template <class T>
bool Read(const json& doc, const char* key, T& out, std::string& why) {
    auto it = doc.find(key);
    bool ok = it != doc.end();
    if (ok) {
        // The JSON type is checked strictly before any conversion, so 1 is not taken for true, and
        // get<T> below meets only a type it can convert.
        if constexpr (std::is_same_v<T, bool>)
            ok = it->is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            ok = it->is_string();
        else if constexpr (std::is_same_v<T, int>)
            ok = IntIn(*it);
        else if constexpr (std::is_same_v<T, float>)
            ok = Finite(*it);
        else {
            // An empty array passes this test, as all_of is true for no elements; TablesAgree is
            // what refuses an empty level table.
            ok = it->is_array() && std::all_of(it->begin(), it->end(), Finite);
            if (ok) {
                // Cleared only after every element has passed, so a bad table leaves the old
                // contents of `out` in place.
                out.clear();
                for (const json& v : *it) out.push_back(v.get<float>());
                return true;
            }
        }
    }
    if (!ok) {
        why = std::string("\"") + key + "\" is missing or of the wrong type";
        return false;
    }
    // Tables have already returned above; the constexpr test keeps this conversion from being
    // compiled for them.
    if constexpr (!std::is_same_v<T, std::vector<float>>) out = it->get<T>();
    return true;
}

// Both enums are written as their numbers, so renumbering an enumerator changes the meaning of
// files already written.
ordered_json CustomizationJson(const CharacterCustomization& c) {
    ordered_json details = ordered_json::array();
    for (const CustomizationDetail& d : c.customizationDetails)
        details.push_back({{"name", d.name},
                           {"componentId", d.componentId},
                           {"componentType", static_cast<int>(d.componentType)},
                           {"meshesType", static_cast<int>(d.meshesType)}});
    return {{"name", c.name},
            {"customizationUpgradedLevel", c.customizationUpgradedLevel},
            {"icon", c.icon},
            {"comingSoon", c.comingSoon},
            {"isBought", c.isBought},
            {"isUnlocked", c.isUnlocked},
            {"isSelected", c.isSelected},
            {"lockedImg", c.lockedImg},
            {"unlockedImg", c.unlockedImg},
            {"customizationPriceToUnlock", ShortestDouble(c.customizationPriceToUnlock)},
            {"levelToUnlockAt", c.levelToUnlockAt},
            {"unlockCondition", c.unlockCondition},
            {"customizationDetails", details}};
}

// The tables of one record: none empty, all of one length.
bool TablesAgree(const Character& c, std::string& why) {
    // One upgrade level indexes all five tables, so equal lengths let a level that is valid for
    // one be valid for the others. characterLevels must have an entry because FromFileJson clamps
    // the level to its size minus one.
    const size_t n = c.characterLevels.size();
    if (n == 0) {
        why = "\"characterLevels\" is empty";
        return false;
    }
    for (const auto* t : {&c.healthLevels, &c.hidingLevels, &c.reloadSpeedLevels, &c.costToUpgrade})
        if (t->size() != n) {
            why = "its per-level tables differ in length";
            return false;
        }
    return true;
}

}  // namespace

// The level is clamped, so one outside the table gives the nearest end: with three entries, level
// 7 reads index 2 and level -1 reads index 0. The empty case must return first, because std::clamp
// is undefined when its upper bound, here -1, lies below its lower one.
float Character::At(const std::vector<float>& table) const {
    if (table.empty()) return 0;
    return table[static_cast<size_t>(std::clamp(characterUpgradedLevel, 0, static_cast<int>(table.size()) - 1))];
}

// The authored name wins over characterName because the latter can be replaced by what a loaded
// file says; otherwise a load could move later saves to another file.
std::optional<std::string> Character::FileName() const {
    const std::string& stem = authoredName.empty() ? characterName : authoredName;
    if (!IsSafeStem(stem)) {
        Log::Error("character \"" + PrintableName(stem) +
                   "\": the name cannot name a data file; the record is not saved or loaded");
        return std::nullopt;
    }
    return stem + "_CharacterData.json";
}

// Keys keep the order of insertion here. The current* values are left out, as SetCurrentStats
// derives them again from the level and the tables. FromFileJson requires each key it reads, so
// one removed here makes new files unreadable; it does not look at the null members or at
// "version".
std::string Character::ToFileJson() const {
    ordered_json doc;
    doc["characterUpgradedLevel"] = characterUpgradedLevel;
    doc["characterName"] = characterName;
    doc["characterTemplate"] = nullptr;
    doc["characterLevels"] = Numbers(characterLevels);
    doc["healthLevels"] = Numbers(healthLevels);
    doc["hidingLevels"] = Numbers(hidingLevels);
    doc["reloadSpeedLevels"] = Numbers(reloadSpeedLevels);
    doc["costToUpgrade"] = Numbers(costToUpgrade);
    doc["comingSoon"] = comingSoon;
    doc["isBought"] = isBought;
    doc["isUnlocked"] = isUnlocked;
    doc["isSelected"] = isSelected;
    doc["lockedImg"] = nullptr;
    doc["unlockedImg"] = nullptr;
    doc["characterPriceToUnlock"] = ShortestDouble(characterPriceToUnlock);
    doc["levelToUnlockAt"] = levelToUnlockAt;
    doc["unlockCondition"] = unlockCondition;
    doc["version"] = 1;
    return doc.dump();
}

// Works on a copy of `base`, so a failure part way leaves the caller's record untouched, and
// members the file does not carry, such as the icon and the customizations, keep the values of
// `base`. The || chain stops at the first bad key, which is the one `why` names.
std::optional<Character> Character::FromFileJson(const Character& base, std::string_view text, std::string& why) {
    std::string error;
    const auto doc = ParseBoundedJson(text, "character file", JsonLimits::Settings(), error);
    if (!doc || !doc->is_object()) {
        why = doc ? "not a JSON object" : "not valid JSON";
        return std::nullopt;
    }
    Character c = base;
    if (!Read(*doc, "characterUpgradedLevel", c.characterUpgradedLevel, why) ||
        !Read(*doc, "characterName", c.characterName, why) || !Read(*doc, "characterLevels", c.characterLevels, why) ||
        !Read(*doc, "healthLevels", c.healthLevels, why) || !Read(*doc, "hidingLevels", c.hidingLevels, why) ||
        !Read(*doc, "reloadSpeedLevels", c.reloadSpeedLevels, why) ||
        !Read(*doc, "costToUpgrade", c.costToUpgrade, why) || !Read(*doc, "comingSoon", c.comingSoon, why) ||
        !Read(*doc, "isBought", c.isBought, why) || !Read(*doc, "isUnlocked", c.isUnlocked, why) ||
        !Read(*doc, "isSelected", c.isSelected, why) ||
        !Read(*doc, "characterPriceToUnlock", c.characterPriceToUnlock, why) ||
        !Read(*doc, "levelToUnlockAt", c.levelToUnlockAt, why) ||
        !Read(*doc, "unlockCondition", c.unlockCondition, why))
        return std::nullopt;
    if (!TablesAgree(c, why)) return std::nullopt;
    if (!IsSafeStem(c.characterName)) {
        why = "its \"characterName\" is not a usable name";
        return std::nullopt;
    }
    // A level beyond the tables is pulled in rather than refused: 9 with five entries becomes 4.
    c.characterUpgradedLevel = std::clamp(c.characterUpgradedLevel, 0, static_cast<int>(c.characterLevels.size()) - 1);
    // The file's own characterName is not used for this. With a default `base` both names are
    // empty, so authoredName stays empty and FileName falls back to the name just read.
    c.authoredName = base.authoredName.empty() ? base.characterName : base.authoredName;
    return c;
}

// Call this after a change of level or tables, as the current* values are plain copies. It also
// writes the record to its file.
void Character::SetCurrentStats() {
    currentHealth = At(healthLevels);
    currentHiding = At(hidingLevels);
    curentReloadSpeed = At(reloadSpeedLevels);
    currentCostToUpgrade = At(costToUpgrade);
    // The unlock comes one level after the number given: with levelToUnlockAt 3 it happens at
    // CurrentLevel 4. This only sets the flag, so an agent already unlocked stays so.
    if (GlobalValue::CurrentLevel() >= levelToUnlockAt + 1 && !comingSoon) isUnlocked = true;
    SaveCharacterDataToFile();
}

bool Character::SaveCharacterDataToFile() const {
    const auto name = FileName();
    return name && DataFiles::Active().Write(*name, ToFileJson());
}

// The record is replaced whole, and only after the text has passed every check. The current*
// values come through from before the load, so SetCurrentStats has to run for them to follow the
// loaded level.
bool Character::LoadCharacterDataFromFile() {
    const auto name = FileName();
    if (!name) return false;
    const auto text = DataFiles::Active().Read(*name);
    if (!text) return false;
    std::string why;
    auto loaded = FromFileJson(*this, *text, why);
    if (!loaded) {
        KeepDataFileAside(*name, why);
        return false;
    }
    *this = std::move(*loaded);
    return true;
}

void Character::ResetCharacterData() {
    if (const auto name = FileName(); name && DataFiles::Active().Exists(*name)) DataFiles::Active().Delete(*name);
    characterUpgradedLevel = 0;
    isBought = isUnlocked = isSelected = false;
    // Has to come after the flags are cleared: it may unlock the agent again by the level rule,
    // and it writes a fresh file in place of the deleted one. Tables, names and prices are not
    // reset.
    SetCurrentStats();
}

// Does nothing at the last entry, and takes no payment, so the caller has to settle the cost. The
// size is cast before the subtraction; on an empty table the unsigned size minus one would wrap to
// a huge limit instead of -1.
void Character::UpgradeCharacter() {
    if (characterUpgradedLevel < static_cast<int>(characterLevels.size()) - 1) {
        characterUpgradedLevel = std::max(characterUpgradedLevel, 0) + 1;
        SetCurrentStats();
        SaveCharacterDataToFile();
    }
}

// Marks the agent as bought without unlocking or selecting it. A second call returns early and
// writes nothing.
void Character::BuyGun() {
    if (isBought) return;
    isBought = true;
    SaveCharacterDataToFile();
}

void Character::SaveCharacter() const {
    // Named by the selected agent's number, for example "2_CharacterData.json", and not through
    // FileName.
    const std::string name = std::to_string(GlobalValue::CurrentCharacter()) + "_CharacterData.json";
    // Going through json sorts the shared keys alphabetically; the two members added below follow
    // them in the order they are set.
    ordered_json doc = json::parse(ToFileJson(), nullptr, false);
    doc["icon"] = icon;
    auto customs = ordered_json::array();
    for (const auto& c : characterCustomizations) customs.push_back(CustomizationJson(c));
    doc["characterCustomizations"] = customs;
    if (DataFiles::Active().Write(name, doc.dump(4)))
        Log::Info("Character data saved successfully.");
    else
        Log::Error("Failed to save character data: " + name + " could not be written");
}

// The caller owns the result; nullptr means the file was absent, unreadable or refused.
std::unique_ptr<Character> Character::LoadCharacter() {
    const std::string name = std::to_string(GlobalValue::CurrentCharacter()) + "_CharacterData.json";
    DataFiles& files = DataFiles::Active();
    if (!files.Exists(name)) {
        Log::Warning("File not found: " + (files.Folder() / name).string());
        return nullptr;
    }
    const auto text = files.Read(name);
    // This text stands when the read yields nothing; FromFileJson replaces it when the content is
    // refused.
    std::string why = "it could not be read";
    auto loaded = text ? FromFileJson(Character{}, *text, why) : std::nullopt;
    if (!loaded) {
        Log::Error("Failed to load character data: " + why);
        return nullptr;
    }
    Log::Info("Character data loaded successfully.");
    return std::make_unique<Character>(std::move(*loaded));
}

// A bad entry costs only itself, while a bad document gives an empty list. Messages are appended
// to `errors`, which is not cleared first, in the form "source#/characters/2: reason".
std::vector<std::shared_ptr<Character>> ParseCharacters(std::string_view text, std::string_view source,
                                                        std::vector<std::string>* errors) {
    std::vector<std::shared_ptr<Character>> out;
    auto fail = [&](const std::string& at, const std::string& what) {
        const std::string line = std::string(source) + "#" + at + ": " + what;
        Log::Error(line);
        if (errors) errors->push_back(line);
    };
    std::string error;
    const auto doc = ParseBoundedJson(text, std::string(source), JsonLimits::Content(), error);
    // The order matters: indexing a const object by a key it lacks is undefined, so contains has
    // to be asked first.
    if (!doc || !doc->is_object() || !doc->contains("characters") || !(*doc)["characters"].is_array()) {
        fail("/characters", doc ? "expected an array of character records" : error);
        return out;
    }
    const json& list = (*doc)["characters"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/characters/" + std::to_string(i);
        const json& r = list[i];
        if (!r.is_object()) {
            fail(at, "expected an object describing one character");
            continue;
        }
        Character c;
        std::string why;
        // The authored record carries the same members as its file, all but the derived and
        // player-state ones optional.
        json full = r;
        // FromFileJson insists on every key, so the optional ones are filled in on a copy. The
        // name and the five tables get no default, and an entry without one of them is refused.
        for (const char* flag : {"comingSoon", "isBought", "isUnlocked", "isSelected"})
            if (!full.contains(flag)) full[flag] = false;
        if (!full.contains("characterUpgradedLevel")) full["characterUpgradedLevel"] = 0;
        if (!full.contains("characterPriceToUnlock")) full["characterPriceToUnlock"] = 0;
        if (!full.contains("levelToUnlockAt")) full["levelToUnlockAt"] = 0;
        if (!full.contains("unlockCondition")) full["unlockCondition"] = "";
        auto parsed = Character::FromFileJson(Character{}, full.dump(), why);
        if (!parsed) {
            fail(at, why);
            continue;
        }
        // Taken from the entry itself because FromFileJson does not read it; an icon that is not a
        // string is ignored.
        if (r.contains("icon") && r["icon"].is_string()) parsed->icon = r["icon"].get<std::string>();
        // Fixes the file name for good, since later loads carry authoredName over from the record
        // they start with.
        parsed->authoredName = parsed->characterName;
        bool duplicate = false;
        // Two records of one name would share one data file, so the earlier entry stays and the
        // later one is dropped.
        for (const auto& earlier : out) duplicate = duplicate || earlier->characterName == parsed->characterName;
        if (duplicate) {
            fail(at + "/characterName", "\"" + parsed->characterName + "\" is already used by another character");
            continue;
        }
        out.push_back(std::make_shared<Character>(std::move(*parsed)));
    }
    return out;
}

}  // namespace fl
