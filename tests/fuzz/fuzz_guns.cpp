// A gun family file ("guns/pistols.json") and a gun record file of the data folder.
#include <cstdlib>

#include "game/menus/Character.h"
#include "game/player/GunData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fl::fuzz::Quiet();
    std::vector<std::string> errors;
    for (const auto& gun : fl::ParseGunFamily(fl::fuzz::Text(data, size), "fuzz/guns.json", &errors)) {
        // What the game reads of a loaded gun must stay inside its tables.
        (void)gun->At(gun->gunDamage);
        (void)gun->At(gun->magazineSize);
    }
    // A saved gun or character file: accepted only with tables the level and the shop can index.
    fl::GunData base;
    base.gunName = base.authoredName = "Fuzz";
    std::string why;
    if (auto gun = fl::GunData::FromFileJson(base, fl::fuzz::Text(data, size), why)) {
        const size_t levels = gun->gunLevels.size();
        if (levels == 0 || gun->gunDamage.size() != levels || gun->gunUpgradedLevel < 0 ||
            gun->gunUpgradedLevel >= static_cast<int>(levels))
            std::abort();
    }
    if (auto character = fl::Character::FromFileJson(fl::Character{}, fl::fuzz::Text(data, size), why))
        if (character->characterLevels.empty() || character->healthLevels.size() != character->characterLevels.size())
            std::abort();
    return 0;
}
