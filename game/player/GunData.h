#pragma once
// A gun of the catalogue: per-level tables, unlock rule and the player's ownership state. The
// records are shared: the weapons of a level and (later) the shop hold the same ones.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class GunData {
public:
    // The table values at the current level.
    float currentMagazineSize = 0;
    float currentAccuracyAndZoom = 0;
    float curentGunDamage = 0;
    float currentCostToUpgrade = 0;
    int gunUpgradedLevel = 0;  // 0-based
    std::string gunName;       // display name and file-name stem
    // One entry per level; every other table has the same length.
    std::vector<float> gunLevels;
    std::vector<float> magazineSize;
    std::vector<float> accuracyAndZoom;
    std::vector<float> gunDamage;
    std::vector<float> costToUpgrade;
    bool comingSoon = false;
    bool isBought = false;
    bool isUnlocked = false;
    bool isSelected = false;
    std::string lockedImg, unlockedImg;  // sprite names of the shop card
    float gunPriceToUnlock = 0;
    int levelToUnlockAt = 0;
    std::string unlockCondition;
    bool isPistol = false;
    bool isSniper = false;

    // The name the catalogue gave the gun. It alone names the gun's file: a name read back
    // out of a file never becomes a path. Empty: gunName is used.
    std::string authoredName;

    // The upgrade level clamped into the tables that exist (stored levels may be stale).
    int ClampedLevel() const;
    // table[ClampedLevel()], or `fallback` for an empty table.
    float At(const std::vector<float>& table, float fallback = 0) const;
    int LevelCount() const { return static_cast<int>(gunLevels.size()); }
    bool AtLastLevel() const { return gunUpgradedLevel >= LevelCount() - 1; }

    // ---- the saved file ("<name>_GunData.json" in the data folder) ----
    // The file's name, or nullopt (logged) when the authored name cannot name a file.
    std::optional<std::string> FileName() const;
    // The four current values from the tables at the upgraded level; unlocks the gun once the
    // stored "CurrentLevel" reaches levelToUnlockAt (unless it is coming soon); saves.
    void SetCurrentStats();
    bool SaveGunDataToFile() const;
    // Copies a saved file over the record. A file that does not describe a usable gun is kept
    // aside under another name and the record is left as it was (logged). False when no file
    // was applied.
    bool LoadGunDataFromFile();
    // Deletes the file; level 0, not bought, unlocked or selected; SetCurrentStats.
    void ResetGunData();
    // One level up, never past the last; saves.
    void UpgradeGun();
    void BuyGun();

    // The file's content, and its reading: the record's fields from `text`, or nullopt with
    // `why` set (the record is untouched then).
    std::string ToFileJson() const;
    static std::optional<GunData> FromFileJson(const GunData& base, std::string_view text, std::string& why);
};

// A name that may stem a data file: not empty, at most `maxLength` bytes, no path separator,
// "..", NUL or other control character, no leading '.'.
bool IsSafeStem(std::string_view name, std::size_t maxLength = 96);
// Renames a data file that could not be used to "<name>.refused" (or "-N"), so the next save
// does not overwrite what the player had; logs `why` once.
void KeepDataFileAside(const std::string& name, const std::string& why);
// A name as a log line may show it: control characters as '?', long names cut.
std::string PrintableName(std::string_view name);
// Finite float tables as JSON numbers written in their shortest form (37.9, not
// 37.900001525878906).
double ShortestDouble(float value);

using GunDataList = std::vector<std::shared_ptr<GunData>>;

// The two families in catalogue order, as the weapon lists of the characters index them.
struct GunCatalog {
    GunDataList pistols;
    GunDataList snipers;
};

// Reads content/guns: "pistols.json" and "snipers.json", each {"guns": [record, ...]}. A bad
// record is logged with file, JSON pointer and what was expected, and skipped; a gun whose
// tables disagree in length is skipped too. Nothing here throws.
GunCatalog LoadGunCatalog(const std::filesystem::path& folder);
// One family file. `errors` (optional) receives the messages that were also logged.
GunDataList LoadGunFamily(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);
// The same from text; `source` names the file in messages.
GunDataList ParseGunFamily(std::string_view text, std::string_view source, std::vector<std::string>* errors = nullptr);

}  // namespace fl
