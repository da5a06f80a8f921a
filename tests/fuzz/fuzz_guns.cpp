// A gun family file ("guns/pistols.json") and a gun record file of the data folder.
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
    return 0;
}
