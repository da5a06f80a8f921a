/*
 * Maps content keys onto the level catalogue's records, one table each for camera set-ups, waves
 * and levels. A row ties a key to a member and, where needed, to a number range or to the names of
 * an enum. Members filled by other means have no row, such as waveObject, levelObject and the
 * nested lists, so a new designer value needs a row here as well as its declaration.
 */
#include "game/mission/level/GameManagerRecords.h"

#include "game/mission/level/InteractableProps.h"
#include "game/mission/level/LevelTypeNames.h"

namespace fl::mission {

design::Table<CameraAnglesForPlayer> CameraAnglesForPlayer::Fields() {
    using C = CameraAnglesForPlayer;
    // Each angle key fills two members, a minimum and a maximum, so the four limit fields need
    // only two rows.
    static const design::Field<C> fields[] = {
        {"playerType", design::Enum<&C::playerType>(kWeaponTypeNames), {}, {}, true},
        {"shoulderOffset", &C::shoulderOffset},
        {"lookAtPos", &C::lookAtPos},
        {"startAngle", &C::startAngle},
        // Limits of 0 and 0 would freeze the look: the aim could never reach an enemy.
        {"verticalCameraAngle",
         design::IntervalMember<C>{&C::minVerticalCameraAngle, &C::maxVerticalCameraAngle},
         design::Between(-90, 90),
         {},
         true},
        {"horizontalCameraAngle",
         design::IntervalMember<C>{&C::minHorizontalCameraAngle, &C::maxHorizontalCameraAngle},
         design::Between(-180, 180),
         {},
         true},
    };
    return fields;
}

design::Table<Waves> Waves::Fields() {
    using W = Waves;
    // The count's range includes 0, a wave with no kills to make. The two player keys share one
    // name list and the two movement keys another, so renaming an entry there changes what content
    // must write for both. The barrelToExplode row is why InteractableProps is included above: the
    // header only forward-declares it.
    static const design::Field<W> fields[] = {
        {"adTime", &W::adTime},
        {"playerType", design::Enum<&W::playerType>(kWeaponTypeNames)},
        {"showPlayer", design::Enum<&W::showPlayer>(kMovementTypeNames)},
        {"movePlayerInThisWave", design::Enum<&W::movePlayerInThisWave>(kMovementTypeNames)},
        {"shotAtPlayerPistolOnStart", &W::shotAtPlayerPistolOnStart},
        {"noOfEnemies", &W::noOfEnemies, design::Between(0, 1000), {}, true},
        {"nextWaveDelayTime", &W::nextWaveDelayTime, design::Between(0, 60)},
        {"askingForHelp", &W::askingForHelp},
        {"inCoverByDefault", &W::inCoverByDefault},
        {"showControls", &W::showControls},
        {"useOnlyLerp", &W::useOnlyLerp},
        {"lerpCamTarget", design::SceneObject<&W::lerpCamTarget>()},
        {"virtualDollyCam", design::SceneObject<&W::virtualDollyCam>()},
        {"levelVoiceOver", design::Asset<&W::levelVoiceOver>()},
        {"voiceOverPlayedBy", design::Enum<&W::voiceOverPlayedBy>(kWeaponTypeNames)},
        {"walkByDefaultFemale", &W::walkByDefaultFemale},
        {"targetPosFemaleList", design::SceneObject<&W::targetPosFemaleList>()},
        {"walkByDefaultMale", &W::walkByDefaultMale},
        {"targetPosMaleList", design::SceneObject<&W::targetPosMaleList>()},
        {"enablesObjectInWave", design::SceneObject<&W::enablesObjectInWave>()},
        {"disablesObjectInWave", design::SceneObject<&W::disablesObjectInWave>()},
        {"breakableLock", design::SceneObject<&W::breakableLock>()},
        {"barrelToExplode", design::SceneObject<&W::barrelToExplode>()},
    };
    return fields;
}

design::Table<Levels> Levels::Fields() {
    using L = Levels;
    // The field of view stops short of 0 and 180 degrees because a perspective projection
    // degenerates at both ends; the default of 60 lies well inside.
    static const design::Field<L> fields[] = {
        {"defaultFOV", &L::defaultFOV, design::Between(1, 179)},
        {"endingDifferent", &L::endingDifferent},
        {"showMiniBossTarget", &L::showMiniBossTarget},
        {"miniBoss", design::SceneObject<&L::miniBossObj>()},
        {"startingPosPlayer1", design::SceneObject<&L::startingPosPlayer1>()},
        {"startingPosPlayer2", design::SceneObject<&L::startingPosPlayer2>()},
    };
    return fields;
}

}  // namespace fl::mission
