#include "engine/navigation/NavPathStatus.h"

#include <DetourStatus.h>

namespace fl {

std::string_view ToString(NavPathStatus status) {
    switch (status) {
        case NavPathStatus::ok: return "ok";
        case NavPathStatus::partial: return "partial";
        case NavPathStatus::no_path: return "no_path";
        case NavPathStatus::invalid: return "invalid";
    }
    return "unknown";
}

NavPathStatus NavPathStatusFromDetour(unsigned int detourStatus, bool reachedDestination) {
    const dtStatus status = detourStatus;
    if (dtStatusFailed(status))
        return dtStatusDetail(status, DT_INVALID_PARAM) ? NavPathStatus::invalid : NavPathStatus::no_path;
    if (!dtStatusSucceed(status)) return NavPathStatus::no_path;  // still in progress: nothing usable yet
    // A truncated path (buffer or search nodes ran out) ends short of the goal, like a partial one.
    if (dtStatusDetail(status, DT_PARTIAL_RESULT) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) ||
        dtStatusDetail(status, DT_OUT_OF_NODES) || !reachedDestination)
        return NavPathStatus::partial;
    return NavPathStatus::ok;
}

}  // namespace fl
