#include "game/mission/level/Costumes.h"

#include "game/mission/GlobalValue.h"

namespace fl {

void Costumes::Awake() {
    if (!Helmet || !Vest) return;
    // From level index 12 on every enemy wears both.
    constexpr int kFullKitLevel = 12;
    const bool fullKit = GlobalValue::CurrentLevel() >= kFullKitLevel;
    Helmet->SetActive(fullKit || canWearHelmet);
    Vest->SetActive(fullKit || canWearVest);
}

}  // namespace fl
