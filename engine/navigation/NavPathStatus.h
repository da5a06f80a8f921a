#pragma once
// How a planned path ends. Detour's status bits are mapped to this at the library boundary,
// so game code never sees them.
#include <string_view>

namespace fl {

enum class NavPathStatus {
    ok,       // the path reaches the destination
    partial,  // the destination cannot be reached; the path ends at the closest reachable point
    no_path,  // nothing to walk: no mesh, the agent or the destination is off the mesh
    invalid,  // the request itself was bad (a NaN point, a broken query)
};

std::string_view ToString(NavPathStatus status);

// The boundary mapping: `detourStatus` is a raw Detour status word, `reachedDestination`
// whether the path's last polygon is the destination's.
NavPathStatus NavPathStatusFromDetour(unsigned int detourStatus, bool reachedDestination);

}  // namespace fl
