// The desktop front end: an SDL2 window with an OpenGL 3.3 core context, the engine's draw
// list drawn with a small GL scene and Dear ImGui's draw lists, the mouse as a finger.
#define GL_GLEXT_PROTOTYPES
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/desktop/GlScene.h"
#include "app/desktop/MouseFinger.h"
#include "app/host/WindowFrontEnd.h"
#include "engine/core/World.h"
#include "engine/draw/DrawList.h"
#include "engine/input/InputSystem.h"

namespace fl::app {

namespace {

// Packs the float channels into ImGui's 8-bit colour. `alpha` scales the colour's own alpha, so an
// opaque colour with 0.35 gets 0.35 * 255, rounded to 89.
ImU32 ToImGui(Color c, float alpha = 1) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha)); }

// PollEvents turns SDL events into pending input, BeforeFrame hands that input to the world, and
// Draw rebuilds list_ and paints it into the back buffer for Screenshot and Present. Open must
// have succeeded before those last three, which use the window and the GL context unchecked. list_
// is kept between frames because mouse positions are mapped with the screen size of the last list
// built.
class DesktopWindow final : public WindowFrontEnd {
public:
    explicit DesktopWindow(World& world) : world_(world) {}
    // The tests let this clean up after an Open that failed halfway. ImGui's GL backend and the
    // scene delete GL objects and need the context alive, so scene_ is reset by hand: members are
    // otherwise destroyed after this body, when the context is gone.
    ~DesktopWindow() override {
        if (imgui_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        scene_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // On failure returns false with the reason in `error`; what was already made stays in the
    // members for the destructor to release.
    bool Open(int width, int height, std::string& error) override {
        // With no display at all (tests, CI), SDL's offscreen driver gives an EGL context.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("Fieldline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(0);  // the frame loop paces itself
        scene_ = std::make_unique<GlScene>();
        if (!scene_->Init()) {
            error = "the OpenGL driver refused the scene's shader";
            return false;
        }
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the working directory
        ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        // Set after both backends are up, as the destructor shuts both down on this flag alone.
        imgui_ = true;
        return true;
    }

    // A quit request returns false at once and leaves later events in SDL's queue. Viewport and
    // frame are read once, so the whole batch is mapped with the same letterbox.
    bool PollEvents() override {
        SDL_Event e;
        const DeviceViewport viewport = Viewport();
        const int64_t frame = world_.frame();
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_MOUSEBUTTONDOWN:
                    // ImGui can claim a press over its own panel. Moves and releases skip that
                    // test, so a drag begun on the device's screen still ends when the button
                    // comes up over the panel; MouseFinger ignores them while no finger is down.
                    if (e.button.button == SDL_BUTTON_LEFT && !ImGui::GetIO().WantCaptureMouse)
                        finger_.Press(viewport, Vector2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                      frame, pending_);
                    break;
                case SDL_MOUSEMOTION:
                    finger_.Move(viewport, Vector2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                 frame, pending_);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        finger_.Release(viewport,
                                        Vector2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), frame,
                                        pending_);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Auto-repeat is dropped: a held F1 would otherwise toggle the pause over and
                    // over.
                    if (!e.key.repeat) Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, frame);
                    break;
                default: break;
            }
        }
        return true;
    }

    void BeforeFrame() override {
        // Stamped for the frame about to run, as the autopilot's touches are.
        for (InputEvent& e : pending_) {
            // Replaces the frame given at polling: an event polled at frame 100 and delivered
            // before frame 103 carries 103.
            e.frame = world_.frame();
            world_.input().Scripted().Push(e);
        }
        pending_.clear();
    }

    void Draw(const World& world) override {
        const auto start = std::chrono::steady_clock::now();
        // Viewport() reads list_.screen, so the list has to be rebuilt before the call below.
        BuildDrawList(world, list_);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        const DeviceViewport viewport = Viewport();
        const Rect area = viewport.area();
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts y from the bottom and `area` from the top, so the lower edge is h - yMax: with
        // h 1200, an area from y 60 to 1140 starts at GL's y 60.
        glViewport(static_cast<int>(area.x), static_cast<int>(static_cast<float>(h) - area.yMax()),
                   static_cast<int>(area.width), static_cast<int>(area.height));
        scene_->Draw(list_, area.width / std::max(area.height, 1.f));
        glViewport(0, 0, w, h);

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        // This list lies behind ImGui's windows, so the frame panel covers it. Within it later
        // calls paint over earlier ones, which puts the trails under the UI.
        ImDrawList* draw = ImGui::GetBackgroundDrawList();
        DrawWorldOverlays(*draw, viewport, area);
        DrawUi(*draw, viewport);
        if (overlay_) {
            ImGui::SetNextWindowPos(ImVec2(8, 8));
            ImGui::Begin("frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoDecoration);
            ImGui::Text("frame %lld  %.2f ms draw  %s", static_cast<long long>(world.frame()), lastDrawMs_,
                        paused_ ? "paused" : "");
            ImGui::Text("%zu boxes  %zu lines  %zu ui", list_.boxes.size(), list_.lines.size(), list_.ui.size());
            ImGui::End();
        }
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Waits for the GPU, so the time below covers the rendering and not just the queuing of
        // commands. The panel above therefore shows the previous Draw's time.
        glFinish();
        lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Reads the back buffer, so it belongs between Draw and Present: after a swap that buffer's
    // contents are undefined.
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows start at the bottom; a PNG's at the top. Alpha is opaque whatever GL left.
        std::vector<unsigned char> flipped(pixels.size());
        const size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row), row,
                        flipped.begin() + static_cast<ptrdiff_t>(y * row));
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
        if (!stbi_write_png(file.string().c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
            error = "cannot write the screenshot " + file.string();
            return false;
        }
        return true;
    }

    void Present() override { SDL_GL_SwapWindow(window_); }
    bool paused() const override { return paused_; }
    // Reading clears the request, so one F2 press gives one step; several presses before a call
    // count as one.
    bool TakeSingleStep() override {
        const bool step = step_;
        step_ = false;
        return step;
    }

