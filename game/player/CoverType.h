#pragma once
// The five cover poses a cover spot can ask for.

namespace fl {

enum class CoverType : int { CoverRight = 0, CoverLeft = 1, TallRight = 2, TallLeft = 3, Crouch = 4 };

// The animation bool of the pose ("coverright" ...); empty for a value outside the enumeration.
const char* CoverAnimParameter(CoverType type);

}  // namespace fl
