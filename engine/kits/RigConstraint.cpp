/*
 * Guards the weight setter: NaN is caught before clamping and changes nothing, while 1.5 is stored
 * as 1.
 */
#include "engine/kits/RigConstraint.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Format.h"
#include "engine/math/Mathf.h"

namespace fl {

void RigConstraint::weight(float value) {
    if (std::isnan(value)) {
        Log::Warning("Rig constraint weight must be a number in [0, 1]; kept " + FormatNumber(weight_), this);
        return;
    }
    weight_ = Mathf::Clamp01(value);
}

}  // namespace fl
