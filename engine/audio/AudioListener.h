#pragma once
// The ears of the scene (on the camera). pause() and volume() are global to the World: while
// paused, no source advances and nothing new is heard, though plays are still recorded.
#include "engine/core/Component.h"

namespace fl {

class AudioListener : public Behaviour {
public:
    static bool pause();
    static void pause(bool paused);
    static float volume();
    static void volume(float v);
};

}  // namespace fl
