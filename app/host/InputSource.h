#pragma once
// What feeds a frame's input before the frame runs: the autopilot's finger, a window's mouse,
// or nothing (a replay's events are already queued in the World's scripted input).
namespace fl::app {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once before each frame, on the main thread.
    virtual void BeforeFrame() = 0;
};

}  // namespace fl::app
