/*
 * Maps each cover pose to its animation bool. A value cast from outside the enumeration matches no
 * case and gets "".
 */
#include "game/player/CoverType.h"

namespace fl {

const char* CoverAnimParameter(CoverType type) {
    switch (type) {
        case CoverType::CoverRight: return "coverright";
        case CoverType::CoverLeft: return "coverleft";
        case CoverType::TallRight: return "covertallright";
        case CoverType::TallLeft: return "covertallleft";
        case CoverType::Crouch: return "crouch";
    }
    return "";
}

}  // namespace fl
