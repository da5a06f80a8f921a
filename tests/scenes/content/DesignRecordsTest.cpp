// Every design record of the game's components: its defaults lie in what its own table allows,
// so a record nobody overrides is one the loader would have accepted.
#include <gtest/gtest.h>

#include "engine/core/Design.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshAgentDesign.h"
#include "game/enemies/BaseCustomAIDesign.h"
#include "game/enemies/EnemyAIDesign.h"
#include "game/player/CrosshairControllerDesign.h"
#include "game/player/GlobalHealthDesign.h"
#include "game/player/PlayerHealthDesign.h"
#include "game/player/ThirdPersonControllerDesign.h"
#include "game/player/WeaponDesign.h"
#include "scenes/content/EnemyTuning.h"
#include "scenes/content/GameplaySettings.h"

namespace fl::content {
namespace {

template <class R>
void ExpectDefaultsAllowed(const char* record, const R& defaults = R{}) {
    for (std::string_view key : design::OutOfRange(defaults, R::Fields()))
        ADD_FAILURE() << record << "'s default " << key << " lies outside what its table allows";
}

TEST(DesignRecordsTest, EveryRecordsDefaultsLieInItsTable) {
    ExpectDefaultsAllowed<BaseCustomAIDesign>("BaseCustomAIDesign");
    ExpectDefaultsAllowed<EnemyAIDesign>("EnemyAIDesign");
    ExpectDefaultsAllowed<GlobalHealthDesign>("GlobalHealthDesign");
    ExpectDefaultsAllowed<NavMeshAgentDesign>("NavMeshAgentDesign");
    ExpectDefaultsAllowed<EnemyBuild>("EnemyBuild");
    ExpectDefaultsAllowed<ThirdPersonControllerDesign>("ThirdPersonControllerDesign");
    ExpectDefaultsAllowed<PlayerHealthDesign>("PlayerHealthDesign");
    ExpectDefaultsAllowed<WeaponDesign>("WeaponDesign");
    ExpectDefaultsAllowed<CrosshairControllerDesign>("CrosshairControllerDesign");
    ExpectDefaultsAllowed<ThirdPersonFollow>("ThirdPersonFollow");
    ExpectDefaultsAllowed<PlayerBuild>("PlayerBuild");
    // An archetype starts from the enemy's own agent values, not the agent's.
    ExpectDefaultsAllowed<NavMeshAgentDesign>("an enemy's NavMeshAgentDesign", EnemyTuning{}.agent);
}

}  // namespace
}  // namespace fl::content
