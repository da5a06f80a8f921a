#pragma once
// A window to play in, as the host sees it: the desktop front end implements it and registers
// its factory, so the runner can offer a window without knowing SDL or OpenGL exist.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/host/InputSource.h"

namespace fl {
class World;
}

namespace fl::app {

class WindowFrontEnd : public InputSource {
public:
    // False with `error` set when no window (or offscreen surface) can be made.
    virtual bool Open(int width, int height, std::string& error) = 0;
    // Pumps the window's events; the mouse's finger and the keys become the next frame's input
    // (BeforeFrame). False once the window was closed.
    virtual bool PollEvents() = 0;
    // Draws the World as it stands after the frame; reads it, never writes it.
    virtual void Draw(const World& world) = 0;
    // The drawn frame as a PNG; call between Draw and Present.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    virtual void Present() = 0;
    // Developer keys asked for a pause (the frame loop stops stepping) or a single step.
    virtual bool paused() const { return false; }
    virtual bool TakeSingleStep() { return false; }
};

using WindowFactory = std::function<std::unique_ptr<WindowFrontEnd>(World& world)>;

// The desktop front end registers itself when it is linked in; empty otherwise.
void SetWindowFactory(WindowFactory factory);
const WindowFactory& GetWindowFactory();

}  // namespace fl::app
