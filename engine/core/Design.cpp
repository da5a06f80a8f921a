/*
 * Words a Range for designers by which of its ends are finite, so Between(0.05, 60) reads "a
 * number in [0.05, 60]" and an unlimited range just "a number".
 */
#include "engine/core/Design.h"

#include <sstream>

namespace fl::design {

namespace {
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

std::string Range::Describe() const {
    const bool lo = std::isfinite(min), hi = std::isfinite(max);
    if (lo && hi) return "a number in [" + Number(min) + ", " + Number(max) + "]";
    if (lo) return "a number >= " + Number(min);
    if (hi) return "a number <= " + Number(max);
    return "a number";
}

}  // namespace fl::design
