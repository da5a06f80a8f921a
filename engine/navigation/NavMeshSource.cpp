/*
 * Waking a source requests the navigation system and ignores the returned value.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshSystem.h"

namespace fl {

void NavMeshSource::Awake() { GetWorld()->GetSystem<NavMeshSystem>(); }

}  // namespace fl
