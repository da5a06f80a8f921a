/*
 * Edits the point list of a polyline with checked indices. A bad count or index is logged against
 * this renderer and leaves the points as they were, so callers get no exception.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"

namespace fl {

void LineRenderer::positionCount(int count) {
    if (count < 0) {
        Log::Error("LineRenderer.positionCount: " + std::to_string(count) + " is negative; kept " +
                       std::to_string(positions_.size()),
                   this);
        return;
    }
    // The cast to size_t is sound only after the negative check above: -1 would turn into a huge
    // size.
    positions_.resize(static_cast<size_t>(count), Vector3::zero);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " outside 0.." +
                       std::to_string(positionCount() - 1),
                   this);
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " outside 0.." +
                       std::to_string(positionCount() - 1),
                   this);
        // The zero vector is also a valid point, so only the log tells a bad index apart.
        return Vector3::zero;
    }
    return positions_[static_cast<size_t>(index)];
}

}  // namespace fl