private:
    DeviceViewport Viewport() const {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return {list_.screen.x > 0 ? list_.screen : Vector2(1920, 1080),
                Vector2(static_cast<float>(w), static_cast<float>(h))};
    }

    void Key(SDL_Keycode key, bool down, int64_t frame) {
        if (key == SDLK_ESCAPE) {
            // The phone's back key.
            pending_.push_back(
                {frame, down ? InputEventKind::KeyDown : InputEventKind::KeyUp, static_cast<int>(KeyCode::Escape), {}});
            return;
        }
        // The function keys act on the press alone; handling the release too would undo each
        // toggle.
        if (!down) return;
        if (key == SDLK_F1) paused_ = !paused_;
        if (key == SDLK_F2) step_ = true;
        if (key == SDLK_F3) overlay_ = !overlay_;
    }

    // Bullet trails and particles, projected with the view the GL scene used.
    void DrawWorldOverlays(ImDrawList& draw, const DeviceViewport& viewport, const Rect& area) {
        if (!list_.view.valid) return;
        const Mat4 vp = ViewProjection(list_.view, area.width / std::max(area.height, 1.f));
        // Half the field of view in radians is degrees * pi / 360; for 60 degrees f is 1 / tan(30
        // degrees) = 1.73. It scales sizes below as it scales positions in ViewProjection.
        const float f = 1.0f / std::tan(list_.view.fieldOfView * 3.14159265f / 360.0f);
        auto project = [&](Vector3 p, float& depth) {
            // Each line is one matrix row read from column-major storage. `depth` is clip w, the
            // distance along the view direction; the caller must check it against the near plane
            // before using the point, since the division means nothing at or behind the eye.
            const float x = vp[0] * p.x + vp[4] * p.y + vp[8] * p.z + vp[12];
            const float y = vp[1] * p.x + vp[5] * p.y + vp[9] * p.z + vp[13];
            depth = vp[3] * p.x + vp[7] * p.y + vp[11] * p.z + vp[15];
            return ImVec2(area.x + (x / depth * 0.5f + 0.5f) * area.width,
                          area.y + (0.5f - y / depth * 0.5f) * area.height);
        };
        // Keeps trails off the letterbox bars. The loops skip with continue, not return, so that
        // PopClipRect is reached.
        draw.PushClipRect(ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()));
        const float near = list_.view.nearClip;
        for (const DrawLine& l : list_.lines) {
            float d0 = 0, d1 = 0;
            const ImVec2 a = project(l.from, d0), b = project(l.to, d1);
            // A point behind the eye would project mirrored. A line with one end before the near
            // plane is dropped whole, not cut.
            if (d0 < near || d1 < near) continue;
            // World width to pixels at the nearer end: 0.1 wide at depth 10 with f 1.73 in an area
            // 1080 high gives 0.1 * 1.73 * 540 / 10 = 9.3 pixels. The floor of 1 keeps distant
            // trails visible.
            const float px = std::max(1.f, l.width * f * area.height * 0.5f / std::min(d0, d1));
            draw.AddLine(a, b, ToImGui(l.fromColor), px);
        }
        for (const DrawBillboard& b : list_.billboards) {
            float d = 0;
            const ImVec2 c = project(b.center, d);
            if (d < near) continue;
            draw.AddCircleFilled(c, std::max(2.f, b.size * f * area.height * 0.5f / d), ToImGui(b.color), 12);
        }
        draw.PopClipRect();
        (void)viewport;
    }

    void DrawUi(ImDrawList& draw, const DeviceViewport& viewport) {
        const float s = viewport.scale();
        ImFont* font = ImGui::GetFont();
        for (const DrawUiItem& item : list_.ui) {
            // Device rects are bottom-left based; the window's top-left.
            const Vector2 topLeft = viewport.ToWindow({item.rect.xMin(), item.rect.yMax()});
            const Vector2 bottomRight = viewport.ToWindow({item.rect.xMax(), item.rect.yMin()});
            const ImVec2 a(topLeft.x, topLeft.y), b(bottomRight.x, bottomRight.y);
            if (item.color.a <= 0.001f) continue;
            if (item.kind == DrawUiItem::Kind::Rect) {
                if (item.text.empty()) {
                    draw.AddRectFilled(a, b, ToImGui(item.color));
                    continue;
                }
                // No pictures ship with the content: a sprite shows as its colour, outlined,
                // with its name where there is room.
                draw.AddRectFilled(a, b, ToImGui(item.color, 0.35f));
                draw.AddRect(a, b, ToImGui(item.color), 0, 0, std::max(1.f, 3 * s));
                if (b.x - a.x > 60 && b.y - a.y > 14)
                    draw.AddText(font, 11, ImVec2(a.x + 3, a.y + 2), ToImGui(item.color), item.text.c_str(), nullptr,
                                 b.x - a.x - 6);
                continue;
            }
            const float size = std::max(6.f, item.fontSize * s);
            // Measured with the same wrap width AddText gets, or the placement below would be off
            // for wrapped text.
            const ImVec2 extent = font->CalcTextSizeA(size, b.x - a.x, b.x - a.x, item.text.c_str());
            const int column = item.alignment % 3, line = item.alignment / 3;
            // The spare space times 0, 0.5 or 1: a text 80 wide in a box 200 wide has 120 spare,
            // so column 1 starts it 60 in.
            const ImVec2 at(a.x + (b.x - a.x - extent.x) * 0.5f * static_cast<float>(column),
                            a.y + (b.y - a.y - extent.y) * 0.5f * static_cast<float>(line));
            draw.AddText(font, size, at, ToImGui(item.color), item.text.c_str(), nullptr, b.x - a.x);
        }
    }

    World& world_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlScene> scene_;
    bool imgui_ = false;
    DrawList list_;
    MouseFinger finger_;
    // Filled by PollEvents and emptied by BeforeFrame, so input that arrives between frames waits
    // here.
    std::vector<InputEvent> pending_;
    bool paused_ = false, step_ = false, overlay_ = false;
    double lastDrawMs_ = 0;
};

// Linked in as objects, so this registration is always part of the binary that links them.
const bool kRegistered = [] {
    // The factory builds an unopened window; nothing of SDL starts until Open.
    SetWindowFactory(
        [](World& world) -> std::unique_ptr<WindowFrontEnd> { return std::make_unique<DesktopWindow>(world); });
    return true;
}();

}  // namespace

}  // namespace fl::app
