#include "engine/storage/PrefsCheckpoints.h"

#include "engine/storage/PlayerPrefs.h"

namespace fl {

void PrefsCheckpoints::Checkpoint() {
    PlayerPrefs::ActiveStore()->Checkpoint();
    ++checkpoints_;
}

}  // namespace fl
