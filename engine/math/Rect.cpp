/*
 * Prints a rect as its stored corner and size, not its max edges, passing every number through
 * FormatNumber.
 */
#include "engine/math/Rect.h"

#include <ostream>

#include "engine/math/Format.h"

namespace fl {

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << FormatNumber(r.x) << ", y:" << FormatNumber(r.y)
              << ", width:" << FormatNumber(r.width) << ", height:" << FormatNumber(r.height)
              << ')';
}

}  // namespace fl
