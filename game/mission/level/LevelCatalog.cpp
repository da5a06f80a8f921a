/*
 * Maps the field names used in authored level and chapter data to struct members, with lower
 * limits where a number must not be negative. The names are plain strings, so renaming a member
 * here does not rename its key in the data.
 */
#include "game/mission/level/LevelCatalog.h"

#include "game/mission/level/LevelTypeNames.h"

namespace fl {

design::Table<LevelDetails> LevelDetails::Fields() {
    using L = LevelDetails;
    static const design::Field<L> fields[] = {
        {"levelName", &L::levelName},
        {"isBoss", &L::isBoss},
        {"showWeaponUpgrate", &L::showWeaponUpgrate},
        {"levelDetails", &L::levelDetails},
        {"weaponType", design::Enum<&L::weaponType>(kWeaponTypeNames)},
        {"levelImage", design::Asset<&L::levelImage>()},
        {"levelReward", &L::levelReward, design::AtLeast(0)},
        {"totalTarget", &L::totalTarget, design::AtLeast(0)},
    };
    return fields;
}

design::Table<ChapterData> ChapterData::Fields() {
    using C = ChapterData;
    // levelDetails has no row because its entries are described by LevelDetails::Fields.
    static const design::Field<C> fields[] = {
        {"chapterName", &C::chapterName, {}, {}, true},
        {"chapterDescription", &C::chapterDescription},
        {"location", &C::location},
        {"mission", &C::mission},
        {"startingIndexForLevel", &C::startingIndexForLevel, design::AtLeast(0)},
        {"bossImage", design::Asset<&C::bossImage>()},
    };
    return fields;
}

}  // namespace fl
