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
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/desktop/GlScene.h"
#include "app/desktop/MouseFinger.h"
#include "app/desktop/UiPainter.h"
#include "app/host/WindowFrontEnd.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/draw/DesignInspector.h"
#include "engine/draw/DrawList.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"

namespace fl::app {

namespace {

// The alpha argument scales the colour's own alpha instead of replacing it: a colour at 0.5 with
// alpha 0.5 packs 0.25, which is 64 of 255.
ImU32 ToImGui(Color c, float alpha = 1) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha)); }

// PollEvents turns SDL events into pending_, BeforeFrame hands those to the world's input system,
// and Draw refills list_ and paints it. Screenshot reads what Draw left in the back buffer, so it
// belongs after Draw and before Present. Open must have succeeded before any of these but
// BeforeFrame, since they use the SDL window, the GL context or the ImGui context without testing
// for them.
class DesktopWindow final : public WindowFrontEnd {
public:
    // Keeps a reference, so the world must outlive the window. Nothing is opened here; Open does
    // that and can report an error.
    explicit DesktopWindow(World& world) : world_(world) {}
    ~DesktopWindow() override {
        // Set only once both ImGui backends are up, so a window whose Open failed earlier skips
        // this. The backends go before the ImGui context they keep their state in, and all of it
        // before the GL context.
        if (imgui_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        // Reset by hand because members are destroyed after this body: by then the GL context
        // would be gone, and the scene's GL objects need it to be deleted.
        scene_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // A failure returns at once with the reason in error and frees nothing itself; the destructor
    // tears down whatever members were set by then.
    bool Open(int width, int height, std::string& error) override {
        // With no display at all (tests, CI), SDL's offscreen driver gives an EGL context.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both calls below.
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
        // The scene compiles its shader in Init, which needs a current context, so it comes after
        // SDL_GL_MakeCurrent.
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
        // Last on purpose: the destructor takes this flag to mean that the ImGui context and both
        // backends exist.
        imgui_ = true;
        return true;
    }

    // Empties SDL's queue into pending_ and the debug switches. A quit event returns false at
    // once, leaving later events unread; events already turned into input stay in pending_.
    bool PollEvents() override {
        SDL_Event e;
        // Taken once for the whole batch, so every mouse event of this poll is mapped through the
        // same window size and device screen.
        const DeviceViewport viewport = Viewport();
        const int64_t frame = world_.frame();
        while (SDL_PollEvent(&e)) {
            // ImGui sees every event first, including those the game also gets, so its panels can
            // follow the mouse and keys.
            ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_MOUSEBUTTONDOWN:
                    // The capture test guards the press alone: a click on a panel must not touch
                    // the game behind it. Motion and release are passed on even over a panel, so a
                    // finger that went down on the game and was dragged across the inspector is
                    // still lifted.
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
                    // Auto-repeat is dropped, or holding F1 would flip the pause on and off and a
                    // held Escape would send a stream of presses.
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
            // Replaces the stamp given in PollEvents, because the world's frame count may have
            // moved on since. An event polled at frame 41 and handed over when the count is 42 is
            // pushed as 42. Events gathered over several polls wait here and go out together in
            // the order they arrived.
            e.frame = world_.frame();
            world_.input().Scripted().Push(e);
        }
        pending_.clear();
    }

    void Draw(const World& world) override {
        const auto start = std::chrono::steady_clock::now();
        // Comes before Viewport(), which takes the device's resolution from list_.screen; the
        // other way round, the frame would be laid out for the previous list's screen.
        BuildDrawList(world, list_);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        const DeviceViewport viewport = Viewport();
        const Rect area = viewport.area();
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        // glClear ignores the viewport, so the whole window turns black, and that is what shows in
        // the bars beside the letterboxed screen.
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts viewport rows from the bottom, area from the top. An area reaching from y 0 to
        // 1080 in a window 1200 high gets its lower edge at 1200 - 1080 = 120.
        glViewport(static_cast<int>(area.x), static_cast<int>(static_cast<float>(h) - area.yMax()),
                   static_cast<int>(area.width), static_cast<int>(area.height));
        // The height is held to at least 1 so that a window with no height does not divide by
        // zero. DrawWorldOverlays uses the same expression; if the two differed, trails would
        // drift off the boxes.
        scene_->Draw(list_, area.width / std::max(area.height, 1.f));
        glViewport(0, 0, w, h);

        // Both backends must start their frame before ImGui::NewFrame, which uses the display size
        // and input they supply.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        // The background list lies under all ImGui windows, so the game's UI never covers the
        // debug panels. Within it, later calls paint over earlier ones: trails and flashes first,
        // then the game's UI, then the sound lines.
        ImDrawList* draw = ImGui::GetBackgroundDrawList();
        DrawWorldOverlays(*draw, viewport, area);
        PaintUi(*draw, *ImGui::GetFont(), list_, viewport);
        if (sounds_) DrawSounds(*draw, area);
        if (inspector_) DrawInspector();
        if (sceneMenu_) DrawSceneMenu();
        if (overlay_) {
            ImGui::SetNextWindowPos(ImVec2(8, 8));
            ImGui::Begin("frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoDecoration);
            // The time shown is that of the previous Draw, since this one is still being measured.
            ImGui::Text("frame %lld  %.2f ms draw  %s", static_cast<long long>(world.frame()), lastDrawMs_,
                        paused_ ? "paused" : "");
            ImGui::Text("%zu boxes  %zu lines  %zu ui", list_.boxes.size(), list_.lines.size(), list_.ui.size());
            ImGui::End();
        }
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Waits for the GPU, so the time taken below covers the rendering itself and not just the
        // queuing of commands.
        glFinish();
        lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Reads the back buffer, whose content is undefined once SDL has swapped it. The size is the
    // drawable's, so the picture includes the black bars and any debug panels.
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // The cast comes first so that the whole product is worked out in size_t and not in int.
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows start at the bottom; a PNG's at the top. Alpha is opaque whatever GL left.
        std::vector<unsigned char> flipped(pixels.size());
        const size_t row = static_cast<size_t>(w) * 4;
        // Row y of the picture comes from row h - 1 - y of GL's: with 1080 rows, row 0 is filled
        // from row 1079.
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row), row,
                        flipped.begin() + static_cast<ptrdiff_t>(y * row));
        // Alpha is the fourth byte of each pixel, so the loop touches bytes 3, 7, 11 and so on.
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
        if (!stbi_write_png(file.string().c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
            error = "cannot write the screenshot " + file.string();
            return false;
        }
        return true;
    }

    void Present() override { SDL_GL_SwapWindow(window_); }
    bool paused() const override { return paused_; }
    // Hands out a step request once and clears it. Two presses of F2 before the next call still
    // give a single step.
    bool TakeSingleStep() override {
        const bool step = step_;
        step_ = false;
        return step;
    }

private:
    DeviceViewport Viewport() const {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        // Until a Draw has filled list_ there is no screen size, so 1920 by 1080 stands in; mouse
        // events may be polled before the first frame.
        return {list_.screen.x > 0 ? list_.screen : Vector2(1920, 1080),
                Vector2(static_cast<float>(w), static_cast<float>(h))};
    }

    void Key(SDL_Keycode key, bool down, int64_t frame) {
        // Escape goes to the game as both press and release, through the same pending_ queue as
        // the touches, so their order is kept. The function keys below act on this window alone,
        // and on the press only.
        if (key == SDLK_ESCAPE) {
            // The phone's back key.
            pending_.push_back(
                {frame, down ? InputEventKind::KeyDown : InputEventKind::KeyUp, static_cast<int>(KeyCode::Escape), {}});
            return;
        }
        if (!down) return;
        if (key == SDLK_F1) paused_ = !paused_;
        if (key == SDLK_F2) step_ = true;
        if (key == SDLK_F3) overlay_ = !overlay_;
        if (key == SDLK_F4) inspector_ = !inspector_;
        if (key == SDLK_F5) sceneMenu_ = !sceneMenu_;
        if (key == SDLK_F6) sounds_ = !sounds_;
    }

    // No audio out: each sound played shows as a line for a moment, newest at the bottom.
    void DrawSounds(ImDrawList& draw, const Rect& area) {
        // The world may run without an audio system; then there is nothing to list.
        const AudioSystem* audio = world_.FindSystem<AudioSystem>();
        if (!audio) return;
        constexpr double kShown = 1.5;
        constexpr int kLines = 6;
        const double now = world_.time().unscaledTime;
        const auto& played = audio->played();
        int lines = 0;
        float y = area.yMax() - 18;
        // Walks from the newest sound back while y climbs 15 pixels a line. The break at the first
        // sound that is too old relies on the list being in order of time.
        for (auto it = played.rbegin(); it != played.rend() && lines < kLines; ++it) {
            const double age = now - it->time;
            if (age > kShown) break;
            // Fades evenly over the time shown: a sound 0.75 s old has fade 0.5 and is drawn at
            // alpha 110 of 220.
            const float fade = static_cast<float>(1 - age / kShown);
            char text[160];
            // A long clip or source name is cut to fit the buffer, never written past it.
            std::snprintf(text, sizeof text, "%s %s  (%s, %.0f%%)", it->paused ? "(paused)" : "sound", it->clip.c_str(),
                          it->source.c_str(), it->volume * 100);
            draw.AddText(ImVec2(area.x + 8, y), IM_COL32(255, 240, 170, static_cast<int>(220 * fade)), text);
            y -= 15;
            ++lines;
        }
    }

    // Draws one object and, while its node is open, its children by recursion. A click on the row
    // selects it for the field pane.
    void ObjectTree(GameObject& go) {
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (go.transform().children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
        if (selected_.get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
        if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
        // The object's address is the node's id, so siblings of the same name open and close
        // separately. The name goes through "%s" because it may itself hold a percent sign.
        const bool open = ImGui::TreeNodeEx(&go, flags, "%s", go.name.c_str());
        if (!go.activeInHierarchy()) ImGui::PopStyleColor();
        // A click on the arrow only opens or closes the node; without the second test it would
        // also change the selection.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &go;
        if (!open) return;
        for (Transform* child : go.transform().children()) ObjectTree(child->gameObject());
        // TreeNodeEx pushes a level only when it returns true, so the pop must be skipped on the
        // early return above.
        ImGui::TreePop();
    }

    // One field: numbers, switches and enumerations edit live, held to the table's range.
    static void FieldRow(InspectedField& f) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(f.key.c_str());
        ImGui::TableNextColumn();
        // Every widget below is labelled "##v", which shows no text. The key pushed here, inside
        // the record's own id, keeps their ids apart.
        ImGui::PushID(f.key.c_str());
        ImGui::SetNextItemWidth(-FLT_MIN);
        const bool bounded = std::isfinite(f.range.min) && std::isfinite(f.range.max);
        // An open end of the range is replaced by a billion either way, because the drag widgets
        // need two finite limits to clamp to.
        const double lo = std::isfinite(f.range.min) ? f.range.min : -1e9,
                     hi = std::isfinite(f.range.max) ? f.range.max : 1e9;
        switch (f.kind) {
            case InspectedField::Kind::Bool: {
                bool v = f.get(0) != 0;
                if (ImGui::Checkbox("##v", &v)) f.set(0, v ? 1 : 0);
                break;
            }
            case InspectedField::Kind::Int: {
                int v = static_cast<int>(f.get(0));
                // The second clamp keeps wide finite limits within what an int can hold before the
                // cast.
                const int a = static_cast<int>(std::max(lo, -1e9)), b = static_cast<int>(std::min(hi, 1e9));
                if (ImGui::DragInt("##v", &v, 0.2f, a, b, "%d", ImGuiSliderFlags_AlwaysClamp)) f.set(0, v);
                break;
            }
            case InspectedField::Kind::Float: {
                double v = f.get(0);
                // A fully bounded field crosses its range in about 400 pixels of drag: 0 to 20
                // moves 0.05 a pixel. With an open end the speed is 0.01. The floor of 0.001 below
                // keeps very narrow ranges movable.
                const float speed = bounded ? static_cast<float>((hi - lo) / 400) : 0.01f;
                if (ImGui::DragScalar("##v", ImGuiDataType_Double, &v, std::max(speed, 0.001f), &lo, &hi, "%.4g",
                                      ImGuiSliderFlags_AlwaysClamp))
                    f.set(0, v);
                break;
            }
            case InspectedField::Kind::Interval: {
                double v[2] = {f.get(0), f.get(1)};
                if (ImGui::DragScalarN("##v", ImGuiDataType_Double, v, 2, 0.01f, &lo, &hi, "%.4g",
                                       ImGuiSliderFlags_AlwaysClamp)) {
                    // Each end stays on its side of the other.
                    if (v[0] != f.get(0)) f.set(0, std::min(v[0], f.get(1)));
                    if (v[1] != f.get(1)) f.set(1, std::max(v[1], f.get(0)));
                }
                break;
            }
            case InspectedField::Kind::Enum: {
                const int current = static_cast<int>(f.get(0));
                if (ImGui::BeginCombo("##v", f.text().c_str())) {
                    for (const design::EnumName& n : f.names) {
                        const std::string name(n.name);
                        if (ImGui::Selectable(name.c_str(), n.value == current)) f.set(0, n.value);
                    }
                    ImGui::EndCombo();
                }
                break;
            }
            // Text is shown but cannot be edited.
            case InspectedField::Kind::Text: ImGui::TextWrapped("%s", f.text().c_str()); break;
        }
        ImGui::PopID();
        ImGui::TableNextColumn();
        if (f.kind == InspectedField::Kind::Text || f.kind == InspectedField::Kind::Bool ||
            f.kind == InspectedField::Kind::Enum)
            ImGui::TextDisabled("-");
        else
            ImGui::TextDisabled("%s", f.range.Describe().c_str());
    }

    // The scene's objects; for the selected one, every design record of its components.
    void DrawInspector() {
        ImGui::SetNextWindowPos(ImVec2(8, 60), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(720, 440), ImGuiCond_FirstUseEver);
        // Clicking the close button clears inspector_, just as F4 does. End must be called even
        // when Begin returns false for a collapsed window; the same holds for BeginChild and
        // EndChild, but not for BeginTable, whose EndTable runs only on true.
        if (!ImGui::Begin("Inspector (F4)", &inspector_)) {
            ImGui::End();
            return;
        }
        DesignInspector& inspector = world_.GetSystem<DesignInspector>();
        if (inspector.edits() > 0)
            ImGui::TextColored(ImVec4(1, 0.6f, 0.2f, 1),
                               "%d change(s) by hand: a recording of this session will not replay", inspector.edits());
        if (ImGui::BeginChild("objects", ImVec2(190, 0), true)) {
            for (Transform* t : world_.FindObjectsOfType<Transform>(true))
                if (!t->parent()) ObjectTree(t->gameObject());
        }
        ImGui::EndChild();
        ImGui::SameLine();
        if (ImGui::BeginChild("fields", ImVec2(0, 0), true)) {
            if (GameObject* go = selected_.get()) {
                ImGui::Text("%s  (tag %s, layer %d%s)", go->name.c_str(), go->tag.c_str(), go->layer,
                            go->activeInHierarchy() ? "" : ", inactive");
                const Vector3 p = go->transform().position();
                ImGui::TextDisabled("at (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
                // The records are fetched again each frame for the selected object, and FieldRow
                // writes edits through each field's set.
                std::vector<InspectedRecord> records = inspector.RecordsOf(*go);
                if (records.empty()) ImGui::TextDisabled("no design record on this object");
                for (InspectedRecord& r : records) {
                    if (!ImGui::CollapsingHeader(r.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
                    ImGui::PushID(r.name.c_str());
                    if (ImGui::BeginTable("table", 3, ImGuiTableFlags_RowBg)) {
                        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthFixed, 190);
                        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
                        ImGui::TableSetupColumn("range", ImGuiTableColumnFlags_WidthFixed, 170);
                        for (InspectedField& f : r.fields) FieldRow(f);
                        ImGui::EndTable();
                    }
                    ImGui::PopID();
                }
            } else {
                ImGui::TextDisabled("select an object");
            }
        }
        ImGui::EndChild();
        ImGui::End();
    }

    // Any scene of the build list, loaded as the game's own test menu loads one: by name.
    void DrawSceneMenu() {
        ImGui::SetNextWindowPos(ImVec2(740, 60), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(160, 0), ImVec2(FLT_MAX, FLT_MAX));
        if (!ImGui::Begin("Scenes (F5)", &sceneMenu_, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::End();
            return;
        }
        SceneManager& scenes = world_.scenes();
        ImGui::TextDisabled("now: %s", scenes.GetActiveScene().name.c_str());
        for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) {
            const std::string name = scenes.NameOf(i);
            if (ImGui::Button(name.c_str())) {
                // A scene loaded by hand counts as a change, so the inspector shows its replay
                // warning afterwards.
                world_.GetSystem<DesignInspector>().CountEdit();
                // The selection is dropped before the load, so the inspector does not go on
                // pointing at an object of the scene being left.
                selected_ = Ref<GameObject>();
                scenes.LoadScene(name);
            }
        }
        ImGui::End();
    }

    // Bullet trails and particles, projected with the view the GL scene used.
    void DrawWorldOverlays(ImDrawList& draw, const DeviceViewport& viewport, const Rect& area) {
        // Without a valid view there is nothing to project with; the game's UI is still painted.
        if (!list_.view.valid) return;
        const Mat4 vp = ViewProjection(list_.view, area.width / std::max(area.height, 1.f));
        // The field of view is in degrees, and dividing by 360 instead of 180 halves it: 60
        // degrees gives 1 / tan(30) = 1.732. Times half the area's height and divided by depth, it
        // turns world sizes into pixels.
        const float f = 1.0f / std::tan(list_.view.fieldOfView * 3.14159265f / 360.0f);
        // The matrix is column-major, so a row's terms lie four apart. depth is the clip w, the
        // distance along the view. A point at the centre of the view lands in the middle of the
        // area; y is flipped because window rows grow downwards. The result means nothing when
        // depth is below the near plane, so callers must test it first.
        auto project = [&](Vector3 p, float& depth) {
            const float x = vp[0] * p.x + vp[4] * p.y + vp[8] * p.z + vp[12];
            const float y = vp[1] * p.x + vp[5] * p.y + vp[9] * p.z + vp[13];
            depth = vp[3] * p.x + vp[7] * p.y + vp[11] * p.z + vp[15];
            return ImVec2(area.x + (x / depth * 0.5f + 0.5f) * area.width,
                          area.y + (0.5f - y / depth * 0.5f) * area.height);
        };
        draw.PushClipRect(ImVec2(area.x, area.y), ImVec2(area.xMax(), area.yMax()));
        const float near = list_.view.nearClip;
        for (const DrawLine& l : list_.lines) {
            float d0 = 0, d1 = 0;
            const ImVec2 a = project(l.from, d0), b = project(l.to, d1);
            // A line with either end in front of the near plane is dropped whole, not cut.
            if (d0 < near || d1 < near) continue;
            // The nearer end sets the width for the whole line. A trail 0.02 wide at depth 10 in
            // an area 1080 high is 0.02 * 1.732 * 540 / 10 = 1.9 pixels at a 60 degree view; the
            // floor of 1 keeps distant ones visible.
            const float px = std::max(1.f, l.width * f * area.height * 0.5f / std::min(d0, d1));
            draw.AddLine(a, b, ToImGui(l.fromColor), px);
        }
        for (const DrawBillboard& b : list_.billboards) {
            float d = 0;
            const ImVec2 c = project(b.center, d);
            if (d < near) continue;
            const float r = std::max(2.f, b.size * f * area.height * 0.25f / d);
            if (b.kind == DrawBillboard::Kind::Flash) {
                // The player's own gun is an arm's length from the eye: held to a spark, not a sun.
                const float flash = std::min(r, 0.03f * area.height);
                // A star of flame round a white-hot core, turned per flash so no two look alike.
                const float turn = static_cast<float>(world_.frame() % 7) * 0.45f;
                for (int i = 0; i < 5; ++i) {
                    // 1.2566 is a fifth of a full turn in radians, which spaces the five points
                    // evenly.
                    const float angle = turn + static_cast<float>(i) * 1.2566f;
                    const ImVec2 tip(c.x + std::cos(angle) * flash * 2, c.y + std::sin(angle) * flash * 2);
                    const ImVec2 side(-std::sin(angle) * flash * 0.35f, std::cos(angle) * flash * 0.35f);
                    draw.AddTriangleFilled(ImVec2(c.x + side.x, c.y + side.y), ImVec2(c.x - side.x, c.y - side.y), tip,
                                           IM_COL32(255, 170, 40, 230));
                }
                draw.AddCircleFilled(c, flash, IM_COL32(255, 220, 120, 255), 16);
                draw.AddCircleFilled(c, flash * 0.55f, ToImGui(b.color), 12);
                continue;
            }
            draw.AddCircleFilled(c, r * 2, ToImGui(b.color), 12);
        }
        draw.PopClipRect();
        (void)viewport;
    }

    World& world_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlScene> scene_;
    bool imgui_ = false;
    // Refilled by Draw and read between frames by Viewport, so mouse positions are mapped through
    // the screen size of the last frame drawn.
    DrawList list_;
    MouseFinger finger_;
    // Input waiting for BeforeFrame, in order of arrival.
    std::vector<InputEvent> pending_;
    bool paused_ = false, step_ = false, overlay_ = false, inspector_ = false, sceneMenu_ = false, sounds_ = true;
    Ref<GameObject> selected_;
    double lastDrawMs_ = 0;
};

// Linked in as objects, so this registration is always part of the binary that links them.
const bool kRegistered = [] {
    // Runs during static initialisation, so the factory is in place before main without other code
    // naming DesktopWindow. It only constructs the window; the caller still has to call Open.
    SetWindowFactory(
        [](World& world) -> std::unique_ptr<WindowFrontEnd> { return std::make_unique<DesktopWindow>(world); });
    return true;
}();

}  // namespace

}  // namespace fl::app
