#pragma once
// A text label on a canvas.
#include <string>

#include "engine/ui/Graphic.h"

namespace fl {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    std::string font;  // name of the font in the content, for the front end
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace fl
