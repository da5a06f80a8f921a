#pragma once
// A gun of the catalogue: per-level tables, unlock rule and the player's ownership state. The
// records are shared: the weapons of a level and (later) the shop hold the same ones.
#include <filesystem>
#include <memory>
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

    // The upgrade level clamped into the tables that exist (stored levels may be stale).
    int ClampedLevel() const;
    // table[ClampedLevel()], or `fallback` for an empty table.
    float At(const std::vector<float>& table, float fallback = 0) const;
};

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
GunDataList ParseGunFamily(std::string_view text, std::string_view source,
                           std::vector<std::string>* errors = nullptr);

}  // namespace fl
