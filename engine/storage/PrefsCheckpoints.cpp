/*
 * Forwards to the store the World holds now, and counts each request.
 */
#include "engine/storage/PrefsCheckpoints.h"

#include "engine/core/World.h"
#include "engine/storage/WorldStores.h"

namespace fl {

void PrefsCheckpoints::Checkpoint() {
    world_.GetSystem<WorldStores>().preferences()->Checkpoint();
    ++checkpoints_;
}

}  // namespace fl
